/*
 * Checks the engine's function and operator tables against reference lists read from data files.
 * It also checks that lookups and tokenizing never grow the function table, that the shared slot
 * set holds the expected addresses, and that alias spellings parse to the same trees as their
 * canonical forms. Each test runs on the ExprTest fixture, so the tables are initialised and the
 * shared slots reset around it.
 */
#include <sstream>
#include <string>

#include "ExprTestSupport.h"
#include "support/DataFiles.h"

namespace {

class ExprTablesTest : public ExprTest {};

TEST_F(ExprTablesTest, FunctionTableMatchesTheReferenceList)
{
    size_t rows = 0;
    for (const std::string& line : testsupport::ReadDataLines("expression/function_table.txt")) {
        std::istringstream fields(line);
        std::string name;
        ExprOpCode code = 0;
        std::string flagsText;
        // Each reference line holds a name, an opcode and the flags in hexadecimal; stoul with
        // base 16 turns, say, "1f" into 31 before the comparison.
        fields >> name >> code >> flagsText;
        const ExprFunctionEntry* entry = FindExprFunction(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->code, code) << name;
        EXPECT_EQ(entry->flags, std::stoul(flagsText, nullptr, 16)) << name;
        ++rows;
    }
    // Taken together, the two counts mean the data file and the built table both have 49 entries,
    // so a row added to only one side fails here.
    EXPECT_EQ(rows, 49u);
    EXPECT_EQ(ExprFunctionTable.size(), rows);
}

TEST_F(ExprTablesTest, OperatorNamesMatchTheReferenceList)
{
    size_t rows = 0;
    for (const std::string& line : testsupport::ReadDataLines("expression/operator_names.txt")) {
        std::istringstream fields(line);
        ExprOpCode code = 0;
        std::string name;
        int32_t count = 0;
        fields >> code >> name >> count;
        const ExprOperatorName row = LookupExprOperatorName(code);
        EXPECT_EQ(row.name, name) << code;
        EXPECT_EQ(row.operandCount, count) << code;
        ++rows;
    }
    EXPECT_EQ(ExprOperatorNames.size(), rows);
    // Codes with no row, including negative ones and zero, come back as an empty name with no
    // operands rather than failing.
    for (ExprOpCode code : {-1, 0, 7, 200}) {
        EXPECT_EQ(LookupExprOperatorName(code).name, "") << code;
        EXPECT_EQ(LookupExprOperatorName(code).operandCount, 0) << code;
    }
}

TEST_F(ExprTablesTest, LookupsAddNothing)
{
    const size_t before = ExprFunctionTable.size();
    // Unknown names, even near misses of real function names, find nothing, and tokenizing such
    // names must not register them in the table.
    EXPECT_EQ(FindExprFunction("\\cosech"), nullptr);
    EXPECT_EQ(FindExprFunction("\\sinx"), nullptr);
    std::vector<ExprToken> tokens;
    TokenizeExpr("\\cosech^2 \\foo_ \\bar[", tokens);
    EXPECT_EQ(ExprFunctionTable.size(), before);
}

TEST_F(ExprTablesTest, SharedSlotSetHoldsEverySharedDouble)
{
    EXPECT_EQ(SharedExprSlotSet.size(), 7u + 15u + 15u + 16u + 5u);
    EXPECT_TRUE(IsSharedExprSlot(&gExprValueSlots.x));
    EXPECT_TRUE(IsSharedExprSlot(&gExprValueSlots.probeBanks[2][4]));
    EXPECT_TRUE(IsSharedExprSlot(&gExprValueSlots.results[15]));
    EXPECT_TRUE(IsSharedExprSlot(&gExprSharedConstants.ln10));
    double own = 0.0;
    EXPECT_FALSE(IsSharedExprSlot(&own));
}

TEST_F(ExprTablesTest, AliasesGiveTheSameTrees)
{
    const char* pairs[][2] = {
        {"\\cosec x", "\\csc x"},
        {"\\cosec^2 x", "\\csc^2 x"},
        {"\\dfrac{1}{x}", "\\frac{1}{x}"},
    };
    for (const auto& pair : pairs) {
        ExprTree first = Parse(pair[0], 3);
        ExprTree second = Parse(pair[1], 3);
        ASSERT_EQ(first->valid, 1) << pair[0];
        EXPECT_EQ(FormatExprTree(first.get()), FormatExprTree(second.get())) << pair[0];
    }
    // FormatExprName maps 24 to csc, 34 to csc^ and 12 to frac, so each alias lands on the
    // canonical opcode.
    EXPECT_EQ(Parse("\\cosec x", 3)->GetChild(0)->opCode, 24);
    EXPECT_EQ(Parse("\\cosec^2 x", 3)->GetChild(0)->opCode, 34);
    EXPECT_EQ(Parse("\\dfrac12")->GetChild(0)->opCode, 12);
}

}  // namespace
