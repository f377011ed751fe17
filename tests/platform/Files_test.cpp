/*
 * Checks the file layer that maps Windows-style paths onto local folders mounted with
 * control::MountFolder. Prefixes and names match in any case, mixed separators and "." and ".."
 * are resolved, and the longest mounted prefix decides which folder serves a path. The fixture
 * mounts the C: drive, a roaming folder whose prefix lies inside it, and a share, each on its own
 * local folder, and seeds a few files before every test. Tests then drive the read, write, move,
 * delete and list calls and the control hooks for write faults, read-only folders and Reset. They
 * check both the call's answer and the local disk, through ReadLocal and std::filesystem.
 */
#include "PlatformTestFolder.h"

#include "platform/Files.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

using platform::PathKind;
using platformtest::PlatformTest;
namespace control = platform::control;

class FilesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        drive_ = Folder("drive-c");
        roaming_ = Folder("roaming");
        share_ = Folder("share");
        // The roaming prefix is given lower-case with forward slashes and still nests under the C:
        // mount, so paths below it pick this longer prefix.
        ASSERT_TRUE(control::MountFolder("C:", drive_));
        ASSERT_TRUE(control::MountFolder("c:/Users/u/AppData/Roaming", roaming_));
        ASSERT_TRUE(control::MountFolder("\\\\srv\\pub", share_));
        std::filesystem::create_directories(roaming_ / "Sorvane" / "assets");
        // These 12 bytes, the setting and a newline, are the size later tests expect for this
        // file.
        WriteLocal(roaming_ / "Sorvane" / "SorvaneSetting.txt", "dotSize=6.0\n");
        // Stored with an upper-case extension so that lookups in other cases can be seen to reach
        // the stored name.
        WriteLocal(roaming_ / "Sorvane" / "assets" / "Tri.PDF", "pdf");
        std::filesystem::create_directories(drive_ / "Users" / "u" / "AppData");
        WriteLocal(drive_ / "Users" / "u" / "AppData" / "local.txt", "local");
        WriteLocal(share_ / "doc.txt", "shared");
    }

    std::filesystem::path drive_, roaming_, share_;
};

