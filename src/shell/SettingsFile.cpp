// Reading, migrating and writing the settings file.

#include "shell/SettingsFile.h"

#include <cstddef>
#include <optional>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/PluginVersion.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"

const std::array<LegacySettingEntry, kLegacySettingCount> kLegacySettingsTable = {{
    {"thickWidth", [](StyleSettings& s) { return &s.normalLineWidth[0]; }, SettingRange::AboveZero,
     true},
    {"lineWidth", [](StyleSettings& s) { return &s.normalLineWidth[1]; }, SettingRange::AboveZero,
     false},
    {"thinWidth", [](StyleSettings& s) { return &s.normalLineWidth[2]; }, SettingRange::AboveZero,
     false},
    {"dashWidth", [](StyleSettings& s) { return &s.dashedLine[0].width; }, SettingRange::AboveZero,
     false},
    {"dashLine", [](StyleSettings& s) { return &s.dashedLine[0].dash; }, SettingRange::NotNegative,
     false},
    {"dashInterval", [](StyleSettings& s) { return &s.dashedLine[0].gap; },
     SettingRange::NotNegative, false},
    {"thickDashWidth", [](StyleSettings& s) { return &s.dashedLine[1].width; },
     SettingRange::AboveZero, false},
    {"thickDashLine", [](StyleSettings& s) { return &s.dashedLine[1].dash; },
     SettingRange::NotNegative, false},
    {"thickDashInterval", [](StyleSettings& s) { return &s.dashedLine[1].gap; },
     SettingRange::NotNegative, false},
}};

const std::array<PanelFlagEntry, kPanelFlagCount> kPanelFlagTable = {{
    {"closeCommandPanelWhenExit", &Sorvane::closeCommandPanelWhenExit, 1},
    {"switchToSelectionToolWhenExitCommand", &Sorvane::switchToSelectionToolWhenExitCommand, 1},
    {"memorizeLastCommandAxis", &Sorvane::memorizeLastCommandAxis, 0},
    {"previewCommandResults", &Sorvane::previewCommandResults, 0},
    {"memorizeLastCommandFocus", &Sorvane::memorizeLastCommandFocus, 0},
    {"switchToSelectionToolWhenToolFinished", &Sorvane::switchToSelectionToolWhenToolFinished, 1},
    {"previewPiecewiseResults", &Sorvane::previewPiecewiseResults, 0},
    {"closePiecewisePanelWhenExit", &Sorvane::closePiecewisePanelWhenExit, 1},
    {"switchToSelectionToolWhenDrawPiecewise", &Sorvane::switchToSelectionToolWhenDrawPiecewise, 1},
    {"closeImportAssetsPanelWhenExit", &Sorvane::closeImportAssetsPanelWhenExit, 1},
    {"switchToSelectionToolWhenImportAssets", &Sorvane::switchToSelectionToolWhenImportAssets, 1},
}};

