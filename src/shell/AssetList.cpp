// Reading the asset list.

#include "shell/AssetList.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "hostaccess/TextConversion.h"
#include "panels/TextHelpers.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"
#include "shell/SettingsFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsTrailingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The value of a directive without its trailing blanks; a value of blanks only stays as it is.
std::string_view TrimDirectiveValue(std::string_view value)
{
    std::size_t end = value.size();
    while (end > 0 && IsTrailingBlank(value[end - 1])) --end;
    return end == 0 ? value : value.substr(0, end);
}

// Appends the suffixes of "[a,b,...]" to the list: the texts before each "," or "]" after the
// first "["; the walk stops at the first "]" or the end of the value, so text after the last
// separator is dropped when no "]" follows, and when the list holds kMaxAssetSuffixes.
void AppendSuffixes(std::string_view value, std::vector<std::string>& list)
{
    const std::size_t open = value.find('[');
    if (open == std::string_view::npos) return;
    std::size_t start = open + 1;
    for (std::size_t i = start; i < value.size() && list.size() < kMaxAssetSuffixes; ++i) {
        if (value[i] != ',' && value[i] != ']') continue;
        list.emplace_back(value.substr(start, i - start));
        if (value[i] == ']') break;
        start = i + 1;
    }
}

// A text as the report shows it: whole up to kAssetReportTextLimit bytes, else cut there (before
// a UTF-8 continuation byte) and ended with "...".
std::string Shown(std::string_view text)
{
    if (text.size() <= kAssetReportTextLimit) return std::string(text);
    std::size_t end = kAssetReportTextLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// The extension of the path's file name from its last ".", dot included, A-Z made lower case;
// empty without a ".".
std::string ExtensionOf(std::string_view path)
{
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::string_view name =
        nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string();
    std::string extension(name.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

bool HasAssetExtension(std::string_view path)
{
    const std::string extension = ExtensionOf(path);
    return std::find(kAssetExtensions.begin(), kAssetExtensions.end(), extension) !=
           kAssetExtensions.end();
}

bool ClimbsOut(std::string_view path)
{
    return path.find("../") != std::string_view::npos ||
           path.find("..\\") != std::string_view::npos;
}

struct AssetLine {
    std::string_view code;
    std::string_view path;
};

// Code up to the first blank, path from the next character that is not a blank up to the line
// end; nullopt for a line without a blank after the code or without a path.
std::optional<AssetLine> SplitAssetLine(std::string_view line)
{
    std::size_t blank = 0;
    while (blank < line.size() && !IsBlank(line[blank])) ++blank;
    if (blank == line.size()) return std::nullopt;
    std::size_t start = blank;
    while (start < line.size() && IsBlank(line[start])) ++start;
    const std::string_view rest = line.substr(start);
    const std::string_view path = rest.substr(0, rest.find_first_of("\r\n"));
    if (path.empty()) return std::nullopt;
    return AssetLine{line.substr(0, blank), path};
}

class AssetListReader {
public:
    explicit AssetListReader(Sorvane& plugin)
        : plugin_(plugin), fontSize_(plugin.styleSettings.fontSize)
    {}

    void HandleLine(std::string_view line)
    {
        if (!line.empty() && line[0] == '%') {
            HandleDirective(line);
        } else if (const std::optional<AssetLine> asset = SplitAssetLine(line)) {
            HandleAsset(*asset);
        }
    }

    // Ends the report with the count of the problem lines it does not list.
    void Finish()
    {
        if (problems_ <= kMaxAssetProblemLines) return;
        std::string more(kAssetListMoreProblems);
        more.replace(more.find("%d"), 2, std::to_string(problems_ - kMaxAssetProblemLines));
        plugin_.assetListErrors += more;
    }

private:
    void HandleDirective(std::string_view line)
    {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = line.substr(1, equals - 1);
        const std::string_view value = TrimDirectiveValue(line.substr(equals + 1));
        if (key == kFontSizeDirective) {
            // The size divides the placed picture's scale later: a size that is not a positive
            // number is reported and the previous size stays.
            const double size = ReadSettingReal(value);
            if (size > 0.0) {
                fontSize_ = size;
            } else if (Report()) {
                plugin_.assetListErrors +=
                    "줄 '" + Shown(line.substr(0, line.find_first_of("\r\n"))) + "'\n";
            }
        } else if (key == kAssetsTitleDirective) {
            group_ = std::string(value);
            plugin_.assetGroupIds[group_] = std::string();
        } else if (key == kAssetsSuffixDirective) {
            AppendSuffixes(value, plugin_.assetSuffixes[group_]);
        }
    }

    void HandleAsset(const AssetLine& line)
    {
        const std::string code = Utf8ToAnsi(std::string(line.code));
        std::string path = Utf8ToAnsi(std::string(line.path));
        ToBackslashes(path);
        // The file is looked for by the path as the code page holds it, so a character the code
        // page cannot hold makes it missing, as it would be for the import.
        auto missing = [&] {
            return !platform::FileExists(std::string(plugin_.assetsFolder) + "\\" +
                                         AnsiToUtf8(path.c_str()));
        };
        if (!HasAssetExtension(path) || ClimbsOut(path) || missing()) {
            if (Report()) {
                plugin_.assetListErrors +=
                    "코드 '" + Shown(line.code) + "', 파일 '" + Shown(line.path) + "'\n";
            }
            return;
        }
        plugin_.assetFiles[group_][code] = AssetEntry{path, fontSize_};
    }

    // Counts a problem line; true when the report lists it (the header comes first).
    bool Report()
    {
        if (plugin_.assetListErrors.empty())
            plugin_.assetListErrors = std::string(kAssetListErrorHeader);
        return ++problems_ <= kMaxAssetProblemLines;
    }

    Sorvane& plugin_;
    double fontSize_;
    std::string group_ = std::string(kDefaultAssetGroup);
    int64_t problems_ = 0;
};

}  // namespace

void Sorvane::ReadAssetList()
{
    assetListErrors.clear();
    if (platform::FileExists(assetListFile)) {
        AssetListReader reader(*this);
        const std::optional<std::string> content = platform::ReadWholeFile(assetListFile);
        std::string_view rest = content ? std::string_view(*content) : std::string_view();
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            reader.HandleLine(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        reader.Finish();
    }

    // One Assets entry per group with an asset, in title order. The category holds at most
    // kMaxCommandsPerCategory entries; later groups are not offered.
    int number = 1;
    for (const auto& [title, assets] : assetFiles) {
        if (!CatalogAddAssetsEntry(title, AssetsEntryId(number))) break;
        assetGroups.push_back(title);
        ++number;
    }
    if (FindCatalogCommand(kAssetsCategory, 0) == nullptr)
        CatalogAddAssetsEntry(kNoAssetsTitle, kNoAssetsId);
}