TEST_F(FilesTest, PathsMapToTheLongestMountedPrefix)
{
    struct Case {
        const char* path;
        std::filesystem::path expected;  // empty: not mapped
    };
    // Expected paths use stored names, so a match in another case must resolve to the file as it
    // is on disk, as tri.pdf finds Tri.PDF. "." components, doubled separators and ".." are
    // resolved before a mount is chosen, so Roaming\..\local.txt falls back to the drive mount.
    // Names that do not exist yet still map. Refused forms include a path without a drive, the
    // drive-relative C:Users, any climb above a mount's root or into the share name, a colon or
    // question mark inside a name, and the empty string.
    const std::vector<Case> cases = {
        {"C:\\Users\\u\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt",
         roaming_ / "Sorvane" / "SorvaneSetting.txt"},
        {"c:\\USERS\\U\\appdata\\roaming\\sorvane\\sorvanesetting.TXT",
         roaming_ / "Sorvane" / "SorvaneSetting.txt"},
        {"C:/Users/u/AppData/Roaming\\Sorvane/assets\\tri.pdf",
         roaming_ / "Sorvane" / "assets" / "Tri.PDF"},
        {"C:\\Users\\u\\AppData\\local.txt", drive_ / "Users" / "u" / "AppData" / "local.txt"},
        {"C:\\Users\\u\\AppData\\Roaming\\.\\Sorvane\\\\x.txt", roaming_ / "Sorvane" / "x.txt"},
        {"C:\\Users\\u\\AppData\\Roaming\\Sorvane\\..\\new\\file.txt",
         roaming_ / "new" / "file.txt"},
        {"C:\\Users\\u\\AppData\\Roaming\\..\\local.txt",
         drive_ / "Users" / "u" / "AppData" / "local.txt"},
        {"C:", drive_},
        {"C:\\", drive_},
        {"\\\\SRV\\Pub\\DOC.txt", share_ / "doc.txt"},
        {"C:\\Users\\u\\AppData\\Roaming\\Missing\\Sorvane", roaming_ / "Missing" / "Sorvane"},
        // Not mapped: unmounted, relative, drive-relative, above the root, forbidden names.
        {"D:\\file.txt", {}},
        {"\\\\srv\\other\\doc.txt", {}},
        {"Sorvane\\SorvaneSetting.txt", {}},
        {"\\Users\\u", {}},
        {"C:Users", {}},
        {"C:\\..\\etc\\passwd", {}},
        {"C:\\Users\\..\\..\\etc", {}},
        {"\\\\srv\\..\\x", {}},
        {"C:\\a:b", {}},
        {"C:\\what?.txt", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::filesystem::path> local = control::LocalPathFor(c.path);
        if (c.expected.empty()) {
            EXPECT_FALSE(local.has_value());
        } else {
            ASSERT_TRUE(local.has_value());
            // Both sides are normalised, so only the location counts, not how the returned path is
            // spelled.
            EXPECT_EQ(std::filesystem::path(*local).lexically_normal(),
                      c.expected.lexically_normal());
        }
    }
    // The explicit length of 6 keeps the zero byte inside the string; a path containing it is
    // refused.
    const std::string withZero("C:\\a\0b", 6);
    EXPECT_FALSE(control::LocalPathFor(withZero).has_value());
}

TEST_F(FilesTest, ParentComponentsNeverLeaveTheMountedFolder)
{
    // Only the roaming folder is mounted: climbing out of it must not reach the real disk.
    control::Reset();
    ASSERT_TRUE(control::MountFolder("C:\\Users\\u\\AppData\\Roaming", roaming_));
    // A file outside the mounted folder that a path escaping upward could reach; its content is
    // checked unchanged at the end.
    WriteLocal(root_ / "outside.txt", "secret");
    const char* escapes[] = {
        "C:\\Users\\u\\AppData\\Roaming\\..\\outside.txt",
        "C:\\Users\\u\\AppData\\Roaming\\..\\..\\..\\..\\..\\..\\..\\..\\tmp\\outside.txt",
        "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\..\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd",
    };
    for (const char* path : escapes) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::ReadWholeFile(path).has_value());
        EXPECT_FALSE(platform::WriteWholeFile(path, "x"));
        EXPECT_FALSE(platform::PathExists(path));
    }
    EXPECT_EQ(ReadLocal(root_ / "outside.txt"), "secret");
}

TEST_F(FilesTest, ExistenceAndKinds)
{
    const std::string user = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";
    EXPECT_EQ(platform::GetPathKind(user), PathKind::Folder);
    EXPECT_EQ(platform::GetPathKind(user + "\\sorvanesetting.txt"), PathKind::File);
    // A path that maps but has no entry is Missing.
    EXPECT_EQ(platform::GetPathKind(user + "\\none.txt"), PathKind::Missing);
    EXPECT_TRUE(platform::FolderExists(user + "\\ASSETS"));
    // FileExists and FolderExists each hold only for their own kind.
    EXPECT_FALSE(platform::FileExists(user + "\\assets"));
    EXPECT_TRUE(platform::FileExists(user + "\\assets\\tri.pdf"));
    EXPECT_FALSE(platform::FolderExists(user + "\\assets\\tri.pdf"));
    EXPECT_TRUE(platform::PathExists(user));
    EXPECT_FALSE(platform::PathExists("E:\\anything"));
    // 12 is the byte count of the seeded content.
    EXPECT_EQ(platform::GetFileSize(user + "\\SorvaneSetting.txt"), 12u);
    // A folder has no file size.
    EXPECT_FALSE(platform::GetFileSize(user).has_value());
}

