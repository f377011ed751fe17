#pragma once
// Pieces shared by the fuzzing programs: an oracle that fails aborts with its reason (so that
// libFuzzer keeps the input as a crash), and a scratch folder of this machine mounted as the
// per-user application-data folder for the readers of files.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Control.h"
#include "plugin/Sorvane.h"

namespace fuzz {

inline constexpr const char* kAppData = "C:\\Users\\u\\AppData\\Roaming";
inline constexpr const char* kUserFolder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";

// Aborts with the reason when the oracle does not hold.
inline void Check(bool holds, std::string_view reason)
{
    if (holds) return;
    std::fprintf(stderr, "oracle failed: %.*s\n", static_cast<int>(reason.size()), reason.data());
    std::abort();
}

// A folder under the temporary folder ($TMPDIR), mounted as kAppData with the user folder
// "Sorvane" in it; removed when the program ends normally. Create one per process.
class ScratchAppData {
public:
    ScratchAppData()
        : local_(std::filesystem::temp_directory_path() /
                 ("sorvane-fuzz-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(local_);
        std::filesystem::create_directories(local_ / "Sorvane");
        Check(platform::control::MountFolder(kAppData, local_), "mount the scratch folder");
    }
    ~ScratchAppData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(local_, ignored);
    }
    ScratchAppData(const ScratchAppData&) = delete;
    ScratchAppData& operator=(const ScratchAppData&) = delete;

    const std::filesystem::path& local() const { return local_; }

private:
    std::filesystem::path local_;
};

// A plug-in object as the start-up leaves it before reading its files: an Annotator and the
// per-user paths (user folder, settings file, assets folder and asset list) under kUserFolder.
std::unique_ptr<Sorvane> NewPlugin();

// True when the bytes are well-formed UTF-8: the decoder replaces every ill-formed sequence
// (overlong forms, surrogates, values above U+10FFFF, stray or missing continuation bytes) by
// U+FFFD, so only well-formed text comes back unchanged.
inline bool IsValidUtf8(std::string_view text)
{
    return platform::Utf16ToUtf8(platform::Utf8ToUtf16(text)) == text;
}

}  // namespace fuzz
