#pragma once
// The text of the settings file SorvaneSetting.txt: key=value lines of bytes, one setting per
// line. The key is everything before the first "=", byte for byte; the value runs to the end of
// the line with a "\r" and anything after it removed. A line without "=" is ignored; a key given
// twice takes the later value. Lines may be long, within two bounds that keep a damaged file from
// stalling start-up: only the first kSettingsFileReadLimit bytes of the file are read (a line cut
// there is dropped), and a line whose value is longer than kSettingValueLimit is ignored like a
// line without "=". Also the fifty plain keys of the StyleSettings fields (settingsKeyTable,
// SettingsKeys.cpp) and how values are read as numbers and written. The plug-in object reads and
// writes the whole file (shell/SettingsFile.h); the panels and the figure code read and write
// numbers by the same rules, but for the setting panel's texts: those are formulas, whose values
// StoreSettingValue stores under the same ranges as the file's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "hostaccess/StyleSettings.h"

// How a plain key's text is read.
enum class SettingKind {
    Real,     // the leading decimal number, 0 without one
    Integer,  // the leading whole number, 0 without one
    Flag,     // 1 when the integer is not 0, else 0
    Text,     // the text as stored
};

// How a plain key's value is written.
enum class SettingFormat {
    TwoDecimals,     // "%.2f"
    ElevenDecimals,  // "%.11f"
    Whole,           // "%d"
    AsStored,        // "%s"
};

// The values a plain key takes. A value outside them, like a text that does not start with a
// number or a number beyond the range of a double, is refused: the settings reader takes the
// key's default instead and the setting panel marks the field.
enum class SettingRange {
    Any,             // any finite number, any whole number, any text
    AboveZero,       // widths, sizes, the hit distance, the unit length
    NotNegative,     // dash and gap lengths: 0 is a length the host draws (a gap of 0 is solid)
    SolidLineIndex,  // 0-4: one of the five solid line widths (dotBorder)
    LineStyleIndex,  // 0-9: one of the ten line styles (axisWidth)
};

// Why a value was refused.
enum class SettingProblem {
    None,
    NotANumber,    // the text does not start with a number
    NotFinite,     // the number is beyond the range of a double
    NotAboveZero,  // a width, length or size of 0 or less
    Negative,      // a dash or gap length below 0
    NotInList,     // an index outside its table
    NotWhole,      // a value for a whole-number key that is not whole (2.5)
    BeyondInt32,   // a whole number for a whole-number key outside the int32 range
};

// The StyleSettings field a plain key sets: double for Real, int32_t for Integer, uint8_t for
// Flag, std::string for Text.
using SettingTarget = std::variant<double*, int32_t*, uint8_t*, std::string*>;

struct SettingsKeyEntry {
    std::string_view key;
    std::string_view defaultText;  // entered into the settings map for a missing key
    SettingKind kind;
    SettingFormat format;
    SettingRange range;
    SettingTarget (*target)(StyleSettings& settings);
};

inline constexpr int kSettingsKeyCount = 50;
// The plain keys in the order they are parsed and written.
extern const std::array<SettingsKeyEntry, kSettingsKeyCount> settingsKeyTable;

// The number at the start of a value: leading blanks skipped, an optional sign, decimal digits
// with an optional "." and exponent; the text after it is ignored. 0 when the text does not start
// with such a number or its value is not finite.
double ReadSettingReal(std::string_view text);
// The whole number at the start of a value (blanks, optional sign, digits); 0 without one.
// Values beyond the int32 range are clamped to it.
int32_t ReadSettingInteger(std::string_view text);

// The decimals a real is written with in the file: 11 for ElevenDecimals, else 2.
int WrittenDecimals(SettingFormat format);

// The number at the start of the text as ReadSettingReal reads it, into *value when it is a
// finite number within the range (Any, AboveZero or NotNegative) also as written with `decimals`
// decimals, so that the file the plug-in writes reads back to the same values (0.004 written as
// 0.00 is no width); otherwise the problem, *value left alone.
SettingProblem ReadRangedReal(std::string_view text, SettingRange range, int decimals,
                              double* value);

// Whether the number lies within the range (Any, AboveZero or NotNegative) also as written with
// `decimals` decimals; NotFinite for NaN and the infinities.
SettingProblem CheckRangedReal(double number, SettingRange range, int decimals);

// Sets the StyleSettings field of the plain key from the text as the key reads it (SettingKind):
// the leading number of a stored value, "12.5abc" 12.5 and "2.5" 2 for a whole-number key.
// A value outside the key's range leaves the field alone and gives the problem.
SettingProblem StoreSettingText(const SettingsKeyEntry& entry, StyleSettings& settings,
                                std::string_view text);

// Sets the StyleSettings field of the plain key (not a Text key, which gives NotANumber) from a
// value already read, such as a formula's: a Real key takes it within its range, an Integer or
// Flag key only a whole number (WholeNumberOf: 0.1 * 30 is 3) in the int32 range and, for an
// index, within its table; a Flag stores 1 for any value but 0. Otherwise the field is left alone
// and the problem given.
SettingProblem StoreSettingValue(const SettingsKeyEntry& entry, StyleSettings& settings,
                                 double value);

// The longest value a line may hold, in bytes. The file the plug-in writes holds values of a few
// dozen bytes: font names and the texts of tool fields.
inline constexpr std::size_t kSettingValueLimit = 64 * 1024;
// How much of the settings file is read, in bytes: room for every text value of the file at
// kSettingValueLimit (the file the plug-in writes with default settings is about 6.5 KB).
inline constexpr std::size_t kSettingsFileReadLimit = 4 * 1024 * 1024;

// Adds every key=value line of the file content to the map (later lines win); a line whose
// value is longer than kSettingValueLimit is ignored. With `truncated` set the content is the
// start of a longer file, and its last line, when it has no line end, is dropped.
void ParseSettingsLines(std::string_view content, std::map<std::string, std::string>& settings,
                        bool truncated = false);

// printf's "%.<decimals>f" of the value.
std::string FormatFixed(double value, int decimals);

// printf's "%g" of the value: six significant digits, trailing zeros dropped, an exponent for
// very large or small values.
std::string FormatGeneral(double value);
