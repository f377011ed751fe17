// The settings file: the key table, number reading, the line rules, the defaults and the
// written file, migration, the tool, command and piecewise lines and the panel flags.

#include "shell/SettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "catalog/Catalog.h"
#include "hostaccess/PluginVersion.h"
#include "support/DataFiles.h"

namespace {

using settings_test::SettingsFixture;
using settings_test::SplitLines;

// One row of the key fixture table: the key, its default as the table stores it, its kind (real,
// integer, flag or text) and the printf format the written file uses for it.
struct KeyRow {
    std::string key;
    std::string defaultText;
    std::string kind;
    std::string format;
};

// Builds the rows from the data table in table order, which is the order both the key table and
// the written file are checked against; a row without exactly four fields is reported, and a short
// row is skipped so the rest still load.
std::vector<KeyRow> KeyFixture()
{
    std::vector<KeyRow> rows;
    for (const auto& fields : testsupport::ReadDataTable("shell/settings_keys.tsv")) {
        // The key in the message names the row whose field count is wrong.
        EXPECT_EQ(fields.size(), 4u) << fields[0];
        if (fields.size() < 4) continue;
        rows.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return rows;
}

// A default text formatted the way the file writes it, by printf.
std::string Formatted(const KeyRow& row)
{
    char buffer[64];
    // Only the two real formats are reformatted; integers, flags and texts are written exactly as
    // their default text. For example, the default "36.665" under "%.2f" prints as "36.66", the
    // same rounding FormatFixed is held to below.
    if (row.format == "%.2f" || row.format == "%.11f") {
        std::snprintf(buffer, sizeof buffer, row.format.c_str(),
                      std::strtod(row.defaultText.c_str(), nullptr));
        return buffer;
    }
    return row.defaultText;
}

// A tool step as its Gap line writes it, with two decimals, so a step of 2.5 becomes "2.50".
std::string FormatGap(double step)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", step);
    return buffer;
}

// The file the writer must produce for default settings, built from the key fixture and the
// catalogue in the documented order.
std::vector<std::string> DefaultFileLines()
{
    // Lines are appended in the file's order: plain keys, the version stamp, command style slots,
    // the command panel flags, the tool lines, one tool flag, then the piecewise lines and flags.
    std::vector<std::string> lines;
    for (const KeyRow& row : KeyFixture()) lines.push_back(row.key + "=" + Formatted(row));
    // The stamp follows the plain keys directly and carries the value later starts read back as
    // the file's version.
    lines.push_back("versionNumber=10503000");
    // One line per style slot of every command in every category, in catalogue order, giving the
    // slot's default style number.
    for (const auto& category : CommandCatalog.commands) {
        for (const CatalogCommand& command : category) {
            for (const CatalogStyleSlot& slot : command.styleSlots) {
                lines.push_back("Menu_" + command.id + "_" + slot.styleId + "=" +
                                std::to_string(slot.defaultStyle));
            }
        }
    }
    // The seven command panel flags, in the exact order the writer emits them.
    for (const char* flag :
         {"closeCommandPanelWhenExit=1", "switchToSelectionToolWhenExitCommand=1",
          "memorizeLastCommandAxis=0", "previewCommandResults=0", "memorizeLastCommandFocus=0",
          "closeImportAssetsPanelWhenExit=1", "switchToSelectionToolWhenImportAssets=1"}) {
        lines.push_back(flag);
    }
    // Groups are walked by index because the group at index 1 is not written from its catalogue
    // tools but as the single RemoveFill line.
    for (std::size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
        if (g == 1) {
            lines.push_back("Tool_ChangeLineStyle_RemoveFill=0");
            continue;
        }
        for (const CatalogTool& tool : ToolCatalog.tools[g]) {
            const std::string prefix = "Tool_" + tool.id + "_";
            // Each number parameter writes its default text; only a kind without the WholeNumber
            // bit also gets a Gap line with its step, which is why whole-number parameters have
            // none.
            for (const CatalogToolNumber& n : tool.numbers) {
                lines.push_back(prefix + n.id + "=" + n.defaultText);
                if ((n.kind & WholeNumber) == 0)
                    lines.push_back(prefix + n.id + "Gap=" + FormatGap(n.step));
            }
            // Within one tool the order is numbers, checks, option lists, then style slots, each
            // check, option and style written as an integer.
            for (const CatalogToolCheck& c : tool.checks)
                lines.push_back(prefix + c.id + "=" + std::to_string(c.defaultValue));
            for (const CatalogToolOptionList& o : tool.optionLists) {
                lines.push_back(prefix + o.id + "=" + std::to_string(o.defaultOption));
            }
            for (const CatalogStyleSlot& s : tool.styleSlots)
                lines.push_back(prefix + s.styleId + "=" + std::to_string(s.defaultStyle));
        }
    }
    // This flag follows all the tool lines and precedes the piecewise block.
    lines.push_back("switchToSelectionToolWhenToolFinished=1");
    for (const char* line :
         {"Special_Piecewise_GraphWidth=0", "Special_Piecewise_CoordinateWidth=5",
          "Special_Piecewise_DotBorder=2", "previewPiecewiseResults=0",
          "closePiecewisePanelWhenExit=1", "switchToSelectionToolWhenDrawPiecewise=1"}) {
        lines.push_back(line);
    }
    return lines;
}

// Checks that the key table matches the fixture row for row, that each entry's target has the
// variant type and write format of its kind, and that no two keys write the same field.
TEST(SettingsKeyTable, MatchesTheFixtureAndSetsFiftyDistinctFieldsOfTheirKind)
{
    const std::vector<KeyRow> rows = KeyFixture();
    ASSERT_EQ(rows.size(), settingsKeyTable.size());
    StyleSettings settings;
    // Targets are gathered as addresses; two keys sharing a field collapse to one entry, so the
    // size check after the loop would fail.
    std::set<const void*> fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SettingsKeyEntry& entry = settingsKeyTable[i];
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(entry.key, rows[i].key);
        EXPECT_EQ(entry.defaultText, rows[i].defaultText);
        const SettingTarget target = entry.target(settings);
        // Every alternative of the variant is a pointer, so the generic lambda inserts any of them
        // as an address.
        std::visit([&](auto* field) { fields.insert(field); }, target);
        if (rows[i].kind == "real") {
            EXPECT_TRUE(std::holds_alternative<double*>(target));
            // A real whose format is "%.2f" must write two decimals; any other real format is
            // expected to write eleven.
            EXPECT_TRUE(rows[i].format == "%.2f" ? entry.format == SettingFormat::TwoDecimals
                                                 : entry.format == SettingFormat::ElevenDecimals);
        } else if (rows[i].kind == "integer") {
            EXPECT_TRUE(std::holds_alternative<int32_t*>(target));
            EXPECT_EQ(entry.format, SettingFormat::Whole);
        } else if (rows[i].kind == "flag") {
            EXPECT_TRUE(std::holds_alternative<uint8_t*>(target));
            EXPECT_EQ(entry.format, SettingFormat::Whole);
        } else {
            EXPECT_EQ(rows[i].kind, "text");
            EXPECT_TRUE(std::holds_alternative<std::string*>(target));
            EXPECT_EQ(entry.format, SettingFormat::AsStored);
        }
    }
    EXPECT_EQ(fields.size(), rows.size());
    // The numbered keys land in the numbered records.
    EXPECT_EQ(std::get<double*>(settingsKeyTable[4].target(settings)),
              &settings.normalLineWidth[4]);
    EXPECT_EQ(std::get<double*>(settingsKeyTable[13].target(settings)),
              &settings.dashedLine[2].gap);
    EXPECT_EQ(std::get<double*>(settingsKeyTable[18].target(settings)),
              &settings.dashedLine[4].dash);
    // Every default is a value its key takes.
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        EXPECT_EQ(StoreSettingText(entry, settings, entry.defaultText), SettingProblem::None)
            << entry.key;
    }
}