namespace {

constexpr std::string_view kToolPrefix = "Tool_";
constexpr std::string_view kMenuPrefix = "Menu_";
constexpr std::string_view kPiecewisePrefix = "Special_Piecewise_";
constexpr std::string_view kGapSuffix = "Gap";

// The fonts whose labels the migration marks as standard, per label x, y, origin.
constexpr std::array<std::string_view, 3> kStandardLabelFonts = {"CMMI10", "CMMI10", "CMR10"};

// The flags each writer appends after its lines, by position in kPanelFlagTable.
constexpr int kCommandWriterFlags[] = {0, 1, 2, 3, 4, 9, 10};
constexpr int kToolWriterFlags[] = {5};
constexpr int kPiecewiseWriterFlags[] = {6, 7, 8};

// A value as written on one line: cut at its first line end, so that no text can start a line of
// its own and what the reader gets back is what was written.
std::string_view OneLine(std::string_view value)
{
    return value.substr(0, value.find_first_of("\r\n"));
}

// The line "key=value\n"; none for a value longer than the reader takes, so that the key reads
// as missing (its default) rather than stopping anything at the next start.
void AppendLine(std::string& out, std::string_view key, std::string_view value)
{
    value = OneLine(value);
    if (value.size() > kSettingValueLimit) return;
    out.append(key).append("=").append(value).append("\n");
}

void AppendInteger(std::string& out, std::string_view key, int64_t value)
{
    AppendLine(out, key, std::to_string(value));
}

// The flags at these positions of kPanelFlagTable, "=1" for any value but 0.
template <std::size_t N>
void AppendFlags(std::string& out, const Sorvane& plugin, const int (&positions)[N])
{
    for (int i : positions) {
        const PanelFlagEntry& flag = kPanelFlagTable[i];
        AppendInteger(out, flag.key, plugin.*flag.field != 0 ? 1 : 0);
    }
}

std::string Key(std::string_view a, std::string_view b, std::string_view c, std::string_view d = {},
                std::string_view e = {})
{
    std::string key;
    key.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
    key.append(a).append(b).append(c).append(d).append(e);
    return key;
}

bool HasToolStorage(std::size_t group, std::size_t tool)
{
    return group < static_cast<std::size_t>(kToolInputGroups) &&
           tool < static_cast<std::size_t>(kToolInputTools);
}

bool HasCommandStorage(std::size_t category, std::size_t command)
{
    return category < static_cast<std::size_t>(kCommandCategories) &&
           command < static_cast<std::size_t>(kCommandsPerCategory);
}

// A style value read from the file; values outside 0-9 would index past the ten line styles and
// take the slot's default instead.
int32_t StyleValueOr(const std::string* text, int32_t defaultStyle)
{
    if (text == nullptr) return defaultStyle;
    const int32_t value = ReadSettingInteger(*text);
    return value >= 0 && value < kStyleValueCount ? value : defaultStyle;
}

}  // namespace

std::string SettingsNotSavedMessage(std::string_view settingsFile)
{
    std::string text(kSettingsNotSavedAlert);
    text.append("\n").append(settingsFile).append("\n").append(kSettingsNotSavedHint);
    return text;
}

bool Sorvane::LoadSettingsMap()
{
    // One byte beyond the limit tells whether the file goes on after it.
    std::optional<std::string> content =
        platform::ReadFileStart(settingsFile, kSettingsFileReadLimit + 1);
    if (content) {
        const bool truncated = content->size() > kSettingsFileReadLimit;
        if (truncated) content->resize(kSettingsFileReadLimit);
        ParseSettingsLines(*content, settingsMap, truncated);
    }
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        settingsMap.try_emplace(std::string(entry.key), entry.defaultText);
    }
    return content.has_value() || !platform::PathExists(settingsFile);
}

void Sorvane::ApplySettingsTexts()
{
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        if (entry.kind == SettingKind::Text)
            StoreSettingText(entry, styleSettings, settingsMap[std::string(entry.key)]);
    }
    for (std::size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
        if (static_cast<int>(g) == kLineStyleToolGroup) continue;
        const std::vector<CatalogTool>& tools = ToolCatalog.tools[g];
        for (std::size_t t = 0; t < tools.size() && HasToolStorage(g, t); ++t) {
            const CatalogTool& tool = tools[t];
            for (std::size_t p = 0; p < tool.numbers.size() && p < kToolInputParams; ++p) {
                const CatalogToolNumber& number = tool.numbers[p];
                const auto it = settingsMap.find(Key(kToolPrefix, tool.id, "_", number.id));
                toolInput.paramText[g][t][p] =
                    it != settingsMap.end() ? it->second : number.defaultText;
            }
        }
    }
}

