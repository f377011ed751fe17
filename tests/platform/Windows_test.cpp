/*
 * Tests the simulated window and module layer: each test creates windows or modules through the
 * control namespace, then checks the platform calls that look them up, measure, move, tag,
 * subclass, message and destroy them. The two test window procedures, Recording and Subclass,
 * share the globals g_seen and g_previous. A test that installs them must first point g_previous
 * at the procedure they forward to, and must clear g_seen before counting messages. The
 * expectations fix the rules of the layer: class lookup ignores case but title lookup does not,
 * the client area is the window minus its frame, handles are not reused, and module lookup ignores
 * case, slash direction and "." segments.
 */
#include "PlatformTestFolder.h"

#include "platform/Modules.h"
#include "platform/Windows.h"

#include <vector>

namespace {

using platformtest::PlatformTest;
namespace control = platform::control;
using platform::WindowHandle;

class WindowsTest : public PlatformTest {};

// Messages seen by the test procedures, with the window they were sent to.
struct Seen {
    WindowHandle window;
    std::uint32_t message;
};
// Filled only by Recording and kept between tests, so a test that counts entries clears it first.
std::vector<Seen> g_seen;
// The procedure that both test procedures forward to. Each test sets it before sending a message
// that reaches them.
platform::WindowProc g_previous = nullptr;

// Records every message it receives and answers kMessageUser with wParam + lParam, so (5, 6) gives
// 11. Every other message goes on to g_previous.
std::intptr_t Recording(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam)
{
    g_seen.push_back({window, message});
    if (message == platform::kMessageUser) return static_cast<std::intptr_t>(wParam) + lParam;
    return platform::CallWindowProcedure(g_previous, window, message, wParam, lParam);
}

// Records nothing and adds 1000 to whatever g_previous answers for kMessageUser. Chained over
// Recording, (5, 6) gives 1000 + 11 = 1011, while g_seen still counts only what reaches Recording.
std::intptr_t Subclass(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam)
{
    if (message == platform::kMessageUser) {
        return 1000 + platform::CallWindowProcedure(g_previous, window, message, wParam, lParam);
    }
    return platform::CallWindowProcedure(g_previous, window, message, wParam, lParam);
}

TEST_F(WindowsTest, FindTopLevelWindowByClassAndTitle)
{
    WindowHandle other =
        control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2022", {0, 0, 800, 600});
    WindowHandle host =
        control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2023", {10, 20, 1290, 1044});
    WindowHandle tool =
        control::AddTopLevelWindow("ToolWindow", "Adobe Illustrator 2023", {0, 0, 10, 10});
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host, other);

    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", "Adobe Illustrator 2023"), host);
    // The class name is matched without regard to case.
    EXPECT_EQ(platform::FindTopLevelWindow("ILLUSTRATOR", "Adobe Illustrator 2023"), host);
    // The title must match exactly, case included.
    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", "adobe illustrator 2023"), nullptr);
    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", "Adobe Illustrator 2022"), other);
    EXPECT_EQ(platform::FindTopLevelWindow("OtherApp", "Adobe Illustrator 2023"), nullptr);
    // Both host and tool carry this title. In each lookup where two windows match, the one created
    // later is returned.
    EXPECT_EQ(platform::FindTopLevelWindow(std::nullopt, "Adobe Illustrator 2023"), tool);
    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", std::nullopt), host);
    EXPECT_EQ(platform::GetWindowClassName(host), "illustrator");
    EXPECT_EQ(platform::GetWindowTitle(host), "Adobe Illustrator 2023");

    EXPECT_TRUE(platform::DestroyWindow(host));
    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", "Adobe Illustrator 2023"), nullptr);
    // The remaining windows are listed in the order they were created.
    EXPECT_EQ(control::Windows(), (std::vector<WindowHandle>{other, tool}));
}