// Both readers take the leading decimal number of a text and give 0 where none starts; the integer
// reader stops at the first non-digit, clamps to int32, and ignores the fraction and exponent the
// real reader takes.
TEST(SettingsNumbers, LeadingNumberOrZero)
{
    struct Case {
        const char* text;
        double real;
        int32_t integer;
    };
    // Worked cases: "-1.5e2x" reads as -150 for the real but -1 for the integer, which stops at
    // the point; "0x10" gives 0, as only the 0 before the x is decimal; "1e" reads 1 because an
    // exponent without digits is left out; "1e999" is no finite real so gives 0 while the integer
    // still reads 1; "- 5" gives 0 since no blank may follow the sign.
    const Case cases[] = {
        {"5", 5.0, 5},
        {" \t5", 5.0, 5},
        {"5abc", 5.0, 5},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"-1.5e2x", -150.0, -1},
        {".5", 0.5, 0},
        {"5.", 5.0, 5},
        {"+3", 3.0, 3},
        {"1e", 1.0, 1},
        {"2.25e-1", 0.225, 2},
        {"0x10", 0.0, 0},
        {"inf", 0.0, 0},  // not a decimal number
        {"nan", 0.0, 0},
        {"1e999", 0.0, 1},  // no finite value
        {"99999999999", 99999999999.0, std::numeric_limits<int32_t>::max()},
        {"-99999999999", -99999999999.0, std::numeric_limits<int32_t>::min()},
        {"-", 0.0, 0},
        {"- 5", 0.0, 0},
    };
    // Each text is run through both readers, so one table pins how they agree and differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSettingReal(c.text), c.real);
        EXPECT_EQ(ReadSettingInteger(c.text), c.integer);
    }
}

// A key is everything before the first '=', blanks included, and the value runs to the first
// carriage return; lines without '=' are skipped, an empty key or value is kept, and a repeated
// key takes its last value.
TEST(SettingsLines, KeyBeforeFirstEqualsValueCutAtCarriageReturnLaterWins)
{
    std::map<std::string, std::string> map;
    // Worked through: "b=2=3" keeps "2=3", "key =v" makes the key "key ", "c=\rjunk" gives c an
    // empty value, the second "a" replaces 1 with 4, and the unterminated "d=last" still counts.
    ParseSettingsLines("a=1\nb=2=3\r\nno equals here\nkey =v\n=empty\nc=\rjunk\na=4\nd=last", map);
    const std::map<std::string, std::string> expected = {
        {"a", "4"}, {"b", "2=3"}, {"key ", "v"}, {"", "empty"}, {"c", ""}, {"d", "last"}};
    EXPECT_EQ(map, expected);

    // The start of a longer file: its last line is cut unless it ends.
    map.clear();
    // With the third argument true the text is read as the start of a longer file: the
    // unterminated "b=2" is dropped, and a later call adds its lines into the same map.
    ParseSettingsLines("a=1\nb=2", map, true);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}}));
    ParseSettingsLines("c=3\n", map, true);
    EXPECT_EQ(map.count("c"), 1u);
}

TEST(SettingsLines, FormatFixedIsPrintfRounding)
{
    EXPECT_EQ(FormatFixed(36.665, 2), "36.66");
    EXPECT_EQ(FormatFixed(-8.2814158987494, 11), "-8.28141589875");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.12");
    EXPECT_EQ(FormatFixed(-0.001, 2), "-0.00");
    EXPECT_EQ(FormatFixed(1e20, 2), "100000000000000000000.00");
}

TEST(SettingsLines, FormatGeneralIsPrintfG)
{
    // Each value is compared with what snprintf "%g" gives, covering whole numbers, the switch to
    // an exponent for 1e-7 and 1e300, and 100000.
    for (const double v : {2.8, 2.0, -0.125, 1234567.0, 1e-7, 0.0, 100000.0, 1e300}) {
        char printed[32];
        std::snprintf(printed, sizeof printed, "%g", v);
        EXPECT_EQ(FormatGeneral(v), printed) << v;
    }
}

