/*
 * ASCII-only text helpers: path separators, a case-insensitive search and a prefix test.
 */
#include "panels/TextHelpers.h"

#include <algorithm>

namespace {

unsigned char FoldAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 128 up are returned unchanged, so non-ASCII bytes must match exactly.
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

std::size_t ToBackslashes(std::string& path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size();
}

std::optional<std::size_t> FindNoCase(const char* haystack, const char* needle)
{
    if (haystack == nullptr || haystack[0] == '\0') return std::nullopt;
    if (needle == nullptr) needle = "";
    // Example: FindNoCase("aXb", "xB") fails at start 0 and matches two bytes at start 1,
    // returning 1.
    for (std::size_t start = 0; haystack[start] != '\0'; ++start) {
        std::size_t k = 0;
        while (needle[k] != '\0' && haystack[start + k] != '\0' &&
               FoldAscii(haystack[start + k]) == FoldAscii(needle[k])) {
            ++k;
        }
        if (needle[k] == '\0') return start;
    }
    return std::nullopt;
}

bool StartsWith(std::string_view text, const char* prefix)
{
    if (prefix == nullptr) return true;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (prefix[i] == '\0') return true;
        if (prefix[i] != text[i]) return false;
    }
    // Here text has run out, so "ab" with prefix "abc" is false.
    return prefix[i] == '\0';
}
