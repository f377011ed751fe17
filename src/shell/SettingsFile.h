#pragma once
// The settings file SorvaneSetting.txt: key=value lines of bytes, one setting per line. The key
// is everything before the first "=", byte for byte; the value runs to the end of the line with
// a "\r" and anything after it removed. A line without "=" is ignored; a key given twice takes
// the later value. Lines may be long, within two bounds that keep a damaged file from stalling
// start-up: only the first kSettingsFileReadLimit bytes of the file are read (a line cut there is
// dropped), and a line whose value is longer than kSettingValueLimit is ignored like a line
// without "=". The writer leaves out a value the reader would ignore. The plug-in object reads
// the file once at start-up (Sorvane::ReadSettings), and rewrites it whole after every change
// (Sorvane::WriteSettingsFile).
//
// Key families: the fifty plain keys of settingsKeyTable (the StyleSettings fields), the version
// stamp "versionNumber", the "Tool_", "Menu_" and "Special_Piecewise_" lines of the catalogue's
// tools, commands and piecewise graph, the eleven panel flags of kPanelFlagTable and the legacy
// keys of kLegacySettingsTable (read, never written).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "graphs/SpaceFigures.h"
#include "hostaccess/StyleSettings.h"

class Sorvane;

// How a plain key's text is read.
enum class SettingKind {
    Real,     // the leading decimal number, 0 without one
    Integer,  // the leading whole number, 0 without one
    Flag,     // 1 when the integer is not 0, else 0
    Text,     // the text as stored
};

// How a plain key's value is written.
enum class SettingFormat {
    TwoDecimals,     // "%.2f"
    ElevenDecimals,  // "%.11f"
    Whole,           // "%d"
    AsStored,        // "%s"
};

// The StyleSettings field a plain key sets: double for Real, int32_t for Integer, uint8_t for
// Flag, std::string for Text.
using SettingTarget = std::variant<double*, int32_t*, uint8_t*, std::string*>;

struct SettingsKeyEntry {
    std::string_view key;
    std::string_view defaultText;  // entered into the settings map for a missing key
    SettingKind kind;
    SettingFormat format;
    SettingTarget (*target)(StyleSettings& settings);
};

inline constexpr int kSettingsKeyCount = 50;
// The plain keys in the order they are parsed and written.
extern const std::array<SettingsKeyEntry, kSettingsKeyCount> settingsKeyTable;

inline constexpr std::string_view kVersionNumberKey = "versionNumber";
// Files written by versions below this get the axis-label migration.
inline constexpr int32_t kLabelMigrationVersion = 140000;

// A legacy key and the StyleSettings width, dash or gap it moves into.
struct LegacySettingEntry {
    std::string_view key;
    double* (*target)(StyleSettings& settings);
    bool setsArrowType;  // "thickWidth" also sets arrowType 2
};
inline constexpr int kLegacySettingCount = 9;
extern const std::array<LegacySettingEntry, kLegacySettingCount> kLegacySettingsTable;

// The rows of AxisLabelGlyphOffsets by which the migration moves the x, y and origin labels of
// the standard (built-in outline) label fonts.
inline constexpr std::array<int, 3> kMigratedLabelRows = {kAxisLabelX, kAxisLabelY, kAxisLabelO};

// A panel-behaviour flag: its key, its field in the plug-in object and its default.
struct PanelFlagEntry {
    std::string_view key;
    int32_t Sorvane::*field;
    int32_t defaultValue;
};
inline constexpr int kPanelFlagCount = 11;
// In the order of the plug-in object's fields.
extern const std::array<PanelFlagEntry, kPanelFlagCount> kPanelFlagTable;

// Defaults of the two plain keys that index tables (dotBorder: the five solid widths; axisWidth:
// the ten line styles); a value read outside its table takes the default.
inline constexpr int32_t kDefaultDotBorder = 2;
inline constexpr int32_t kDefaultAxisWidth = 1;

inline constexpr std::string_view kRemoveFillKey = "Tool_ChangeLineStyle_RemoveFill";

// The number at the start of a value: leading blanks skipped, an optional sign, decimal digits
// with an optional "." and exponent; the text after it is ignored. 0 when the text does not start
// with such a number or its value is not finite.
double ReadSettingReal(std::string_view text);
// The whole number at the start of a value (blanks, optional sign, digits); 0 without one.
// Values beyond the int32 range are clamped to it.
int32_t ReadSettingInteger(std::string_view text);

// The longest value a line may hold, in bytes. The file the plug-in writes holds values of a few
// dozen bytes: font names and the texts of tool fields.
inline constexpr std::size_t kSettingValueLimit = 64 * 1024;
// How much of the settings file is read, in bytes: room for every text value of the file at
// kSettingValueLimit (the file the plug-in writes with default settings is about 6.5 KB).
inline constexpr std::size_t kSettingsFileReadLimit = 4 * 1024 * 1024;

// Adds every key=value line of the file content to the map (later lines win); a line whose
// value is longer than kSettingValueLimit is ignored. With `truncated` set the content is the
// start of a longer file, and its last line, when it has no line end, is dropped.
void ParseSettingsLines(std::string_view content, std::map<std::string, std::string>& settings,
                        bool truncated = false);

// printf's "%.<decimals>f" of the value.
std::string FormatFixed(double value, int decimals);
