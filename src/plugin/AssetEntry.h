#pragma once
// One asset of the asset list: its file path relative to the assets folder and the font size in
// force when its line was read (the import scales the picture by fontSize / this).

#include <map>
#include <string>
#include <vector>

struct AssetEntry {
    std::string relativePath;  // ANSI code page, "\" separators
    double fontSize = 0.0;
};

// Group title -> asset code (ANSI code page) -> entry.
using AssetFileMap = std::map<std::string, std::map<std::string, AssetEntry>>;
