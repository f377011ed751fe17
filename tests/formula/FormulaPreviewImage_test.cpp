// The formula dialog's preview picture: decoded into premultiplied BGRA at its own size,
// centred horizontally and top-aligned in the preview area; nothing changes for a file that
// does not decode.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Com.h"
#include "platform/Control.h"
#include "plugin/Sorvane.h"
#include "support/DataFiles.h"

namespace {

// Each test gets a temporary folder mounted as C:\Preview, COM started, and the legacy typeset
// state given an imaging factory, a preview target and a preview area, which are the things the
// loader needs.
class PreviewImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here and again in TearDown brackets each test's control-layer state.
        platform::control::Reset();
        // The process id in the name keeps concurrent test processes out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("sorvane-preview-" + std::to_string(::getpid()));
        // A folder with a Hangul name: the path arrives in the system code page.
        std::filesystem::create_directories(folder_ / "\xEB\x84\x93\xEC\x9D\xB4");
        // overwrite_existing lets a folder left behind by an interrupted run be reused without
        // copy_file throwing.
        for (const char* name : {"rgba-3x2.png", "x2.png"}) {
            std::filesystem::copy_file(testsupport::DataPath(std::string("formula/legacy/") + name),
                                       folder_ / "\xEB\x84\x93\xEC\x9D\xB4" / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // A file with a .png name whose content does not decode, placed at the mount's top level.
        std::ofstream(folder_ / "broken.png") << "\x89PNG\r\n\x1a\n broken";
        ASSERT_TRUE(platform::control::MountFolder("C:\\Preview", folder_));
        platform::InitializeCom();
        LegacyTypesetState& s = plugin_.legacyTypeset;
        s.imagingFactory = platform::CoCreateImagingFactory(platform::kImagingFactoryClassId);
        s.previewTarget = &target_;
        // Only the area's left 15, top 75 and right 705 enter the expected rectangle below.
        s.previewArea = {15, 75, 705, 400};
    }

    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp.
        platform::UninitializeCom();
        platform::control::Reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    // Only its address is used, as a non-null preview target.
    int target_ = 0;
    Sorvane plugin_{nullptr};
};

TEST_F(PreviewImageTest, ThePictureIsCentredAtItsOwnSizeAndReplacesTheLastOne)
{
    LegacyTypesetState& s = plugin_.legacyTypeset;
    // The path runs through the mount and the code-page folder name to the copied image.
    plugin_.LoadFormulaPreviewImage("C:\\Preview\\\xB3\xD0\xC0\xCC\\rgba-3x2.png");
    ASSERT_NE(s.previewBitmap, nullptr);
    EXPECT_EQ(s.previewBitmap->width, 3u);
    EXPECT_EQ(s.previewBitmap->height, 2u);
    EXPECT_EQ(s.previewBitmap->pixels, (std::vector<uint32_t>{0xFFFF0000, 0x80008000, 0, 0xFF0000FF,
                                                              0x33333333, 0xFF000000}));
    // Horizontally centred in the area: left = (15 + 705 - 3) / 2 = 358.5, right = 361.5, and
    // bottom = 75 + 2 = 77 with no scaling.
    EXPECT_EQ(s.previewBitmapRect.left, (15.0f + 705.0f - 3.0f) / 2);
    EXPECT_EQ(s.previewBitmapRect.top, 75.0f);
    EXPECT_EQ(s.previewBitmapRect.right, s.previewBitmapRect.left + 3);
    EXPECT_EQ(s.previewBitmapRect.bottom, 77.0f);

    // A picture wider than the area is neither scaled nor clipped.
    s.previewArea = {15, 75, 45, 80};
    // The area is now 30 wide, so the 51-wide picture gets left = (15 + 45 - 51) / 2 = 4.5 and
    // extends past both edges.
    plugin_.LoadFormulaPreviewImage("C:\\Preview\\\xB3\xD0\xC0\xCC\\x2.png");
    ASSERT_NE(s.previewBitmap, nullptr);
    EXPECT_EQ(s.previewBitmap->width, 51u);
    EXPECT_EQ(s.previewBitmap->height, 62u);
    EXPECT_EQ(s.previewBitmapRect.left, (15.0f + 45.0f - 51.0f) / 2);
    EXPECT_EQ(s.previewBitmapRect.right, s.previewBitmapRect.left + 51);
    EXPECT_EQ(s.previewBitmapRect.bottom, 75.0f + 62.0f);
}

TEST_F(PreviewImageTest, WhatDoesNotDecodeChangesNothing)
{
    LegacyTypesetState& s = plugin_.legacyTypeset;
    plugin_.LoadFormulaPreviewImage("C:\\Preview\\\xB3\xD0\xC0\xCC\\x2.png");
    ASSERT_NE(s.previewBitmap, nullptr);
    // The raw pointer shows that the same bitmap object survives each failed load.
    const PreviewBitmap* before = s.previewBitmap.get();
    const PreviewArea rect = s.previewBitmapRect;
    // The inputs are an undecodable file, a missing file, a directory and a null path.
    for (const char* path : {"C:\\Preview\\broken.png", "C:\\Preview\\missing.png", "C:\\Preview",
                             static_cast<const char*>(nullptr)}) {
        plugin_.LoadFormulaPreviewImage(path);
        EXPECT_EQ(s.previewBitmap.get(), before);
        EXPECT_EQ(s.previewBitmapRect.left, rect.left);
        EXPECT_EQ(s.previewBitmapRect.bottom, rect.bottom);
    }
    // Without the dialog's factory or target nothing is loaded either.
    s.previewTarget = nullptr;
    plugin_.LoadFormulaPreviewImage("C:\\Preview\\\xB3\xD0\xC0\xCC\\rgba-3x2.png");
    EXPECT_EQ(s.previewBitmap.get(), before);
    // The target is restored so that only the missing factory is tested next.
    s.previewTarget = &target_;
    s.imagingFactory.reset();
    plugin_.LoadFormulaPreviewImage("C:\\Preview\\\xB3\xD0\xC0\xCC\\rgba-3x2.png");
    EXPECT_EQ(s.previewBitmap.get(), before);
}

}  // namespace
