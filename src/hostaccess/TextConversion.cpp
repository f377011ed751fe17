/*
 * Converts ANSI and UTF-8 texts through UTF-16 in two platform steps. Utf8ToWide runs the
 * platform's size-then-convert pair itself and turns a failed pass into an exception carrying the
 * error code.
 */
#include "hostaccess/TextConversion.h"

#include <stdexcept>
#include <string_view>

#include "platform/CodePage.h"

namespace {

std::string_view TextOf(const char* text)
{
    // A null pointer becomes an empty view, so the converters never read through null.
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

std::u16string Utf8ToWide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    unsigned error = 0;
    // The first pass has no buffer and yields the count of UTF-16 units that sizes wide.
    const int units = platform::ConvertUtf8ToUtf16(utf8, nullptr, 0, &error);
    if (units <= 0) {
        throw std::runtime_error("Failed to calculate buffer size. Error code: " +
                                 std::to_string(error));
    }
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    if (platform::ConvertUtf8ToUtf16(utf8, wide.data(), units, &error) <= 0) {
        throw std::runtime_error("Conversion failed. Error code: " + std::to_string(error));
    }
    return wide;
}
