// The asset list map.txt.

#include "shell/AssetList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "catalog/Catalog.h"

namespace {

using settings_test::kAssetListFile;
using settings_test::kAssetsFolder;

// A report with problems begins with this header exactly once, before the listed lines.
const std::string kHeader = "다음의 에셋 코드 또는 파일 경로에 문제가 있습니다.\n";

class AssetListTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The default font size is unusual, so entries that took it can be told from those set by
        // a directive.
        plugin().styleSettings.fontSize = 36.665;
        ASSERT_TRUE(platform::CreateFolder(std::string(kAssetsFolder) + "\\shapes"));
        // Each accepted extension is present, some in upper case, along with a .txt file and a
        // file with a Hangul name. The contents do not matter.
        for (const char* name : {"shapes\\tri.pdf", "shapes\\sq.PNG", "a.svg", "b.ai", "c.jpg",
                                 "d.jpeg", "e.txt", "shapes\\삼각형.pdf"}) {
            ASSERT_TRUE(platform::WriteWholeFile(std::string(kAssetsFolder) + "\\" + name, "x"));
        }
    }

    // Writes the map and parses it. ReadAssetList fills assetFiles, assetGroups, assetSuffixes,
    // assetListErrors and the Assets category of CommandCatalog.
    void Read(const std::string& map)
    {
        ASSERT_TRUE(platform::WriteWholeFile(kAssetListFile, map));
        plugin().ReadAssetList();
    }

    // The Assets category's entries as "title|id".
    std::vector<std::string> AssetsEntries() const
    {
        std::vector<std::string> entries;
        // at throws if the Assets category is absent.
        for (const CatalogCommand& c : CommandCatalog.commands.at(kAssetsCategory))
            entries.push_back(c.title + "|" + c.id);
        return entries;
    }
};

TEST_F(AssetListTest, CodesAndRelativePathsInBothLineEnds)
{
    for (const char* map : {"A01 shapes/tri.pdf\r\nB02\t\tshapes/sq.PNG\r\n",
                            "A01 shapes/tri.pdf\nB02\t\tshapes/sq.PNG"}) {
        SCOPED_TRACE(map);
        // Resets the fixture so the second line-ending variant starts from clean state.
        TearDown();
        SetUp();
        Read(map);
        // Lines before any title directive fall into the "(기본)" group.
        const auto& group = plugin().assetFiles.at("(기본)");
        ASSERT_EQ(group.size(), 2u);
        // Forward slashes are stored as backslashes.
        EXPECT_EQ(group.at("A01").relativePath, "shapes\\tri.pdf");
        EXPECT_EQ(group.at("A01").fontSize, 36.665);
        EXPECT_EQ(group.at("B02").relativePath, "shapes\\sq.PNG");
        EXPECT_EQ(plugin().assetListErrors, "");
        EXPECT_EQ(plugin().assetGroups, std::vector<std::string>{"(기본)"});
        // Each group becomes one entry titled by the group, with the id "Assets N".
        EXPECT_EQ(AssetsEntries(), std::vector<std::string>{"(기본)|Assets 1"});
    }
}

TEST_F(AssetListTest, EveryExtensionAcceptedInAnyCase)
{
    // Extensions are compared without case, and "SHAPES/TRI.PDF" is accepted although the files
    // were created in lower case.
    Read("1 a.svg\n2 b.ai\n3 c.jpg\n4 d.jpeg\n5 shapes\\sq.PNG\n6 SHAPES/TRI.PDF\n");
    EXPECT_EQ(plugin().assetFiles.at("(기본)").size(), 6u);
    EXPECT_EQ(plugin().assetListErrors, "");
}

