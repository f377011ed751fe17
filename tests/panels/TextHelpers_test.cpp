// Key prefixes of the panel handlers.

#include "panels/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextHelpers, StartsWithComparesBytesWhileTheTextLasts)
{
    const struct {
        std::string text;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"parameterValue3", "parameterValue", true},
        {"check1", "check1", true},  // equal texts
        {"check", "check1", false},  // text shorter than the prefix
        {"Check1", "check", false},  // case counts
        {"radioSet2", "", true},     // the empty prefix
        {"", "", true},
        {"", "a", false},
        {"abc", nullptr, true},  // null is the empty prefix
        {"\xEC\xA0\x9C\xEB\xAA\xA9", "\xEC\xA0\x9C", true},
        {"\xEC\xA0\x9C", "\xEC\xA0\x9D", false},
        // A zero byte inside the text is compared like any other.
        {std::string("ab\0c", 4), "ab", true},
        {std::string("ab\0c", 4), "abx", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWith(c.text, c.prefix), c.expected)
            << c.text << " / " << (c.prefix ? c.prefix : "(null)");
    }
}

}  // namespace
