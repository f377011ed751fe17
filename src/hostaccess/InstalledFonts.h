#pragma once
// The fonts installed on the system, as the host's font suite lists them.

#include <string>
#include <vector>

#include "sdk/HostTypes.h"

struct InstalledFont {
    FontKey key = nullptr;
    std::string postScriptName;
};

// The installed fonts in the font suite's order with their PostScript names (cut to 255 bytes);
// empty without the suite.
std::vector<InstalledFont> InstalledFonts();
