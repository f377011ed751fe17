#pragma once
// The process-wide table of MathJax glyph ids and the characters they stand for.

// Fills the glyph table; called once by the state initialisation.
void InitGlyphTable();