// Tests below set the file with WriteSettings, run a start with Restart, then check the plug-in's
// state and the rewritten file through SettingsText.
class SettingsFileTest : public SettingsFixture {};

// With no file written first, a start takes every default and writes the whole file, which must
// equal the expected default lines one for one.
TEST_F(SettingsFileTest, WithoutAFileEveryDefaultIsTakenAndTheWholeFileWritten)
{
    Restart();
    const StyleSettings& s = plugin().styleSettings;
    EXPECT_EQ(s.normalLineWidth[0], 3.0);
    EXPECT_EQ(s.dashedLine[1].width, 2.4);
    // In memory the font size keeps all the digits of its default even though the file writes only
    // two decimals.
    EXPECT_EQ(s.fontSize, 36.665);
    EXPECT_EQ(s.xAxis_xPosition, -8.2814158987494);
    EXPECT_EQ(s.xFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(s.oFont, "LatinModernMathJax_Tauk-Regular");
    EXPECT_EQ(s.dotBorder, 2);
    EXPECT_EQ(s.memorizeMenuWindowPos, 1);
    EXPECT_EQ(s.showSelectedInfo, 0);
    EXPECT_EQ(s.xFontIsStandard + s.yFontIsStandard + s.oFontIsStandard, 0);
    EXPECT_EQ(s.versionNumber, kSorvaneVersion);
    EXPECT_EQ(annotator().thinnestLineIndex, 4);
    EXPECT_EQ(plugin().closeCommandPanelWhenExit, 1);
    EXPECT_EQ(plugin().memorizeLastCommandAxis, 0);
    EXPECT_EQ(plugin().settingsLoaded, 1);
    // The settings map holds the defaults of the plain keys.
    EXPECT_EQ(plugin().settingsMap.at("dotSize"), "6.0");
    EXPECT_EQ(plugin().settingsMap.count("versionNumber"), 0u);

    const std::string text = SettingsText();
    // The same defaults in the file: the font size with two decimals and the x position with
    // eleven, -8.2814158987494 becoming -8.28141589875.
    EXPECT_NE(text.find("\nfontSize=36.66\n"), std::string::npos);
    EXPECT_NE(text.find("\nxAxis_xPosition=-8.28141589875\n"), std::string::npos);
    // Lines end with '\n' only, and the last one is terminated, so splitting the text leaves no
    // partial line.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(SplitLines(text), DefaultFileLines());
    // 50 plain keys and the version, 24 command lines and 7 flags, 116 tool lines and 1 flag, 3
    // piecewise lines and 3 flags.
    EXPECT_EQ(SplitLines(text).size(), 205u);
}

// The first start writes defaults; the second reads them back as written, so the font size becomes
// 36.66 and the x position keeps eleven decimals, yet the text is unchanged; a third start shows
// the file is stable.
TEST_F(SettingsFileTest, ReadingTheWrittenFileBackChangesNothing)
{
    Restart();
    const std::string first = SettingsText();
    EXPECT_EQ(plugin().styleSettings.fontSize, 36.665);
    Restart();
    EXPECT_EQ(SettingsText(), first);
    // Two decimals are what the file keeps.
    EXPECT_EQ(plugin().styleSettings.fontSize, 36.66);
    EXPECT_EQ(plugin().styleSettings.xAxis_xPosition, -8.28141589875);
    Restart();
    EXPECT_EQ(SettingsText(), first);
}

// One start reads hand-edited lines; the written file then shows how each was taken, and a second
// start reads that file.
TEST_F(SettingsFileTest, KeyAndValueRulesAndFlagsWrittenAsOneOrZero)
{
    WriteSettings(
        "dotSize =9\n"        // the key is "dotSize ": sets nothing
        "hitTolerance= 5\n"   // blanks before the number are skipped
        "stdLength=80.5cm\n"  // text after the number is ignored
        "arrowRatio=wide\n"   // no number: the default
        "closeCommandPanelWhenExit=5\n"
        "memorizeLastCommandAxis=1\n"
        "previewCommandResults=0\n"
        "xFontIsStandard=7\n"
        "unknownKey=1\n");
    Restart();
    const StyleSettings& s = plugin().styleSettings;
    // "dotSize " is not the key dotSize, so the size keeps its default.
    EXPECT_EQ(s.dotSize, 6.0);
    EXPECT_EQ(s.hitTolerance, 5.0);
    EXPECT_EQ(s.stdLength, 80.5);
    EXPECT_EQ(s.arrowRatio, 1.0);
    // Any flag value is held as read, but the writer turns any nonzero flag into 1, as the second
    // start shows.
    EXPECT_EQ(plugin().closeCommandPanelWhenExit, 5);  // stored as read
    EXPECT_EQ(plugin().memorizeLastCommandAxis, 1);
    EXPECT_EQ(plugin().previewCommandResults, 0);
    // The remembered axis unit follows the standard length read from the file, here 80.5.
    EXPECT_EQ(plugin().lastAxisUnit, 80.5);
    // An unknown key is kept in the map after reading, yet the file is written without it.
    EXPECT_EQ(plugin().settingsMap.at("unknownKey"), "1");

    const std::vector<std::string> lines = SplitLines(SettingsText());
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("dotSize=6.00"));
    EXPECT_TRUE(has("hitTolerance=5.00"));
    EXPECT_TRUE(has("closeCommandPanelWhenExit=1"));
    EXPECT_TRUE(has("memorizeLastCommandAxis=1"));
    EXPECT_TRUE(has("arrowRatio=1.00"));
    EXPECT_FALSE(has("dotSize =9"));
    EXPECT_FALSE(has("unknownKey=1"));
    // Migration of a file without a version stamp resets the standard flags.
    EXPECT_TRUE(has("xFontIsStandard=0"));
    Restart();
    EXPECT_EQ(plugin().memorizeLastCommandAxis, 1);
    EXPECT_EQ(plugin().closeCommandPanelWhenExit, 1);
}

