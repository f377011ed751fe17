#pragma once

// The plug-in's own version number: eight decimal digits read as major (two), minor (two)
// and the rest, 10503000 being version 1.5.3.
inline constexpr int kSorvaneVersion = 10503000;

extern "C" int sorvaneVersion;
