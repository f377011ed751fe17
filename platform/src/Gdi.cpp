// Painting: update rectangles, device contexts, GDI fonts and brushes, and the pictures of
// windows.

#include "platform/Gdi.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/WindowMessages.h"

#include "Internal.h"
#include "WindowState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace platform {
namespace {

using detail::FindWindowRecord;
using detail::WindowRecord;
using detail::WithWindow;

// Each object is either a font (font set, info and faceText filled) or a brush (color filled);
// system marks the shared brushes that DeleteObject refuses and ResetGdi keeps.
struct GdiData {
    bool font = false;
    bool system = false;
    ColorRef color = 0;  // a brush's colour
    GdiFontInfo info;    // a font's description; face points into faceText
    std::string faceText;
};

// The state of one device context; FindDc hands out copies of it, so drawing works on a snapshot
// taken when the call began.
struct DcData {
    WindowHandle window = nullptr;
    Rect clip;
    int bkMode = OPAQUE;
    ColorRef textColor = MakeRgb(0, 0, 0);
    ColorRef bkColor = MakeRgb(255, 255, 255);
    FontHandle font = nullptr;
};

// One mutex guards the objects, the device contexts and the clipboard text alike.
struct GdiState {
    std::mutex mutex;
    std::map<std::uintptr_t, GdiData> objects;
    std::uintptr_t nextObject = 0x2a0010;  // never reset: handles are not reused
    std::map<std::uintptr_t, DcData> dcs;
    // Device contexts take their handles from a separate counter, also stepping by 4 and never
    // reset.
    std::uintptr_t nextDc = 0x3d0010;
    std::string clipboard;
};

// Built on first use and shared by every function here.
GdiState& State()
{
    static GdiState state;
    return state;
}

std::uintptr_t Value(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// The system brushes are made once and never deleted.
GdiHandle SystemBrush(ColorRef color)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    // Drawn from the same counter as fonts and brushes, so a system brush never shares a handle
    // with them; unlike CreateSolidBrush, the colour is stored unmasked.
    const std::uintptr_t value = state.nextObject;
    state.nextObject += 4;
    GdiData& data = state.objects[value];
    data.system = true;
    data.color = color;
    return reinterpret_cast<GdiHandle>(value);
}

// Overlap of two rectangles, or Rect{} when they only touch or miss: {0,0,10,10} and {10,0,20,10}
// give right == left == 10, so the result is empty.
Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return Rect{};
    return r;
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The bounding box of both, with an empty operand ignored: {0,0,10,10} and {5,5,20,20} give
// {0,0,20,20}.
Rect Union(const Rect& a, const Rect& b)
{
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Returns a copy so the caller can draw with the lock released; changes made to the context
// afterwards are not seen through it.
std::optional<DcData> FindDc(DcHandle dc)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.dcs.find(Value(dc));
    if (it == state.dcs.end()) return std::nullopt;
    return it->second;
}

// Runs f on the live record while the GDI mutex is held, or returns fallback for an unknown
// handle; f must not take that mutex again, since std::mutex is not recursive.
template <class F, class R>
R WithDc(DcHandle dc, R fallback, F f)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.dcs.find(Value(dc));
    if (it == state.dcs.end()) return fallback;
    return f(it->second);
}

// The clip is kept in client coordinates, and the other fields start from DcData's defaults.
DcHandle MakeDc(WindowHandle window, const Rect& clip)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    const std::uintptr_t value = state.nextDc;
    state.nextDc += 4;
    DcData& data = state.dcs[value];
    data.window = window;
    data.clip = clip;
    return reinterpret_cast<DcHandle>(value);
}

// False for an unknown or already freed handle, so freeing the same context twice fails the second
// time.
bool FreeDc(DcHandle dc)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    return state.dcs.erase(Value(dc)) > 0;
}

// The low byte is red, the next green, the third blue; the top byte is ignored and alpha is always
// 1, so 0x0000FF gives r = 1, g = b = 0.
ColorF ToColorF(ColorRef color)
{
    return ColorF{static_cast<float>(color & 0xFF) / 255.0f,
                  static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((color >> 16) & 0xFF) / 255.0f, 1.0f};
}

