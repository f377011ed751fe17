// Where the native dialogs open.

#include "nativeui/DialogPlacement.h"

#include <gtest/gtest.h>

#include "platform/Control.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

// Each test starts from a fresh platform state with one 400 by 300 dialog at the origin,
// memorizing on and centring on the host window as the default mode. TearDown resets again so no
// window outlives a test.
class DialogPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::control::Reset();
        plugin.styleSettings.memorizeMenuWindowPos = 1;
        plugin.styleSettings.windowPositionType = kCentreOnHostWindow;
        dialog = platform::control::AddTopLevelWindow("#32770", "dialog",
                                                      platform::Rect{0, 0, 400, 300});
    }
    void TearDown() override { platform::control::Reset(); }

    platform::Point Origin() const
    {
        const auto rect = platform::GetWindowRect(dialog);
        // A missing rect gives {-1, -1}, an origin none of the tests expect, so a vanished dialog
        // fails the comparisons instead of crashing.
        return rect ? platform::Point{rect->left, rect->top} : platform::Point{-1, -1};
    }

    Sorvane plugin{nullptr};
    platform::WindowHandle dialog = nullptr;
    // x and y start as the unset markers, so the first PlaceDialog call of each test centres
    // rather than restores, as a first opening would.
    int32_t x = UnsetPositionX;
    int32_t y = UnsetPositionY;
};

TEST_F(DialogPlacementTest, UnsetMarkersAreTheKnownBitPatterns)
{
    EXPECT_EQ(UnsetPositionX, -742545123);
    // Both spellings of UnsetPositionX are pinned, so the signed value and its 32-bit pattern
    // cannot drift apart.
    EXPECT_EQ(static_cast<uint32_t>(UnsetPositionX), 0xd3bda91du);
    EXPECT_EQ(UnsetPositionY, 0x503a451);
}

TEST_F(DialogPlacementTest, CentredOnTheScreen)
{
    platform::control::SetScreenSize({1920, 1080});
    plugin.styleSettings.windowPositionType = kCentreOnScreen;
    plugin.PlaceDialog(dialog, &x, &y);
    // 1920 minus the 400-wide dialog is 1520, halved 760; 1080 minus 300 is 780, halved 390.
    // PlaceDialog also writes the chosen origin back through x and y.
    EXPECT_EQ(Origin(), (platform::Point{760, 390}));
    EXPECT_EQ(x, 760);
    EXPECT_EQ(y, 390);
}

TEST_F(DialogPlacementTest, CentredOnTheHostWindowWithTheClientSize)
{
    plugin.hostWindow = platform::control::AddTopLevelWindow(
        "illustrator", "Adobe Illustrator 2023", platform::Rect{-10, 20, 1291, 1001});
    // A frame makes the client area smaller than the window; the client size counts.
    platform::control::SetWindowFrame(dialog, platform::Rect{3, 25, 3, 3});
    const auto client = platform::GetClientRect(dialog);
    ASSERT_TRUE(client);
    plugin.PlaceDialog(dialog, &x, &y);
    // The origin averages the host's left and right edges less the client width, so a client 394
    // wide would give (-10 + 1291 - 394) / 2 = 443, not what the full window width would give.
    EXPECT_EQ(x, (-10 + 1291 - client->right) / 2);
    EXPECT_EQ(y, (20 + 1001 - client->bottom) / 2);
    EXPECT_EQ(Origin(), (platform::Point{x, y}));
}

// Without a host window there is nothing to centre on but the screen.
TEST_F(DialogPlacementTest, WithoutAHostWindowTheScreenCentreIsUsed)
{
    platform::control::SetScreenSize({1000, 800});
    plugin.hostWindow = nullptr;
    plugin.PlaceDialog(dialog, &x, &y);
    // (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250.
    EXPECT_EQ(Origin(), (platform::Point{300, 250}));

    platform::WindowHandle gone =
        platform::control::AddTopLevelWindow("illustrator", "gone", platform::Rect{0, 0, 10, 10});
    platform::DestroyWindow(gone);
    plugin.hostWindow = gone;
    // The first call wrote 300 and 250 back into x and y; without resetting x, the second call
    // would restore that remembered origin and pass even if the destroyed host were used.
    x = UnsetPositionX;
    plugin.PlaceDialog(dialog, &x, &y);
    EXPECT_EQ(Origin(), (platform::Point{300, 250}));
}

TEST_F(DialogPlacementTest, RememberedPositionOnlyWhenMemorizingAndSet)
{
    platform::control::SetScreenSize({1920, 1080});
    plugin.styleSettings.windowPositionType = kCentreOnScreen;
    plugin.PlaceDialog(dialog, &x, &y);  // first opening: centred
    EXPECT_EQ(Origin(), (platform::Point{760, 390}));
    x = 50;  // the user moved it there and closed it
    y = 60;
    plugin.PlaceDialog(dialog, &x, &y);
    EXPECT_EQ(Origin(), (platform::Point{50, 60}));

    // Both coordinates hold a set position here, so only the cleared memorize flag sends the
    // dialog back to the screen centre.
    plugin.styleSettings.memorizeMenuWindowPos = 0;
    x = 50;
    plugin.PlaceDialog(dialog, &x, &y);
    EXPECT_EQ(Origin(), (platform::Point{760, 390}));

    plugin.styleSettings.memorizeMenuWindowPos = 1;
    x = 50;
    y = UnsetPositionY;  // either marker means unset
    plugin.PlaceDialog(dialog, &x, &y);
    EXPECT_EQ(Origin(), (platform::Point{760, 390}));
}

TEST_F(DialogPlacementTest, AnInvalidDialogIsLeftAlone)
{
    // A null dialog returns before touching x or y.
    plugin.PlaceDialog(nullptr, &x, &y);
    EXPECT_EQ(x, UnsetPositionX);
    EXPECT_EQ(y, UnsetPositionY);
}

}  // namespace
