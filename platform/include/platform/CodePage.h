#pragma once
// Text conversions between UTF-8, UTF-16 and the ANSI code page, which on this system is
// CP949 (Korean, the Unified Hangul Code). Texts of any length convert whole; a zero byte
// or unit is an ordinary character. The conversions keep no state between calls and never
// fail or throw on bad input:
// - invalid UTF-8 (stray continuation bytes, overlong forms, encoded surrogates, values
//   above U+10FFFF, a truncated sequence) becomes U+FFFD, one per maximal invalid subpart;
// - an unpaired UTF-16 surrogate becomes U+FFFD;
// - a byte sequence that is not valid CP949 becomes U+FFFD, one per bad byte;
// - a character that CP949 cannot hold becomes "?" (0x3F), the code page's default char.

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// ANSI code page (CP949 bytes) <-> UTF-16.
std::u16string AnsiCodePageToUtf16(std::string_view ansi);
std::string Utf16ToAnsiCodePage(std::u16string_view utf16);

// ANSI code page (CP949 bytes) <-> UTF-8, through UTF-16.
std::string AnsiCodePageToUtf8(std::string_view ansi);
std::string Utf8ToAnsiCodePage(std::string_view utf8);

// The system's conversion from UTF-8 as a caller of the Windows API sees it: with a null
// buffer the number of UTF-16 units the text needs, else the text written into the buffer of
// that many units and the number written. 0 on a failure, with the system's error code in
// *error (the stand-in fails only when told to, platform/Control.h; an empty text gives 0 too,
// without an error).
int ConvertUtf8ToUtf16(std::string_view utf8, char16_t* buffer, int units, unsigned* error);

// The number of the ANSI code page (949).
int GetAnsiCodePage();

}  // namespace platform