void Sorvane::ReadSettings()
{
    // Steps 1-3: the file's lines (a missing file leaves the map as it is), then the defaults of
    // the plain keys. A file that is there but cannot be read gives the defaults too, but is not
    // written over this session: what it holds may be read at the next start.
    settingsFileUnread = LoadSettingsMap() ? 0 : 1;
    auto find = [this](const std::string& key) -> const std::string* {
        const auto it = settingsMap.find(key);
        return it != settingsMap.end() ? &it->second : nullptr;
    };

    // Step 4: the plain keys. A value outside its key's range (a width of 0 or less, a text
    // that is no number, an index outside its table) takes the default, which the map then holds
    // as well, so that the file is written back with it.
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        std::string& text = settingsMap[std::string(entry.key)];
        if (StoreSettingText(entry, styleSettings, text) != SettingProblem::None) {
            text = entry.defaultText;
            StoreSettingText(entry, styleSettings, text);
        }
    }
    ApplySettingsTexts();
    if (annotator != nullptr) annotator->thinnestLineIndex = ThinnestSolidLineIndex(styleSettings);

    // Steps 5-7, with the remembered reference axis reset after the migration.
    const std::string* version = find(std::string(kVersionNumberKey));
    styleSettings.versionNumber = version != nullptr ? ReadSettingInteger(*version) : 0;
    MigrateLegacySettings();
    lastAxisOriginX = 0.0;
    lastAxisOriginY = 0.0;
    lastAxisUnit = styleSettings.stdLength;
    styleSettings.versionNumber = kSorvaneVersion;

    // Step 8: tool lines of every group but the line styles (their texts were set above).
    for (std::size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
        if (static_cast<int>(g) == kLineStyleToolGroup) continue;
        const std::vector<CatalogTool>& tools = ToolCatalog.tools[g];
        for (std::size_t t = 0; t < tools.size() && HasToolStorage(g, t); ++t) {
            const CatalogTool& tool = tools[t];
            const std::string prefix = Key(kToolPrefix, tool.id, "_");
            for (std::size_t p = 0; p < tool.numbers.size() && p < kToolInputParams; ++p) {
                const CatalogToolNumber& number = tool.numbers[p];
                // The text came with ApplySettingsTexts. The step as the file keeps it, with two
                // decimals: a step too small to be written (below 0.005) is left out now rather
                // than at the next start.
                if (const std::string* gap = find(Key(prefix, number.id, kGapSuffix))) {
                    CatalogSetToolNumberStep(
                        static_cast<int>(g), static_cast<int>(t), static_cast<int>(p),
                        ReadSettingReal(FormatFixed(ReadSettingReal(*gap), 2)));
                }
            }
            for (std::size_t p = 0; p < tool.checks.size() && p < kToolInputParams; ++p) {
                const std::string* text = find(prefix + tool.checks[p].id);
                toolInput.checkValue[g][t][p] =
                    text != nullptr ? ReadSettingInteger(*text) : tool.checks[p].defaultValue;
            }
            for (std::size_t p = 0; p < tool.optionLists.size() && p < kToolInputParams; ++p) {
                const CatalogToolOptionList& list = tool.optionLists[p];
                const std::string* text = find(prefix + list.id);
                int32_t option = text != nullptr ? ReadSettingInteger(*text) : list.defaultOption;
                // An option the list does not have would select past its option texts.
                if (option < 0 || static_cast<std::size_t>(option) >= list.options.size())
                    option = list.defaultOption;
                toolInput.radioValue[g][t][p] = option;
            }
            for (std::size_t s = 0; s < tool.styleSlots.size() && s < kStyleRowSlots; ++s) {
                const CatalogStyleSlot& slot = tool.styleSlots[s];
                const int32_t style = StyleValueOr(find(prefix + slot.styleId), slot.defaultStyle);
                if (annotator != nullptr) {
                    annotator->masterStyles[g][t][s] = static_cast<uint32_t>(style);
                    annotator->workingStyles[g][t][s] = static_cast<uint32_t>(style);
                }
            }
        }
    }

    // Step 9: the remove-fill option of the line-style tools.
    const std::string* removeFill = find(std::string(kRemoveFillKey));
    toolInput.checkValue[kLineStyleToolGroup][0][0] =
        removeFill != nullptr ? ReadSettingInteger(*removeFill) : 0;

    // Step 10: the commands' style slots.
    for (std::size_t c = 0; c < CommandCatalog.commands.size(); ++c) {
        const std::vector<CatalogCommand>& commands = CommandCatalog.commands[c];
        for (std::size_t k = 0; k < commands.size(); ++k) {
            if (!HasCommandStorage(c, k)) continue;
            const CatalogCommand& command = commands[k];
            for (std::size_t s = 0; s < command.styleSlots.size() && s < kCommandStyleSlots; ++s) {
                const CatalogStyleSlot& slot = command.styleSlots[s];
                styleSlot[c][k][s] = StyleValueOr(
                    find(Key(kMenuPrefix, command.id, "_", slot.styleId)), slot.defaultStyle);
            }
        }
    }

    // Steps 11-13: the panel flags (stored as read) and the piecewise style slots.
    for (const PanelFlagEntry& flag : kPanelFlagTable) {
        const std::string* text = find(std::string(flag.key));
        this->*flag.field = text != nullptr ? ReadSettingInteger(*text) : flag.defaultValue;
    }
    for (std::size_t k = 0; k < PiecewiseStyleSlots.size() && k < kPiecewiseStyleSlotCount; ++k) {
        const CatalogStyleSlot& slot = PiecewiseStyleSlots[k];
        piecewiseInput.piecewiseStyleSlot[k] =
            StyleValueOr(find(Key(kPiecewisePrefix, slot.styleId, "")), slot.defaultStyle);
    }

    settingsLoaded = settingsFileUnread == 0 ? 1 : 0;
    // Step 14: every key in its current form (held back, and said, when the file was not read).
    SaveSettings();
}

