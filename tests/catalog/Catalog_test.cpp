/*
 * Tests the command and tool catalogue held in global tables. RenderCatalog turns the built tables
 * into tab-separated records, and those records are compared one by one, in order, with a data
 * fixture. The other tests check single facts: counts of categories and groups, ToolId ranges,
 * exact texts, uniqueness of the keys built from ids, capacity limits, and the replace and lookup
 * operations. CatalogTest builds the whole catalogue before each test and resets it afterwards.
 * CatalogBuilderTest starts from reset tables and calls the builder directly, so every add goes
 * through gCatalogCursor. ToolIdTest checks how a group and index map to a ToolId and back.
 */
#include "catalog/Catalog.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "catalog/FieldTables.h"
#include "support/DataFiles.h"

namespace {

// Puts a tab between fields, never before the first or after the last. {"a", "b"} gives "a\tb",
// and an empty vector gives an empty line.
std::string Join(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        line += fields[i];
    }
    return line;
}

// Shortest text that reads back as the same double ("5", "0.25", "0.1").
std::string ShortestText(double value)
{
    // std::to_chars with no format or precision writes the shortest text that reads back as the
    // same double. 64 characters covers any double.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the string is built from the range that ends at
    // result.ptr.
    return std::string(buffer, result.ptr);
}

// Two overloads, so size_t counts and int values such as field kinds and default styles each find
// an exact match.
std::string S(size_t n) { return std::to_string(n); }
std::string S(int n) { return std::to_string(n); }

// The built catalogue in the line format of tests/data/shell/catalog_expected.tsv.
std::vector<std::string> RenderCatalog()
{
    // Records go in a fixed order: each category line is followed by its commands, and each
    // command line is followed by its text, check, options, style and counts lines. Then come the
    // piecewise slots, then each group with its tools and their number, toolcheck, tooloptions and
    // toolstyle lines. The fixture is compared by index, so changing this order breaks every later
    // record.
    std::vector<std::string> lines;
    const CommandCatalogTables& cc = CommandCatalog;
    for (size_t c = 0; c < cc.commands.size(); ++c) {
        const std::string cs = S(c);
        lines.push_back(Join({"category", cs, std::string(kCategoryItemNames.at(c)),
                              cc.categoryTitles.at(c), S(cc.commands[c].size())}));
        for (size_t i = 0; i < cc.commands[c].size(); ++i) {
            const CatalogCommand& cmd = cc.commands[c][i];
            const std::string is = S(i);
            lines.push_back(Join({"command", cs, is, cmd.id, cmd.title, S(cmd.textFields.size()),
                                  S(cmd.checkLabels.size()), S(cmd.optionLists.size()),
                                  S(cmd.styleSlots.size())}));
            for (size_t p = 0; p < cmd.textFields.size(); ++p) {
                // Field kinds exist only for the figure categories, so later categories print -1.
                // at() throws if gFieldKind is shorter than the catalogue, and the test fails
                // instead of reading past the table.
                const int kind = c < kFigureCategoryCount ? gFieldKind.at(c).at(i).at(p) : -1;
                lines.push_back(Join({"text", cs, is, S(p), cmd.textFields[p].label,
                                      cmd.textFields[p].defaultText, S(kind)}));
            }
            for (size_t p = 0; p < cmd.checkLabels.size(); ++p)
                lines.push_back(Join({"check", cs, is, S(p), cmd.checkLabels[p]}));
            for (size_t p = 0; p < cmd.optionLists.size(); ++p) {
                std::vector<std::string> fields = {"options", cs, is, S(p)};
                // Options come after the four leading fields, so the number of fields in an
                // options record depends on the length of the list.
                fields.insert(fields.end(), cmd.optionLists[p].begin(), cmd.optionLists[p].end());
                lines.push_back(Join(fields));
            }
            for (size_t p = 0; p < cmd.styleSlots.size(); ++p) {
                const CatalogStyleSlot& s = cmd.styleSlots[p];
                lines.push_back(
                    Join({"style", cs, is, S(p), s.styleId, s.label, S(s.defaultStyle)}));
            }
            // gFieldCounts covers only the figure categories, so other commands get no counts
            // record.
            if (c < kFigureCategoryCount) {
                const FieldCountRecord& r = gFieldCounts.at(c).at(i);
                lines.push_back(Join({"counts", cs, is, S(r.textCount), S(r.checkCount),
                                      S(r.listCount), S(r.optionCount[0]), S(r.optionCount[1]),
                                      S(r.optionCount[2]), S(r.optionCount[3])}));
            }
        }
    }
    // The piecewise slots belong to no command or tool. They print after every category and before
    // the first group.
    for (size_t p = 0; p < PiecewiseStyleSlots.size(); ++p) {
        const CatalogStyleSlot& s = PiecewiseStyleSlots[p];
        lines.push_back(Join({"piecewise", S(p), s.styleId, s.label, S(s.defaultStyle)}));
    }
    const ToolCatalogTables& tc = ToolCatalog;
    for (size_t g = 0; g < tc.tools.size(); ++g) {
        const std::string gs = S(g);
        // The group record carries its base from kToolGroupBases, and each tool record carries
        // MakeToolId(g, t). A change in the id numbering therefore shows up in the fixture too.
        lines.push_back(Join(
            {"group", gs, tc.groupTitles.at(g), S(kToolGroupBases.at(g)), S(tc.tools[g].size())}));
        for (size_t t = 0; t < tc.tools[g].size(); ++t) {
            const CatalogTool& tool = tc.tools[g][t];
            const std::string ts = S(t);
            lines.push_back(
                Join({"tool", gs, ts, S(MakeToolId(static_cast<int>(g), static_cast<int>(t))),
                      tool.id, tool.title, S(tool.numbers.size()), S(tool.checks.size()),
                      S(tool.optionLists.size()), S(tool.styleSlots.size())}));
            for (size_t p = 0; p < tool.numbers.size(); ++p) {
                const CatalogToolNumber& n = tool.numbers[p];
                lines.push_back(Join({"number", gs, ts, S(p), n.id, n.label, n.defaultText,
                                      ShortestText(n.step), S(n.kind)}));
            }
            for (size_t p = 0; p < tool.checks.size(); ++p) {
                const CatalogToolCheck& k = tool.checks[p];
                lines.push_back(
                    Join({"toolcheck", gs, ts, S(p), k.id, k.label, S(k.defaultValue)}));
            }
            for (size_t p = 0; p < tool.optionLists.size(); ++p) {
                const CatalogToolOptionList& o = tool.optionLists[p];
                std::vector<std::string> fields = {"tooloptions", gs,   ts,
                                                   S(p),          o.id, S(o.defaultOption)};
                fields.insert(fields.end(), o.options.begin(), o.options.end());
                lines.push_back(Join(fields));
            }
            for (size_t p = 0; p < tool.styleSlots.size(); ++p) {
                const CatalogStyleSlot& s = tool.styleSlots[p];
                lines.push_back(
                    Join({"toolstyle", gs, ts, S(p), s.styleId, s.label, S(s.defaultStyle)}));
            }
        }
    }
    return lines;
}