void SetSource(cairo_t* cr, ColorRef color)
{
    const ColorF c = ToColorF(color);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Runs f(cairo context) on the surface of the context's window, clipped to the context. The
// window lock is held meanwhile; f must not call out.
template <class F>
bool DrawOnDc(const DcData& dc, F f)
{
    detail::WindowsState& windows = detail::Windows();
    std::lock_guard lock(windows.mutex);
    WindowRecord* record = FindWindowRecord(dc.window);
    if (!record) return false;
    cairo_surface_t* surface = detail::SurfaceOf(*record);
    if (!surface) return false;
    // The clip is the context's rectangle, so anything drawn outside it, such as outside
    // BeginPaint's update area, is discarded.
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, dc.clip.left, dc.clip.top, dc.clip.Width(), dc.clip.Height());
    cairo_clip(cr);
    f(cr);
    cairo_destroy(cr);
    // Flushing once the context is gone leaves the pixels complete for Compose, which reads the
    // same surface.
    cairo_surface_flush(surface);
    return true;
}

// The text style of a font (the system font when null).
detail::TextStyle StyleOfFont(FontHandle font)
{
    detail::TextStyle style;
    style.family = "MS Shell Dlg";
    style.pixelSize = 11.0;
    GdiFontInfo info;
    // A null or unknown handle, or one naming a brush, keeps the default family at 11 pixels.
    if (font && GetFontInfo(font, &info)) {
        style.family = AnsiCodePageToUtf8(info.face);
        // A negative height is the character height used as is; a positive one is scaled by 0.8,
        // and zero means 16 * 0.8; so -12 gives 12, 20 gives 16 and 0 gives 12.8 pixels.
        if (info.height < 0)
            style.pixelSize = -info.height;
        else if (info.height > 0)
            style.pixelSize = info.height * 0.8;  // the cell height holds the internal leading
        else
            style.pixelSize = 16.0 * 0.8;
        // A weight of zero keeps the style's default weight.
        if (info.weight != 0) style.weight = info.weight;
    }
    return style;
}

}  // namespace

// ---- Painting

DcHandle BeginPaint(WindowHandle window, PaintStruct* paint)
{
    PaintStruct result;
    bool erase = false;
    const bool ok = WithWindow(window, false, [&](WindowRecord& record) {
        const Size size = detail::ClientSize(record);
        // The update area is cut to the present client area; with no update pending, paint stays
        // empty and so does the context's clip.
        if (record.hasUpdate)
            result.paint = Intersect(record.update, Rect{0, 0, size.width, size.height});
        erase = record.hasUpdate && record.erase;
        // The update is cleared before any message goes out, so an invalidation made while erasing
        // or painting queues a fresh update.
        record.hasUpdate = false;
        record.update = Rect{};
        record.erase = false;
        return true;
    });
    // False here only means WithWindow gave its fallback, since the lambda always returns true;
    // paint is zeroed and no context is made.
    if (!ok) {
        if (paint) *paint = PaintStruct{};
        return nullptr;
    }
    // The context is made after the window lock is released, and WM_ERASEBKGND gets it as wParam;
    // erase stays true when the handler returns zero.
    result.dc = MakeDc(window, result.paint);
    if (erase)
        result.erase = SendWindowMessage(window, WM_ERASEBKGND,
                                         reinterpret_cast<std::uintptr_t>(result.dc), 0) == 0;
    if (paint) *paint = result;
    return result.dc;
}

// The window argument is ignored; only paint.dc is freed.
bool EndPaint(WindowHandle, const PaintStruct& paint) { return FreeDc(paint.dc); }

// A null rect means the whole client area; the area is cut to the client area and merged into any
// pending update, and an erase request stays set until painted or validated.
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase)
{
    const bool valid = WithWindow(window, false, [&](WindowRecord& record) {
        const Size size = detail::ClientSize(record);
        const Rect client{0, 0, size.width, size.height};
        const Rect area = rect ? Intersect(*rect, client) : client;
        // An area wholly outside the client area changes nothing yet still counts as success.
        if (IsEmpty(area)) return true;
        record.update = record.hasUpdate ? Union(record.update, area) : area;
        record.hasUpdate = true;
        record.erase = record.erase || erase;
        return true;
    });
    // The request is recorded whether or not the window exists, together with that outcome.
    detail::RecordInvalidateRequest(window, rect, erase, valid);
    return valid;
}

// Drops the whole pending update and its erase flag without painting.
bool ValidateRect(WindowHandle window)
{
    return WithWindow(window, false, [](WindowRecord& record) {
        record.hasUpdate = false;
        record.update = Rect{};
        record.erase = false;
        return true;
    });
}