void Sorvane::RestoreSettingsTexts()
{
    // The reload emptied the label fonts and the tool texts (the numbers kept their values):
    // they come back from the file, which every change so far was written to. A file that exists
    // but cannot be read holds writes back, so that it is not overwritten with defaults; so does
    // one that start-up could not read, whose numbers the session never took.
    const bool read = LoadSettingsMap();
    ApplySettingsTexts();
    settingsLoaded = read && settingsFileUnread == 0 ? 1 : 0;
}

bool Sorvane::SaveSettings()
{
    // Writes held back (the file could not be read after a reload) are not saved either.
    if (settingsLoaded != 0 && WriteSettingsFile(settingsFile)) return true;
    if (settingsWriteFailureShown == 0) {
        settingsWriteFailureShown = 1;
        ShowHostAlert(SettingsNotSavedMessage(settingsFile));
    }
    return false;
}

void Sorvane::MigrateLegacySettings()
{
    for (const LegacySettingEntry& legacy : kLegacySettingsTable) {
        const auto it = settingsMap.find(std::string(legacy.key));
        if (it == settingsMap.end()) continue;
        // A legacy value outside the range of its plain key leaves what that key gave.
        // Their plain keys are written with two decimals.
        ReadRangedReal(it->second, legacy.range, WrittenDecimals(SettingFormat::TwoDecimals),
                       legacy.target(styleSettings));
        if (legacy.setsArrowType) styleSettings.arrowType = 2;
        settingsMap.erase(it);
    }
    if (styleSettings.versionNumber >= kLabelMigrationVersion) return;

    StyleSettings& s = styleSettings;
    const double scale = s.fontSize / defaultFontSize;
    struct Label {
        const std::string& font;
        uint8_t& standard;
        double& x;
        double& y;
    };
    const Label labels[3] = {
        {s.xFont, s.xFontIsStandard, s.xAxis_xPosition, s.xAxis_yPosition},
        {s.yFont, s.yFontIsStandard, s.yAxis_xPosition, s.yAxis_yPosition},
        {s.oFont, s.oFontIsStandard, s.origin_xPosition, s.origin_yPosition},
    };
    for (int i = 0; i < 3; ++i) {
        const Label& label = labels[i];
        if (label.font == kStandardLabelFonts[i]) {
            label.standard = 1;
            const GlyphOffset& offset = AxisLabelGlyphOffsets[kMigratedLabelRows[i]];
            label.x += offset.dx * scale;
            label.y += offset.dy * scale;
        } else {
            label.standard = 0;
        }
    }
}

