// The user suite's folder and file dialogs, answered from the host's queue, and the file path
// suite on Windows paths.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hostsim/HostApp.h"
#include "hostsim/Json.h"
#include "sdk/Sdk.h"

namespace {

using hostsim::HostApp;

// Each row sets a path from text and reads it back. The folder is everything before the last
// backslash. The name drops only the last extension, so "sheet.v2.pdf" gives "sheet.v2", while
// ".hidden" stays whole. A trailing backslash leaves an empty name, and "D:\\w\\\\" loses both
// backslashes from its folder. A bare "sheet.pdf" has an empty folder.
TEST(FilePathSuite, FolderAndNameOfAPath)
{
    HostApp host;
    const FilePathSuite* suite = HostApp::Suite<FilePathSuite>();
    ASSERT_NE(suite, nullptr);
    const struct {
        std::string text;
        std::string folder;
        std::string name;
    } cases[] = {
        {"D:\\w\\sheet.pdf", "D:\\w", "sheet"},
        {"D:\\w\\sheet.v2.pdf", "D:\\w", "sheet.v2"},
        {"D:\\w\\README", "D:\\w", "README"},
        {"D:\\w\\.hidden", "D:\\w", ".hidden"},
        {"D:\\w\\sub\\", "D:\\w\\sub", ""},
        {"D:\\w\\\\", "D:\\w", ""},
        {"E:\\수학\\문제.pdf", "E:\\수학", "문제"},
        {"sheet.pdf", "", "sheet"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FilePath path;
        ASSERT_EQ(suite->SetFromText(c.text, &path), kNoErr);
        // Both outputs start as "x", so an expected empty folder or name proves the suite wrote
        // the output instead of leaving it untouched.
        std::string folder = "x";
        std::string name = "x";
        EXPECT_EQ(suite->GetDirectory(path, &folder), kNoErr);
        EXPECT_EQ(suite->GetFileNameNoExt(path, &name), kNoErr);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
    }
    FilePath path;
    // Each call refuses a null output with kBadParameterErr rather than writing through it.
    EXPECT_EQ(suite->SetFromText("a", nullptr), kBadParameterErr);
    EXPECT_EQ(suite->GetDirectory(path, nullptr), kBadParameterErr);
    EXPECT_EQ(suite->GetFileNameNoExt(path, nullptr), kBadParameterErr);
}

// Each dialog takes the next answer; no answer, or a cancel, leaves the path empty. The title
// and the answer are logged.
TEST(UserSuiteDialogs, AnswerFromTheQueueAndLogTheTitle)
{
    HostApp host;
    const UserSuite* user = HostApp::Suite<UserSuite>();
    ASSERT_NE(user, nullptr);
    // Three queued answers are taken in order, and nullopt plays a cancel. The fourth dialog below
    // finds the queue empty and cancels too.
    host.dialogAnswers = {std::string("D:\\w"), std::nullopt, std::string("D:\\w\\a.pdf")};

    FilePath path;
    EXPECT_EQ(user->GetDirectoryDialog(UnicodeString{u"폴더"}, &path), kNoErr);
    EXPECT_EQ(path.text, "D:\\w");
    // A folder dialog marks the path as a folder; the file dialog's answer clears the flag again.
    EXPECT_TRUE(path.folder);
    EXPECT_EQ(user->GetFileDialog(UnicodeString{u"파일"}, nullptr, &path), kUserCanceledErr);
    // A cancel empties the path even though it still held the previous dialog's answer.
    EXPECT_TRUE(path.text.empty());
    EXPECT_EQ(user->GetFileDialog(UnicodeString{u"파일"}, nullptr, &path), kNoErr);
    EXPECT_EQ(path.text, "D:\\w\\a.pdf");
    EXPECT_FALSE(path.folder);
    EXPECT_EQ(user->GetDirectoryDialog(UnicodeString{u"폴더"}, &path), kUserCanceledErr);
    EXPECT_TRUE(path.text.empty());
    EXPECT_EQ(user->GetDirectoryDialog(UnicodeString{u"폴더"}, nullptr), kBadParameterErr);

    std::vector<std::string> logged;
    for (const std::string& line : host.LogLines()) {
        // Every log line is one JSON object, so the parse result is dereferenced without a check.
        const hostsim::Json json = *hostsim::ParseJson(line);
        const std::string call = json["call"];
        // Only the dialog calls are kept. A cancelled dialog logs an empty path, which leaves the
        // trailing space in the expected lines.
        if (call == "GetDirectoryDialog" || call == "GetFileDialog")
            logged.push_back(call + " " + json["title"].get<std::string>() + " " +
                             json["path"].get<std::string>());
    }
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "GetDirectoryDialog 폴더 D:\\w", "GetFileDialog 파일 ",
                          "GetFileDialog 파일 D:\\w\\a.pdf", "GetDirectoryDialog 폴더 "}));
}

}  // namespace
