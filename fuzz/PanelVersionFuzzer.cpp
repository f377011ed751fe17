// The panel version file: any content gives a number and its text, and the text is the dotted
// form of the number or the text of old panels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "shell/Versions.h"

namespace {

const std::string kVersionFile = std::string(fuzz::kUserFolder) + "\\version.js";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzz::ScratchAppData scratch;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    fuzz::Check(platform::WriteWholeFile(kVersionFile, content), "write the version file");

    std::string text;
    const int32_t number = ReadPanelVersion(kVersionFile.c_str(), &text);
    if (number < kFirstNumberedPanelVersion) {
        fuzz::Check(text == kOldPanelVersionText, "old panels are shown as such");
    } else {
        fuzz::Check(text == FormatVersionNumber(number), "the text is the dotted number");
        // Eight digits or more: three parts, each of digits.
        fuzz::Check(text.find_first_not_of("0123456789.") == std::string::npos &&
                        std::count(text.begin(), text.end(), '.') == 2,
                    "a version text is three parts of digits");
    }
    if (number != kUnknownPanelVersion) {
        fuzz::Check(content.substr(0, content.find('\n')).find("const version = ") !=
                        std::string_view::npos,
                    "a number is read only from a first line that declares one");
    }
    fuzz::Check(fuzz::IsValidUtf8(VersionMismatchMessage(kFirstNumberedPanelVersion, number, text)),
                "the warning is UTF-8");
    return 0;
}
