/*
 * Checks conversions between UTF-8, UTF-16 and the process's ANSI code page, which these tests
 * expect to be code page 949. Known texts are converted both ways along four routes. Every Hangul
 * syllable and a text past 4096 bytes are round-tripped whole. Malformed input on each side is
 * checked for the replacement or "?" it must turn into.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected output for one piece of invalid input; expectations are built by concatenating it once
// per replaced piece.
const std::string kReplacementUtf8 = "\xEF\xBF\xBD";

// Builds UTF-8 for one code point by way of UTF-16; the cast keeps a single 16-bit unit, so only
// values up to 0xFFFF come out right.
std::string Utf8Of(char32_t cp)
{
    return platform::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(cp)));
}

TEST(CodePageTest, KnownHangulTextsInCp949)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp949;
    };
    // Every case is checked on four routes, so the UTF-16 route must agree with the direct one.
    // The zero-byte case gives explicit lengths (5 and 4) because a literal would stop at the
    // embedded zero, and it shows that a zero byte passes through instead of ending the text.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ascii", "dotSize=6.0\r\n", "dotSize=6.0\r\n"},
        {"ga", "\xEA\xB0\x80", "\xB0\xA1"},
        {"hangul", "\xED\x95\x9C\xEA\xB8\x80", "\xC7\xD1\xB1\xDB"},
        {"mixed", "A01 \xEB\x8F\x84\xED\x98\x95.pdf", "A01 \xB5\xB5\xC7\xFC.pdf"},
        {"zero byte", std::string("a\0\xEA\xB0\x80", 5), std::string("a\0\xB0\xA1", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf8ToAnsiCodePage(c.utf8), c.cp949);
        EXPECT_EQ(platform::AnsiCodePageToUtf8(c.cp949), c.utf8);
        EXPECT_EQ(platform::Utf16ToAnsiCodePage(platform::Utf8ToUtf16(c.utf8)), c.cp949);
        EXPECT_EQ(platform::Utf16ToUtf8(platform::AnsiCodePageToUtf16(c.cp949)), c.utf8);
    }
    // The expected bytes above hold only while the active code page is 949.
    EXPECT_EQ(platform::GetAnsiCodePage(), 949);
}

TEST(CodePageTest, EveryHangulSyllableRoundTripsThroughCp949)
{
    // All 11,172 syllables, including those only the extended Korean code page holds,
    // converted as one text of about 33 KB.
    std::u16string syllables;
    // 0xAC00 to 0xD7A3 inclusive is 11,172 values; the bound stays below 0xFFFF, so the char16_t
    // counter cannot wrap and loop forever.
    for (char16_t u = 0xAC00; u <= 0xD7A3; ++u) syllables.push_back(u);
    const std::string utf8 = platform::Utf16ToUtf8(syllables);
    ASSERT_EQ(utf8.size(), 11172u * 3);
    const std::string cp949 = platform::Utf8ToAnsiCodePage(utf8);
    EXPECT_EQ(cp949.size(), 11172u * 2);
    // A '?' would mean some syllable had no mapping and fell back to the unmappable marker.
    EXPECT_EQ(cp949.find('?'), std::string::npos);
    EXPECT_EQ(platform::AnsiCodePageToUtf8(cp949), utf8);
    EXPECT_EQ(platform::AnsiCodePageToUtf16(cp949), syllables);
}

TEST(CodePageTest, LongTextsConvertWhole)
{
    // The line is 35 bytes: six three-byte characters plus 17 ASCII bytes; 200 copies give 7,000
    // bytes, past the 4,096 checked below.
    const std::string line =
        "\xEC\x8B\xA4\xED\x96\x89 \xED\x8C\x8C\xEC\x9D\xBC \xEB\xB2\x84\xEC\xA0\x84 1.5.3 / "
        "panel\n";
    std::string text;
    for (int i = 0; i < 200; ++i) text += line;
    ASSERT_GT(text.size(), 4096u);
    const std::string cp949 = platform::Utf8ToAnsiCodePage(text);
    // Each three-byte character becomes two bytes: 35 - 18 + 12 = 29 bytes a line, 5,800 in all.
    EXPECT_EQ(cp949.size(), 200u * (line.size() - 6 * 3 + 6 * 2));
    EXPECT_EQ(platform::AnsiCodePageToUtf8(cp949), text);
    const std::u16string utf16 = platform::Utf8ToUtf16(text);
    // Each three-byte character becomes one UTF-16 unit and each ASCII byte one unit: 35 - 12 = 23
    // units a line, 4,600 in all.
    EXPECT_EQ(utf16.size(), 200u * (line.size() - 6 * 2));
    EXPECT_EQ(platform::Utf16ToUtf8(utf16), text);
    EXPECT_EQ(platform::Utf16ToAnsiCodePage(utf16), cp949);
}

TEST(CodePageTest, InvalidUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;  // after UTF-8 -> UTF-16 -> UTF-8
    };
    const std::string r = kReplacementUtf8;
    // A well-begun but truncated sequence gives one replacement, while bytes that can never form a
    // valid sequence (invalid leads, overlong, surrogate, above the top code point) give one each,
    // so four bytes above U+10FFFF give four. The largest code point and the four-byte character
    // come back unchanged.
    const std::vector<Case> cases = {
        {"stray continuation", "a\x80z", "a" + r + "z"},
        {"invalid lead bytes", "\xC0\xAF\xFF", r + r + r},
        {"overlong three bytes", "\xE0\x80\x80", r + r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"truncated in the middle",
         "a\xE2\x82"
         "b",
         "a" + r + "b"},
        {"truncated at the end", "ab\xF0\x9F\x98", "ab" + r},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"astral", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf16ToUtf8(platform::Utf8ToUtf16(c.input)), c.expected);
    }
    // A code point above 0xFFFF becomes a surrogate pair in UTF-16.
    EXPECT_EQ(platform::Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(CodePageTest, UnpairedSurrogatesAndUnmappableCharacters)
{
    // Lone surrogates become the replacement in UTF-8 but '?' in the code page, one per unit.
    const std::u16string lone = {u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(platform::Utf16ToUtf8(lone), "a" + kReplacementUtf8 + "b" + kReplacementUtf8);
    EXPECT_EQ(platform::Utf16ToAnsiCodePage(lone), "a?b?");

    // Characters the Korean code page lacks become "?", one per character.
    EXPECT_EQ(platform::Utf8ToAnsiCodePage("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(platform::Utf8ToAnsiCodePage(Utf8Of(0x0E01) + "\xEA\xB0\x80"), "?\xB0\xA1");
    // A stray continuation byte also becomes a single '?'.
    EXPECT_EQ(platform::Utf8ToAnsiCodePage("\x80"), "?");

    // The tag characters, which the C library's converter skips without a word, and their
    // neighbours.
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp949;
    };
    // Each case expects one '?' per four-byte code point, so no tag, no neighbour on either side
    // of the range and no variation selector may be dropped.
    const std::vector<Case> cases = {
        {"first tag", "a\xF3\xA0\x80\x80", "a?"},
        {"last tag", "\xF3\xA0\x81\xBFz", "?z"},
        {"tag sequence", "\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xBF", "???"},
        {"after the tags", "\xF3\xA0\x82\x80", "?"},      // U+E0080
        {"variation selector", "\xF3\xA0\x84\x80", "?"},  // U+E0100
        {"before the tags", "\xF3\x9F\xBF\xBF", "?"},     // U+DFFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf8ToAnsiCodePage(c.utf8), c.cp949);
    }
}

TEST(CodePageTest, InvalidCp949BytesBecomeReplacementCharacters)
{
    const std::string r = kReplacementUtf8;
    struct Case {
        const char* name;
        std::string cp949;
        std::string utf8;
    };
    // A lead byte cut off at the end gives one replacement after the intact pair. A lead byte
    // followed by 'A' becomes one replacement alone, and the 'A' is kept rather than consumed as
    // its partner.
    const std::vector<Case> cases = {
        {"undefined byte",
         "a\xFF"
         "b",
         "a" + r + "b"},
        {"lead byte at the end", "\xB0\xA1\xB0", "\xEA\xB0\x80" + r},
        {"lead byte before ascii",
         "\xC9\x41"
         "z",
         r + "Az"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::AnsiCodePageToUtf8(c.cp949), c.utf8);
    }
}

}  // namespace