class CatalogTest : public ::testing::Test {
protected:
    // The catalogue is global. Resetting in TearDown keeps one test's edits out of the next test.
    void SetUp() override { BuildCatalog(); }
    void TearDown() override { ResetCatalog(); }
};

// Every category, command, field, check box, option, style slot, field count and field kind,
// and every group, tool and parameter with its default, step and kind, against the fixture.
TEST_F(CatalogTest, MatchesExpectedTable)
{
    const std::vector<std::string> expected =
        testsupport::ReadDataLines("shell/catalog_expected.tsv");
    // Checks the fixture's size first, so a missing or empty file fails here and not as a size
    // mismatch.
    ASSERT_GT(expected.size(), 300u) << "fixture missing or truncated";
    const std::vector<std::string> built = RenderCatalog();
    EXPECT_EQ(built.size(), expected.size());
    // Looping to the smaller size still reports each differing record when the sizes differ, and
    // never indexes past either vector.
    for (size_t i = 0; i < std::min(built.size(), expected.size()); ++i) {
        EXPECT_EQ(built[i], expected[i]) << "record " << i;
    }
}

TEST_F(CatalogTest, CategoriesAndGroups)
{
    struct Category {
        const char* title;
        const char* itemName;
        size_t commands;
    };
    // Assets has 0 commands here because its entries are added at run time with
    // CatalogAddAssetsEntry.
    const Category categories[] = {
        {"1. 일러스트레이터 일반", "Basic", 7}, {"2. 평면도형", "Plane", 10},
        {"3. 함수의 그래프", "2DGraph", 10},    {"4. 공간도형/공간좌표", "3DGraph", 4},
        {"5. 특수 기능", "Extra", 2},           {"6. 환경 설정", "Setting", 6},
        {"7. 에셋 가져오기", "Assets", 0},
    };
    ASSERT_EQ(CommandCatalog.categoryTitles.size(), std::size(categories));
    ASSERT_EQ(CommandCatalog.commands.size(), std::size(categories));
    for (size_t c = 0; c < std::size(categories); ++c) {
        EXPECT_EQ(CommandCatalog.categoryTitles[c], categories[c].title);
        EXPECT_EQ(kCategoryItemNames[c], categories[c].itemName);
        EXPECT_EQ(CommandCatalog.commands[c].size(), categories[c].commands)
            << categories[c].itemName;
    }

    struct Group {
        const char* title;
        int firstId;
        int lastId;
    };
    // The ids are not contiguous. Group 1 starts at 10 and its 10 tools end at 19, and group 2
    // starts at 20 and its 7 tools end at 26. The counts 5+10+7+4+6+3+3+2 add up to the 40 checked
    // below.
    const Group groups[] = {
        {"표시 도구", 0, 4},       {"양식 변경 도구", 10, 19},   {"작도 도구", 20, 26},
        {"이차곡선 도구", 50, 53}, {"변형 도구", 100, 105},      {"미적분 도구", 120, 122},
        {"편집 도구", 140, 142},   {"좌표 관련 도구", 160, 161},
    };
    ASSERT_EQ(ToolCatalog.groupTitles.size(), std::size(groups));
    ASSERT_EQ(ToolCatalog.tools.size(), std::size(groups));
    size_t toolCount = 0;
    for (int g = 0; g < static_cast<int>(std::size(groups)); ++g) {
        EXPECT_EQ(ToolCatalog.groupTitles[g], groups[g].title);
        const int n = static_cast<int>(ToolCatalog.tools[g].size());
        EXPECT_EQ(MakeToolId(g, 0), groups[g].firstId);
        // An empty group would give index -1 here, which MakeToolId maps to -1, so an empty group
        // fails this check.
        EXPECT_EQ(MakeToolId(g, n - 1), groups[g].lastId);
        toolCount += ToolCatalog.tools[g].size();
    }
    EXPECT_EQ(toolCount, 40u);
}