TEST_F(FilesTest, UnmountedPathsFailEveryOperation)
{
    const std::string path = "E:\\data\\file.txt";
    EXPECT_FALSE(platform::ReadWholeFile(path).has_value());
    EXPECT_FALSE(platform::WriteWholeFile(path, "x"));
    EXPECT_FALSE(platform::CreateFolder("E:\\data"));
    EXPECT_FALSE(platform::DeleteFile(path));
    EXPECT_FALSE(platform::RemoveFolder("E:\\data"));
    EXPECT_FALSE(platform::MovePath(path, "C:\\moved.txt"));
    // A move fails if either end is unmounted, and the source stays in place.
    EXPECT_FALSE(platform::MovePath("C:\\Users\\u\\AppData\\local.txt", path));
    EXPECT_FALSE(platform::ListFolder("E:\\").has_value());
    EXPECT_TRUE(std::filesystem::exists(drive_ / "Users" / "u" / "AppData" / "local.txt"));
}

TEST_F(FilesTest, MountsCanBeReplacedAndRemoved)
{
    std::filesystem::path other = Folder("other");
    WriteLocal(other / "doc.txt", "other");
    // Mounting an existing prefix again, written in another case, replaces its folder.
    EXPECT_TRUE(control::MountFolder("\\\\SRV\\PUB", other));
    EXPECT_EQ(platform::ReadWholeFile("\\\\srv\\pub\\doc.txt"), "other");
    // A trailing separator names the same prefix; the second unmount has nothing left to remove.
    EXPECT_TRUE(control::UnmountFolder("\\\\srv\\pub\\"));
    EXPECT_FALSE(platform::FileExists("\\\\srv\\pub\\doc.txt"));
    EXPECT_FALSE(control::UnmountFolder("\\\\srv\\pub"));
    EXPECT_FALSE(control::MountFolder("relative\\prefix", other));
    // The roaming mount goes; its paths fall back to the drive mount.
    EXPECT_TRUE(control::UnmountFolder("C:\\Users\\U\\AppData\\Roaming"));
    EXPECT_FALSE(
        platform::FileExists("C:\\Users\\u\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt"));
    EXPECT_TRUE(platform::FileExists("C:\\Users\\u\\AppData\\local.txt"));
}

