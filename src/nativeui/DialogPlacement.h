#pragma once
// Where the native dialogs open: at the position the user last closed them (when the setting
// memorizeMenuWindowPos is 1), else centred on the host window (windowPositionType 0) or on the
// screen (1). Sorvane::PlaceDialog does the placing; the pairs live in Sorvane::dialogPositions.

#include <cstdint>

// A dialog position pair with either value set to these has no remembered position.
inline constexpr int32_t UnsetPositionX = static_cast<int32_t>(0xd3bda91du);  // -742545123
inline constexpr int32_t UnsetPositionY = 0x503a451;

// The pairs of dialogPositions that the two dialogs use.
inline constexpr int kCommandDialogPosition = 0;  // dialog 101
inline constexpr int kStyleDialogPosition = 1;    // dialog 128

// Values of the windowPositionType setting.
inline constexpr int32_t kCentreOnHostWindow = 0;
inline constexpr int32_t kCentreOnScreen = 1;
