/*
 * Converts text between the ANSI code page and UTF-8 by way of UTF-16, reading a null pointer as
 * empty text.
 */
#include "shell/TextConversion.h"

#include <string_view>

#include "platform/CodePage.h"

namespace {

// Maps null to an empty view, since constructing a string_view from a null pointer is undefined.
std::string_view TextOf(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace

std::string AnsiToUtf8(const char* ansi)
{
    return platform::Utf16ToUtf8(platform::AnsiCodePageToUtf16(TextOf(ansi)));
}

std::string Utf8ToAnsi(const std::string& utf8)
{
    return platform::Utf16ToAnsiCodePage(platform::Utf8ToUtf16(utf8));
}

std::string Utf8ToAnsiHeap(const char* utf8)
{
    return platform::Utf16ToAnsiCodePage(platform::Utf8ToUtf16(TextOf(utf8)));
}