TEST_F(FilesTest, CreateFolderMakesOneLevel)
{
    const std::string base = "C:\\Users\\u\\AppData\\Roaming\\New";
    // Only the last component is created, so a missing parent fails.
    EXPECT_FALSE(platform::CreateFolder(base + "\\Deeper"));  // parent missing
    EXPECT_TRUE(platform::CreateFolder(base));
    EXPECT_TRUE(std::filesystem::is_directory(roaming_ / "New"));
    EXPECT_FALSE(platform::CreateFolder(base));  // exists
    // A folder that exists under another case counts as existing, and a child created through that
    // spelling goes into the stored folder New.
    EXPECT_FALSE(platform::CreateFolder("c:\\users\\u\\appdata\\roaming\\NEW"));
    EXPECT_TRUE(platform::CreateFolder("c:\\users\\u\\appdata\\roaming\\NEW\\Deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(roaming_ / "New" / "Deeper"));

    // Removal takes only empty folders, and refuses a file.
    EXPECT_FALSE(platform::RemoveFolder(base));  // not empty
    EXPECT_TRUE(platform::RemoveFolder(base + "\\deeper"));
    EXPECT_FALSE(platform::RemoveFolder("C:\\Users\\u\\AppData\\local.txt"));
    EXPECT_TRUE(platform::RemoveFolder(base));
    EXPECT_FALSE(std::filesystem::exists(roaming_ / "New"));
}

TEST_F(FilesTest, ReadAndWriteWholeFiles)
{
    const std::string file = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\data.bin";
    // Eight bytes with a zero, CR LF and a multibyte sequence come back unchanged, so no text
    // translation takes place.
    std::string bytes("a\0b\r\n\xed\x95\x9c", 8);
    ASSERT_TRUE(platform::WriteWholeFile(file, bytes));
    EXPECT_EQ(platform::ReadWholeFile(file), bytes);
    EXPECT_EQ(ReadLocal(roaming_ / "Sorvane" / "data.bin"), bytes);

    // Large and empty contents round-trip too.
    std::string large(300000, 'x');
    ASSERT_TRUE(platform::WriteWholeFile(file, large));
    EXPECT_EQ(platform::ReadWholeFile(file), large);
    ASSERT_TRUE(platform::WriteWholeFile(file, ""));
    EXPECT_EQ(platform::ReadWholeFile(file), "");

    // An existing file keeps its stored name when written under another case.
    ASSERT_TRUE(platform::WriteWholeFile(
        "C:\\Users\\u\\AppData\\Roaming\\SORVANE\\SORVANESETTING.TXT", "new\n"));
    EXPECT_EQ(ReadLocal(roaming_ / "Sorvane" / "SorvaneSetting.txt"), "new\n");
    EXPECT_FALSE(std::filesystem::exists(roaming_ / "Sorvane" / "SORVANESETTING.TXT"));

    // A name of the longest length a folder entry may have is written whole too.
    const std::string longName =
        "C:\\Users\\u\\AppData\\Roaming\\" + std::string(251, 'n') + ".txt";
    ASSERT_TRUE(platform::WriteWholeFile(longName, "long"));
    EXPECT_EQ(platform::ReadWholeFile(longName), "long");

    // Writing needs an existing parent folder and refuses a folder as target; reading refuses a
    // folder and a missing file.
    EXPECT_FALSE(platform::WriteWholeFile("C:\\Users\\u\\AppData\\Roaming\\NoFolder\\f.txt", "x"));
    EXPECT_FALSE(platform::WriteWholeFile("C:\\Users\\u\\AppData\\Roaming\\Sorvane", "x"));
    EXPECT_FALSE(platform::ReadWholeFile("C:\\Users\\u\\AppData\\Roaming\\Sorvane").has_value());
    EXPECT_FALSE(platform::ReadWholeFile("C:\\Users\\u\\AppData\\Roaming\\none.txt").has_value());
}

TEST_F(FilesTest, ReadFileStartReadsAtMostItsBound)
{
    const std::string file = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\data.bin";
    const std::string bytes = std::string(70000, 'a') + "bc";  // beyond one read buffer
    ASSERT_TRUE(platform::WriteWholeFile(file, bytes));
    struct Case {
        std::size_t bound;
        std::size_t expected;
    };
    // Each bound reads min(bound, 70,002) bytes: 0 reads nothing, 65,536 stops at that count,
    // 70,001 stops one short of the end, 70,002 ends exactly at it, and 1 << 20 = 1,048,576 is cut
    // to the file size.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{65536, 65536}, Case{70001, 70001},
                          Case{70002, 70002}, Case{1u << 20, 70002}}) {
        SCOPED_TRACE(c.bound);
        EXPECT_EQ(platform::ReadFileStart(file, c.bound), bytes.substr(0, c.expected));
    }
    // A missing file and a folder give no result.
    EXPECT_FALSE(platform::ReadFileStart("C:\\Users\\u\\AppData\\Roaming\\none.txt", 10));
    EXPECT_FALSE(platform::ReadFileStart("C:\\Users\\u\\AppData\\Roaming\\Sorvane", 10));
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary)
{
    const std::string file = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt";
    const std::string fresh = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\fresh.txt";
    const std::string content(5000, 'n');
    // Each fault point lies inside the 5,000-byte content, tried on a file that exists and on one
    // that does not. The old content must survive and the new name must not appear. The folder
    // must hold only its two original entries, so no temporary file may be left behind.
    for (std::uint64_t failAfter : std::vector<std::uint64_t>{0, 1, 4096, 4999}) {
        SCOPED_TRACE(failAfter);
        control::SetWriteFault(failAfter);
        EXPECT_FALSE(platform::WriteWholeFile(file, content));
        EXPECT_FALSE(platform::WriteWholeFile(fresh, content));
        EXPECT_EQ(platform::ReadWholeFile(file), "dotSize=6.0\n");
        EXPECT_FALSE(platform::PathExists(fresh));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(roaming_ / "Sorvane")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"SorvaneSetting.txt", "assets"}));
    }
    control::SetWriteFault(5000);  // the fault lies beyond the content: the write succeeds
    EXPECT_TRUE(platform::WriteWholeFile(file, content));
    // No fault is set from here on.
    control::SetWriteFault(std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(file), content);
}