bool UpdateWindow(WindowHandle window)
{
    const bool pending =
        WithWindow(window, false, [](WindowRecord& record) { return record.hasUpdate; });
    // With nothing pending or the window hidden, no WM_PAINT is sent and the result only says
    // whether the window exists.
    if (!pending || !IsWindowVisible(window)) return IsWindow(window);
    SendWindowMessage(window, WM_PAINT, 0, 0);
    return true;
}

Rect GetUpdateRect(WindowHandle window)
{
    return WithWindow(window, Rect{}, [](WindowRecord& record) {
        return record.hasUpdate ? record.update : Rect{};
    });
}

// The clip is the whole client rectangle; the context stays in the table until ReleaseDC frees it.
DcHandle GetDC(WindowHandle window)
{
    const std::optional<Rect> client = GetClientRect(window);
    if (!client) return nullptr;
    return MakeDc(window, *client);
}

bool ReleaseDC(WindowHandle, DcHandle dc) { return FreeDc(dc); }

WindowHandle WindowFromDC(DcHandle dc)
{
    return WithDc(dc, WindowHandle{nullptr}, [](DcData& data) { return data.window; });
}

Rect GetClipBox(DcHandle dc)
{
    return WithDc(dc, Rect{}, [](DcData& data) { return data.clip; });
}

// Setters return the previous value, or 0 for an unknown context; for the colours 0 is also black.
int SetBkMode(DcHandle dc, int mode)
{
    return WithDc(dc, 0, [&](DcData& data) { return std::exchange(data.bkMode, mode); });
}

ColorRef SetTextColor(DcHandle dc, ColorRef color)
{
    return WithDc(dc, ColorRef{0},
                  [&](DcData& data) { return std::exchange(data.textColor, color); });
}

ColorRef SetBkColor(DcHandle dc, ColorRef color)
{
    return WithDc(dc, ColorRef{0},
                  [&](DcData& data) { return std::exchange(data.bkColor, color); });
}

int GetBkMode(DcHandle dc)
{
    return WithDc(dc, 0, [](DcData& data) { return data.bkMode; });
}

ColorRef GetTextColor(DcHandle dc)
{
    return WithDc(dc, ColorRef{0}, [](DcData& data) { return data.textColor; });
}

ColorRef GetBkColor(DcHandle dc)
{
    return WithDc(dc, ColorRef{0}, [](DcData& data) { return data.bkColor; });
}

// An unknown handle counts as null, and null leaves the selected font alone; the font is checked
// before WithDc because GetFontInfo takes the same mutex.
FontHandle SelectFont(DcHandle dc, FontHandle font)
{
    GdiFontInfo info;
    if (font && !GetFontInfo(font, &info)) font = nullptr;
    return WithDc(dc, FontHandle{nullptr}, [&](DcData& data) {
        FontHandle previous = data.font;
        if (font) data.font = font;
        return previous;
    });
}

