// The one wording of a number field's range, byte for byte as the command panel and the tools
// say it: counts whatever the value, NaN and the infinities, each kind of end, and ends that are
// no whole number.

#include "catalog/FieldRangeText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(FieldRangeText, EveryKindOfRange)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMax = std::numeric_limits<double>::max();
    const struct {
        double value;
        double low;
        bool lowExcluded;
        double high;
        bool whole;
        const char* text;
    } cases[] = {
        {2.5, 0, false, 1000, true, "0 이상 1000 이하의 정수를 입력하세요."},
        {kNaN, 1, false, 10000, true, "1 이상 10000 이하의 정수를 입력하세요."},
        {-kInf, 2, false, 10000, true, "2 이상 10000 이하의 정수를 입력하세요."},
        {kNaN, 0, true, kInf, false, "값이 유한하지 않습니다."},
        {kInf, 0, false, 100, false, "값이 유한하지 않습니다."},
        {-kInf, -kInf, false, kInf, false, "값이 유한하지 않습니다."},
        {kNaN, -kMax, false, kMax, false, "값이 유한하지 않습니다."},
        {0, 0, true, kInf, false, "0보다 큰 수를 입력하세요."},
        {-1, 0, true, kMax, false, "0보다 큰 수를 입력하세요."},
        {-3, 0, false, kInf, false, "0 이상의 수를 입력하세요."},
        {-3, 0, false, kMax, false, "0 이상의 수를 입력하세요."},
        {101, 0, true, 100, false, "0보다 크고 100 이하의 수를 입력하세요."},
        {-1, 0, false, 100, false, "0 이상 100 이하의 수를 입력하세요."},
        {0, 0, true, 1e154, false, "0보다 크고 1e+154 이하의 수를 입력하세요."},
        {0, 0.5, false, 2.25, false, "0.5 이상 2.25 이하의 수를 입력하세요."},
        {-5, -2, false, kInf, false, "-2 이상의 수를 입력하세요."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldRangeText(c.value, c.low, c.lowExcluded, c.high, c.whole), c.text)
            << c.value << " in " << c.low << " ... " << c.high;
    }
}

}  // namespace