TEST_F(AssetListTest, ProblemLinesAreReportedOnceUnderOneHeader)
{
    // T1 has a wrong extension, T2 and T3 contain "..", T4 names a missing file, T5 keeps its
    // trailing blanks (only the "\r" goes), and T6 names a folder. Only "ok" survives, and each
    // bad line is reported with its code and path as written.
    Read(
        "T1 e.txt\nT2 ../shapes/tri.pdf\nT3 shapes/..\\tri.pdf\nT4 shapes/none.pdf\nT5 "
        "shapes/tri.pdf  \r\n"
        "T6 shapes\nok shapes/tri.pdf\n");
    EXPECT_EQ(plugin().assetListErrors, kHeader +
                                            "코드 'T1', 파일 'e.txt'\n"
                                            "코드 'T2', 파일 '../shapes/tri.pdf'\n"
                                            "코드 'T3', 파일 'shapes/..\\tri.pdf'\n"
                                            "코드 'T4', 파일 'shapes/none.pdf'\n"
                                            "코드 'T5', 파일 'shapes/tri.pdf  '\n"
                                            "코드 'T6', 파일 'shapes'\n");
    ASSERT_EQ(plugin().assetFiles.at("(기본)").size(), 1u);
    EXPECT_EQ(plugin().assetFiles.at("(기본)").count("ok"), 1u);
}

TEST_F(AssetListTest, LinesWithoutCodeAndPathAreIgnored)
{
    // Empty lines, a line with no blank and a line with an empty path are all skipped without
    // being reported.
    Read("\n\r\nlonely\nA01 \r\n shapes/tri.pdf\n");
    EXPECT_EQ(plugin().assetListErrors, "");
    // A line that begins with a blank has an empty code.
    const auto& group = plugin().assetFiles.at("(기본)");
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.at("").relativePath, "shapes\\tri.pdf");
}

TEST_F(AssetListTest, FontSizeDirectivesApplyToTheLinesBelow)
{
    // A directive applies only to the lines below it, and its value loses its trailing blanks and
    // "\r".
    Read("A a.svg\n%fontSize=20\nB b.ai\n%fontSize=12.5   \r\nC c.jpg\n");
    const auto& group = plugin().assetFiles.at("(기본)");
    EXPECT_EQ(group.at("A").fontSize, 36.665);
    EXPECT_EQ(group.at("B").fontSize, 20.0);
    EXPECT_EQ(group.at("C").fontSize, 12.5);
}

// The size later divides the asset's scale: a size that is not positive is a problem line and
// the previous size stays.
TEST_F(AssetListTest, FontSizeThatIsNotPositiveIsReportedAndIgnored)
{
    // A rejected font size is reported as a whole line, and the size in force before it stays.
    Read(
        "%fontSize=20\n%fontSize=0\nA a.svg\n%fontSize=-3\n%fontSize=big\r\nB b.ai\n%fontSize "
        "=5\nC c.jpg\n");
    const auto& group = plugin().assetFiles.at("(기본)");
    EXPECT_EQ(group.at("A").fontSize, 20.0);
    EXPECT_EQ(group.at("B").fontSize, 20.0);
    EXPECT_EQ(group.at("C").fontSize, 20.0);  // "fontSize " is another key: ignored
    EXPECT_EQ(plugin().assetListErrors,
              kHeader + "줄 '%fontSize=0'\n줄 '%fontSize=-3'\n줄 '%fontSize=big'\n");
}

