#pragma once
// Small text helpers of the panel handlers, the formula import, the asset list and the font check.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Replaces every "/" in path by "\"; returns the path's length.
std::size_t ToBackslashes(std::string& path);

// The position of the first occurrence of needle in haystack, comparing byte by byte with the
// ASCII letters A-Z and a-z taken as equal to their other case; nullopt when there is none.
// Both texts end at their first zero byte (a null pointer is an empty text). An empty needle
// matches at 0 of a non-empty haystack; an empty haystack matches nothing.
std::optional<std::size_t> FindNoCase(const char* haystack, const char* needle);

// Whether prefix (ending at its first zero byte; null is empty) is a leading part of text, equal
// texts included. The bytes are compared while text has any; a zero byte that ends prefix there
// is a match, so a zero byte inside text matches the end of prefix. An empty prefix always
// matches.
bool StartsWith(std::string_view text, const char* prefix);
