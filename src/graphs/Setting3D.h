#pragma once
// The 3D projection setting: three axis directions (degrees), their length ratios and a 3 x 4
// space matrix, each entry as a value and the text it was evaluated from. A block of the plug-in
// object; not kept in the settings file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kSetting3DEntryCount = 18;

// The entries' panel keys (also their error ids), in entry order.
inline constexpr std::array<std::string_view, kSetting3DEntryCount> kSetting3DKeys = {
    "xDeg",  "yDeg",  "zDeg",  "xRatio", "yRatio", "zRatio", "mat11", "mat12", "mat13",
    "mat14", "mat21", "mat22", "mat23",  "mat24",  "mat31",  "mat32", "mat33", "mat34"};

// The entries' texts as the panel sent them; a reload of the plug-in object keeps them, as it
// keeps their values.
struct Setting3DTexts {
    std::string texts[kSetting3DEntryCount];
};

struct Setting3D : Setting3DTexts {
    double values[kSetting3DEntryCount] = {};
    uint8_t dialogFlag = 0;  // flag of dialog 110
};
