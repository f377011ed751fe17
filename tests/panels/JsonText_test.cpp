// JSON text written by hand: escaping to valid JSON strings, the field forms and the number
// forms, whatever the process locale.

#include "panels/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "panels/CommaLocale.h"
#include "panels/StrictJson.h"

namespace {

using namespace std::string_literals;
using paneltest::ParseStrictJson;

// The three bytes of U+FFFD in UTF-8. The replacement tests build their expected outputs from
// this, so each copy in an expected string stands for one replaced part.
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// NaN and the infinities feed NumberForms, where both number forms must write them as zero.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(JsonText, EscapeJsonEscapesQuotesBackslashesAndControlBytes)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\\b", "a\\\\b"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"one\ntwo\r\n", "one\\ntwo\\r\\n"},
        {"a\tb", "a\\u0009b"},
        {"\x01\x1f\x1b", "\\u0001\\u001f\\u001b"},
        {"\x7f", "\x7f"},  // DEL may stand in a JSON string
        {"/<>&'", "/<>&'"},
        {"\xEC\xA0\x9C\xEB\xAA\xA9 x", "\xEC\xA0\x9C\xEB\xAA\xA9 x"},  // Korean stays UTF-8
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                      // four-byte character
        {"ab\0cd"s, "ab"},                                             // stops at a zero byte
        {"\0"s, ""},
        {"", ""},
    };
    // Each row's input goes out with a failure, so the failing text is shown.
    for (const auto& c : cases) EXPECT_EQ(EscapeJson(c.in), c.out) << c.in;
}

// Each invalid UTF-8 sequence becomes one U+FFFD per maximal invalid part, as a parse message cut
// inside a character or a text in another code page would otherwise make the message invalid.
TEST(JsonText, EscapeJsonReplacesInvalidUtf8)
{
    // Expected outputs count one r per maximal invalid part. A lead byte cut off at the end of the
    // text gives one r, while the encoded surrogate gives three, one for each of its bytes.
    const std::string r = kReplacement;
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"character cut at the end", "ok \xEC\xA0", "ok " + r},
        {"stray continuation byte", "a\x80z", "a" + r + "z"},
        {"two stray bytes", "\x80\xBF", r + r},
        {"overlong form", "\xC0\xAF", r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"CP949 text", "\xC7\xD1\xB1\xDB", r + "\xD1\xB1" + r},  // the middle bytes are U+0471
        {"lead byte before ASCII",
         "\xE2\x82"
         "a",
         r + "a"},
        {"invalid next to an escape", "\xFF\"", r + "\\\""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeJson(c.in), c.out) << c.name;
}

// Whatever bytes a text holds, its quoted form is one valid JSON string; a valid UTF-8 text
// without a zero byte reads back unchanged.
TEST(JsonText, QuotedTextsAlwaysParseAndValidTextsReadBack)
{
    // A fixed seed makes every run draw the same texts, and SCOPED_TRACE prints it with any
    // failure so a failing run can be repeated.
    const unsigned seed = 20240514;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 24);
    // Random bytes with lengths from 0 to 24 include zero bytes and invalid sequences. Only the
    // parse is checked, since truncation at a zero byte and replacement change the text.
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += static_cast<char>(byte(random));
        const auto parsed = ParseStrictJson(QuoteJsonString(text));
        ASSERT_TRUE(parsed.ok) << parsed.error;
    }
    // Code points start at 1, so no zero byte is made, and surrogates are skipped below. The text
    // is therefore valid UTF-8 and must read back byte for byte.
    std::uniform_int_distribution<uint32_t> codePoint(1, 0x10FFFF);
    for (int i = 0; i < 2000; ++i) {
        std::u32string characters;
        for (int n = length(random); n > 0; --n) {
            const char32_t c = codePoint(random);
            if (c < 0xD800 || c > 0xDFFF) characters += c;
        }
        std::string text;
        // A hand-written UTF-8 encoder. For example, U+00E9 takes the two-byte branch: 0xC0 |
        // (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
        for (const char32_t c : characters) {
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        const auto parsed = ParseStrictJson(QuoteJsonString(text));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.value.get<std::string>(), text);
    }
    // Every single ASCII byte from 1 to 0x7F is checked on its own, so each control byte is
    // covered even if the random runs never drew it.
    for (int b = 1; b < 0x80; ++b) {
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(ParseStrictJson(QuoteJsonString(text)).value, text) << b;
    }
}

