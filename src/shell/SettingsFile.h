#pragma once
// The settings file SorvaneSetting.txt, whose lines, values and plain keys SettingsFormat.h (in
// hostaccess) describes. The writer leaves out a value the reader would ignore. The plug-in object
// reads the file at start-up (Sorvane::ReadSettings), reads back the texts a reload empties
// (Sorvane::RestoreSettingsTexts) and rewrites the file whole after every change
// (Sorvane::SaveSettings, which tells the user once a session when it cannot be written).
//
// Key families: the fifty plain keys of settingsKeyTable (the StyleSettings fields), the version
// stamp "versionNumber", the "Tool_", "Menu_" and "Special_Piecewise_" lines of the catalogue's
// tools, commands and piecewise graph, the eleven panel flags of kPanelFlagTable and the legacy
// keys of kLegacySettingsTable (read, never written).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphs/SpaceFigures.h"
#include "hostaccess/SettingsFormat.h"
#include "hostaccess/StyleSettings.h"

class Sorvane;

inline constexpr std::string_view kVersionNumberKey = "versionNumber";
// Files written by versions below this get the axis-label migration.
inline constexpr int32_t kLabelMigrationVersion = 140000;

// A legacy key and the StyleSettings width, dash or gap it moves into.
struct LegacySettingEntry {
    std::string_view key;
    double* (*target)(StyleSettings& settings);
    SettingRange range;  // that of the plain key it moves into; a value outside it is left out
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

inline constexpr std::string_view kRemoveFillKey = "Tool_ChangeLineStyle_RemoveFill";

// The alert shown, once a session, when the settings file cannot be written: the message, the
// file's path and the hint, on three lines.
inline constexpr std::string_view kSettingsNotSavedAlert = "설정을 저장하지 못했습니다.";
inline constexpr std::string_view kSettingsNotSavedHint =
    "이 파일을 쓸 수 있는지 확인해 주십시오. 바꾼 설정은 다음 실행 때 사라집니다.";
std::string SettingsNotSavedMessage(std::string_view settingsFile);
