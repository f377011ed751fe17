// The asset list: any map.txt is read against an assets folder holding a few pictures, beside
// pictures outside it. Every accepted asset must be a file inside the assets folder, reached by
// a path without "../" or "..\"; the problem report and the suffix lists stay within their caps.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "catalog/Catalog.h"
#include "hostaccess/TextConversion.h"
#include "platform/Files.h"
#include "shell/AssetList.h"

namespace {

// Pictures the list may name: inside the assets folder, and outside it (the user folder and
// the application-data folder above it).
constexpr const char* kInsideFiles[] = {"a.pdf", "shapes\\tri.png", "\xEC\x82\xBC.svg"};
constexpr const char* kOutsideFiles[] = {"..\\outside.pdf", "..\\..\\secret.svg"};

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    const std::filesystem::path normal = file.lexically_normal();
    const std::filesystem::path base = folder.lexically_normal();
    return std::mismatch(base.begin(), base.end(), normal.begin(), normal.end()).first ==
               base.end() &&
           normal != base;
}

void CheckAcceptedAssets(const Sorvane& plugin, const std::filesystem::path& assetsLocal)
{
    for (const auto& [group, assets] : plugin.assetFiles) {
        for (const auto& [code, entry] : assets) {
            const std::string& path = entry.relativePath;
            fuzz::Check(
                path.find("../") == std::string::npos && path.find("..\\") == std::string::npos,
                "no accepted path climbs");
            fuzz::Check(entry.fontSize > 0.0 && std::isfinite(entry.fontSize),
                        "an asset's font size divides its scale");
            const std::string file =
                std::string(plugin.assetsFolder) + "\\" + AnsiToUtf8(path.c_str());
            fuzz::Check(platform::FileExists(file), "an accepted asset is a file");
            const auto local = platform::control::LocalPathFor(file);
            fuzz::Check(local && IsInside(*local, assetsLocal),
                        "an accepted asset lies inside the assets folder");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzz::ScratchAppData scratch;
    static const std::string assetsFolder = std::string(fuzz::kUserFolder) + "\\assets";
    static const bool filesMade = [] {
        platform::CreateFolder(assetsFolder);
        platform::CreateFolder(assetsFolder + "\\shapes");
        for (const char* name : kInsideFiles)
            platform::WriteWholeFile(assetsFolder + "\\" + name, "x");
        for (const char* name : kOutsideFiles)
            platform::WriteWholeFile(assetsFolder + "\\" + name, "x");
        return true;
    }();
    (void)filesMade;

    BuildCatalog();
    const std::unique_ptr<Sorvane> plugin = fuzz::NewPlugin();
    plugin->styleSettings.fontSize = 36.665;
    fuzz::Check(
        platform::WriteWholeFile(plugin->assetListFile,
                                 std::string_view(reinterpret_cast<const char*>(data), size)),
        "write the asset list");
    plugin->ReadAssetList();

    CheckAcceptedAssets(*plugin, scratch.local() / "Sorvane" / "assets");
    const std::string& report = plugin->assetListErrors;
    fuzz::Check(std::count(report.begin(), report.end(), '\n') <= 2 + kMaxAssetProblemLines,
                "the report holds its header, the first problems and a count of the rest");
    for (const auto& [group, suffixes] : plugin->assetSuffixes) {
        fuzz::Check(suffixes.size() <= kMaxAssetSuffixes, "a group's suffix list is capped");
    }
    fuzz::Check(plugin->assetGroups.size() <= kMaxCommandsPerCategory, "at most 16 groups");
    return 0;
}
