// The two ways a plain setting is stored: from the text of a stored file (its leading number) and
// from a value already read (the setting panel's formulas), under the same ranges.

#include "hostaccess/SettingsFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <variant>

namespace {

const SettingsKeyEntry& EntryOf(std::string_view key)
{
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        if (entry.key == key) return entry;
    }
    ADD_FAILURE() << "no key " << key;
    return settingsKeyTable[0];
}

// The field of a number key as a double.
double NumberOf(const SettingsKeyEntry& entry, StyleSettings& settings)
{
    const SettingTarget target = entry.target(settings);
    if (const auto* real = std::get_if<double*>(&target)) return **real;
    if (const auto* integer = std::get_if<int32_t*>(&target)) return **integer;
    if (const auto* flag = std::get_if<uint8_t*>(&target)) return **flag;
    return std::nan("");
}

// A value is taken only when its key's field can hold it as the file will write it: a real
// within its range also at the decimals it is written with, a whole number (within the tolerance)
// in the int32 range and, for an index, in its table. Refused values leave the field alone.
TEST(SettingsFormat, StoredValuesMeetTheirKeysRange)
{
    constexpr double kKept = -7.0;  // the field's value before
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        double value;
        SettingProblem problem;
        double stored;  // kKept: the field keeps its value
    };
    const Case cases[] = {
        {"dotSize", 0.25, SettingProblem::None, 0.25},
        // Written as 0.00: no size once the file is read back.
        {"dotSize", 0.004, SettingProblem::NotAboveZero, kKept},
        {"dotSize", -inf, SettingProblem::NotFinite, kKept},
        {"dashedLineGap1", 0.0, SettingProblem::None, 0.0},
        {"dashedLineGap1", -0.5, SettingProblem::Negative, kKept},
        {"dashedLineGap1", std::nan(""), SettingProblem::NotFinite, kKept},
        {"origin_xPosition", -1e-300, SettingProblem::None, -1e-300},
        {"axisWidth", 8.99999999, SettingProblem::None, 9},
        {"axisWidth", 9.99999999, SettingProblem::NotInList, kKept},
        {"dotBorder", 2.5, SettingProblem::NotWhole, kKept},
        {"dotBorder", inf, SettingProblem::NotFinite, kKept},
        {"arrowType", 2147483647.0, SettingProblem::None, 2147483647.0},
        {"arrowType", -2147483648.0, SettingProblem::None, -2147483648.0},
        {"arrowType", 2147483648.0, SettingProblem::BeyondInt32, kKept},
        {"arrowType", -2147483649.0, SettingProblem::BeyondInt32, kKept},
        {"arrowType", 1e300, SettingProblem::BeyondInt32, kKept},
        {"memorizeMenuWindowPos", -3, SettingProblem::None, 1},
        {"memorizeMenuWindowPos", 0, SettingProblem::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        const SettingsKeyEntry& entry = EntryOf(c.key);
        StyleSettings settings;
        const SettingTarget target = entry.target(settings);
        if (const auto* real = std::get_if<double*>(&target)) **real = kKept;
        if (const auto* integer = std::get_if<int32_t*>(&target)) **integer = int32_t(kKept);
        if (const auto* flag = std::get_if<uint8_t*>(&target)) **flag = 7;
        EXPECT_EQ(StoreSettingValue(entry, settings, c.value), c.problem);
        const double before = std::holds_alternative<uint8_t*>(target) ? 7.0 : kKept;
        EXPECT_EQ(NumberOf(entry, settings), c.stored == kKept ? before : c.stored);
    }

    // A font name is no number.
    StyleSettings settings;
    settings.xFont = "Font";
    EXPECT_EQ(StoreSettingValue(EntryOf("xFont"), settings, 3.0), SettingProblem::NotANumber);
    EXPECT_EQ(settings.xFont, "Font");
}

// A stored file is read as before, by its leading number: "12.5abc" is 12.5, "60+15" is 60 and a
// whole-number key's "3.5" is 3, where the value 3.5 is no whole number.
TEST(SettingsFormat, StoredTextsKeepTheirLeadingNumber)
{
    StyleSettings settings;
    EXPECT_EQ(StoreSettingText(EntryOf("dotSize"), settings, "12.5abc"), SettingProblem::None);
    EXPECT_EQ(settings.dotSize, 12.5);
    EXPECT_EQ(StoreSettingText(EntryOf("dotBorder"), settings, "3.5"), SettingProblem::None);
    EXPECT_EQ(settings.dotBorder, 3);
    EXPECT_EQ(StoreSettingValue(EntryOf("dotBorder"), settings, 3.5), SettingProblem::NotWhole);
    EXPECT_EQ(settings.dotBorder, 3);
    EXPECT_EQ(StoreSettingText(EntryOf("stdLength"), settings, "60+15"), SettingProblem::None);
    EXPECT_EQ(settings.stdLength, 60.0);
}

}  // namespace