TEST_F(AssetListTest, GroupsAreEntriesInTitleOrder)
{
    // Groups are sorted by title and numbered in that order. A title that appears twice is merged,
    // and a group with no usable file gets no entry and no assetFiles, yet still appears in
    // assetGroupIds with an empty id.
    Read(
        "%assetsTitle=Beta\nb1 b.ai\n%assetsTitle=Alpha\na1 a.svg\n%assetsTitle=Empty\nx none.pdf\n"
        "%assetsTitle=Beta\nb2 c.jpg\n");
    EXPECT_EQ(AssetsEntries(), (std::vector<std::string>{"Alpha|Assets 1", "Beta|Assets 2"}));
    EXPECT_EQ(plugin().assetGroups, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(plugin().assetFiles.at("Beta").size(), 2u);  // both places collected
    EXPECT_EQ(plugin().assetFiles.count("Empty"), 0u);
    const std::map<std::string, std::string> ids = {{"Alpha", ""}, {"Beta", ""}, {"Empty", ""}};
    EXPECT_EQ(plugin().assetGroupIds, ids);
}

// Titles are ordered by their bytes taken as unsigned: Hangul (lead bytes 0xEA-0xED) after ASCII.
TEST_F(AssetListTest, HangulTitlesFollowAsciiTitles)
{
    // "(기본)" starts with the ASCII "(", so it sorts before "Zeta".
    Read("%assetsTitle=도형\nh a.svg\n%assetsTitle=Zeta\nz b.ai\n%assetsTitle=(기본)\nd c.jpg\n");
    EXPECT_EQ(AssetsEntries(),
              (std::vector<std::string>{"(기본)|Assets 1", "Zeta|Assets 2", "도형|Assets 3"}));
}

TEST_F(AssetListTest, SuffixListsOfTheCurrentGroup)
{
    // A directive before any title goes to the default group. A value must start with "[" and is
    // split at commas up to the first "]". Blanks are kept, so "[a, b]" gives " b". A last piece
    // with no following comma or "]" is dropped, so "[c,d" gives only "c". A value without a
    // bracket gives nothing.
    Read(
        "%assetsSuffixInfo=[x]\n%assetsTitle=G\n%assetsSuffixInfo=[a,b]\n%assetsSuffixInfo=[a, b]\n"
        "%assetsSuffixInfo=[c,d\n%assetsSuffixInfo=none\n%assetsSuffixInfo=[e]f,g]\n");
    EXPECT_EQ(plugin().assetSuffixes.at("(기본)"), std::vector<std::string>{"x"});
    EXPECT_EQ(plugin().assetSuffixes.at("G"),
              (std::vector<std::string>{"a", "b", "a", " b", "c", "e"}));
}

TEST_F(AssetListTest, DirectiveValuesLoseTrailingBlanksUnlessAllBlank)
{
    // Trailing blanks, tabs and "\r" are trimmed, but an all-blank value is kept as the title "
    // ". Unknown keys and lines without "=" are ignored, so "c" stays in the "  " group.
    Read(
        "%assetsTitle=Shapes \t\r\na a.svg\n%assetsTitle=  \nb b.ai\n%other=1\n%noEquals\nc "
        "c.jpg\n");
    EXPECT_EQ(plugin().assetFiles.at("Shapes").size(), 1u);
    EXPECT_EQ(plugin().assetFiles.at("  ").size(), 2u);
}

TEST_F(AssetListTest, WithoutAListOnlyThePlaceholder)
{
    // With no map file, the catalog holds only the placeholder, with no report and no groups.
    plugin().ReadAssetList();
    EXPECT_EQ(AssetsEntries(), std::vector<std::string>{"(없음)|==No Assets=="});
    EXPECT_EQ(plugin().assetListErrors, "");
    EXPECT_TRUE(plugin().assetGroups.empty());
}

TEST_F(AssetListTest, NoUsableAssetGivesThePlaceholder)
{
    // A map with no usable line also yields the placeholder, but a report is still made.
    Read("A e.txt\n");
    EXPECT_EQ(AssetsEntries(), std::vector<std::string>{"(없음)|==No Assets=="});
    EXPECT_NE(plugin().assetListErrors, "");
}

TEST_F(AssetListTest, HangulCodesAndPathsAreHeldInTheCodePage)
{
    // The code and path are stored converted, and the converted path still finds the file that
    // SetUp created under the Hangul name.
    Read("삼각 shapes/삼각형.pdf\n");
    const auto& group = plugin().assetFiles.at("(기본)");
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.begin()->first, "\xBB\xEF\xB0\xA2");  // "삼각" in CP949
    EXPECT_EQ(group.begin()->second.relativePath, "shapes\\\xBB\xEF\xB0\xA2\xC7\xFC.pdf");
}

// A line longer than 1,023 bytes used to end the reading there.
TEST_F(AssetListTest, LongLinesDoNotEndTheReading)
{
    // A 3000-byte line is parsed whole, and the line after it is still read.
    Read("L" + std::string(3000, 'x') + " a.svg\nB b.ai\n");
    EXPECT_EQ(plugin().assetFiles.at("(기본)").size(), 2u);
}