// Values are cut at the carriage return, so neither the font nor the tool text carries one, and
// the rewritten file uses '\n' alone.
TEST_F(SettingsFileTest, CarriageReturnLineEndsReadLikeNewlines)
{
    WriteSettings(
        "dotSize=7.5\r\nxFont=MyFont-Italic\r\nTool_LengthDuzoveviv_DistanceFromLine=30\r\n");
    Restart();
    EXPECT_EQ(plugin().styleSettings.dotSize, 7.5);
    EXPECT_EQ(plugin().styleSettings.xFont, "MyFont-Italic");
    // paramText[0][0][0] is the first text of the first tool in the first group, the one the
    // DistanceFromLine key fills.
    EXPECT_EQ(plugin().toolInput.paramText[0][0][0], "30");
    EXPECT_EQ(SettingsText().find('\r'), std::string::npos);
}

// Long lines and long files. One line of 256 bytes or more used to stop the reading there, and
// start-up then rewrote the file, resetting every later setting; a value of 50 MB was read and
// written back, and a file of 1 GB was read whole at every start.
TEST_F(SettingsFileTest, LongLinesAreReadWithinTheValueAndFileBounds)
{
    const std::string toolKey = "Tool_LengthDuzoveviv_DistanceFromLine=";
    // A value of exactly kSettingValueLimit bytes, the longest one the reader keeps.
    const std::string atLimit(kSettingValueLimit, 'F');
    // Lines of unknown keys that fill the file up to the given length.
    auto filler = [](std::size_t length) {
        std::string text;
        while (length - text.size() > 1000) text += "k=" + std::string(997, 'x') + "\n";
        return text + "k=" + std::string(length - text.size() - 3, 'x') + "\n";
    };
    struct Case {
        const char* name;
        std::string content;
        std::string xFont;     // expected after the reading and after the next start
        std::string toolText;  // the first text field of the first tool
        double dotSize;
    };
    const std::string defaultFont = "LatinModernMathJax_Tauk-Italic";
    // In the cut-line case the file holds 11 bytes of "xFont=Kept\n" plus bound - 20 bytes of
    // filler, so the bound falls 9 bytes into "dotSize=9.5\n"; that partial line is dropped and
    // dotSize stays 6. In the next case 11 + (bound - 22) + 11 bytes end exactly at the bound, so
    // the unterminated last line is kept as 9.5.
    const Case cases[] = {
        {"long values are read whole",
         toolKey + std::string(1500, '7') + "\nxFont=" + std::string(300, 'F') + "\ndotSize=9\n",
         std::string(300, 'F'), std::string(1500, '7'), 9.0},
        {"a value at the limit is kept", "xFont=" + atLimit + "\r\ndotSize=9\n", atLimit, "25",
         9.0},
        {"a value beyond the limit is ignored", "xFont=" + atLimit + "F\ndotSize=9\n", defaultFont,
         "25", 9.0},
        {"a line of 1 MB is ignored", toolKey + std::string(1 << 20, '7') + "\ndotSize=9\n",
         defaultFont, "25", 9.0},
        {"a line cut by the file bound is dropped",
         "xFont=Kept\n" + filler(kSettingsFileReadLimit - 20) + "dotSize=9.5\n", "Kept", "25",
         6.0},  // the bound falls after "dotSize=9"
        {"a file that ends at the bound keeps its last line",
         "xFont=Kept\n" + filler(kSettingsFileReadLimit - 22) + "dotSize=9.5", "Kept", "25", 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.content);
        // The first start reads the hand-written file and the second reads what that start wrote,
        // so each expectation must survive the rewrite; an ignored line must not return and a cut
        // value must not come back longer.
        for (int start = 0; start < 2; ++start) {
            Restart();
            EXPECT_EQ(plugin().styleSettings.xFont, c.xFont);
            EXPECT_EQ(plugin().toolInput.paramText[0][0][0], c.toolText);
            EXPECT_EQ(plugin().styleSettings.dotSize, c.dotSize);
        }
    }
}

// A file of 1 GB (a normal file followed by a hole of zero bytes) is read only up to the bound
// and keeps every setting of the normal file.
TEST_F(SettingsFileTest, AHugeFileKeepsTheSettingsOfItsStart)
{
    const std::string settings =
        "dotSize=7.5\nxFont=MyFont\nmemorizeLastCommandAxis=1\nTool_LengthDuzoveviv_"
        "DistanceFromLine=30\n";
    WriteSettings(settings);
    Restart();
    // The text a start writes from the small file alone, against which the huge file's result is
    // compared.
    const std::string normal = SettingsText();

    WriteSettings(settings);
    // Extending the file with zero bytes to 1 GiB leaves the settings at its start; reading stops
    // at the bound, so the result must equal the small file's.
    std::filesystem::resize_file(local_ / "Sorvane" / "SorvaneSetting.txt", 1ull << 30);
    Restart();
    EXPECT_EQ(SettingsText(), normal);
    EXPECT_EQ(plugin().styleSettings.dotSize, 7.5);
    EXPECT_EQ(plugin().memorizeLastCommandAxis, 1);
}

