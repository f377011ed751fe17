#pragma once
// Set-up and inspection of the stand-in operating system, for the harness and the tests
// only (the plug-in never includes this header). Everything here acts on the one
// process-wide state that the plug-in's platform calls see.

#include "platform/Drawing2D.h"
#include "platform/Shell.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::control {

// Puts every part back to its initial state: empty environment, no mounts, no read-only folder,
// no write or allocation fault, simulated clocks at their start values, COM counts 0, no windows,
// screen 1920 x 1080, no modules or libraries (nor anything the panel bridge stand-in recorded,
// platform/PanelBridge.h), no recorded message boxes or shell requests and no scripted answers.
void Reset();

// ---- Environment
// Every variable, keyed by name as it was set.
std::map<std::string, std::string> EnvironmentVariables();

// ---- Files
// Maps the Windows path prefix (a drive "H:", a folder "C:\Users\u\AppData\Roaming" or a
// share "\\server\share") onto a folder of this machine; a path under several mounts uses
// the longest prefix. Mounting the same prefix again replaces the folder. False, changing
// nothing, when the prefix is not an absolute Windows path. A relative folder is taken from the
// current folder now and kept absolute.
bool MountFolder(std::string_view windowsPrefix, const std::filesystem::path& localFolder);
// Removes the mount of exactly this prefix (compared case-insensitively); false when absent.
bool UnmountFolder(std::string_view windowsPrefix);

// The path of this machine that the Windows path maps to (existing names matched
// case-insensitively); nullopt for an invalid or unmounted path.
std::optional<std::filesystem::path> LocalPathFor(std::string_view windowsPath);

// Makes the folder and everything under it refuse changes, as a folder whose permissions deny
// writing does (also to a test run as root): whole-file writes, new and removed folders, moves
// and deletions there fail; reading goes on. false changes it back. False, changing nothing, when
// the path is not an absolute Windows path.
bool SetFolderReadOnly(std::string_view windowsFolder, bool readOnly);
// Makes the next whole-file writes fail after writing this many bytes of the temporary
// file (as a full disk would), until cleared with nullopt.
void SetWriteFault(std::optional<std::uint64_t> failAfterBytes);

// ---- Memory
// While set, allocations of the plug-in's objects fail (platform::AllocationFails answers true).
void SetAllocationFault(bool fail);
// How many global memory blocks (platform/Clipboard.h) are not freed, the clipboard's included.
std::size_t LiveGlobalMemoryCount();

// ---- The clipboard (platform/Clipboard.h)
enum class ClipboardFault { None, Open, Set };
// From now on opening the clipboard, or setting its data, fails (None: neither).
void SetClipboardFault(ClipboardFault fault);
// The bytes on the clipboard in the format; nullopt when it holds none.
std::optional<std::string> ClipboardData(std::uint32_t format);
bool ClipboardIsOpen();
// The names of a file-drop block (UTF-16 or ANSI names, as its flag says) in UTF-8; empty for a
// block too short or with an offset outside it.
std::vector<std::string> DecodeFileDropList(std::string_view block);

// ---- Code pages (platform/CodePage.h)
// Makes pass 1 (the size) or pass 2 (the conversion) of ConvertUtf8ToUtf16 fail with the system
// error code; pass 0 ends the fault.
void SetUtf8ConversionFault(int pass, std::uint32_t errorCode);

// ---- Clock
// Default: simulated clocks that move only by these calls.
void AdvanceClock(std::uint64_t milliseconds);  // both clocks
void SetSystemTimeTicks(std::int64_t ticks);
void SetSteadyMilliseconds(std::uint64_t milliseconds);
// true: the clocks read this machine's real clocks; false: back to the simulated values.
void UseRealClock(bool real);

// ---- COM
// The COM initialisation count of a thread (the calling thread by default).
std::int32_t ComInitCount(std::thread::id thread = std::this_thread::get_id());

// ---- Windows
// Adds a top-level window (the host's main window, for instance) with a frame of zero
// width, so that its client area is the whole window. Returns its handle.
WindowHandle AddTopLevelWindow(std::string_view className, std::string_view title,
                               const Rect& windowRect);
// Sets the frame widths (left, top, right, bottom in pixels) between window and client area.
bool SetWindowFrame(WindowHandle window, const Rect& frame);
void SetScreenSize(const Size& size);
// Every live window, oldest first.
std::vector<WindowHandle> Windows();
// While set, window-class registrations fail.
void RefuseClassRegistrations(bool refuse);
// The number of fonts and brushes made and not deleted yet.
std::size_t LiveGdiObjectCount();
// The text the edits copy and paste (UTF-8).
std::string ClipboardText();
void SetClipboardText(std::string_view text);

