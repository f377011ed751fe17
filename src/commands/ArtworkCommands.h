#pragma once
// Helpers of the artwork utility commands (Sorvane::RunToBlack, RunToColor, RunOutline and
// RunWrapWithWhiteBox in ArtworkCommands.cpp).

#include <array>
#include <optional>

#include "sdk/Sdk.h"

// A colour as four-colour components (cyan, magenta, yellow, black), each clamped to 0 ... 1
// (NaN read as 0), so a full component written as 100.0 reads as 1: four-colour as it is; gray g
// as (0, 0, 0, g); RGB with the common grey as black, K = 1 - max(R, G, B) and C = (1 - R - K) /
// (1 - K) (M, Y alike), pure black (0, 0, 0, 1). Nothing for no colour and the other kinds.
std::optional<std::array<double, 4>> FourColorComponents(const Color& color);
