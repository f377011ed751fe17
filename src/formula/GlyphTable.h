#pragma once
// The process-wide table of MathJax glyph ids and the characters they stand for.

#include <map>
#include <string>

// Glyph id after "MM-" ("N-" normal or "I-" italic, then the upper-case hexadecimal code
// point) → the ASCII character for digits and punctuation ("0", "+"), the style and the letter
// for letters ("rm:a" normal, "it:a" italic).
using GlyphTable = std::map<std::string, std::string, std::less<>>;

// Empty until InitGlyphTable fills it at start-up; only read afterwards.
extern GlyphTable glyphTable;

// Fills the glyph table with its 135 entries; a second call changes nothing.
void InitGlyphTable();