// Start-up shows the report in an alert: 1 million unusable lines once made a report of 40 MB.
TEST_F(AssetListTest, TheReportListsTheFirstProblemsAndCountsTheRest)
{
    auto badLines = [](int count) {
        std::string map;
        for (int i = 0; i < count; ++i) map += "T" + std::to_string(i) + " e.txt\n";
        return map;
    };
    auto reported = [](int count) {
        std::string report = kHeader;
        for (int i = 0; i < count; ++i)
            report += "코드 'T" + std::to_string(i) + "', 파일 'e.txt'\n";
        return report;
    };
    const std::string cut(1023, 'x');
    struct Case {
        const char* name;
        std::string map;
        std::string report;
    };
    // At most 50 problems are listed and the rest are only counted (1000000 - 50 = 999950). Each
    // quoted value is cut at 1023 bytes and followed by "...". The cut moves back rather than
    // split a character: 1022 "x" plus a 3-byte character would pass 1023, so it stops at 1022.
    // For a directive the whole line counts: 11 bytes of "%fontSize=-" plus 1012 digits make 1023.
    const Case cases[] = {
        {"fifty problems are all listed", badLines(50), reported(50)},
        {"the fifty-first is counted", badLines(51),
         reported(50) + "그 밖에 문제가 있는 줄이 1개 더 있습니다.\n"},
        {"1 million problems", badLines(1000000),
         reported(50) + "그 밖에 문제가 있는 줄이 999950개 더 있습니다.\n"},
        {"a path of 1 MB is cut", "L " + std::string(1 << 20, 'x') + "\nok a.svg\n",
         kHeader + "코드 'L', 파일 '" + cut + "...'\n"},
        {"a code of 1 MB is cut", std::string(1 << 20, 'x') + " e.txt\n",
         kHeader + "코드 '" + cut + "...', 파일 'e.txt'\n"},
        {"a cut falls before a whole character",
         "L " + std::string(1022, 'x') + "\xEC\x82\xBC.pdf\n",
         kHeader + "코드 'L', 파일 '" + std::string(1022, 'x') + "...'\n"},
        {"a problem directive is cut", "%fontSize=-" + std::string(1 << 20, '1') + "\n",
         kHeader + "줄 '" + ("%fontSize=-" + std::string(1012, '1')) + "...'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Read(c.map);
        EXPECT_EQ(plugin().assetListErrors, c.report);
    }
}

// One directive with 20 million commas once made 20 million suffixes.
TEST_F(AssetListTest, AGroupKeepsAtMostItsSuffixLimit)
{
    // Twenty million commas produce empty pieces, so the default group keeps only
    // kMaxAssetSuffixes of them, starting with "". Group G is unaffected.
    Read("%assetsSuffixInfo=[" + std::string(20000000, ',') +
         "]\n%assetsTitle=G\n%assetsSuffixInfo=[a,b]\n%assetsSuffixInfo=[c]\n");
    ASSERT_EQ(plugin().assetSuffixes.at("(기본)").size(), kMaxAssetSuffixes);
    EXPECT_EQ(plugin().assetSuffixes.at("(기본)").front(), "");
    EXPECT_EQ(plugin().assetSuffixes.at("G"), (std::vector<std::string>{"a", "b", "c"}));

    // The limit holds for the lines of a group together.
    TearDown();
    SetUp();
    std::string map;
    // Every line adds two pieces, but the limit counts across all the lines of a group, so the
    // pieces past kMaxAssetSuffixes are dropped.
    for (std::size_t i = 0; i < kMaxAssetSuffixes; ++i) map += "%assetsSuffixInfo=[s,t]\n";
    Read(map);
    const std::vector<std::string>& suffixes = plugin().assetSuffixes.at("(기본)");
    ASSERT_EQ(suffixes.size(), kMaxAssetSuffixes);
    EXPECT_EQ(suffixes.back(), "t");
}

TEST_F(AssetListTest, AtMostSixteenGroupsAreOffered)
{
    std::string map;
    // Twenty titles, GA to GT, are created. After sorting, only the first sixteen, GA to GP ('A' +
    // 15), become entries and groups.
    for (int i = 0; i < 20; ++i)
        map += "%assetsTitle=G" + std::string(1, static_cast<char>('A' + i)) + "\nx a.svg\n";
    Read(map);
    ASSERT_EQ(AssetsEntries().size(), 16u);
    EXPECT_EQ(AssetsEntries().back(), "GP|Assets 16");
    EXPECT_EQ(plugin().assetGroups.size(), 16u);
}

}  // namespace