bool Sorvane::WriteSettingsFile(const char* path) const
{
    if (path == nullptr || path[0] == '\0') return false;
    std::string out;
    // WriteSettingsFile is const, the table's accessors are not: read through a copy.
    StyleSettings values = styleSettings;
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        const SettingTarget target = entry.target(values);
        std::string text;
        if (double* const* real = std::get_if<double*>(&target)) {
            text = FormatFixed(**real, WrittenDecimals(entry.format));
        } else if (int32_t* const* integer = std::get_if<int32_t*>(&target)) {
            text = std::to_string(**integer);
        } else if (uint8_t* const* flag = std::get_if<uint8_t*>(&target)) {
            text = std::to_string(**flag);
        } else if (std::string* const* string = std::get_if<std::string*>(&target)) {
            text = **string;
        }
        AppendLine(out, entry.key, text);
    }
    AppendInteger(out, kVersionNumberKey, styleSettings.versionNumber);
    WriteCommandSettings(out);
    WriteToolSettings(out);
    WritePiecewiseSettings(out);
    return platform::WriteWholeFile(path, out);
}

void Sorvane::WriteCommandSettings(std::string& out) const
{
    for (std::size_t c = 0; c < CommandCatalog.commands.size(); ++c) {
        const std::vector<CatalogCommand>& commands = CommandCatalog.commands[c];
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const CatalogCommand& command = commands[k];
            for (std::size_t s = 0; s < command.styleSlots.size(); ++s) {
                const CatalogStyleSlot& slot = command.styleSlots[s];
                const bool stored = HasCommandStorage(c, k) && s < kCommandStyleSlots;
                AppendInteger(out, Key(kMenuPrefix, command.id, "_", slot.styleId),
                              stored ? styleSlot[c][k][s] : slot.defaultStyle);
            }
        }
    }
    AppendFlags(out, *this, kCommandWriterFlags);
}

void Sorvane::WriteToolSettings(std::string& out) const
{
    for (std::size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
        if (static_cast<int>(g) == kLineStyleToolGroup) {
            AppendInteger(out, kRemoveFillKey, toolInput.checkValue[kLineStyleToolGroup][0][0]);
            continue;
        }
        const std::vector<CatalogTool>& tools = ToolCatalog.tools[g];
        for (std::size_t t = 0; t < tools.size() && HasToolStorage(g, t); ++t) {
            const CatalogTool& tool = tools[t];
            const std::string prefix = Key(kToolPrefix, tool.id, "_");
            for (std::size_t p = 0; p < tool.numbers.size() && p < kToolInputParams; ++p) {
                const CatalogToolNumber& number = tool.numbers[p];
                AppendLine(out, prefix + number.id, toolInput.paramText[g][t][p]);
                if ((number.kind & WholeNumber) == 0) {
                    AppendLine(out, Key(prefix, number.id, kGapSuffix),
                               FormatFixed(number.step, 2));
                }
            }
            for (std::size_t p = 0; p < tool.checks.size() && p < kToolInputParams; ++p) {
                AppendInteger(out, prefix + tool.checks[p].id, toolInput.checkValue[g][t][p]);
            }
            for (std::size_t p = 0; p < tool.optionLists.size() && p < kToolInputParams; ++p) {
                AppendInteger(out, prefix + tool.optionLists[p].id, toolInput.radioValue[g][t][p]);
            }
            for (std::size_t s = 0; s < tool.styleSlots.size() && s < kStyleRowSlots; ++s) {
                const int64_t style = annotator != nullptr
                                          ? static_cast<int32_t>(annotator->masterStyles[g][t][s])
                                          : tool.styleSlots[s].defaultStyle;
                AppendInteger(out, prefix + tool.styleSlots[s].styleId, style);
            }
        }
    }
    AppendFlags(out, *this, kToolWriterFlags);
}

void Sorvane::WritePiecewiseSettings(std::string& out) const
{
    for (std::size_t k = 0; k < PiecewiseStyleSlots.size(); ++k) {
        const CatalogStyleSlot& slot = PiecewiseStyleSlots[k];
        AppendInteger(out, Key(kPiecewisePrefix, slot.styleId, ""),
                      k < kPiecewiseStyleSlotCount ? piecewiseInput.piecewiseStyleSlot[k]
                                                   : slot.defaultStyle);
    }
    AppendFlags(out, *this, kPiecewiseWriterFlags);
}