// A read-only folder (named in any case) refuses every change at or under it, not beside it,
// and is read as before; off makes it writable again.
TEST_F(FilesTest, AReadOnlyFolderRefusesChangesUntilMadeWritable)
{
    const std::string folder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";
    const std::string file = folder + "\\SorvaneSetting.txt";
    // The folder is named with forward slashes and other cases, yet governs the backslash paths
    // below.
    ASSERT_TRUE(control::SetFolderReadOnly("c:/users/U/AppData/Roaming/SORVANE", true));
    EXPECT_FALSE(platform::WriteWholeFile(file, "dotSize=7.0\n"));
    EXPECT_FALSE(platform::WriteWholeFile(folder + "\\assets\\new.txt", "n"));
    EXPECT_FALSE(platform::CreateFolder(folder + "\\made"));
    EXPECT_FALSE(platform::RemoveFolder(folder + "\\assets"));
    EXPECT_FALSE(platform::DeleteFile(file));
    // Moving out of the folder and moving into it are both changes under it.
    EXPECT_FALSE(platform::MovePath(file, "C:\\out.txt"));
    EXPECT_FALSE(platform::MovePath("C:\\Users\\u\\AppData\\local.txt", folder + "\\in.txt"));
    EXPECT_EQ(platform::ReadWholeFile(file), "dotSize=6.0\n");
    EXPECT_EQ(ReadLocal(roaming_ / "Sorvane" / "SorvaneSetting.txt"), "dotSize=6.0\n");
    // Beside it, and a folder whose name only starts like it, stay writable.
    EXPECT_TRUE(platform::WriteWholeFile("C:\\Users\\u\\AppData\\Roaming\\other.txt", "o"));
    // Sorvane2 shares the name's start but is another folder, so the rule is bounded by whole
    // components.
    EXPECT_TRUE(platform::CreateFolder("C:\\Users\\u\\AppData\\Roaming\\Sorvane2"));
    // Only an absolute folder is accepted.
    EXPECT_FALSE(control::SetFolderReadOnly("relative\\folder", true));

    ASSERT_TRUE(control::SetFolderReadOnly(folder, false));
    EXPECT_TRUE(platform::WriteWholeFile(file, "dotSize=7.0\n"));
    ASSERT_TRUE(control::SetFolderReadOnly(folder, true));
    control::Reset();  // no read-only folder after a reset
    // Reset also dropped the mounts, so the roaming folder is mounted again before writing.
    ASSERT_TRUE(control::MountFolder("c:/Users/u/AppData/Roaming", roaming_));
    EXPECT_TRUE(platform::WriteWholeFile(file, "dotSize=8.0\n"));
}