// The integer fields write the number as a quoted string, and the true argument appends the
// trailing comma.
TEST(JsonText, FieldsQuoteTheirValuesAndNotTheirKeys)
{
    const struct {
        std::string field;
        std::string expected;
    } cases[] = {
        {MakeJsonIntField("index", -1, false), "\"index\":\"-1\""},
        {MakeJsonIntField("index", 0, true), "\"index\":\"0\","},
        {MakeJsonIntField("v", std::numeric_limits<int32_t>::min(), false),
         "\"v\":\"-2147483648\""},
        {MakeJsonIntField("v", std::numeric_limits<int32_t>::max(), false), "\"v\":\"2147483647\""},
        {MakeJsonStringField("messageType", "selectTool", true), "\"messageType\":\"selectTool\","},
        {MakeJsonStringField("assetsTitle", "a\"b\\c\n", false),
         "\"assetsTitle\":\"a\\\"b\\\\c\\n\""},
        {MakeJsonStringField("k", "", false), "\"k\":\"\""},
        {QuoteJsonString("error"), "\"error\""},
        {QuoteJsonString(""), "\"\""},
        {FormatInt(-2147483647 - 1), "-2147483648"},
        {FormatInt(10503000), "10503000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.field, c.expected);
}

// The fixed form rounds to four places and keeps the sign, so -0.00004 gives "-0.0000". The
// general form keeps six significant digits: 1234567 becomes 1.23457e+06, while 123456 stays as
// written.
TEST(JsonText, NumberForms)
{
    const struct {
        double x;
        std::string fixed4;
        std::string general;
    } cases[] = {
        {3.0, "3.0000", "3"},
        {-0.00004, "-0.0000", "-4e-05"},
        {6.0, "6.0000", "6"},
        {4.0, "4.0000", "4"},
        {0.25, "0.2500", "0.25"},
        {1234567.0, "1234567.0000", "1.23457e+06"},
        {123456.0, "123456.0000", "123456"},
        {0.1 + 0.2, "0.3000", "0.3"},
        {-2.5, "-2.5000", "-2.5"},
        {0.00005, "0.0001", "5e-05"},
        {1e20, "100000000000000000000.0000", "1e+20"},
        {kNaN, "0.0000", "0"},
        {kInf, "0.0000", "0"},
        {-kInf, "0.0000", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed4(c.x), c.fixed4) << c.x;
        EXPECT_EQ(FormatGeneralReal(c.x), c.general) << c.x;
    }
}

// The fixed form is what "%.4f" writes in the C locale, for values over many magnitudes.
TEST(JsonText, FixedFormsMatchPrintf)
{
    const unsigned seed = 77;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 40);
    for (int i = 0; i < 5000; ++i) {
        // ldexp multiplies the mantissa by 2 to the drawn exponent. This gives magnitudes up to
        // about 10 * 2^40, roughly 1.1e13, and values very close to zero.
        const double x = std::ldexp(mantissa(random), exponent(random));
        // 512 bytes comfortably hold the widest text here: about fourteen integer digits, a sign,
        // the point and four decimals.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.4f", x);
        ASSERT_EQ(FormatFixed4(x), expected) << x;
    }
}

// A process-wide locale with a decimal comma and digit grouping changes no number form.
TEST(JsonText, NumbersKeepTheFullStopUnderAnotherLocale)
{
    // The results are kept in these strings and compared only after the block closes, so the
    // assertions run once commaLocale is gone.
    std::string general, small, fixed, integer;
    {
        const paneltest::CommaDecimalLocale commaLocale;
        general = FormatGeneralReal(1234.5);
        small = FormatGeneralReal(0.25);
        fixed = FormatFixed4(1234.5);
        integer = FormatInt(1234567);
    }
    // Each expected text has a full stop and no grouping separator, for example 1234567 rather
    // than a grouped form.
    EXPECT_EQ(general, "1234.5");
    EXPECT_EQ(small, "0.25");
    EXPECT_EQ(fixed, "1234.5000");
    EXPECT_EQ(integer, "1234567");
}

}  // namespace
