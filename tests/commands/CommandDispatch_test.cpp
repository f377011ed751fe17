// The command dispatch table, checked against tests/data/commands/dispatch_table.tsv and the
// catalogue, and the dispatch of pairs with and without a row.

#include "commands/CommandDispatch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "plugin/Sorvane.h"
#include "support/DataFiles.h"

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

TEST(CommandDispatch, RowsMatchTheTableAndTheCatalogue)
{
    BuildCatalog();
    const std::vector<std::string> lines =
        testsupport::ReadDataLines("commands/dispatch_table.tsv");
    const auto table = CommandDispatchTable();
    ASSERT_EQ(table.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 5u) << lines[i];
        SCOPED_TRACE(lines[i]);
        const CommandDispatchRow& row = table[i];
        EXPECT_EQ(row.category, std::stoi(f[0]));
        EXPECT_EQ(row.index, std::stoi(f[1]));
        EXPECT_EQ(row.bodyName, f[4]);
        EXPECT_NE(row.body, nullptr);
        EXPECT_EQ(FindCommandDispatchRow(row.category, row.index), &row);
        const CatalogCommand* command = FindCatalogCommand(row.category, row.index);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->title, f[3]);
        if (f[2] != "-") {
            EXPECT_EQ(command->id, f[2]);
        }
    }
}

// Pairs outside the table run nothing; an override runs in place of a row's body and of a
// missing row, and the body comes back when it ends.
TEST(CommandDispatch, PairsWithoutARowRunNoBody)
{
    Sorvane plugin{nullptr};
    for (auto [category, index] : {std::pair{0, 7}, {1, 10}, {2, 10}, {3, 4}, {4, 0}, {-1, -1}})
        EXPECT_FALSE(RunCommandBody(plugin, category, index, category, index, 0));

    std::vector<std::vector<int32_t>> calls;
    {
        ScopedCommandBodyOverride body(1, 10, [&](Sorvane&, int32_t c, int32_t i, int32_t commit) {
            calls.push_back({c, i, commit});
        });
        EXPECT_TRUE(RunCommandBody(plugin, 1, 10, 2, 3, 1));
    }
    EXPECT_FALSE(RunCommandBody(plugin, 1, 10, 1, 10, 0));
    EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{{2, 3, 1}}));

    // A body without an Annotator does nothing, as for every table body.
    EXPECT_TRUE(RunCommandBody(plugin, 2, 2, 2, 2, 0));
}

}  // namespace
