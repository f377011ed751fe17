/*
 * Checks that InitGlyphTable fills the global glyphTable with exactly the id/value pairs of
 * glyph_table.tsv, and that a second call leaves an equal table.
 */
#include "formula/GlyphTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The reference table: one "id<TAB>value" line per entry.
std::vector<std::pair<std::string, std::string>> ReferenceRows()
{
    // An unreadable file gives no rows, which the count check then rejects.
    std::ifstream in(std::string(SORVANE_TEST_DATA_DIR) + "/formula/glyph_table.tsv");
    std::vector<std::pair<std::string, std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        // A line without a tab has find return npos, so npos + 1 wraps to 0 and the value becomes
        // the whole line.
        rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

TEST(GlyphTable, HoldsExactlyTheReferenceEntries)
{
    const auto rows = ReferenceRows();
    // The fixed count keeps a truncated reference file from passing.
    ASSERT_EQ(rows.size(), 135u);
    InitGlyphTable();
    // This copy lets the second InitGlyphTable call be compared with the first.
    const GlyphTable first = glyphTable;
    EXPECT_EQ(glyphTable.size(), rows.size());
    for (const auto& [id, value] : rows) {
        const auto found = glyphTable.find(id);
        ASSERT_NE(found, glyphTable.end()) << id;
        EXPECT_EQ(found->second, value) << id;
    }
    InitGlyphTable();
    EXPECT_EQ(glyphTable, first);
}

}  // namespace