TEST_F(WindowsTest, RectanglesClientAreaAndMoves)
{
    WindowHandle host =
        control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2023", {10, 20, 1290, 1044});
    EXPECT_EQ(platform::GetWindowRect(host), (platform::Rect{10, 20, 1290, 1044}));
    // With no frame set, the client area is the window's size, 1290 - 10 by 1044 - 20, at origin
    // 0, 0.
    EXPECT_EQ(platform::GetClientRect(host), (platform::Rect{0, 0, 1280, 1024}));

    ASSERT_TRUE(control::SetWindowFrame(host, {8, 31, 8, 8}));
    // The frame comes off the client area: 8 + 8 from the width (1280 - 16 = 1264) and 31 + 8 from
    // the height (1024 - 39 = 985).
    EXPECT_EQ(platform::GetClientRect(host), (platform::Rect{0, 0, 1264, 985}));

    // Moving the origin keeps the size: -5 + 1280 = 1275 and 7 + 1024 = 1031.
    EXPECT_TRUE(platform::SetWindowOrigin(host, {-5, 7}));
    EXPECT_EQ(platform::GetWindowRect(host), (platform::Rect{-5, 7, 1275, 1031}));
    EXPECT_TRUE(platform::MoveWindow(host, {100, 100, 500, 400}));
    EXPECT_EQ(platform::GetWindowRect(host), (platform::Rect{100, 100, 500, 400}));
    // The frame stays after a move: 400 - 16 = 384 and 300 - 39 = 261.
    EXPECT_EQ(platform::GetClientRect(host), (platform::Rect{0, 0, 384, 261}));
    // A rectangle whose right edge lies left of its left edge is refused.
    EXPECT_FALSE(platform::MoveWindow(host, {100, 100, 50, 400}));

    // A fresh test starts with the default screen size until the control layer changes it.
    EXPECT_EQ(platform::GetScreenSize(), (platform::Size{1920, 1080}));
    control::SetScreenSize({2560, 1440});
    EXPECT_EQ(platform::GetScreenSize(), (platform::Size{2560, 1440}));
}

TEST_F(WindowsTest, InvalidHandlesFailCleanly)
{
    WindowHandle gone = control::AddTopLevelWindow("c", "t", {0, 0, 1, 1});
    ASSERT_TRUE(platform::DestroyWindow(gone));
    WindowHandle fresh = control::AddTopLevelWindow("c", "t", {0, 0, 1, 1});
    EXPECT_NE(fresh, gone);  // handles are not reused
    int value = 0;
    // A null handle and a destroyed one behave the same way: every call fails with its own empty
    // result.
    for (WindowHandle window : {WindowHandle{nullptr}, gone}) {
        EXPECT_FALSE(platform::IsWindow(window));
        EXPECT_FALSE(platform::GetWindowRect(window).has_value());
        EXPECT_FALSE(platform::GetClientRect(window).has_value());
        EXPECT_FALSE(platform::MoveWindow(window, {0, 0, 1, 1}));
        EXPECT_FALSE(platform::SetWindowOrigin(window, {0, 0}));
        EXPECT_FALSE(platform::SetWindowProperty(window, "TPNL", &value));
        EXPECT_EQ(platform::GetWindowProperty(window, "TPNL"), nullptr);
        EXPECT_EQ(platform::RemoveWindowProperty(window, "TPNL"), nullptr);
        EXPECT_EQ(platform::GetWindowProcedure(window), nullptr);
        EXPECT_EQ(platform::SetWindowProcedure(window, Recording), nullptr);
        EXPECT_EQ(platform::SendWindowMessage(window, platform::kMessageUser, 1, 2), 0);
        EXPECT_FALSE(platform::DestroyWindow(window));
        EXPECT_EQ(platform::GetWindowTitle(window), "");
    }
    EXPECT_TRUE(platform::IsWindow(fresh));
}

TEST_F(WindowsTest, PropertiesByName)
{
    WindowHandle panel = control::AddTopLevelWindow("panel", "", {0, 0, 200, 300});
    int plugin = 7, other = 8;
    EXPECT_TRUE(platform::SetWindowProperty(panel, "TPNL", &plugin));
    EXPECT_EQ(platform::GetWindowProperty(panel, "TPNL"), &plugin);
    // Property names are matched without regard to case.
    EXPECT_EQ(platform::GetWindowProperty(panel, "tpnl"), &plugin);
    EXPECT_EQ(platform::GetWindowProperty(panel, "OTHER"), nullptr);
    // Setting under another spelling of the same name replaces the stored value.
    EXPECT_TRUE(platform::SetWindowProperty(panel, "tpnl", &other));
    EXPECT_EQ(platform::GetWindowProperty(panel, "TPNL"), &other);
    // An empty name and a null value are both refused.
    EXPECT_FALSE(platform::SetWindowProperty(panel, "", &plugin));
    EXPECT_FALSE(platform::SetWindowProperty(panel, "X", nullptr));
    EXPECT_EQ(platform::RemoveWindowProperty(panel, "TPNL"), &other);
    // Removing returns the stored value, so a second removal finds nothing.
    EXPECT_EQ(platform::RemoveWindowProperty(panel, "TPNL"), nullptr);
    EXPECT_EQ(platform::GetWindowProperty(panel, "TPNL"), nullptr);
}

