/*
 * Checks the imaging and repaint calls of the platform layer against files in a mounted test
 * folder. The fixture mounts a fresh pictures folder as C:\Pictures and fills it with one readable
 * PNG, one text file and one cut-short PNG. It then initialises COM on the test thread and makes
 * the imaging factory that the tests use for decoders and format converters. TearDown undoes that
 * COM initialisation before the base class resets the platform. Decoding goes from file name to
 * decoder, decoder to frame, and frame to converter; pixels are read from either the frame or the
 * converter with a caller-given stride.
 */
#include "PlatformTestFolder.h"

#include "platform/Com.h"
#include "platform/Imaging.h"
#include "platform/Repaint.h"
#include "platform/Threads.h"
#include "platform/Windows.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/DataFiles.h"

namespace {

using platformtest::PlatformTest;
namespace control = platform::control;

class ImagingTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        pictures_ = Folder("pictures");
        // A fatal failure here ends SetUp, and Google Test then skips the test body.
        ASSERT_TRUE(control::MountFolder("C:\\Pictures", pictures_));
        std::filesystem::copy_file(testsupport::DataPath("formula/legacy/rgba-3x2.png"),
                                   pictures_ / "rgba.png");
        WriteLocal(pictures_ / "text.png", "not a picture");
        // Only the first 100 bytes of a valid PNG are kept, so the file starts like a PNG but
        // cannot be decoded.
        WriteLocal(pictures_ / "cut.png",
                   testsupport::ReadFileText(testsupport::DataPath("formula/legacy/x2.png"))
                       .substr(0, 100));
        platform::InitializeCom();
        factory_ = platform::CoCreateImagingFactory(platform::kImagingFactoryClassId);
        ASSERT_NE(factory_, nullptr);
    }

    void TearDown() override
    {
        // Balances the single InitializeCom of SetUp before the base TearDown resets the platform
        // state.
        platform::UninitializeCom();
        PlatformTest::TearDown();
    }

    std::filesystem::path pictures_;
    std::unique_ptr<platform::ImagingFactory> factory_;
};

TEST_F(ImagingTest, TheFactoryIsMadeOnlyForItsClassOnAComThread)
{
    platform::ClassId other = platform::kImagingFactoryClassId;
    // Flipping the low bit of the last byte gives a class id one bit away from the factory's, and
    // even that yields no factory.
    other.data4[7] ^= 1;
    EXPECT_EQ(platform::CoCreateImagingFactory(other), nullptr);

    struct Result {
        // Starts true so that a false afterwards proves the thread ran and its creation failed.
        bool made = true;
    } result;
    const platform::ThreadHandle thread = platform::BeginThreadEx(
        [](void* r) -> unsigned {
            static_cast<Result*>(r)->made =
                platform::CoCreateImagingFactory(platform::kImagingFactoryClassId) != nullptr;
            return 0;
        },
        &result);
    platform::WaitForThread(thread, platform::kWaitInfinite);
    platform::CloseThread(thread);
    EXPECT_FALSE(result.made);  // that thread never initialised COM
}