TEST_F(CatalogTest, TextsThatAreEasyToMistype)
{
    const CatalogTool* setOrigin = FindCatalogTool(7, 0);
    ASSERT_NE(setOrigin, nullptr);
    // Compares the exact text, including the one blank at the end.
    EXPECT_EQ(setOrigin->title, "원점, 단위길이 지정 도구 ");  // one trailing blank

    const CatalogTool* drawAxis = FindCatalogTool(7, 1);
    ASSERT_NE(drawAxis, nullptr);
    ASSERT_EQ(drawAxis->checks.size(), 1u);
    EXPECT_EQ(drawAxis->checks[0].id, "setOrigin");
    EXPECT_EQ(drawAxis->checks[0].defaultValue, 1);

    // "setOrigin" is the only boolean or option parameter whose default is not 0.
    for (const auto& group : ToolCatalog.tools) {
        for (const CatalogTool& tool : group) {
            for (const CatalogToolCheck& check : tool.checks) {
                if (check.id != "setOrigin") {
                    EXPECT_EQ(check.defaultValue, 0) << tool.id << "_" << check.id;
                }
            }
            for (const CatalogToolOptionList& list : tool.optionLists)
                EXPECT_EQ(list.defaultOption, 0) << tool.id;
        }
    }

    // Empty defaults stay empty, and "%" in a label is kept as it is.
    const CatalogCommand* sss = FindCatalogCommand(1, 4);
    ASSERT_NE(sss, nullptr);
    EXPECT_EQ(sss->textFields.at(0).defaultText, "");
    // The "%" must reach the label as it is written, not be read as a format sign.
    EXPECT_EQ(FindCatalogCommand(0, 3)->textFields.at(0).label, "가로 크기 조절(%)");

    ASSERT_EQ(PiecewiseStyleSlots.size(), 3u);
    EXPECT_EQ(PiecewiseStyleSlots[0].styleId, "GraphWidth");
    EXPECT_EQ(PiecewiseStyleSlots[1].defaultStyle, 5);
    EXPECT_EQ(PiecewiseStyleSlots[2].label, "흰 점 둘레 양식");
}

TEST_F(CatalogTest, CommandsWithoutFieldsHaveEmptyLists)
{
    // Nine commands whose four lists must all be empty.
    const std::pair<int, int> fieldless[] = {{0, 1}, {0, 6}, {1, 8}, {1, 9}, {3, 0},
                                             {4, 0}, {4, 1}, {5, 0}, {5, 5}};
    for (auto [c, i] : fieldless) {
        const CatalogCommand* cmd = FindCatalogCommand(c, i);
        ASSERT_NE(cmd, nullptr) << c << "." << i;
        EXPECT_TRUE(cmd->textFields.empty() && cmd->checkLabels.empty() &&
                    cmd->optionLists.empty() && cmd->styleSlots.empty())
            << cmd->id;
    }
    EXPECT_EQ(FindCatalogCommand(0, 1)->id, "Outline");
    // 2.5 has no input fields but one style slot.
    const CatalogCommand* minMax = FindCatalogCommand(2, 5);
    EXPECT_TRUE(minMax->textFields.empty() && minMax->checkLabels.empty() &&
                minMax->optionLists.empty());
    EXPECT_EQ(minMax->styleSlots.size(), 1u);
}

TEST_F(CatalogTest, SharedTitlesAreToldApartByPosition)
{
    // Three commands share one title, so code must find a command by its position or id, never by
    // its title.
    const std::pair<int, int> circles[] = {{1, 6}, {2, 4}, {3, 3}};
    std::set<std::string> ids;
    for (auto [c, i] : circles) {
        EXPECT_EQ(FindCatalogCommand(c, i)->title, "원 그리기");
        ids.insert(FindCatalogCommand(c, i)->id);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"CircleByLine", "CircByCoordinate", "Circ3D"}));
    EXPECT_EQ(FindCatalogCommand(2, 3)->title, FindCatalogCommand(3, 2)->title);
    EXPECT_NE(FindCatalogCommand(2, 3)->id, FindCatalogCommand(3, 2)->id);
}

