// Conversions between UTF-8 and the ANSI code page (CP949 here).

#include "hostaccess/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80 abc";  // "한글 abc"
const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB abc";

TEST(TextConversion, HangulRoundTripsThroughTheCodePage)
{
    EXPECT_EQ(Utf8ToAnsi(kHangulUtf8), kHangulCp949);
    EXPECT_EQ(Utf8ToAnsiHeap(kHangulUtf8.c_str()), kHangulCp949);
    EXPECT_EQ(AnsiToUtf8(kHangulCp949.c_str()), kHangulUtf8);
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(kHangulUtf8).c_str()), kHangulUtf8);
}

TEST(TextConversion, EmptyAndNullTextsGiveEmptyTexts)
{
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(Utf8ToAnsiHeap(""), "");
    EXPECT_EQ(AnsiToUtf8(""), "");
    EXPECT_EQ(Utf8ToAnsiHeap(nullptr), "");
    EXPECT_EQ(AnsiToUtf8(nullptr), "");
}

// Formulas of up to 1,023 bytes pass through these; nothing is cut at 255 bytes.
TEST(TextConversion, LongTextsConvertWhole)
{
    std::string utf8;
    std::string cp949;
    for (int i = 0; i < 400; ++i) {
        utf8 += kHangulUtf8;
        cp949 += kHangulCp949;
    }
    ASSERT_GE(utf8.size(), 4000u);
    EXPECT_EQ(Utf8ToAnsi(utf8), cp949);
    EXPECT_EQ(Utf8ToAnsiHeap(utf8.c_str()), cp949);
    EXPECT_EQ(AnsiToUtf8(cp949.c_str()), utf8);
}

TEST(TextConversion, CharactersTheCodePageLacksBecomeItsDefaultCharacter)
{
    EXPECT_EQ(Utf8ToAnsi("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(Utf8ToAnsi("a\xF3\xA0\x80\x80"), "a?");  // U+E0000, a tag character
    EXPECT_EQ(Utf8ToAnsiHeap("a\xF3\xA0\x80\x80"), "a?");
}

}  // namespace