TEST_F(WindowsTest, ProceduresAreReplacedChainedAndRestored)
{
    g_seen.clear();
    WindowHandle panel = control::AddTopLevelWindow("panel", "", {0, 0, 200, 300});
    // A new window starts with the default procedure, which answers kMessageUser with 0.
    EXPECT_EQ(platform::GetWindowProcedure(panel), platform::DefaultWindowProcedure);
    EXPECT_EQ(platform::SendWindowMessage(panel, platform::kMessageUser, 5, 6), 0);

    // SetWindowProcedure returns the procedure it replaced, so Recording now forwards to the
    // default.
    g_previous = platform::SetWindowProcedure(panel, Recording);
    EXPECT_EQ(g_previous, platform::DefaultWindowProcedure);
    EXPECT_EQ(platform::SendWindowMessage(panel, platform::kMessageUser, 5, 6), 11);

    platform::WindowProc recording = platform::SetWindowProcedure(panel, Subclass);
    EXPECT_EQ(recording, Recording);
    // Subclass forwards through g_previous, which must now name Recording. saved keeps the default
    // so it can be restored.
    platform::WindowProc saved = g_previous;
    g_previous = recording;
    EXPECT_EQ(platform::SendWindowMessage(panel, platform::kMessageUser, 5, 6), 1011);

    EXPECT_EQ(platform::SetWindowProcedure(panel, nullptr), nullptr);  // refused
    // Returning Subclass shows that the refused call changed nothing.
    EXPECT_EQ(platform::SetWindowProcedure(panel, recording), Subclass);
    // Recording is current again and must forward to the default, not to itself.
    g_previous = saved;
    EXPECT_EQ(platform::SendWindowMessage(panel, platform::kMessageUser, 5, 6), 11);
    // Recording saw the sends at 141, 147 and 152. The first send went to the default procedure
    // only.
    EXPECT_EQ(g_seen.size(), 3u);
}

TEST_F(WindowsTest, DestroySendsTheLastMessagesAndDropsProperties)
{
    g_seen.clear();
    // Set before installing Recording, so that kMessageClose reaches the default procedure, which
    // destroys the window.
    g_previous = platform::DefaultWindowProcedure;
    WindowHandle panel = control::AddTopLevelWindow("panel", "", {0, 0, 200, 300});
    int plugin = 1;
    platform::SetWindowProperty(panel, "TPNL", &plugin);
    platform::SetWindowProcedure(panel, Recording);

    EXPECT_EQ(platform::SendWindowMessage(panel, platform::kMessageClose, 0, 0),
              0);  // default: destroy
    EXPECT_FALSE(platform::IsWindow(panel));
    // The close message arrives first, then destroy, then the final non-client destroy, which
    // still carries the handle.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].message, platform::kMessageClose);
    EXPECT_EQ(g_seen[1].message, platform::kMessageDestroy);
    EXPECT_EQ(g_seen[2].message, platform::kMessageNcDestroy);
    EXPECT_EQ(g_seen[2].window, panel);
    // Destroying the window also dropped its properties.
    EXPECT_EQ(platform::GetWindowProperty(panel, "TPNL"), nullptr);
}

TEST_F(WindowsTest, ModulesByPath)
{
    const char* file = "C:\\Program Files\\Host\\Plug-ins\\Sorvane\\Sorvane.aip";
    EXPECT_EQ(platform::FindLoadedModule(file), nullptr);
    platform::ModuleHandle module = control::RegisterModule(file);
    ASSERT_NE(module, nullptr);
    // Registering the same path again returns the existing handle.
    EXPECT_EQ(control::RegisterModule(file), module);
    // The lookup ignores case, slash direction and a "." segment.
    EXPECT_EQ(platform::FindLoadedModule("c:/program files/host/plug-ins/sorvane/./SORVANE.AIP"),
              module);
    EXPECT_EQ(platform::FindLoadedModule("C:\\Program Files\\Host\\Plug-ins\\Other.aip"), nullptr);
    EXPECT_EQ(platform::GetModulePath(module), file);
    // Only absolute paths can be registered.
    EXPECT_EQ(control::RegisterModule("relative.aip"), nullptr);
    EXPECT_TRUE(control::UnregisterModule(module));
    EXPECT_EQ(platform::FindLoadedModule(file), nullptr);
    // After unregistering, the stale handle yields an empty path.
    EXPECT_EQ(platform::GetModulePath(module), "");
}

}  // namespace
