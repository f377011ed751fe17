/*
 * Builds JSON text by hand. EscapeJson cuts a text at its first zero byte, repairs invalid UTF-8
 * by a round trip through UTF-16, and escapes the result. QuoteJsonString and the Make...Field
 * helpers wrap that result into "key":value pieces. JsonMessageText joins such pieces into one
 * object and puts in the separating commas itself, which is why the callers pass false for
 * withComma. Close runs on an rvalue and moves the finished text out, so the object is spent
 * afterwards.
 */
#include "panels/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "hostaccess/PluginVersion.h"
#include "hostaccess/SettingsFormat.h"
#include "platform/CodePage.h"

namespace {

// True when no byte has its high bit set; such text is already valid UTF-8, so the UTF-16 round
// trip can be skipped.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string EscapeJson(std::string_view text)
{
    // find gives npos when there is no zero byte, and substr(0, npos) keeps the whole view, so
    // only an embedded zero shortens the text.
    text = text.substr(0, text.find('\0'));
    // The conversion through UTF-16 replaces every invalid sequence; valid UTF-8 comes back as
    // it was.
    const std::string valid =
        IsAscii(text) ? std::string(text) : platform::Utf16ToUtf8(platform::Utf8ToUtf16(text));

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Eight spare bytes cover a few escapes before the string has to grow; longer escaped text
    // simply reallocates.
    out.reserve(valid.size() + 8);
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string QuoteJsonString(std::string_view text) { return '"' + EscapeJson(text) + '"'; }

std::string MakeJsonStringField(std::string_view key, std::string_view value, bool withComma)
{
    std::string field = "\"";
    field += key;
    field += "\":";
    field += QuoteJsonString(value);
    if (withComma) field += ',';
    return field;
}

std::string MakeJsonIntField(std::string_view key, int32_t value, bool withComma)
{
    std::string field = "\"";
    field += key;
    field += "\":\"";
    field += FormatInt(value);
    field += '"';
    if (withComma) field += ',';
    return field;
}

std::string FormatInt(int32_t n)
{
    // Sixteen chars hold the longest int32 text, "-2147483648" at eleven, so to_chars cannot run
    // out of room and result.ptr marks the end of the digits.
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
    return std::string(buffer.data(), result.ptr);
}

// Infinities and NaN are replaced by 0 before FormatFixed sees them.
std::string FormatFixed4(double x) { return FormatFixed(std::isfinite(x) ? x : 0.0, 4); }

std::string FormatGeneralReal(double x) { return FormatGeneral(std::isfinite(x) ? x : 0.0); }

JsonMessageText::JsonMessageText(std::string_view messageType)
{
    Add(MakeJsonStringField("messageType", messageType, false));
    Add(MakeJsonIntField("vantoVersion", sorvaneVersion, false));
}

void JsonMessageText::Add(const std::string& field)
{
    // text_ starts as "{", so a size of 1 means nothing has been added yet; every later field gets
    // a comma in front, which is why fields carry none of their own.
    if (text_.size() > 1) text_ += ',';
    text_ += field;
}

// The && qualifier makes callers write std::move(message).Close(), which marks that text_ is moved
// out and the object is not to be used afterwards.
std::string JsonMessageText::Close() &&
{
    text_ += '}';
    return std::move(text_);
}

std::string JsonArrayField(std::string_view key, const std::vector<std::string>& elements)
{
    // Here the key is escaped like a value, unlike MakeJsonStringField, which writes keys
    // verbatim; the elements are joined with commas and not escaped, since each is already JSON.
    std::string field = QuoteJsonString(key) + ":[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) field += ',';
        field += elements[i];
    }
    field += ']';
    return field;
}
