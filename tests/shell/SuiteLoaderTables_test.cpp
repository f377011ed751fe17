// The plug-in's suite tables against the list of suites it must acquire (names, versions and
// order), and the wiring of every entry to its process-wide pointer.

#include "shell/SuiteTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "support/DataFiles.h"

namespace {

// One expected suite. The file's index column is not kept; a row's position among the rows of its
// table stands for the index.
struct ExpectedSuite {
    std::string table;
    std::string name;
    int32_t version = 0;
};

// The rows of the fixture: table, index, name, version.
std::vector<ExpectedSuite> ReadExpected()
{
    std::vector<ExpectedSuite> rows;
    // A row without exactly four fields is reported as a failure; one with fewer is also skipped.
    // std::stoi throws on a version that is not a number.
    for (const auto& fields : testsupport::ReadDataTable("shell/suite_tables_expected.tsv")) {
        EXPECT_EQ(fields.size(), 4u) << fields[0];
        if (fields.size() < 4) continue;
        rows.push_back({fields[0], fields[2], std::stoi(fields[3])});
    }
    return rows;
}

// Filters the rows of one table and keeps the file's order, so position i of the result is
// compared with table entry i.
std::vector<ExpectedSuite> Rows(const std::vector<ExpectedSuite>& all, const std::string& table)
{
    std::vector<ExpectedSuite> rows;
    for (const ExpectedSuite& row : all) {
        if (row.table == table) rows.push_back(row);
    }
    return rows;
}

// Compares only the first rows.size() entries, so the caller must first make sure the table is at
// least that long. The name is asserted non-null before it is compared with a std::string.
void ExpectEntries(const framework::SuiteTableEntry* entries,
                   const std::vector<ExpectedSuite>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].table + " " + std::to_string(i));
        ASSERT_NE(entries[i].name, nullptr);
        EXPECT_EQ(entries[i].name, rows[i].name);
        EXPECT_EQ(entries[i].version, rows[i].version);
    }
}

// Takes every framework entry, but only import entries with a name. The null terminator and the
// closing null entry carry no slot, so they are left out.
std::vector<const framework::SuiteTableEntry*> NamedEntries()
{
    std::vector<const framework::SuiteTableEntry*> entries;
    for (const auto& entry : gFrameworkSuiteTable) entries.push_back(&entry);
    for (const auto& entry : gImportSuiteTable) {
        if (entry.name != nullptr) entries.push_back(&entry);
    }
    return entries;
}

TEST(SuiteTables, NamesVersionsAndOrderMatchTheList)
{
    const std::vector<ExpectedSuite> all = ReadExpected();
    const auto framework = Rows(all, "framework");
    const auto import = Rows(all, "import");
    const auto optional = Rows(all, "optional");
    // These sizes are asserted before ExpectEntries runs, so it never reads past the counted
    // entries.
    ASSERT_EQ(framework.size(), kFrameworkSuiteCount);
    ASSERT_EQ(import.size(), kImportSuiteCount);
    ASSERT_EQ(optional.size(), kSuitesBehindTerminator);

    ExpectEntries(gFrameworkSuiteTable, framework);
    ExpectEntries(gImportSuiteTable, import);

    // The terminator carries version 0 (no optional-suite marker), the panels' extension suite
    // stands behind it and a null entry closes the table.
    const framework::SuiteTableEntry& terminator = gImportSuiteTable[kImportSuiteCount];
    EXPECT_EQ(terminator.name, nullptr);
    EXPECT_EQ(terminator.version, 0);
    EXPECT_NE(terminator.version, framework::kOptionalSuitesMarker);
    // The optional rows are checked from the entry right after the terminator.
    ExpectEntries(&gImportSuiteTable[kImportSuiteCount + 1], optional);
    // The table ends with a null entry at index kImportSuiteCount + 1 + kSuitesBehindTerminator.
    // For example, with one optional suite it sits two places after the last import entry.
    EXPECT_EQ(gImportSuiteTable[kImportSuiteCount + 1 + kSuitesBehindTerminator].name, nullptr);

    // The set handed to the framework must point at these same arrays, not at copies.
    const framework::SuiteTableSet set = SorvaneSuiteTables();
    EXPECT_EQ(set.frameworkEntries, gFrameworkSuiteTable);
    EXPECT_EQ(set.frameworkCount, kFrameworkSuiteCount);
    EXPECT_EQ(set.importEntries, gImportSuiteTable);
}

// Every entry has a pointer of its own, and a typed pointer's struct is the one declared for
// the entry's suite name and version.
TEST(SuiteTables, EveryEntryHasItsOwnSlotOfTheRightType)
{
    // insert().second is false for an address already seen, which exposes a slot shared by two
    // entries.
    std::set<const void*> addresses;
    for (const framework::SuiteTableEntry* entry : NamedEntries()) {
        SCOPED_TRACE(entry->name);
        ASSERT_TRUE(entry->slot);
        EXPECT_TRUE(addresses.insert(entry->slot.Address()).second) << "slot used twice";
        // Slots without type information have a null TypeName and skip the name and version check.
        if (entry->slot.TypeName() != nullptr) {
            EXPECT_STREQ(entry->slot.TypeName(), entry->name);
            EXPECT_EQ(entry->slot.TypeVersion(), entry->version);
        }
    }
}

// Every typed suite pointer the plug-in declares is filled by exactly one entry.
TEST(SuiteTables, EveryDeclaredSuitePointerIsInTheTables)
{
    const void* declared[] = {&sAccess,
                              &sNotifier,
                              &sContext,
                              &sUser,
                              &sFolders,
                              &sPlugin,
                              &sMenu,
                              &sUnicodeString,
                              &sMatchingArt,
                              &sArt,
                              &sPath,
                              &sDocumentView,
                              &sPathStyle,
                              &sTextFrame,
                              &sDocument,
                              &sFont,
                              &sGroup,
                              &sTool,
                              &sAteTextPaint,
                              &sAnnotator,
                              &sAnnotatorDrawer,
                              &sTransformArt,
                              &sUndo,
                              &sStringFormatUtils,
                              &sPanel,
                              &sPanelFlyoutMenu,
                              &sTimer,
                              &sDocumentList,
                              &sArtboard,
                              &sLayer,
                              &sUserInterfaceTheme,
                              &sActionManager,
                              &sDictionary,
                              &sEntry,
                              &sArtStyle,
                              &sArtStyleParser,
                              &sSymbol,
                              &sLiveEffect,
                              &sPattern,
                              &sBeautifulStrokes,
                              &sDocumentTextResources,
                              &sCharStyle,
                              &sCharFeatures,
                              &sTextRange,
                              &sCsxsExtension};
    // A multiset, so count reveals duplicates: every declared pointer must be filled by exactly
    // one entry.
    std::multiset<const void*> slots;
    for (const framework::SuiteTableEntry* entry : NamedEntries())
        slots.insert(entry->slot.Address());
    for (const void* pointer : declared) EXPECT_EQ(slots.count(pointer), 1u);
    // sBasic must not appear in any table entry.
    EXPECT_EQ(slots.count(&sBasic), 0u);
}

}  // namespace