// False for an unknown context, or a handle that is a font or unknown rather than a brush.
bool FillRect(DcHandle dc, const Rect& rect, BrushHandle brush)
{
    const std::optional<DcData> data = FindDc(dc);
    ColorRef color = 0;
    if (!data || !GetBrushColor(brush, &color)) return false;
    control::DrawRecord record;
    record.window = data->window;
    record.op = "fillRect";
    record.rect = RectF{static_cast<float>(rect.left), static_cast<float>(rect.top),
                        static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
    record.brush = brush;
    record.color = ToColorF(color);
    // The drawing is recorded before it is painted, so it is recorded even when the window has no
    // surface and false is returned.
    detail::RecordDrawing(std::move(record));
    return DrawOnDc(*data, [&](cairo_t* cr) {
        SetSource(cr, color);
        cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_fill(cr);
    });
}

bool DrawTextA(DcHandle dc, std::string_view text, const Rect& rect, std::uint32_t format)
{
    const std::optional<DcData> data = FindDc(dc);
    if (!data) return false;
    detail::TextStyle style = StyleOfFont(data->font);
    // DT_CENTER wins over DT_RIGHT: 1 is centred, 2 right and 0 left; vertically only centred (1)
    // or top (0).
    style.horizontal = (format & DT_CENTER) ? 1 : (format & DT_RIGHT) ? 2 : 0;
    style.vertical = (format & DT_VCENTER) ? 1 : 0;
    const std::string utf8 = AnsiCodePageToUtf8(text);
    const RectF box{static_cast<float>(rect.left), static_cast<float>(rect.top),
                    static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
    control::DrawRecord record;
    record.window = data->window;
    record.op = "drawTextA";
    record.rect = box;
    record.color = ToColorF(data->textColor);
    record.text = utf8;
    // The record's format field carries the context's font handle.
    record.format = data->font;
    detail::RecordDrawing(std::move(record));
    return DrawOnDc(*data, [&](cairo_t* cr) {
        // In opaque mode the extent from the first call, made with false, is filled with the
        // background colour and the text drawn over it; empty text paints no background.
        if (data->bkMode == OPAQUE && !utf8.empty()) {
            const RectF extent = detail::DrawTextInRect(cr, utf8, box, style, false);
            SetSource(cr, data->bkColor);
            cairo_rectangle(cr, extent.left, extent.top, extent.right - extent.left,
                            extent.bottom - extent.top);
            cairo_fill(cr);
        }
        SetSource(cr, data->textColor);
        detail::DrawTextInRect(cr, utf8, box, style);
    });
}

std::optional<Size> GetTextExtentPoint32A(DcHandle dc, std::string_view text)
{
    const std::optional<DcData> data = FindDc(dc);
    if (!data) return std::nullopt;
    const RectF extent = detail::MeasureTextLine(AnsiCodePageToUtf8(text), StyleOfFont(data->font));
    // Measures a single line and rounds up, so an extent of 10.2 by 13.6 gives 11 by 14.
    return Size{static_cast<std::int32_t>(std::ceil(extent.right)),
                static_cast<std::int32_t>(std::ceil(extent.bottom))};
}

// ---- GDI objects

FontHandle CreateFontA(std::int32_t height, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t weight, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t charSet, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t, std::string_view face)
{
    // Only height, weight, character set and face are kept; the other arguments are ignored.
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    const std::uintptr_t value = state.nextObject;
    state.nextObject += 4;
    GdiData& data = state.objects[value];
    data.font = true;
    data.faceText = face;
    data.info.height = height;
    data.info.weight = weight;
    data.info.charSet = charSet;
    // Set after faceText is stored; std::map nodes do not move, so the view stays valid until
    // DeleteObject or ResetGdi erases the font.
    data.info.face = data.faceText;
    return reinterpret_cast<FontHandle>(value);
}

BrushHandle CreateSolidBrush(ColorRef color)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    const std::uintptr_t value = state.nextObject;
    state.nextObject += 4;
    // The top byte is masked off, so 0xFF0000FF is stored as 0x0000FF; font and system stay false.
    state.objects[value].color = color & 0x00FFFFFF;
    return reinterpret_cast<BrushHandle>(value);
}

// System brushes and unknown handles give false; a context still holding a deleted font then draws
// with the default style.
bool DeleteObject(GdiHandle object)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.objects.find(Value(object));
    if (it == state.objects.end() || it->second.system) return false;
    state.objects.erase(it);
    return true;
}

// Brushes give false; a null info only tests the handle.
bool GetFontInfo(FontHandle font, GdiFontInfo* info)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.objects.find(Value(font));
    if (it == state.objects.end() || !it->second.font) return false;
    if (info) *info = it->second.info;
    return true;
}

// Any object that is not a font qualifies, system brushes included.
bool GetBrushColor(BrushHandle brush, ColorRef* color)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.objects.find(Value(brush));
    if (it == state.objects.end() || it->second.font) return false;
    if (color) *color = it->second.color;
    return true;
}

// Both go through the cache, so repeated calls return the same handle.
BrushHandle SystemFaceBrush() { return detail::SystemColorBrush(MakeRgb(240, 240, 240)); }

BrushHandle SystemWindowBrush() { return detail::SystemColorBrush(MakeRgb(255, 255, 255)); }

namespace detail {

// One brush per colour, made on first request and kept, since ResetGdi spares system objects; the
// GDI mutex is taken while this one is held, so the lock order is cache, then GDI.
BrushHandle SystemColorBrush(ColorRef color)
{
    static std::mutex mutex;
    static std::map<ColorRef, GdiHandle> brushes;
    std::lock_guard lock(mutex);
    GdiHandle& brush = brushes[color];
    if (!brush) brush = SystemBrush(color);
    return brush;
}

}  // namespace detail

namespace control {

// Counts the fonts and brushes the program made; system brushes and device contexts are not
// counted.
std::size_t LiveGdiObjectCount()
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<std::size_t>(std::count_if(state.objects.begin(), state.objects.end(),
                                                  [](const auto& o) { return !o.second.system; }));
}

