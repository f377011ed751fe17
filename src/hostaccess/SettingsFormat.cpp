// The text of the settings file: reading numbers from values, writing them, and the file's
// key=value lines.

#include "hostaccess/SettingsFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <system_error>

#include "geometry/Tolerance.h"

namespace {

// The same six characters C's isspace takes in the "C" locale, tested directly so the result does
// not depend on the process locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The index of the first non-blank byte, or text.size() when the text is empty or all blank.
std::size_t SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

}  // namespace

namespace {

// The number at the start of a value, as ReadSettingReal reads it; NotFinite for a number beyond
// the range of a double (the text itself holds no infinity or NaN).
SettingProblem LeadingReal(std::string_view text, double* value)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign is consumed by hand and only the unsigned part goes to std::from_chars, which
    // accepts '-' but not '+'; the sign is applied afterwards.
    const std::size_t start = i;
    std::size_t end = SkipDigits(text, i);
    bool digits = end > start;
    // A point counts when digits stand on either side of it: "5." and ".5" are numbers, "." alone
    // is not.
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits) return SettingProblem::NotANumber;
    // An exponent is taken only when at least one digit follows it, so "2e" and "2e+" read as 2,
    // with the rest left as trailing text.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t exponentEnd = SkipDigits(text, e);
        if (exponentEnd > e) end = exponentEnd;
    }
    double number = 0.0;
    // from_chars parses exactly the span scanned above. An error here therefore means a value too
    // large for a double, like "1e400", which is reported as NotFinite.
    const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, number);
    if (error != std::errc() || ptr != text.data() + end || !std::isfinite(number))
        return SettingProblem::NotFinite;
    *value = negative ? -number : number;
    return SettingProblem::None;
}

// A digit must follow the blanks and at most one sign. "+-3" and "-.5" fail, so a whole-number key
// refuses ".5", which a real key would take.
bool HasLeadingInteger(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && IsDigit(text[i]);
}

}  // namespace

// Every problem reads as 0, so "abc" and "1e400" both give 0.0.
double ReadSettingReal(std::string_view text)
{
    double value = 0.0;
    return LeadingReal(text, &value) == SettingProblem::None ? value : 0.0;
}

