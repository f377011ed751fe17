#pragma once
// Conversions between the plug-in's UTF-8 texts and the system's ANSI code page (CP949 on a
// Korean system), always through UTF-16. Texts of any length convert whole; the functions keep
// no state between calls. Bytes that are not valid in the source encoding become U+FFFD, and
// characters the code page cannot hold become its default character "?".

#include <string>

// ANSI code-page text (zero-terminated; null is an empty text) to UTF-8.
std::string AnsiToUtf8(const char* ansi);

// UTF-8 string to the ANSI code page.
std::string Utf8ToAnsi(const std::string& utf8);

// UTF-8 text (zero-terminated; null is an empty text) to the ANSI code page.
std::string Utf8ToAnsiHeap(const char* utf8);

// UTF-8 to UTF-16 by the system's two-pass conversion (the size, then the conversion); an empty
// text gives an empty text. Throws std::runtime_error "Failed to calculate buffer size. Error
// code: N" or "Conversion failed. Error code: N" when a pass fails.
std::u16string Utf8ToWide(const std::string& utf8);