// The clipboard text shares the GDI mutex and is cleared by ResetGdi.
std::string ClipboardText()
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    return state.clipboard;
}

void SetClipboardText(std::string_view text)
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    state.clipboard = text;
}

namespace {

// The title bar a captured top-level window with a caption gets in its frame.
void DrawTitleBar(cairo_t* cr, const WindowRecord& record, std::int32_t width)
{
    // The whole image is painted grey first, so the frame borders keep that colour; then a darker
    // bar spans the top between the side borders, and the caption text starts 10 pixels in,
    // centred vertically.
    cairo_set_source_rgb(cr, 0.36, 0.36, 0.36);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.20, 0.20, 0.20);
    cairo_rectangle(cr, record.frame.left, 0, width - record.frame.left - record.frame.right,
                    record.frame.top);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    detail::TextStyle style;
    style.family = "NanumGothic";
    style.pixelSize = 13.0;
    style.vertical = 1;
    detail::DrawTextInRect(
        cr, AnsiCodePageToUtf8(record.text),
        RectF{10.0f, 0.0f, static_cast<float>(width - 10), static_cast<float>(record.frame.top)},
        style);
}

// Draws the window's surface and its visible children's at (x, y); the caller holds the lock.
void Compose(cairo_t* cr, WindowRecord& record, double x, double y)
{
    // Clipped to this window's client size at its offset, so a child draws nothing outside its
    // parent; save and restore undo the clip before the next sibling.
    const Size size = detail::ClientSize(record);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, size.width, size.height);
    cairo_clip(cr);
    // A window without a surface adds only its children.
    if (cairo_surface_t* surface = detail::SurfaceOf(record)) {
        cairo_set_source_surface(cr, surface, x, y);
        cairo_paint(cr);
    }
    // The first created child lies on top, so it is drawn last.
    for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) {
        WindowRecord* child = FindWindowRecord(*it);
        if (!child || (child->style & WS_VISIBLE) == 0) continue;
        // A child's offset is its rectangle within the parent's client area plus its own frame, so
        // the recursion reaches its client origin.
        Compose(cr, *child, x + child->rect.left + child->frame.left,
                y + child->rect.top + child->frame.top);
    }
    cairo_restore(cr);
}

}  // namespace

std::optional<WindowImage> CaptureWindow(WindowHandle window)
{
    if (!IsWindow(window)) return std::nullopt;
    // Messages are pumped before the lock is taken so pending paints reach the surfaces; the lock
    // is then held through the whole composition.
    PumpMessages();
    detail::WindowsState& windows = detail::Windows();
    std::lock_guard lock(windows.mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return std::nullopt;
    // Only a top-level window with every WS_CAPTION bit gets its full window rectangle and title
    // bar; any other window gives just its client area.
    const bool titled = record->topLevel && (record->style & WS_CAPTION) == WS_CAPTION;
    const Size client = detail::ClientSize(*record);
    const std::int32_t width = titled ? record->rect.Width() : client.width;
    const std::int32_t height = titled ? record->rect.Height() : client.height;
    WindowImage image;
    image.width = width;
    image.height = height;
    // The pixels start as zero, transparent black; a window with no area returns this empty image
    // without making a surface.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (width <= 0 || height <= 0) return image;
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(target);
    if (titled) DrawTitleBar(cr, *record, width);
    Compose(cr, *record, titled ? record->frame.left : 0, titled ? record->frame.top : 0);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return image;
}

bool SaveWindowPng(WindowHandle window, const std::filesystem::path& file, std::string* error)
{
    std::optional<WindowImage> image = CaptureWindow(window);
    if (!image) {
        if (error) *error = "no such window";
        return false;
    }
    // A capture of zero size is an error here, although CaptureWindow returns it.
    if (image->width <= 0 || image->height <= 0) {
        if (error) *error = "the window has no area";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, image->width,
        image->height, image->width * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = std::string("cannot write ") + file.string() + ": " +
                     cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace control

namespace detail {

void ResetGdi()
{
    GdiState& state = State();
    std::lock_guard lock(state.mutex);
    // Every object except the system brushes goes, so cached brush handles stay valid; the
    // counters are not reset, so old handles are not handed out again.
    std::erase_if(state.objects, [](const auto& o) { return !o.second.system; });
    state.dcs.clear();
    state.clipboard.clear();
}

}  // namespace detail
}  // namespace platform
