#pragma once
// Per-font character remapping of placed formula text: a character ch with from[i] <= ch < to[i]
// becomes the UTF-16 unit base[i] + ch - from[i]. Keyed by font name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FontCharRanges {
    std::string name;
    std::vector<int32_t> from;
    std::vector<int32_t> to;
    std::vector<int32_t> base;
};

using FontRemapTable = std::map<std::string, FontCharRanges>;
