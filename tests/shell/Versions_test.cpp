// Version numbers and the panel version file.

#include "shell/Versions.h"

#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "hostaccess/PluginVersion.h"

namespace {

// The cases fix the exact text for well-formed numbers, for a nonzero trailing part, and for
// numbers too long or too short for the usual shape, such as 105 giving "1.5." and 7 giving "7..".
TEST(Versions, FormatVersionNumber)
{
    struct Case {
        int32_t version;
        const char* text;
    };
    const Case cases[] = {
        {10503000, "1.5.3"},        {10504000, "1.5.4"},    {11000000, "11.00.0000"},
        {12345678, "12.34.5678"},   {10503001, "1.5.3001"}, {10000000, "1.00.0000"},
        {123456789, "12.34.56789"}, {105, "1.5."},          {7, "7.."},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatVersionNumber(c.version), c.text) << c.version;
}

// Equal versions give an empty message. Otherwise the panel's text appears as passed, so a
// caller's fallback wording is shown unchanged.
TEST(Versions, MismatchMessage)
{
    EXPECT_EQ(VersionMismatchMessage(kSorvaneVersion, 10503000, "1.5.3"), "");
    EXPECT_EQ(VersionMismatchMessage(kSorvaneVersion, 10502000, "1.5.2 이하"),
              "실행 파일 버전과 패널 UI의 버전이 일치하지 않습니다.\n실행 파일 버전: 1.5.3\n"
              "패널 버전: 1.5.2 이하\n일부 기능이 제대로 작동하지 않을 수 있습니다.");
    EXPECT_NE(
        VersionMismatchMessage(kSorvaneVersion, 10503001, "1.5.3001").find("패널 버전: 1.5.3001\n"),
        std::string::npos);
}

class PanelVersionTest : public settings_test::SettingsFixture {
protected:
    // The fixture maps this path to local_/version.js, which the huge-file case resizes directly.
    static constexpr const char* kFile = "C:\\Users\\u\\AppData\\Roaming\\version.js";
    // Writes the content first, so each case reads a fresh file; returns the number and fills
    // text.
    int32_t Read(const std::string& content, std::string* text)
    {
        EXPECT_TRUE(platform::WriteWholeFile(kFile, content));
        return ReadPanelVersion(kFile, text);
    }
};

TEST_F(PanelVersionTest, OnlyTheFirstLineCounts)
{
    struct Case {
        const char* content;
        int32_t number;
        const char* text;
    };
    // Only a first line of the form "const version = N;" counts, with spaces allowed. Other shapes
    // give 10000000 and the fallback text, while a non-numeric N gives 0.
    const Case cases[] = {
        {"const version = 10503000;\n", 10503000, "1.5.3"},
        {"const version = 10503001; // panels\r\nother", 10503001, "1.5.3001"},
        {"  const version =   10600000 ;", 10600000, "1.6.0000"},
        {"const version = 10502000;", 10502000, "1.5.2 이하"},
        {"// panels\nconst version = 10503000;\n", 10000000,
         "1.5.2 이하"},                                           // second line is not seen
        {"const version = 10503000\n;", 10000000, "1.5.2 이하"},  // no ";" on the line
        {"const version = abc;", 0, "1.5.2 이하"},
        {"var version = 10503000;", 10000000, "1.5.2 이하"},
        {"", 10000000, "1.5.2 이하"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::string text;
        EXPECT_EQ(Read(c.content, &text), c.number);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PanelVersionTest, LongFirstLineHugeFileAndMissingFile)
{
    std::string text;
    // Leading spaces before the declaration are skipped while it still lies within the read limit.
    EXPECT_EQ(Read(std::string(400, ' ') + "const version = 10503000;", &text), 10503000);
    // Only the start of the file is read: a declaration beyond it is not seen, and a file of
    // 1 GB (a first line, then a hole of zero bytes) is not read whole.
    EXPECT_EQ(Read(std::string(kPanelVersionReadLimit, ' ') + "const version = 10503000;", &text),
              10000000);
    Read("const version = 10504000;\n", &text);
    // Growing the file appends zero bytes, so only the bounded first read can finish.
    std::filesystem::resize_file(local_ / "version.js", 1ull << 30);
    EXPECT_EQ(ReadPanelVersion(kFile, &text), 10504000);
    EXPECT_EQ(ReadPanelVersion("C:\\Users\\u\\AppData\\Roaming\\missing.js", &text), 10000000);
    EXPECT_EQ(text, "1.5.2 이하");
    // A null path and a null text pointer are both accepted and give the fallback number.
    EXPECT_EQ(ReadPanelVersion(nullptr, nullptr), 10000000);
}

}  // namespace