// The writer never writes a value the reader would ignore: the key is left out and reads as its
// default. Every text value at the longest the reader takes still fits the part of the file it
// reads.
TEST_F(SettingsFileTest, WrittenValuesStayWithinWhatTheReaderTakes)
{
    // A font over the value limit is left out of the file entirely and a 50 MiB tool text is not
    // written either, so the file stays under 10000 bytes and both read back as their defaults
    // while other keys still round-trip.
    Restart();
    plugin().styleSettings.yFont = std::string(kSettingValueLimit + 1, 'Y');
    plugin().toolInput.paramText[0][0][0] = std::string(50 << 20, '7');
    plugin().styleSettings.dotSize = 8.0;
    ASSERT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    EXPECT_LT(SettingsText().size(), 10000u);
    EXPECT_EQ(SettingsText().find("yFont="), std::string::npos);
    Restart();
    EXPECT_EQ(plugin().styleSettings.yFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(plugin().toolInput.paramText[0][0][0], "25");
    EXPECT_EQ(plugin().styleSettings.dotSize, 8.0);

    // Every text setting at the longest length the reader keeps (the three fonts and all tool
    // texts) must still fit within the read bound, so a later start reads the whole file and
    // rewrites it unchanged.
    const std::string longest(kSettingValueLimit, 'L');
    for (std::string* font : {&plugin().styleSettings.xFont, &plugin().styleSettings.yFont,
                              &plugin().styleSettings.oFont}) {
        *font = longest;
    }
    for (auto& group : plugin().toolInput.paramText) {
        for (auto& tool : group) {
            for (std::string& text : tool) text = longest;
        }
    }
    ASSERT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    const std::string written = SettingsText();
    EXPECT_LE(written.size(), kSettingsFileReadLimit);
    Restart();
    EXPECT_EQ(SettingsText(), written);
    EXPECT_EQ(plugin().styleSettings.oFont, longest);
}

// A text that holds a line end (a tool text from a panel) must not start a line of its own.
TEST_F(SettingsFileTest, ValuesAreWrittenUpToTheirFirstLineEnd)
{
    // A text holding a line end is written only up to it, so "12\ndotSize=99" cannot add a dotSize
    // line, and the font is cut at its '\r'.
    Restart();
    plugin().toolInput.paramText[0][0][0] = "12\ndotSize=99";
    plugin().styleSettings.yFont = "Font\r\nyAxis_xPosition=5";
    ASSERT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    Restart();
    EXPECT_EQ(plugin().toolInput.paramText[0][0][0], "12");
    EXPECT_EQ(plugin().styleSettings.yFont, "Font");
    EXPECT_EQ(plugin().styleSettings.dotSize, 6.0);
    // The y-axis position is not 5 and keeps its earlier value, compared within 1e-11 because the
    // file stores it with eleven decimals.
    EXPECT_NEAR(plugin().styleSettings.yAxis_xPosition, -25.4474792480469, 1e-11);
}

// While the fault is set the write returns false and the file keeps its earlier text; once
// cleared, the same write succeeds with the new size, and an empty path returns false.
TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFile)
{
    Restart();
    const std::string before = SettingsText();
    plugin().styleSettings.dotSize = 11.0;
    platform::control::SetWriteFault(100);
    EXPECT_FALSE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    platform::control::SetWriteFault(std::nullopt);
    EXPECT_EQ(SettingsText(), before);
    EXPECT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    EXPECT_NE(SettingsText().find("\ndotSize=11.00\n"), std::string::npos);
    EXPECT_FALSE(plugin().WriteSettingsFile(""));
}

