// The small text helpers the shell uses: case-blind search and path separators.

#include "panels/TextHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(SorvaneTextHelpers, FindNoCaseFoldsOnlyAsciiLetters)
{
    const struct {
        const char* haystack;
        const char* needle;
        std::optional<std::size_t> position;
    } cases[] = {
        {"Noto Sans KR", "sans", 5},
        {"Noto Sans KR", "NOTO", 0},
        {"Noto Sans KR", "kr", 10},
        {"Noto Sans KR", "krx", std::nullopt},  // runs past the end
        {"Noto Sans KR", "Sans  ", std::nullopt},
        {"abc", "", 0},          // empty needle: start of a non-empty text
        {"", "", std::nullopt},  // empty haystack matches nothing
        {"", "a", std::nullopt},
        {nullptr, "a", std::nullopt},
        {"abc", nullptr, 0},
        {"aab", "ab", 1},                      // restarts after a partial match
        {"[x]", "{X}", std::nullopt},          // only A-Z and a-z fold
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", 3},  // other bytes compare unchanged
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T", std::nullopt},
        {"CMMI10", "cmmi10", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindNoCase(c.haystack, c.needle), c.position)
            << (c.haystack ? c.haystack : "(null)") << " / " << (c.needle ? c.needle : "(null)");
    }
}

TEST(SorvaneTextHelpers, ToBackslashesTurnsEverySlashAndReturnsTheLength)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {{"a/b/c.pdf", "a\\b\\c.pdf"},
                 {"", ""},
                 {"//", "\\\\"},
                 {"a\\b", "a\\b"},
                 {"한/글", "한\\글"}};
    for (const auto& c : cases) {
        std::string path = c.in;
        EXPECT_EQ(ToBackslashes(path), c.out.size());
        EXPECT_EQ(path, c.out);
    }
}

}  // namespace
