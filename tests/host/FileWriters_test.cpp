// The host's file writers, the PNG writer through a data filter and the PDF export action:
// each answers an error, and writes nothing, where the file cannot be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "hostsim/HostApp.h"
#include "platform/Control.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

using hostsim::HostApp;

class FileWritersTest : public ::testing::Test {
protected:
    FileWritersTest()
    {
        platform::control::Reset();
        root_ = fs::temp_directory_path() / ("sorvane-writers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "taken.png");
        fs::create_directories(root_ / "taken.pdf");
        platform::control::MountFolder("D:\\out", root_);
        host_.NewDocument(600, 400);
        art_ = host_.AddStraightPath({{0, 0}, {100, 0}, {100, 50}}, true, hostsim::BlackStroke(1),
                                     true);
    }
    ~FileWritersTest() override
    {
        platform::control::Reset();
        fs::remove_all(root_);
    }

    // The PNG writer's calls as a plug-in makes them: the first error of opening, linking,
    // writing and unlinking.
    HostErr WritePng(const std::string& path)
    {
        DataFilterHandle filter = nullptr;
        if (HostErr e = filters_->NewFileDataFilter(FilePath{path, false}, "write", 0, 0, &filter))
            return e;
        HostErr error = filters_->LinkDataFilter(nullptr, filter);
        if (error == kNoErr) {
            ImageOptPngParams params;
            params.resolution = 72;
            error = png_->MakePNG24(art_, filter, params, nullptr);
        }
        DataFilterHandle previous = nullptr;
        const HostErr unlinked = filters_->UnlinkDataFilter(filter, &previous);
        return error != kNoErr ? error : unlinked;
    }

    // The export action with the parameters the export of the selection sets that it reads.
    HostErr ExportPdf(const std::string& path)
    {
        ActionParamValueRef block = nullptr;
        EXPECT_EQ(actions_->NewActionParamValue(&block), kNoErr);
        actions_->SetActionParamString(block, ActionKey("name"), path.c_str());
        actions_->SetActionParamString(block, ActionKey("frmt"), "PDF File Format");
        const HostErr error =
            actions_->PlayActionEventWithBlock("adobe_exportDocument", kActionDialogOff, block);
        actions_->DisposeActionParamValue(block);
        return error;
    }

    HostApp host_;
    fs::path root_;
    ArtHandle art_ = nullptr;
    const DataFilterSuite* filters_ = HostApp::Suite<DataFilterSuite>();
    const ImageOptimizationSuite* png_ = HostApp::Suite<ImageOptimizationSuite>();
    const ActionManagerSuite* actions_ = HostApp::Suite<ActionManagerSuite>();
};

TEST_F(FileWritersTest, APathThatCannotBeWrittenAnswersAnError)
{
    const HostErr kWrite = FourCharCode("WRT!");
    const struct {
        const char* what;
        const char* png;
        const char* pdf;
        std::optional<std::uint64_t> fullDiskAfter;
        HostErr want;
    } cases[] = {
        {"a folder that exists", "D:\\out\\a.png", "D:\\out\\a.pdf", std::nullopt, kNoErr},
        {"a folder at the path", "D:\\out\\taken.png", "D:\\out\\taken.pdf", std::nullopt, kWrite},
        {"a missing folder", "D:\\out\\none\\a.png", "D:\\out\\none\\a.pdf", std::nullopt, kWrite},
        {"no mounted drive", "E:\\a.png", "E:\\a.pdf", std::nullopt, kWrite},
        {"a name Windows forbids", "D:\\out\\a?.png", "D:\\out\\a?.pdf", std::nullopt, kWrite},
        {"a full disk", "D:\\out\\b.png", "D:\\out\\b.pdf", 0, kWrite},
    };
    for (const auto& c : cases) {
        platform::control::SetWriteFault(c.fullDiskAfter);
        EXPECT_EQ(WritePng(c.png), c.want) << c.what;
        EXPECT_EQ(ExportPdf(c.pdf), c.want) << c.what;
        platform::control::SetWriteFault(std::nullopt);
        EXPECT_EQ(platform::FileExists(c.png), c.want == kNoErr) << c.what;
        EXPECT_EQ(platform::FileExists(c.pdf), c.want == kNoErr) << c.what;
        EXPECT_TRUE(host_.dataFilters.empty()) << c.what;
    }
    // The folders at the paths are still there; nothing was left beside them.
    EXPECT_TRUE(fs::is_directory(root_ / "taken.png"));
    EXPECT_TRUE(fs::is_directory(root_ / "taken.pdf"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 4u);
}

// The file is opened when the filter is linked: a path that cannot take a file is refused there,
// before anything is drawn.
TEST_F(FileWritersTest, LinkingRefusesAFileThatCannotBeOpened)
{
    for (const char* path : {"D:\\out\\taken.png", "D:\\out\\none\\a.png", "D:\\out\\"}) {
        DataFilterHandle filter = nullptr;
        ASSERT_EQ(filters_->NewFileDataFilter(FilePath{path, false}, "write", 0, 0, &filter),
                  kNoErr);
        EXPECT_EQ(filters_->LinkDataFilter(nullptr, filter), FourCharCode("WRT!")) << path;
        DataFilterHandle previous = nullptr;
        EXPECT_EQ(filters_->UnlinkDataFilter(filter, &previous), kNoErr) << path;
    }
}

}  // namespace