// A file stamped 139999 is migrated: the label whose font is one of the listed ones gets its
// standard flag set and its position moved by that glyph's offset, scaled by the file's font size
// over 36.665; the other two labels are untouched.
TEST_F(SettingsFileTest, LabelMigrationOfOldFilesRunsOnce)
{
    struct Case {
        const char* key;  // the font key
        const char* font;
        int label;  // 0 x, 1 y, 2 origin
    };
    const Case cases[] = {{"xFont", "CMMI10", 0}, {"yFont", "CMMI10", 1}, {"oFont", "CMR10", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        WriteSettings(
            std::string("versionNumber=139999\nfontSize=40\n") + c.key + "=" + c.font +
            "\nxAxis_xPosition=1\nxAxis_yPosition=2\nyAxis_xPosition=3\nyAxis_yPosition=4\n"
            "origin_xPosition=5\norigin_yPosition=6\n");
        Restart();
        const StyleSettings& s = plugin().styleSettings;
        // For a font size of 40 the scale is about 1.091, so the x label's x moves by about 1.0636
        // × 1.091 ≈ 1.160, from 1 to about 2.160.
        const double scale = 40.0 / 36.665;
        const double positions[3][2] = {{s.xAxis_xPosition, s.xAxis_yPosition},
                                        {s.yAxis_xPosition, s.yAxis_yPosition},
                                        {s.origin_xPosition, s.origin_yPosition}};
        const uint8_t flags[3] = {s.xFontIsStandard, s.yFontIsStandard, s.oFontIsStandard};
        for (int label = 0; label < 3; ++label) {
            // The file sets label k's position to (1 + 2k, 2 + 2k), so the origin, label 2, starts
            // at (5, 6).
            const double x = 1.0 + 2 * label, y = 2.0 + 2 * label;
            if (label == c.label) {
                EXPECT_EQ(flags[label], 1);
                // kMigratedLabelRows chooses the row of the glyph table that belongs to each
                // label.
                const GlyphOffset& offset = AxisLabelGlyphOffsets[kMigratedLabelRows[label]];
                EXPECT_EQ(positions[label][0], x + offset.dx * scale);
                EXPECT_EQ(positions[label][1], y + offset.dy * scale);
            } else {
                EXPECT_EQ(flags[label], 0);
                EXPECT_EQ(positions[label][0], x);
                EXPECT_EQ(positions[label][1], y);
            }
        }
        const double movedX = positions[c.label][0];
        // The second start reads the rewritten file, which carries the current stamp, so the label
        // is not moved again; the position is only within 5e-12, half of the last of eleven
        // written decimals.
        Restart();  // the file now carries 10503000
        const StyleSettings& again = plugin().styleSettings;
        const double againX[3] = {again.xAxis_xPosition, again.yAxis_xPosition,
                                  again.origin_xPosition};
        EXPECT_NEAR(againX[c.label], movedX, 5e-12);  // eleven decimals kept, not moved again
        EXPECT_EQ((c.label == 0   ? again.xFontIsStandard
                   : c.label == 1 ? again.yFontIsStandard
                                  : again.oFontIsStandard),
                  1);
    }
    // The rows of the x, y and origin glyphs (the z row is the space axes' alone).
    const double expected[3][2] = {{1.06360228518224, -0.40338120561955},
                                   {1.06311218100382, -7.51707232209992},
                                   {2.0537109375, -0.80615234375}};
    for (int label = 0; label < 3; ++label) {
        EXPECT_EQ(AxisLabelGlyphOffsets[kMigratedLabelRows[label]].dx, expected[label][0]);
        EXPECT_EQ(AxisLabelGlyphOffsets[kMigratedLabelRows[label]].dy, expected[label][1]);
    }
}

// A file stamped 140000 is not migrated: both standard flags stay 1 and the position is not moved.
TEST_F(SettingsFileTest, NewFilesKeepTheirStandardFlagsAndPositions)
{
    WriteSettings(
        "versionNumber=140000\nxFont=CMMI10\nxFontIsStandard=1\nyFontIsStandard=1\nxAxis_xPosition="
        "1\n");
    Restart();
    EXPECT_EQ(plugin().styleSettings.xFontIsStandard, 1);
    EXPECT_EQ(plugin().styleSettings.yFontIsStandard, 1);
    EXPECT_EQ(plugin().styleSettings.xAxis_xPosition, 1.0);
}

// When a legacy key and its new key both appear, the legacy value is taken; legacy keys are then
// dropped from the map, and the file writes only the new keys.
TEST_F(SettingsFileTest, LegacyKeysWinOverTheirNewKeysAndAreNotWritten)
{
    WriteSettings(
        "thickWidth=4\nnormalLineWidth1=2\narrowType=5\nlineWidth=1.5\nthinWidth=0.1\n"
        "dashWidth=1.1\ndashLine=7\ndashInterval=3.5\nthickDashWidth=2.2\nthickDashLine="
        "8\nthickDashInterval=4\n");
    Restart();
    const StyleSettings& s = plugin().styleSettings;
    // The legacy keys fill, in order, the first three solid widths (thickWidth, lineWidth,
    // thinWidth) and the width, dash and gap of the first two dashed styles.
    EXPECT_EQ(s.normalLineWidth[0], 4.0);
    EXPECT_EQ(s.arrowType, 2);
    EXPECT_EQ(s.normalLineWidth[1], 1.5);
    EXPECT_EQ(s.normalLineWidth[2], 0.1);
    EXPECT_EQ(s.dashedLine[0].width, 1.1);
    EXPECT_EQ(s.dashedLine[0].dash, 7.0);
    EXPECT_EQ(s.dashedLine[0].gap, 3.5);
    EXPECT_EQ(s.dashedLine[1].width, 2.2);
    EXPECT_EQ(s.dashedLine[1].dash, 8.0);
    EXPECT_EQ(s.dashedLine[1].gap, 4.0);
    for (const LegacySettingEntry& legacy : kLegacySettingsTable) {
        EXPECT_EQ(plugin().settingsMap.count(std::string(legacy.key)), 0u) << legacy.key;
    }
    const std::string text = SettingsText();
    EXPECT_EQ(text.find("thickWidth"), std::string::npos);
    EXPECT_EQ(text.find("dashInterval"), std::string::npos);
    EXPECT_NE(text.find("normalLineWidth1=4.00\n"), std::string::npos);
    EXPECT_NE(text.find("arrowType=2\n"), std::string::npos);
}

// The widths 1, 1, 0.5, 0.5 and 2 tie at 0.5 on indices 2 and 3; the first of them, 2, is chosen.
TEST_F(SettingsFileTest, ThinnestSolidWidthIsTheFirstOfTheSmallest)
{
    WriteSettings(
        "normalLineWidth1=1\nnormalLineWidth2=1\nnormalLineWidth3=0.5\nnormalLineWidth4=0."
        "5\nnormalLineWidth5=2\n");
    Restart();
    EXPECT_EQ(annotator().thinnestLineIndex, 2);
}

// Tool texts are stored raw, steps come from Gap lines, checks and options from their integers,
// and style slots from style numbers, each refused value leaving the default.
TEST_F(SettingsFileTest, ToolLinesGiveTextsChecksOptionsStylesAndSteps)
{
    WriteSettings(
        "Tool_LengthDuzoveviv_DistanceFromLine=abc\n"  // texts are not parsed
        "Tool_LengthDuzoveviv_DistanceFromLineGap=2.5\n"
        "Tool_LengthDuzoveviv_HoleSizeGap=0\n"  // not above 1e-6: the step stays
        "Tool_LengthDuzoveviv_Shape=1\n"
        "Tool_LengthDuzoveviv_UseParameter=5\n"  // the list has 2 options: default
        "Tool_LengthDuzoveviv_DrawMethod=-1\n"
        "Tool_LengthDuzoveviv_CurvedDuzoveviv=7\n"
        "Tool_LengthDuzoveviv_ArrowedDuzovevivSide=42\n"  // not a style value: default
        "Tool_AngleDuzoveviv_isRightAngle=1\n"
        "Tool_AngleDuzoveviv_AngleSizeGap=abc\n"
        "Tool_SameDuzoveviv_DistanceGap=0.004\n"  // written as 0.00: the step stays
        "Tool_SameDuzoveviv_SizeGap=2.556\n"
        "Tool_ChangeLineStyle_RemoveFill=1\n");
    Restart();
    const ToolInput& in = plugin().toolInput;
    EXPECT_EQ(in.paramText[0][0][0], "abc");
    EXPECT_EQ(in.paramText[0][0][1], "25");  // default text
    // A step is taken only above 1e-6 and after rounding to two decimals: 2.5 is kept, 0, "abc"
    // and 0.004 (which would read as 0.00) leave 5, and 2.556 becomes 2.56.
    EXPECT_EQ(ToolCatalog.tools[0][0].numbers[0].step, 2.5);
    EXPECT_EQ(ToolCatalog.tools[0][0].numbers[1].step, 5.0);
    EXPECT_EQ(ToolCatalog.tools[0][1].numbers[0].step, 5.0);
    EXPECT_EQ(ToolCatalog.tools[0][2].numbers[1].step, 5.0);
    EXPECT_EQ(ToolCatalog.tools[0][2].numbers[2].step, 2.56);
    // The three option lists of the first tool: Shape takes 1, while 5 for a two-option list and
    // -1 both fall back to 0.
    EXPECT_EQ(in.radioValue[0][0][0], 1);
    EXPECT_EQ(in.radioValue[0][0][1], 0);
    EXPECT_EQ(in.radioValue[0][0][2], 0);
    EXPECT_EQ(in.checkValue[0][1][0], 1);
    EXPECT_EQ(in.checkValue[1][0][0], 1);
    // A style read from the file sets both the master and the working style; the refused 42 leaves
    // the slot's default 5.
    EXPECT_EQ(annotator().masterStyles[0][0][0], 7u);
    EXPECT_EQ(annotator().workingStyles[0][0][0], 7u);
    EXPECT_EQ(annotator().masterStyles[0][0][1], 5u);
    EXPECT_EQ(annotator().masterStyles[0][0][2], 2u);

    const std::string text = SettingsText();
    EXPECT_NE(text.find("\nTool_LengthDuzoveviv_DistanceFromLineGap=2.50\n"), std::string::npos);
    EXPECT_NE(text.find("\nTool_LengthDuzoveviv_CurvedDuzoveviv=7\n"), std::string::npos);
    EXPECT_NE(text.find("\nTool_ChangeLineStyle_RemoveFill=1\n"), std::string::npos);
    // A whole-number parameter never gets a Gap line.
    EXPECT_NE(text.find("\nTool_SameDuzoveviv_Number=2\n"), std::string::npos);
    EXPECT_EQ(text.find("Tool_SameDuzoveviv_NumberGap"), std::string::npos);
}

// The first Length style slot takes 9, while 10 is not taken and the second slot keeps its
// default; the piecewise slots take 3 for the graph width, keep 5 for the absent coordinate width
// and refuse -2 for the dot border, leaving 2.
TEST_F(SettingsFileTest, CommandAndPiecewiseStyleSlots)
{
    WriteSettings("Menu_Length_" + CommandCatalog.commands[1][0].styleSlots[0].styleId + "=9\n" +
                  "Menu_Length_" + CommandCatalog.commands[1][0].styleSlots[1].styleId + "=10\n" +
                  "Special_Piecewise_GraphWidth=3\nSpecial_Piecewise_DotBorder=-2\n");
    Restart();
    EXPECT_EQ(plugin().styleSlot[1][0][0], 9);
    EXPECT_EQ(plugin().styleSlot[1][0][1],
              CommandCatalog.commands[1][0].styleSlots[1].defaultStyle);
    EXPECT_EQ(plugin().piecewiseInput.piecewiseStyleSlot[0], 3);
    EXPECT_EQ(plugin().piecewiseInput.piecewiseStyleSlot[1], 5);
    EXPECT_EQ(plugin().piecewiseInput.piecewiseStyleSlot[2], 2);
    // A slot changed in memory is written and read back by the next start.
    plugin().styleSlot[1][0][2] = 8;
    ASSERT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    Restart();
    EXPECT_EQ(plugin().styleSlot[1][0][0], 9);
    EXPECT_EQ(plugin().styleSlot[1][0][2], 8);
}

// Commands 2.7 and 2.8 once shared the id "DifferentialCurve2D", so 2.7's style was lost at every
// start. Each keeps its own now, and 2.7 still reads the lines of older files.
TEST_F(SettingsFileTest, DerivativeAndArithmeticGraphsKeepTheirOwnStyles)
{
    // The old shared id is read into command 2.7, and 2.8 keeps 0.
    WriteSettings("Menu_DifferentialCurve2D_Graph=3\n");
    Restart();
    EXPECT_EQ(plugin().styleSlot[2][7][0], 3);
    EXPECT_EQ(plugin().styleSlot[2][8][0], 0);

    plugin().styleSlot[2][7][0] = 6;
    plugin().styleSlot[2][8][0] = 1;
    ASSERT_TRUE(plugin().WriteSettingsFile(settings_test::kSettingsFile));
    const std::string text = SettingsText();
    // Each command then writes its own line under its own id, the two lines next to each other.
    EXPECT_NE(text.find("\nMenu_DifferentialCurve2D_Graph=6\nMenu_CurveArithmetic2D_Graph=1\n"),
              std::string::npos);
    Restart();
    EXPECT_EQ(plugin().styleSlot[2][7][0], 6);
    EXPECT_EQ(plugin().styleSlot[2][8][0], 1);
}

// A hand-edited value outside its key's range is not taken: the key's default is used, the file
// is written back with it, and the next start reads the same.
TEST_F(SettingsFileTest, ValuesOutsideTheirRangeTakeTheirDefaultsAndAreWrittenBack)
{
    // Each case gives one hand-edited line, how to read the field it targets, the value the
    // plug-in must use and the line the file must be written back with.
    struct Case {
        const char* line;  // as edited by hand
        double (*used)(const StyleSettings&);
        double value;         // what the plug-in then uses
        const char* written;  // the line the file is written back with
    };
    // Refusals differ by range: 0 is no dashed width so 0.25 is used, stdLength 0 becomes 75,
    // "inf" and "1e400" are not finite, and dotBorder 9 is refused while axisWidth 9 is taken; a
    // gap or dash of 0 is allowed.
    const Case cases[] = {
        {"normalLineWidth1=-2", [](const StyleSettings& s) { return s.normalLineWidth[0]; }, 3.0,
         "normalLineWidth1=3.00"},
        {"dashedLineWidth5=0", [](const StyleSettings& s) { return s.dashedLine[4].width; }, 0.25,
         "dashedLineWidth5=0.25"},
        {"dashedLineGap3=-1", [](const StyleSettings& s) { return s.dashedLine[2].gap; }, 1.5,
         "dashedLineGap3=1.50"},
        {"dashedLineDash1=-0.5", [](const StyleSettings& s) { return s.dashedLine[0].dash; }, 6.0,
         "dashedLineDash1=6.00"},
        {"dotSize=abc", [](const StyleSettings& s) { return s.dotSize; }, 6.0, "dotSize=6.00"},
        {"stdLength=0", [](const StyleSettings& s) { return s.stdLength; }, 75.0,
         "stdLength=75.00"},
        {"hitTolerance=nan", [](const StyleSettings& s) { return s.hitTolerance; }, 20.0,
         "hitTolerance=20.00"},
        {"fontSize=inf", [](const StyleSettings& s) { return s.fontSize; }, 36.665,
         "fontSize=36.66"},
        {"arrowRatio=1e400", [](const StyleSettings& s) { return s.arrowRatio; }, 1.0,
         "arrowRatio=1.00"},
        {"xAxis_xPosition=left", [](const StyleSettings& s) { return s.xAxis_xPosition; },
         -8.2814158987494, "xAxis_xPosition=-8.28141589875"},
        {"dotBorder=9", [](const StyleSettings& s) { return double(s.dotBorder); }, 2.0,
         "dotBorder=2"},
        {"dotBorder=thick", [](const StyleSettings& s) { return double(s.dotBorder); }, 2.0,
         "dotBorder=2"},
        {"axisWidth=-1", [](const StyleSettings& s) { return double(s.axisWidth); }, 1.0,
         "axisWidth=1"},
        {"memorizeMenuWindowPos=yes",
         [](const StyleSettings& s) { return double(s.memorizeMenuWindowPos); }, 1.0,
         "memorizeMenuWindowPos=1"},
        // Within range: taken as read.
        {"normalLineWidth2=0.3", [](const StyleSettings& s) { return s.normalLineWidth[1]; }, 0.3,
         "normalLineWidth2=0.30"},
        {"yAxis_yPosition=-0.5", [](const StyleSettings& s) { return s.yAxis_yPosition; }, -0.5,
         "yAxis_yPosition=-0.50000000000"},
        {"axisWidth=9", [](const StyleSettings& s) { return double(s.axisWidth); }, 9.0,
         "axisWidth=9"},
        {"dotSize=2.5mm", [](const StyleSettings& s) { return s.dotSize; }, 2.5, "dotSize=2.50"},
        // A gap of 0 draws the dashed style solid; a dash of 0 is a length the host draws too.
        {"dashedLineGap3=0", [](const StyleSettings& s) { return s.dashedLine[2].gap; }, 0.0,
         "dashedLineGap3=0.00"},
        {"dashedLineDash4=0", [](const StyleSettings& s) { return s.dashedLine[3].dash; }, 0.0,
         "dashedLineDash4=0.00"},
        {"origin_xPosition=0", [](const StyleSettings& s) { return s.origin_xPosition; }, 0.0,
         "origin_xPosition=0.00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The version line keeps migration out of the way, so only the range rules act.
        WriteSettings(std::string(c.line) + "\nversionNumber=10503000\n");
        for (int start = 0; start < 2; ++start) {
            Restart();
            // The second start reads what the first wrote (two or eleven decimals).
            if (start == 0) {
                EXPECT_EQ(c.used(plugin().styleSettings), c.value);
            }
            const std::vector<std::string> lines = SplitLines(SettingsText());
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.written), lines.end());
        }
    }

    // What else reads the values: the remembered unit, the dot tool's text (from the settings
    // map), the thinnest solid line.
    WriteSettings("stdLength=0\ndotSize=abc\nnormalLineWidth5=-1\n");
    Restart();
    EXPECT_EQ(plugin().lastAxisUnit, 75.0);
    EXPECT_EQ(plugin().settingsMap.at("dotSize"), "6.0");
    EXPECT_EQ(annotator().thinnestLineIndex, 4);
    // A legacy width that is no width leaves what its new key gave.
    WriteSettings(
        "thickWidth=-1\nnormalLineWidth1=2\nthinWidth=0.7\ndashLine=-3\n"
        "dashedLineDash1=5\ndashInterval=0\n");
    Restart();
    EXPECT_EQ(plugin().styleSettings.normalLineWidth[0], 2.0);
    EXPECT_EQ(plugin().styleSettings.normalLineWidth[2], 0.7);
    EXPECT_EQ(plugin().styleSettings.dashedLine[0].dash, 5.0);
    EXPECT_EQ(plugin().styleSettings.dashedLine[0].gap, 0.0);
}