TEST_F(ImagingTest, APngDecodesAndConvertsToPremultipliedBgra)
{
    // The file was copied as rgba.png, yet opening it as RGBA.png succeeds, so the name lookup
    // ignores case.
    const auto decoder = factory_->CreateDecoderFromFilename(u"C:\\Pictures\\RGBA.png");
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->FrameCount(), 1u);
    // With one frame, only index 0 is valid.
    EXPECT_EQ(decoder->GetFrame(1), nullptr);
    const auto frame = decoder->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 3u);
    EXPECT_EQ(frame->Height(), 2u);
    EXPECT_EQ(frame->DpiX(), 96.0);

    const auto converter = factory_->CreateFormatConverter();
    ASSERT_TRUE(converter->Initialize(frame.get(), platform::ImagePixelFormat::Pbgra32,
                                      platform::DitherType::None, nullptr, 0.0,
                                      platform::PaletteType::Custom));
    // A converter takes one Initialize; a second call on the same converter fails.
    EXPECT_FALSE(converter->Initialize(frame.get(), platform::ImagePixelFormat::Pbgra32,
                                       platform::DitherType::None, nullptr, 0.0,
                                       platform::PaletteType::Custom));
    // Rows of 4 words (the stride leaves one word unused at each row's end).
    std::vector<std::uint32_t> pixels(8, 0xDEADBEEF);
    ASSERT_TRUE(converter->CopyPixels(16, pixels));
    // Each word reads as 0xAARRGGBB, and premultiplying scales each colour by alpha/255. Green
    // 0xFF at alpha 0x80 gives 0x80, white at alpha 0x33 gives 0x33 in each channel, and alpha 0
    // gives all zeros.
    const std::vector<std::uint32_t> expected = {
        0xFFFF0000, 0x80008000, 0x00000000, 0xDEADBEEF,  // red; green at 128; transparent
        0xFF0000FF, 0x33333333, 0xFF000000, 0xDEADBEEF,  // blue; white at 51; black
    };
    EXPECT_EQ(pixels, expected);

    // The frame itself keeps straight alpha.
    std::vector<std::uint32_t> straight(6);
    // Stride 12 packs the 3 words of each row with no gap, so 6 words hold both rows.
    ASSERT_TRUE(frame->CopyPixels(12, straight));
    EXPECT_EQ(straight[1], 0x8000FF00u);
    EXPECT_EQ(straight[4], 0x33FFFFFFu);

    std::vector<std::uint32_t> small(5);
    // Two rows at stride 12 need 24 bytes, which is six words, and the buffer has five.
    EXPECT_FALSE(converter->CopyPixels(12, small));
    EXPECT_FALSE(converter->CopyPixels(8, pixels));   // stride below a row
    EXPECT_FALSE(converter->CopyPixels(14, pixels));  // not whole words
}

TEST_F(ImagingTest, WhatIsNoReadablePngGivesNoDecoder)
{
    // In order: a text file, a truncated PNG, an absent file, a folder, and a path on a drive that
    // is not mounted.
    for (const char16_t* path :
         {u"C:\\Pictures\\text.png", u"C:\\Pictures\\cut.png", u"C:\\Pictures\\missing.png",
          u"C:\\Pictures", u"D:\\elsewhere\\rgba.png"}) {
        EXPECT_EQ(factory_->CreateDecoderFromFilename(path), nullptr);
    }
    const auto converter = factory_->CreateFormatConverter();
    // A null source is refused.
    EXPECT_FALSE(converter->Initialize(nullptr, platform::ImagePixelFormat::Pbgra32,
                                       platform::DitherType::None, nullptr, 0.0,
                                       platform::PaletteType::Custom));
    std::vector<std::uint32_t> pixels(4);
    // A converter that was never initialised has no pixels to copy.
    EXPECT_FALSE(converter->CopyPixels(16, pixels));
}

TEST_F(ImagingTest, RepaintRequestsAreRecordedFromAnyThread)
{
    const platform::WindowHandle window =
        control::AddTopLevelWindow("dialog", "Dialog", {0, 0, 100, 100});
    // Empties the record so that only this test's two requests are counted.
    control::ClearInvalidateRequests();
    const platform::ThreadHandle thread = platform::BeginThreadEx(
        [](void* w) -> unsigned {
            // The thread's exit code carries the call's result, 1 for accepted, so the main thread
            // can read it after the wait.
            return platform::InvalidateRect(static_cast<platform::WindowHandle>(w), nullptr, true)
                       ? 1
                       : 0;
        },
        window);
    platform::WaitForThread(thread, platform::kWaitInfinite);
    EXPECT_EQ(platform::GetThreadExitCode(thread), 1u);
    platform::CloseThread(thread);
    const platform::Rect part{1, 2, 3, 4};
    // A null window is refused, yet the request is still recorded, as the second record shows.
    EXPECT_FALSE(platform::InvalidateRect(nullptr, &part, false));

    // Records keep call order; the thread's call comes first because the thread was waited on
    // before the second call.
    const std::vector<control::InvalidateRecord> requests = control::InvalidateRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].window, window);
    EXPECT_FALSE(requests[0].rect.has_value());
    EXPECT_TRUE(requests[0].erase);
    EXPECT_TRUE(requests[0].accepted);
    EXPECT_EQ(requests[1].rect, part);
    EXPECT_FALSE(requests[1].accepted);
}

}  // namespace