TEST_F(FilesTest, MoveNeverReplacesAnExistingTarget)
{
    const std::string folder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\";
    ASSERT_TRUE(platform::WriteWholeFile(folder + "a.txt", "A"));
    ASSERT_TRUE(platform::WriteWholeFile(folder + "b.txt", "B"));

    // An existing target refuses the move whether it is named in the same case, in another case,
    // or is a folder.
    EXPECT_FALSE(platform::MovePath(folder + "a.txt", folder + "b.txt"));
    EXPECT_FALSE(platform::MovePath(folder + "a.txt", folder + "B.TXT"));
    EXPECT_FALSE(platform::MovePath(folder + "a.txt", folder + "assets"));
    EXPECT_EQ(platform::ReadWholeFile(folder + "a.txt"), "A");
    EXPECT_EQ(platform::ReadWholeFile(folder + "b.txt"), "B");

    // A missing source or a missing target folder also fails.
    EXPECT_FALSE(platform::MovePath(folder + "missing.txt", folder + "c.txt"));
    EXPECT_FALSE(platform::MovePath(folder + "a.txt", folder + "nofolder\\c.txt"));

    // The source may be named in any case.
    EXPECT_TRUE(platform::MovePath(folder + "A.TXT", folder + "assets\\c.txt"));
    EXPECT_FALSE(platform::PathExists(folder + "a.txt"));
    EXPECT_EQ(platform::ReadWholeFile(folder + "assets\\c.txt"), "A");

    // Across mounts (the drive mount and the roaming mount are different folders).
    EXPECT_TRUE(platform::MovePath(folder + "b.txt", "C:\\moved.txt"));
    EXPECT_EQ(ReadLocal(drive_ / "moved.txt"), "B");

    // A change of case only renames.
    EXPECT_TRUE(platform::MovePath("C:\\moved.txt", "C:\\MOVED.txt"));
    EXPECT_TRUE(std::filesystem::exists(drive_ / "MOVED.txt"));
    EXPECT_FALSE(std::filesystem::exists(drive_ / "moved.txt"));
    // Moving a path onto its own exact name fails.
    EXPECT_FALSE(platform::MovePath("C:\\MOVED.txt", "C:\\MOVED.txt"));

    // Folders move too.
    EXPECT_TRUE(platform::MovePath(folder + "assets", folder + "assets2"));
    EXPECT_TRUE(platform::FileExists(folder + "assets2\\c.txt"));
}

TEST_F(FilesTest, DeleteRemovesFilesOnly)
{
    const std::string folder = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";
    // Deleting refuses a folder and a missing file; a match in another case removes the stored
    // file and leaves its folder.
    EXPECT_FALSE(platform::DeleteFile(folder));
    EXPECT_FALSE(platform::DeleteFile(folder + "\\none.txt"));
    EXPECT_TRUE(platform::DeleteFile(folder + "\\SORVANESETTING.txt"));
    EXPECT_FALSE(std::filesystem::exists(roaming_ / "Sorvane" / "SorvaneSetting.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(roaming_ / "Sorvane"));
}

TEST_F(FilesTest, ListFolderIsSortedWithKindsAndSizes)
{
    // Names come back in their stored case. The expected order puts SorvaneSetting.txt before
    // assets, which a case-insensitive comparison of the names would reverse.
    std::optional<std::vector<platform::FolderEntry>> entries =
        platform::ListFolder("C:\\Users\\u\\AppData\\Roaming\\sorvane");
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "SorvaneSetting.txt");
    EXPECT_FALSE((*entries)[0].isFolder);
    EXPECT_EQ((*entries)[0].size, 12u);
    EXPECT_EQ((*entries)[1].name, "assets");
    EXPECT_TRUE((*entries)[1].isFolder);
    // A file or a missing path gives no listing.
    EXPECT_FALSE(platform::ListFolder("C:\\Users\\u\\AppData\\local.txt").has_value());
    EXPECT_FALSE(platform::ListFolder("C:\\none").has_value());
}

TEST_F(FilesTest, HangulNamesAreKeptAsUtf8)
{
    // The UTF-8 name bytes are used unchanged as the local name, as the check on the local disk
    // shows.
    const std::string file =
        "C:\\Users\\u\\AppData\\Roaming\\Sorvane\\assets\\\xec\x82\xbc\xea\xb0\x81\xed\x98\x95.svg";
    ASSERT_TRUE(platform::WriteWholeFile(file, "<svg/>"));
    EXPECT_TRUE(std::filesystem::exists(roaming_ / "Sorvane" / "assets" /
                                        "\xec\x82\xbc\xea\xb0\x81\xed\x98\x95.svg"));
    EXPECT_EQ(platform::ReadWholeFile(file), "<svg/>");
}

}  // namespace
