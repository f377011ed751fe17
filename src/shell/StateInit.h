#pragma once
// Start values that the state initialisation (Sorvane::InitStateAndReadSettings) gives the plug-in
// object's input tables.

#include <array>
#include <cstdint>
#include <string_view>

// "ExportSelectionAsPNG": category 0, command 5; its first text field is the save folder.
inline constexpr int kExportCategory = 0;
inline constexpr int kExportCommand = 5;
inline constexpr int kExportSaveFolderField = 0;
// Its preset inputs: check box 2 ("인터레이스") on; options file format "PNG", naming "현재 파일의
// 이름과 경로", anti-aliasing "아트 최적화", background "흰색".
inline constexpr std::array<int32_t, 4> kExportCheckDefaults = {0, 0, 1, 0};
inline constexpr std::array<int32_t, 4> kExportOptionDefaults = {1, 2, 1, 1};

// The piecewise function's start values.
inline constexpr int32_t kPiecewiseStartLastPiece = 1;  // two pieces
inline constexpr int32_t kPiecewiseStartPrecision = 2;
inline constexpr std::string_view kPiecewiseStartRatio = "15";

// The 3D setting's start texts (xDeg, yDeg, zDeg, xRatio, yRatio, zRatio, mat11 .. mat34).
inline constexpr std::array<std::string_view, 18> kSetting3DStartTexts = {
    "225", "0", "90", "1", "1", "1", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0"};

// The parameter control's start texts: start a-c, gap a-c, step a-c.
inline constexpr std::array<std::string_view, 9> kParameterControlStartTexts = {
    "0.0", "0.0", "0.0", "0.1", "0.1", "0.1", "0", "0", "0"};
