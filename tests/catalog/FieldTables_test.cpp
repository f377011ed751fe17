/*
 * Checks the global field tables that BuildCommandFieldTables derives from the command catalogue.
 * gFieldCounts holds, for each category and command slot, the text, check-box and list counts plus
 * up to four option counts. gFieldKind holds one kind code per text field. The fixture builds the
 * full catalogue before each test and resets it after, because both tables are shared global
 * state. The cases look up named commands by catalogue id, require every slot past a command's
 * fields to stay zero, pin which kind codes count as compiled, and show that an oversized
 * catalogue is cut while a smaller rebuild clears what the larger one left.
 */
#include "catalog/FieldTables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "catalog/Catalog.h"

namespace {

class FieldTablesTest : public ::testing::Test {
protected:
    // Each test reads tables built from the full catalogue and leaves them reset, so no test sees
    // another's build.
    void SetUp() override { BuildCatalog(); }
    void TearDown() override { ResetCatalog(); }
};

// Flattens a record as text, check, list, then the four option counts, so one EXPECT_EQ compares
// the whole record and prints all seven numbers on failure.
std::array<int32_t, 7> Record(const FieldCountRecord& r)
{
    return {r.textCount,      r.checkCount,     r.listCount,     r.optionCount[0],
            r.optionCount[1], r.optionCount[2], r.optionCount[3]};
}

TEST_F(FieldTablesTest, CountsOfNamedCommands)
{
    struct Case {
        int category, command;
        const char* id;
        std::array<int32_t, 7> record;
    };
    const Case cases[] = {
        {0, 5, "ExportSelectionAsPNG", {4, 4, 4, 3, 3, 3, 3}},
        {1, 4, "SSS", {5, 3, 2, 3, 2, 0, 0}},
        {2, 0, "2DAxis", {5, 1, 1, 4, 0, 0, 0}},
        {0, 1, "Outline", {0, 0, 0, 0, 0, 0, 0}},
        {2, 9, "VolumeIntegral", {8, 0, 0, 0, 0, 0, 0}},
        {3, 1, "DotByCoordinate3D", {1, 1, 2, 3, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        // The id is asserted first, so a reordered catalogue stops here instead of comparing
        // counts against the wrong command. FindCatalogCommand's result is dereferenced directly,
        // so each case must name an existing command.
        ASSERT_EQ(FindCatalogCommand(c.category, c.command)->id, c.id);
        EXPECT_EQ(Record(gFieldCounts[c.category][c.command]), c.record) << c.id;
    }
}

TEST_F(FieldTablesTest, KindsOfFormulaListAndTextFields)
{
    struct Case {
        int category, command;
        std::vector<int32_t> kinds;  // one per text field
    };
    // Kinds 1, 3, 5 and 115 are among those IsCompiledFieldKind accepts in CompiledKinds below,
    // and 128 is among those it rejects.
    const Case cases[] = {
        {0, 2, {0}},                           // LaTeX: free text
        {0, 5, {0, 0, 1, 1}},                  // save folder, file name; counter and DPI constants
        {2, 1, {128}},                         // DotByCoordinate2D
        {2, 2, {3, 1, 1, 1, 1}},               // Graph2D
        {2, 3, {5, 5, 1, 1, 1, 1}},            // ParameterCurve2D
        {2, 4, {128, 1}},                      // CircByCoordinate
        {2, 7, {1}},                           // DifferentialCurve2D
        {2, 8, {115, 1}},                      // arithmetic of curves
        {2, 9, {3, 128, 1, 1, 1, 1, 1, 1}},    // VolumeIntegral
        {3, 1, {128}},                         // DotByCoordinate3D
        {3, 2, {5, 5, 5, 1, 1, 1, 1}},         // ParameterCurve3D
        {3, 3, {128, 128, 1, 128, 128, 128}},  // Circ3D: the radius stays a constant formula
        {1, 4, {1, 1, 1, 1, 1}},               // SSS
    };
    for (const Case& c : cases) {
        const int32_t count = gFieldCounts[c.category][c.command].textCount;
        // The count must equal the number of listed kinds before c.kinds is indexed; the ASSERT
        // ends the test so kinds[f] is never read past its end.
        ASSERT_EQ(count, static_cast<int32_t>(c.kinds.size())) << c.category << "." << c.command;
        for (int32_t f = 0; f < kMaxTextFields; ++f) {
            // Positions from count up to kMaxTextFields must read 0, so a stale kind left past the
            // last field fails.
            const int32_t expected = f < count ? c.kinds[f] : 0;
            EXPECT_EQ(gFieldKind[c.category][c.command][f], expected)
                << c.category << "." << c.command << " #" << f;
        }
    }
}

// Records and kinds of every position that is not a command's field stay 0, and every field
// has one of the known kinds.
TEST_F(FieldTablesTest, UnusedEntriesStayZero)
{
    for (int c = 0; c < kFigureCategoryCount; ++c) {
        const int commands = static_cast<int>(CommandCatalog.commands[c].size());
        // Every slot up to the table size is visited, not only the category's existing commands.
        for (int i = 0; i < kMaxCommandsPerCategory; ++i) {
            const FieldCountRecord& r = gFieldCounts[c][i];
            if (i >= commands) {
                EXPECT_EQ(Record(r), (std::array<int32_t, 7>{})) << c << "." << i;
            }
            // Option counts past listCount must be zero even for real commands.
            for (int l = r.listCount; l < kMaxOptionLists; ++l) EXPECT_EQ(r.optionCount[l], 0);
            for (int f = 0; f < kMaxTextFields; ++f) {
                const int32_t kind = gFieldKind[c][i][f];
                if (f >= r.textCount) {
                    EXPECT_EQ(kind, 0) << c << "." << i << " #" << f;
                } else {
                    EXPECT_TRUE(kind == kFieldFreeText || kind == kFieldList ||
                                IsCompiledFieldKind(kind))
                        << kind;
                }
            }
        }
    }
}

TEST_F(FieldTablesTest, CompiledKinds)
{
    // Acceptance is by exact value, not by range: 116 lies between the accepted 115 and 117 and is
    // still rejected.
    for (int32_t kind : {1, 3, 5, 115, 117}) EXPECT_TRUE(IsCompiledFieldKind(kind)) << kind;
    for (int32_t kind : {0, 2, 4, 7, 116, 128, -1}) EXPECT_FALSE(IsCompiledFieldKind(kind)) << kind;
}

// The tables follow the catalogue they are built from and stay within their sizes when the
// catalogue holds more than they can take.
TEST(FieldTablesBuildTest, OversizedCatalogueIsCut)
{
    ResetCatalog();
    CatalogNextCategory();
    CatalogBeginCategory("big");
    // Each of kMaxCommandsPerCategory + 2 commands gets one text field and one option list too
    // many, and five check boxes and options each, so every count overflows.
    for (int i = 0; i < kMaxCommandsPerCategory + 2; ++i) {
        CatalogAddCommand("c", "C" + std::to_string(i));
        for (int f = 0; f < kMaxTextFields + 1; ++f) CatalogAddTextField("t", "");
        CatalogAddCheckBoxes({"1", "2", "3", "4", "5"});
        for (int l = 0; l < kMaxOptionLists + 1; ++l)
            CatalogAddOptionList({"a", "b", "c", "d", "e"});
    }
    for (int c = 1; c < kCommandCategoryCount + 1; ++c) {
        CatalogNextCategory();
        CatalogBeginCategory("more");
        CatalogAddCommand("c", "M" + std::to_string(c));
        CatalogAddTextField("t", "");
    }
    BuildCommandFieldTables();
    // The last command the table keeps shows each count held at its limit rather than dropped: 8
    // text fields, 4 boxes and 4 lists of 4 options.
    EXPECT_EQ(Record(gFieldCounts[0][15]), (std::array<int32_t, 7>{8, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(gFieldKind[0][15][7], kFieldConstant);
    EXPECT_EQ(gFieldCounts[3][0].textCount, 1);

    // A rebuild from a smaller catalogue clears what the larger one left.
    BuildCatalog();
    // The rebuild zeroes slot 15, so building clears every slot instead of only writing the ones
    // present.
    EXPECT_EQ(Record(gFieldCounts[0][15]), (std::array<int32_t, 7>{}));
    EXPECT_EQ(gFieldKind[0][7][0], 0);
    ResetCatalog();
    // ResetCatalog clears the tables too: ExportSelectionAsPNG's slot reads zero.
    EXPECT_EQ(Record(gFieldCounts[0][5]), (std::array<int32_t, 7>{}));
}

}  // namespace