// Menu item names and settings keys are built from the ids; two entries with one key would
// share a menu name or lose one entry's remembered style at the next start.
TEST_F(CatalogTest, MenuNamesAndSettingsKeysAreUnique)
{
    // The category item names are added first, so a command id equal to one of them also counts as
    // a duplicate.
    std::set<std::string> menuNames(kCategoryItemNames.begin(), kCategoryItemNames.end());
    std::set<std::string> keys;
    auto addKey = [&keys](const std::string& key) {
        // set::insert returns false in .second when the key is already there, and that is reported
        // as a duplicate.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    };
    for (const auto& category : CommandCatalog.commands) {
        for (const CatalogCommand& cmd : category) {
            EXPECT_TRUE(menuNames.insert(cmd.id).second) << "duplicate menu name " << cmd.id;
            for (const CatalogStyleSlot& s : cmd.styleSlots)
                addKey("Menu_" + cmd.id + "_" + s.styleId);
        }
    }
    for (size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
        // The line-style group is skipped because its tools have one shared key, added once below.
        if (static_cast<int>(g) == kLineStyleToolGroup) continue;
        for (const CatalogTool& tool : ToolCatalog.tools[g]) {
            const std::string prefix = "Tool_" + tool.id + "_";
            for (const CatalogToolNumber& n : tool.numbers) {
                addKey(prefix + n.id);
                // kind holds bit flags. A number without the WholeNumber bit gets a second key
                // with the suffix "Gap".
                if (!(n.kind & WholeNumber)) addKey(prefix + n.id + "Gap");
            }
            for (const CatalogToolCheck& k : tool.checks) addKey(prefix + k.id);
            for (const CatalogToolOptionList& o : tool.optionLists) addKey(prefix + o.id);
            for (const CatalogStyleSlot& s : tool.styleSlots) addKey(prefix + s.styleId);
        }
    }
    addKey("Tool_ChangeLineStyle_RemoveFill");
    for (const CatalogStyleSlot& s : PiecewiseStyleSlots) addKey("Special_Piecewise_" + s.styleId);

    // Pins the ids of commands 2.7 and 2.8, since the menu names and settings keys are built from
    // these ids.
    EXPECT_EQ(FindCatalogCommand(2, 7)->id, "DifferentialCurve2D");
    EXPECT_EQ(FindCatalogCommand(2, 8)->id, "CurveArithmetic2D");
}

TEST_F(CatalogTest, ContentsStayWithinCapacity)
{
    for (size_t c = 0; c < CommandCatalog.commands.size(); ++c) {
        EXPECT_LE(CommandCatalog.commands[c].size(), static_cast<size_t>(kMaxCommandsPerCategory));
        for (const CatalogCommand& cmd : CommandCatalog.commands[c]) {
            EXPECT_LE(cmd.textFields.size(), static_cast<size_t>(kMaxTextFields)) << cmd.id;
            EXPECT_LE(cmd.checkLabels.size(), static_cast<size_t>(kMaxCheckBoxes)) << cmd.id;
            EXPECT_LE(cmd.optionLists.size(), static_cast<size_t>(kMaxOptionLists)) << cmd.id;
            EXPECT_LE(cmd.styleSlots.size(), static_cast<size_t>(kMaxStyleSlots)) << cmd.id;
            for (const auto& list : cmd.optionLists) {
                // An option list needs at least two options and no more than kMaxOptionsPerList.
                EXPECT_GE(list.size(), 2u) << cmd.id;
                EXPECT_LE(list.size(), static_cast<size_t>(kMaxOptionsPerList)) << cmd.id;
            }
            for (const CatalogStyleSlot& s : cmd.styleSlots) {
                // A default style must be an index in [0, kStyleValueCount).
                EXPECT_TRUE(s.defaultStyle >= 0 && s.defaultStyle < kStyleValueCount) << cmd.id;
            }
        }
    }
    for (const auto& group : ToolCatalog.tools) {
        EXPECT_LE(group.size(), static_cast<size_t>(kMaxToolsPerGroup));
        for (const CatalogTool& tool : group) {
            EXPECT_LE(tool.numbers.size(), static_cast<size_t>(kMaxToolNumbers)) << tool.id;
            EXPECT_LE(tool.checks.size(), static_cast<size_t>(kMaxToolChecks)) << tool.id;
            EXPECT_LE(tool.optionLists.size(), static_cast<size_t>(kMaxToolOptionLists)) << tool.id;
            EXPECT_LE(tool.styleSlots.size(), static_cast<size_t>(kMaxStyleSlots)) << tool.id;
            for (const CatalogToolNumber& n : tool.numbers)
                EXPECT_GT(n.step, 0.0) << tool.id << "_" << n.id;
            for (const CatalogToolOptionList& o : tool.optionLists) {
                EXPECT_GE(o.options.size(), 2u) << tool.id;
                EXPECT_LE(o.options.size(), static_cast<size_t>(kMaxOptionsPerList)) << tool.id;
            }
            for (const CatalogStyleSlot& s : tool.styleSlots) {
                EXPECT_TRUE(s.defaultStyle >= 0 && s.defaultStyle < kStyleValueCount) << tool.id;
            }
        }
    }
}

TEST_F(CatalogTest, LineStyleGroupHasOnlyTheSharedRemoveFill)
{
    // The group holds 10 tools, and only its first tool has a check box: the shared "RemoveFill".
    // Every other list of every tool in the group is empty.
    const auto& group = ToolCatalog.tools.at(kLineStyleToolGroup);
    ASSERT_EQ(group.size(), 10u);
    ASSERT_EQ(group[0].checks.size(), 1u);
    EXPECT_EQ(group[0].checks[0].id, "RemoveFill");
    for (size_t t = 0; t < group.size(); ++t) {
        EXPECT_TRUE(group[t].numbers.empty() && group[t].optionLists.empty() &&
                    group[t].styleSlots.empty());
        if (t > 0) {
            EXPECT_TRUE(group[t].checks.empty());
        }
    }
}

TEST_F(CatalogTest, BuildingAgainStartsFromEmptyTables)
{
    // Takes a snapshot, changes three things, then builds again. The new render must equal the
    // snapshot, so building never keeps old edits.
    const std::vector<std::string> first = RenderCatalog();
    ASSERT_TRUE(CatalogAddAssetsEntry("Alpha", AssetsEntryId(1)));
    ASSERT_TRUE(CatalogSetToolNumberStep(0, 0, 0, 2.5));
    ASSERT_TRUE(CatalogSetTextFieldDefault(0, 5, 0, "C:\\Users\\me\\Sorvane"));
    BuildCatalog();
    EXPECT_EQ(RenderCatalog(), first);
    EXPECT_TRUE(CommandCatalog.commands[kAssetsCategory].empty());
    // The changed step goes back from 2.5 to its built value of 5, and the save-folder default
    // goes back to the empty text.
    EXPECT_EQ(ToolCatalog.tools[0][0].numbers[0].step, 5.0);
    EXPECT_EQ(FindCatalogCommand(0, 5)->textFields[0].defaultText, "");
    EXPECT_EQ(PiecewiseStyleSlots.size(), 3u);
    // After a full build the cursor stays on the last category and the last group.
    EXPECT_EQ(gCatalogCursor.category, kCommandCategoryCount - 1);
    EXPECT_EQ(gCatalogCursor.group, kToolGroupCount - 1);
}

TEST_F(CatalogTest, AssetsEntries)
{
    EXPECT_EQ(CommandCatalog.categoryTitles[kAssetsCategory], "7. 에셋 가져오기");
    EXPECT_TRUE(CommandCatalog.commands[kAssetsCategory].empty());

    // Fills Assets up to its capacity. The 17th entry is refused and assets[15] is checked, so
    // this test needs kMaxCommandsPerCategory to be 16.
    for (int n = 1; n <= kMaxCommandsPerCategory; ++n) {
        EXPECT_TRUE(CatalogAddAssetsEntry("group " + std::to_string(n), AssetsEntryId(n)));
    }
    EXPECT_FALSE(CatalogAddAssetsEntry("group 17", AssetsEntryId(17)));
    const auto& assets = CommandCatalog.commands[kAssetsCategory];
    ASSERT_EQ(assets.size(), static_cast<size_t>(kMaxCommandsPerCategory));
    EXPECT_EQ(assets[0].title, "group 1");
    // The title is the text passed in, and the id comes from AssetsEntryId, so entry 1 gets the id
    // "Assets 1".
    EXPECT_EQ(assets[0].id, "Assets 1");
    EXPECT_EQ(assets[15].id, "Assets 16");
    EXPECT_TRUE(assets[3].textFields.empty() && assets[3].checkLabels.empty() &&
                assets[3].optionLists.empty() && assets[3].styleSlots.empty());
    // Field tables cover the figure categories only and are not touched by Assets entries.
    EXPECT_EQ(gFieldCounts[0][0].checkCount, 1);

    BuildCatalog();
    // The placeholder for an empty Assets list is added like any other entry, with its own title
    // and id constants.
    ASSERT_TRUE(CatalogAddAssetsEntry(kNoAssetsTitle, kNoAssetsId));
    EXPECT_EQ(CommandCatalog.commands[kAssetsCategory].at(0).title, "(없음)");
    EXPECT_EQ(CommandCatalog.commands[kAssetsCategory].at(0).id, "==No Assets==");

    ResetCatalog();
    // After ResetCatalog no category exists, so the add fails instead of creating one.
    EXPECT_FALSE(CatalogAddAssetsEntry("early", AssetsEntryId(1)));
}

TEST_F(CatalogTest, GapStepReplacesOnlyWithAUsableValue)
{
    struct Case {
        int group, tool, position;
        double step;
        bool replaced;
    };
    // Only the first two cases replace a step. Very small, zero, negative, NaN and infinite steps
    // are refused, and so are a position past the tool's numbers, the line-style group with no
    // numbers, and group or tool indexes outside the catalogue.
    const Case cases[] = {
        {0, 0, 0, 2.5, true},
        {3, 1, 0, 0.75, true},
        {0, 0, 1, 1e-6, false},
        {0, 0, 1, 0.0, false},
        {0, 0, 1, -3.0, false},
        {0, 0, 1, std::numeric_limits<double>::quiet_NaN(), false},
        {0, 0, 1, std::numeric_limits<double>::infinity(), false},
        {0, 0, 2, 2.0, false},  // tool 0.0 has two numbers
        {1, 0, 0, 2.0, false},  // the line-style tools have none
        {8, 0, 0, 2.0, false},
        {-1, 0, 0, 2.0, false},
        {0, 10, 0, 2.0, false},
    };
    for (const Case& c : cases) {
        // Builds again for each case, so an earlier replacement cannot change the value read as
        // before.
        BuildCatalog();
        const CatalogTool* tool = FindCatalogTool(c.group, c.tool);
        // before is read only when the position exists. Otherwise it stays 0 and is never
        // compared.
        const double before = tool && c.position < static_cast<int>(tool->numbers.size())
                                  ? tool->numbers[c.position].step
                                  : 0;
        EXPECT_EQ(CatalogSetToolNumberStep(c.group, c.tool, c.position, c.step), c.replaced)
            << c.group << "." << c.tool << " #" << c.position << " " << c.step;
        if (tool && c.position < static_cast<int>(tool->numbers.size())) {
            // A refused replacement must leave the step unchanged.
            EXPECT_EQ(tool->numbers[c.position].step, c.replaced ? c.step : before);
        }
    }
}

TEST_F(CatalogTest, SaveFolderDefaultCanBeReplaced)
{
    // Replaces the default of field 0 of command 0.5 only. Field 1 keeps "result".
    EXPECT_TRUE(CatalogSetTextFieldDefault(0, 5, 0, "/home/user/Sorvane"));
    EXPECT_EQ(FindCatalogCommand(0, 5)->textFields[0].defaultText, "/home/user/Sorvane");
    EXPECT_EQ(FindCatalogCommand(0, 5)->textFields[1].defaultText, "result");
    // These refusals cover a field position that does not exist, command 0.1 with no fields,
    // category 7 that does not exist, and a negative category.
    EXPECT_FALSE(CatalogSetTextFieldDefault(0, 5, 4, "x"));
    EXPECT_FALSE(CatalogSetTextFieldDefault(0, 1, 0, "x"));
    EXPECT_FALSE(CatalogSetTextFieldDefault(7, 0, 0, "x"));
    EXPECT_FALSE(CatalogSetTextFieldDefault(-1, 0, 0, "x"));
}

TEST_F(CatalogTest, FindReturnsNullOutsideTheCatalogue)
{
    EXPECT_EQ(FindCatalogCommand(-1, 0), nullptr);
    // Category 0 has 7 commands, so index 7 is one past the end. Category 6, Assets, is empty
    // after a build, so (6, 0) also finds nothing.
    EXPECT_EQ(FindCatalogCommand(0, 7), nullptr);
    EXPECT_EQ(FindCatalogCommand(7, 0), nullptr);
    EXPECT_EQ(FindCatalogCommand(6, 0), nullptr);
    EXPECT_EQ(FindCatalogCommand(0, -1), nullptr);
    // Group 0 has 5 tools, so index 5 is out of range, while group 1 reaches index 9.
    EXPECT_EQ(FindCatalogTool(0, 5), nullptr);
    EXPECT_EQ(FindCatalogTool(8, 0), nullptr);
    EXPECT_EQ(FindCatalogTool(-1, 0), nullptr);
    ASSERT_NE(FindCatalogTool(1, 9), nullptr);
    EXPECT_EQ(FindCatalogTool(1, 9)->id, "ToDashedLine5");
}

// ---- Builder operations on their own --------------------------------------------------------

class CatalogBuilderTest : public ::testing::Test {
protected:
    // Starts from reset tables, so each builder call below works from nothing.
    void SetUp() override { ResetCatalog(); }
    void TearDown() override { ResetCatalog(); }
};

TEST_F(CatalogBuilderTest, ToolChecksShareTheOneDefault)
{
    CatalogBeginToolGroup("g");
    CatalogAddTool("T", "tool");
    // The first argument is one default shared by every check added in that call. "A" and "B" both
    // get 1, and "C", added in another call, gets 0.
    CatalogAddToolChecks(1, {{"A", "a"}, {"B", "b"}});
    CatalogAddToolChecks(0, {{"C", "c"}});
    const CatalogTool& tool = ToolCatalog.tools.at(0).at(0);
    ASSERT_EQ(tool.checks.size(), 3u);
    EXPECT_EQ(tool.checks[0].id, "A");
    EXPECT_EQ(tool.checks[0].defaultValue, 1);
    EXPECT_EQ(tool.checks[1].label, "b");
    EXPECT_EQ(tool.checks[1].defaultValue, 1);
    EXPECT_EQ(tool.checks[2].defaultValue, 0);

    // In the built catalogue the checks added in one call take its default 0.
    BuildCatalog();
    // In the built catalogue, tools 2.3, 2.4, 2.5 and 5.0 each add two checks in one call with
    // default 0.
    for (auto [g, t] : {std::pair{2, 3}, {2, 4}, {2, 5}, {5, 0}}) {
        const CatalogTool* built = FindCatalogTool(g, t);
        ASSERT_EQ(built->checks.size(), 2u) << built->id;
        EXPECT_EQ(built->checks[0].defaultValue, 0);
        EXPECT_EQ(built->checks[1].defaultValue, 0);
    }
}

TEST_F(CatalogBuilderTest, CursorAndCallOrder)
{
    CatalogNextCategory();
    CatalogBeginCategory("first");
    EXPECT_EQ(gCatalogCursor.category, 0);
    // A command index of -1 means the category has no current command yet.
    EXPECT_EQ(gCatalogCursor.command, -1);
    CatalogAddCommand("one", "One");
    CatalogAddOptionList({"a", "b"});
    CatalogAddOptionList({"c", "d", "e"});
    // commandOptionLists counts the lists of the current command only. It goes back to 0 when the
    // next command starts.
    EXPECT_EQ(gCatalogCursor.commandOptionLists, 2);
    CatalogAddCommand("two", "Two");
    EXPECT_EQ(gCatalogCursor.command, 1);
    EXPECT_EQ(gCatalogCursor.commandOptionLists, 0);
    CatalogAddCheckBoxes({"x", "y"});
    CatalogAddTextField("label", "");
    // The builder stores default style 7 as given; only ContentsStayWithinCapacity checks it
    // against kStyleValueCount.
    CatalogAddCommandStyle("S", "slot", 7);
    CatalogNextCategory();
    EXPECT_EQ(gCatalogCursor.command, -1);

    // The second CatalogNextCategory leaves a second category that stays empty.
    ASSERT_EQ(CommandCatalog.commands.size(), 2u);
    EXPECT_TRUE(CommandCatalog.commands[1].empty());
    const CatalogCommand& one = CommandCatalog.commands[0][0];
    ASSERT_EQ(one.optionLists.size(), 2u);
    EXPECT_EQ(one.optionLists[1], (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_TRUE(one.checkLabels.empty() && one.textFields.empty());
    const CatalogCommand& two = CommandCatalog.commands[0][1];
    EXPECT_EQ(two.checkLabels, (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(two.textFields.size(), 1u);
    EXPECT_EQ(two.textFields[0].defaultText, "");
    EXPECT_EQ(two.styleSlots.at(0).defaultStyle, 7);

    CatalogBeginToolGroup("g0");
    CatalogAddTool("T0", "t0");
    // The builder keeps default option 1 as given. The built catalogue uses 0 everywhere, as
    // checked in TextsThatAreEasyToMistype.
    CatalogAddToolOptionList("O", 1, {"p", "q"});
    EXPECT_EQ(gCatalogCursor.toolOptionLists, 1);
    CatalogBeginToolGroup("g1");
    EXPECT_EQ(gCatalogCursor.group, 1);
    EXPECT_EQ(gCatalogCursor.tool, -1);
    // Starting a group clears the current tool and its option-list count, just as a new category
    // clears the command.
    EXPECT_EQ(gCatalogCursor.toolOptionLists, 0);
    CatalogAddTool("T1", "t1");
    // The builder takes a step of 0.5 as given. Only CatalogSetToolNumberStep refuses some values.
    CatalogAddToolNumber("N", "n", "3", 0.5, AboveOne);
    CatalogAddToolStyle("S", "s", 2);
    const CatalogTool& t1 = ToolCatalog.tools.at(1).at(0);
    EXPECT_EQ(t1.numbers.at(0).step, 0.5);
    EXPECT_EQ(t1.numbers.at(0).kind, AboveOne);
    EXPECT_EQ(ToolCatalog.tools.at(0).at(0).optionLists.at(0).defaultOption, 1);
}

TEST_F(CatalogBuilderTest, AddsWithoutACurrentEntryDoNothing)
{
    // With reset tables there is no category or group, so every add is ignored, even
    // CatalogAddCommand and CatalogAddTool.
    CatalogAddCommand("orphan", "Orphan");
    CatalogAddTextField("l", "d");
    CatalogAddCheckBoxes({"c"});
    CatalogAddOptionList({"a", "b"});
    CatalogAddCommandStyle("S", "s", 0);
    CatalogAddTool("orphan", "Orphan");
    CatalogAddToolNumber("N", "n", "1", 1.0, 0);
    CatalogAddToolChecks(0, {{"C", "c"}});
    CatalogAddToolOptionList("O", 0, {"a", "b"});
    CatalogAddToolStyle("S", "s", 0);
    EXPECT_TRUE(CommandCatalog.commands.empty());
    EXPECT_TRUE(ToolCatalog.tools.empty());

    CatalogNextCategory();
    // A category now exists but has no command, so a field still has nowhere to go. The tool style
    // below is ignored for the same reason.
    CatalogAddTextField("l", "d");  // no command yet in the category
    CatalogBeginToolGroup("g");
    CatalogAddToolStyle("S", "s", 0);  // no tool yet in the group
    EXPECT_TRUE(CommandCatalog.commands[0].empty());
    EXPECT_TRUE(ToolCatalog.tools[0].empty());
}

// ---- ToolId ---------------------------------------------------------------------------------

TEST(ToolIdTest, PositionsAndIds)
{
    struct Case {
        int group, index, id;
    };
    // The id is the group's base plus the index. (7, 9) gives 169 although group 7 has only 2
    // tools, so MakeToolId checks against the 0..9 slots and not the tools that exist. A group or
    // index outside those slots gives -1.
    const Case positions[] = {{0, 0, 0},   {0, 4, 4},   {1, 9, 19},  {2, 6, 26},  {3, 3, 53},
                              {4, 5, 105}, {5, 2, 122}, {6, 2, 142}, {7, 1, 161}, {7, 9, 169},
                              {-1, 0, -1}, {8, 0, -1},  {0, -1, -1}, {0, 10, -1}};
    for (const Case& c : positions)
        EXPECT_EQ(MakeToolId(c.group, c.index), c.id) << c.group << "." << c.index;

    // Decoding covers every id from a group's base up to just below the next base. 49 decodes to
    // group 2, index 9, although group 2 starts at 20. Ids from 170 up, and negative ids, give -1
    // for both.
    const Case ids[] = {{0, 0, 0},   {0, 9, 9},     {1, 0, 10},   {1, 9, 19},    {2, 0, 20},
                        {2, 9, 49},  {3, 0, 50},    {3, 9, 99},   {4, 0, 100},   {4, 9, 119},
                        {5, 0, 120}, {5, 9, 139},   {6, 0, 140},  {6, 9, 159},   {7, 0, 160},
                        {7, 9, 169}, {-1, -1, 170}, {-1, -1, -1}, {-1, -1, 1000}};
    for (const Case& c : ids) {
        EXPECT_EQ(ToolGroupFromId(c.id), c.group) << c.id;
        EXPECT_EQ(ToolIndexFromId(c.id), c.index) << c.id;
    }

    BuildCatalog();
    // A round trip through every built tool: each position encodes to an id that decodes back to
    // the same group and index.
    for (int g = 0; g < static_cast<int>(ToolCatalog.tools.size()); ++g) {
        for (int t = 0; t < static_cast<int>(ToolCatalog.tools[g].size()); ++t) {
            const int id = MakeToolId(g, t);
            EXPECT_EQ(ToolGroupFromId(id), g);
            EXPECT_EQ(ToolIndexFromId(id), t);
        }
    }
    ResetCatalog();
}

// Every named ToolId addresses, by its group and index, the catalogue's tool of that id, and
// every tool has its name.
TEST(ToolIdTest, NamedIdsAddressTheirTools)
{
    struct Named {
        int32_t id;
        const char* catalogId;
    };
    // One entry for each named ToolId constant. The count must equal the tools in the catalogue,
    // so a new tool without a constant fails the size check.
    const Named named[] = {
        {kToolIdLengthDuzoveviv, "LengthDuzoveviv"},
        {kToolIdAngleDuzoveviv, "AngleDuzoveviv"},
        {kToolIdSameDuzoveviv, "SameDuzoveviv"},
        {kToolIdDrawDot, "DrawDot"},
        {kToolIdParallelDuzoveviv, "ParallelDuzoveviv"},
        {kToolIdToNormalLine1, "ToNormalLine1"},
        {kToolIdToNormalLine2, "ToNormalLine2"},
        {kToolIdToNormalLine3, "ToNormalLine3"},
        {kToolIdToNormalLine4, "ToNormalLine4"},
        {kToolIdToNormalLine5, "ToNormalLine5"},
        {kToolIdToDashedLine1, "ToDashedLine1"},
        {kToolIdToDashedLine2, "ToDashedLine2"},
        {kToolIdToDashedLine3, "ToDashedLine3"},
        {kToolIdToDashedLine4, "ToDashedLine4"},
        {kToolIdToDashedLine5, "ToDashedLine5"},
        {kToolIdFootOfPerpendicular, "FootOfPerpendicular"},
        {kToolIdParallelLine, "ParallelLine"},
        {kToolIdAngleDivision, "AngleDivision"},
        {kToolIdTangentLine, "TangentLine"},
        {kToolIdParallelTangent, "ParallelTangent"},
        {kToolIdOuterPointTangent, "OuterPointTangent"},
        {kToolIdTwoPointLine, "TwoPointLine"},
        {kToolIdCircle, "Circle"},
        {kToolIdParabola, "Parabola"},
        {kToolIdEllipse, "Ellipse"},
        {kToolIdHyperbola, "Hyperbola"},
        {kToolIdTranslation, "Translation"},
        {kToolIdResizeUniform, "Resize(Uniform)"},
        {kToolIdRotation, "Rotation"},
        {kToolIdLineReflection, "LineReflection"},
        {kToolIdPointSymmetry, "PointSymmetry"},
        {kToolIdResizeNonUniform, "Resize(Non-Uniform)"},
        {kToolIdPolynomialApproximation, "PolynomialApproximation"},
        {kToolIdFunctionApproximationRectangle, "FunctionApproximationRectangle"},
        {kToolIdIntegralArea, "IntegralArea"},
        {kToolIdFillPath, "FillPath"},
        {kToolIdAlignSelection, "AlignSelection"},
        {kToolIdGetPartialPath, "GetPartialPath"},
        {kToolIdSetOriginLength, "SetOriginLength"},
        {kToolIdDrawAxis, "DrawAxis"},
    };
    // This test does not use CatalogTest, so it builds the catalogue itself and resets it at the
    // end to leave the global tables empty.
    BuildCatalog();
    std::size_t toolCount = 0;
    for (const auto& group : ToolCatalog.tools) toolCount += group.size();
    EXPECT_EQ(std::size(named), toolCount);
    for (const Named& n : named) {
        const CatalogTool* tool = FindCatalogTool(ToolGroupFromId(n.id), ToolIndexFromId(n.id));
        ASSERT_NE(tool, nullptr) << n.catalogId;
        EXPECT_EQ(tool->id, n.catalogId) << n.id;
    }
    ResetCatalog();
}

}  // namespace