// ---- Input. Points are in the client coordinates of the top-level window given.
// The window under the point: the deepest visible child (first created on top), else the window.
WindowHandle WindowFromPoint(WindowHandle topLevel, Point point);
// WM_MOUSEMOVE to the window under the point, in its client coordinates.
bool MoveMouse(WindowHandle topLevel, Point point);
// Moves there, then WM_LBUTTONDOWN and WM_LBUTTONUP to the window under the point.
bool ClickMouse(WindowHandle topLevel, Point point);
// Presses and releases the key with Shift and Ctrl held as asked: WM_KEYDOWN, the character the
// key types (WM_CHAR: Backspace 8, Tab 9, Enter 13, Esc 27, Space, Ctrl with a letter its
// control character), WM_KEYUP. The keys go to the focus, through the dialog manager of the
// running modal dialog that holds it (Tab, Shift+Tab, Enter, Esc); without a focus to the
// running modal dialog. False when there is nowhere to send them.
bool PressKey(std::uint32_t virtualKey, bool shift, bool ctrl);
// Types each character of the text (UTF-8) as PressKey types a key: digits and letters with
// their keys, '.' and '-' with theirs, others with VK_OEM_OTHER; a character the ANSI code page
// holds in two bytes comes as two WM_CHAR messages.
bool TypeText(std::string_view text);
// Chooses item index of a combo box as a user picking it from the dropped list: the parent gets
// WM_CTLCOLORLISTBOX for the list, the selection changes and the parent gets CBN_SELCHANGE.
// False for a window that is not a combo box or an index outside its items.
bool ChooseComboItem(WindowHandle combo, std::int32_t index);

// ---- The message loop
// Delivers the posted messages, then paints every visible window with an update rectangle
// (parents before children).
void PumpMessages();
// Moves the clocks forward by the milliseconds, stopping at each timer's due time to post its
// WM_TIMER and pump the messages; pumps once more at the end.
void AdvanceTime(std::uint64_t milliseconds);
// What runs a modal dialog's input: called by the modal loop of the innermost dialog after
// messages and paints; answers false when it has nothing more, which ends the dialog as Esc
// does (and, when that does not end it, with IDCANCEL). Null: no input.
using ModalInput = std::function<bool(WindowHandle dialog)>;
void SetModalInput(ModalInput input);
// The running modal dialogs, outermost first.
std::vector<WindowHandle> ModalDialogs();
// How many worker threads still run, as a waiting harness needs to know (unset: the threads started
// with BeginThreadEx that have not returned yet).
void SetWorkerProbe(std::function<std::size_t()> probe);
std::size_t RunningWorkers();

// ---- 2D drawing records and pictures
struct DrawRecord {
    WindowHandle window = nullptr;
    std::string op;  // "clear", "fillRectangle", "drawRectangle", "fillRoundedRectangle",
                     // "drawRoundedRectangle", "fillEllipse", "drawEllipse", "fillGeometry",
                     // "drawGeometry", "drawLine", "drawText", "drawBitmap"; GDI: "fillRect",
                     // "drawTextA"
    RectF rect;      // the rectangle, ellipse bounds, layout or destination; a line's ends
    float radiusX = 0.0f;
    float radiusY = 0.0f;
    std::vector<PointF> points;   // a geometry's points, figure by figure
    bool closed = false;          // a geometry whose figures are closed
    const void* brush = nullptr;  // the brush object (a GDI brush for "fillRect")
    ColorF color;                 // the brush's colour then (the text colour for "drawTextA")
    float strokeWidth = 0.0f;
    std::string text;              // UTF-8
    const void* format = nullptr;  // the text format (the font for "drawTextA")
    Matrix3x2F transform;
};
std::vector<DrawRecord> DrawRecords();
void ClearDrawRecords();
// While set, every factory, render target, brush, geometry, text format and bitmap creation
// answers null.
void SetDrawingResourceFailure(bool fail);

// A window's picture with its visible children drawn over it, as 0xAARRGGBB words row by row.
struct WindowImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height
                   ? pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)]
                   : 0;
    }
};
// Pumps the messages first, so that the picture is up to date. A top-level window with a
// caption gets its title bar drawn above the client area. nullopt for an invalid window.
std::optional<WindowImage> CaptureWindow(WindowHandle window);
// Writes the captured picture as a PNG file; false with a message in *error.
bool SaveWindowPng(WindowHandle window, const std::filesystem::path& file, std::string* error);

// ---- Modules
// Records a loaded module under its Windows path and returns its handle (the same handle
// when the path is registered already).
ModuleHandle RegisterModule(std::string_view windowsPath);
bool UnregisterModule(ModuleHandle module);

// ---- Libraries
// Makes a library loadable by name with its exported functions (name -> function, compared
// exactly). Registering a name again replaces the library: its functions, a new handle and no
// loads.
void RegisterLibrary(std::string_view name, std::map<std::string, void (*)()> functions);
// How many loads of the library are not freed yet (0 for an unknown name).
int LibraryLoadCount(std::string_view name);

// ---- Message boxes
struct MessageBoxRecord {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
    std::int32_t answer = 0;  // the answer the box returned
};
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();
// Queues the answer of a future message box; boxes take queued answers in order.
void QueueMessageBoxAnswer(std::int32_t answer);

// ---- Shell
struct ShellRecord {
    ShellExecuteRequest request;
    bool started = false;  // what the request answered
};
std::vector<ShellRecord> ShellRequests();
void ClearShellRequests();
// While set, shell requests are recorded and answer failure.
void SetShellFailure(bool fail);

}  // namespace platform::control