int32_t ReadSettingInteger(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // 2^31 = 2147483648, one more than the int32 maximum. After negation it reaches exactly the
    // int32 minimum, and capping at it during the loop keeps long digit runs from overflowing
    // int64.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    // Only the positive side needs clamping. "99999999999" is capped at 2147483648 and clamped to
    // 2147483647; "-99999999999" ends at -2147483648.
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

void ParseSettingsLines(std::string_view content, std::map<std::string, std::string>& settings,
                        bool truncated)
{
    while (!content.empty()) {
        const std::size_t lineEnd = content.find('\n');
        // With truncated set, a final line with no "\n" may have been cut, so it is dropped.
        // Content that ends in "\n" leaves nothing to drop.
        if (lineEnd == std::string_view::npos && truncated) return;
        const std::string_view line = content.substr(0, lineEnd);
        content =
            lineEnd == std::string_view::npos ? std::string_view() : content.substr(lineEnd + 1);
        const std::size_t equals = line.find('=');
        // Lines without "=" are skipped. The key is not trimmed, so "a =1" sets key "a ".
        if (equals == std::string_view::npos) continue;
        std::string_view value = line.substr(equals + 1);
        // The value ends at the first "\r": "a=1\r\n" gives "1", and "a=1\rx" also gives "1".
        value = value.substr(0, value.find('\r'));
        if (value.size() > kSettingValueLimit) continue;
        // operator[] inserts or overwrites, so a later line with the same key replaces the earlier
        // value.
        settings[std::string(line.substr(0, equals))] = std::string(value);
    }
}

std::string FormatFixed(double value, int decimals)
{
    // A sign, the 309 digits of the largest double, the point and the decimals always fit.
    std::string text(static_cast<std::size_t>(std::max(decimals, 0)) + 312, '\0');
    const auto [ptr, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, std::max(decimals, 0));
    // Negative decimals are treated as 0. Example: FormatFixed(0.004, 2) gives "0.00", and
    // FormatFixed(2.5, 0) gives "2".
    if (error != std::errc()) return "0";
    text.resize(static_cast<std::size_t>(ptr - text.data()));
    return text;
}

std::string FormatGeneral(double value)
{
    // The general form with six significant digits stays within about 13 characters
    // ("-1.23457e+308"), well under 32. Example: 1234567 gives "1.23457e+06".
    std::array<char, 32> digits{};
    const auto [ptr, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::general, 6);
    if (error != std::errc()) return "0";
    return std::string(digits.data(), ptr);
}

int WrittenDecimals(SettingFormat format)
{
    return format == SettingFormat::ElevenDecimals ? 11 : 2;
}

SettingProblem CheckRangedReal(double number, SettingRange range, int decimals)
{
    if (!std::isfinite(number)) return SettingProblem::NotFinite;
    // AboveZero is judged on the value as it would be written. 0.004 with two decimals writes
    // "0.00", which reads back as 0, so it is NotAboveZero, though 0.004 itself is positive.
    if (range == SettingRange::AboveZero && !(ReadSettingReal(FormatFixed(number, decimals)) > 0.0))
        return SettingProblem::NotAboveZero;
    // NotNegative compares the raw number; no rounding is involved.
    if (range == SettingRange::NotNegative && number < 0.0) return SettingProblem::Negative;
    return SettingProblem::None;
}

SettingProblem ReadRangedReal(std::string_view text, SettingRange range, int decimals,
                              double* value)
{
    double number = 0.0;
    if (const SettingProblem problem = LeadingReal(text, &number); problem != SettingProblem::None)
        return problem;
    if (const SettingProblem problem = CheckRangedReal(number, range, decimals);
        problem != SettingProblem::None)
        return problem;
    *value = number;
    return SettingProblem::None;
}

namespace {

// Stores a whole number into an Integer or Flag field when an index key's table has it.
SettingProblem StoreWholeSetting(const SettingsKeyEntry& entry, const SettingTarget& target,
                                 int32_t value)
{
    // A count of 0 means the key is no index and takes any int32. For dotBorder (SolidLineIndex),
    // 5 gives NotInList, while 4 is stored.
    const int32_t count = entry.range == SettingRange::SolidLineIndex   ? kSolidLineStyleCount
                          : entry.range == SettingRange::LineStyleIndex ? kLineStyleCount
                                                                        : 0;
    if (count > 0 && (value < 0 || value >= count)) return SettingProblem::NotInList;
    // Both callers return earlier for string and double targets, so one of these two branches
    // stores the value.
    if (int32_t* const* integer = std::get_if<int32_t*>(&target)) {
        **integer = value;
    } else if (uint8_t* const* flag = std::get_if<uint8_t*>(&target)) {
        **flag = value != 0 ? 1 : 0;
    }
    return SettingProblem::None;
}

}  // namespace

SettingProblem StoreSettingText(const SettingsKeyEntry& entry, StyleSettings& settings,
                                std::string_view text)
{
    // target maps the entry to the field inside this settings object.
    const SettingTarget target = entry.target(settings);
    // Text keys are stored verbatim, with no range check and no problem possible.
    if (std::string* const* string = std::get_if<std::string*>(&target)) {
        **string = text;
        return SettingProblem::None;
    }
    if (double* const* real = std::get_if<double*>(&target))
        return ReadRangedReal(text, entry.range, WrittenDecimals(entry.format), *real);
    // A leading digit is required, so "abc" is NotANumber rather than 0. "2.5" passes and stores
    // 2, because ReadSettingInteger stops at the point.
    if (!HasLeadingInteger(text)) return SettingProblem::NotANumber;
    return StoreWholeSetting(entry, target, ReadSettingInteger(text));
}

SettingProblem StoreSettingValue(const SettingsKeyEntry& entry, StyleSettings& settings,
                                 double value)
{
    const SettingTarget target = entry.target(settings);
    // A number has no meaning for a text key, so it is refused.
    if (std::holds_alternative<std::string*>(target)) return SettingProblem::NotANumber;
    if (double* const* real = std::get_if<double*>(&target)) {
        const SettingProblem problem =
            CheckRangedReal(value, entry.range, WrittenDecimals(entry.format));
        // The field changes only when the range check passes.
        if (problem == SettingProblem::None) **real = value;
        return problem;
    }
    if (!std::isfinite(value)) return SettingProblem::NotFinite;
    const std::optional<double> whole = WholeNumberOf(value);
    if (!whole) return SettingProblem::NotWhole;
    // The range is checked on the double before the cast, because converting an out-of-range
    // double to int32_t is undefined.
    if (*whole < std::numeric_limits<int32_t>::min() ||
        *whole > std::numeric_limits<int32_t>::max())
        return SettingProblem::BeyondInt32;
    return StoreWholeSetting(entry, target, static_cast<int32_t>(*whole));
}