// ReadRangedReal returns why a text is refused and writes the value only when there is no problem,
// so every refused case leaves 7.0.
TEST(SettingsNumbers, RangedValuesSayWhyTheyAreRefused)
{
    struct Case {
        const char* text;
        SettingRange range;
        SettingProblem problem;
        double value;
    };
    // Finiteness is tested before range, since "-1e400" under AboveZero reports NotFinite; with
    // two decimals, AboveZero refuses 0.004 as it would be written as 0.00, yet NotNegative takes
    // it.
    const Case cases[] = {
        {"2.5", SettingRange::AboveZero, SettingProblem::None, 2.5},
        {"0", SettingRange::AboveZero, SettingProblem::NotAboveZero, 7.0},
        {"-0.1", SettingRange::AboveZero, SettingProblem::NotAboveZero, 7.0},
        {"-0.1", SettingRange::Any, SettingProblem::None, -0.1},
        {"abc", SettingRange::Any, SettingProblem::NotANumber, 7.0},
        {"", SettingRange::Any, SettingProblem::NotANumber, 7.0},
        {"nan", SettingRange::Any, SettingProblem::NotANumber, 7.0},
        {"1e400", SettingRange::Any, SettingProblem::NotFinite, 7.0},
        {"-1e400", SettingRange::AboveZero, SettingProblem::NotFinite, 7.0},
        {"0", SettingRange::NotNegative, SettingProblem::None, 0.0},
        {"-0.01", SettingRange::NotNegative, SettingProblem::Negative, 7.0},
        // Written with two decimals, a width below 0.005 would read as 0 at the next start.
        {"0.004", SettingRange::AboveZero, SettingProblem::NotAboveZero, 7.0},
        {"0.005", SettingRange::AboveZero, SettingProblem::None, 0.005},
        {"0.004", SettingRange::NotNegative, SettingProblem::None, 0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 7.0;
        EXPECT_EQ(ReadRangedReal(c.text, c.range, 2, &value), c.problem);
        EXPECT_EQ(value, c.value);
    }
}

}  // namespace
