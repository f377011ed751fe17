// 2D drawing with cairo into the windows' surfaces, every call recorded.

#include "platform/Drawing2D.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Gdi.h"

#include "WindowState.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace platform {
namespace {

// The records kept at most; past that the older half is dropped.
constexpr std::size_t kRecordLimit = 200000;

// Shared by every render target. It holds the log of draw calls and the switch that makes every
// creation function of this file return null.
struct DrawingState {
    std::mutex mutex;
    std::vector<control::DrawRecord> records;
    bool fail = false;
};

DrawingState& State()
{
    static DrawingState state;
    return state;
}

// Rejects a NaN or infinite channel, so CreateSolidColorBrush returns null for such a colour.
bool Finite(const ColorF& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// The brush opacity scales the colour's alpha: alpha 0.5 with opacity 0.5 paints at 0.25.
void SetBrush(cairo_t* cr, const SolidColorBrush& brush)
{
    const ColorF c = brush.GetColor();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * brush.GetOpacity());
}

// A rounded rectangle (radii limited to half the sides) or an ellipse as the current path.
void RoundedRectPath(cairo_t* cr, const RectF& r, double rx, double ry)
{
    // Sorting the edges makes a rectangle given right to left or bottom to top draw the same as
    // its normal form.
    const double left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const double top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    // For a 10 by 4 rectangle, radii 8 and 3 are clamped to 5 and 2.
    rx = std::clamp(rx, 0.0, (right - left) / 2.0);
    ry = std::clamp(ry, 0.0, (bottom - top) / 2.0);
    cairo_new_path(cr);
    // A zero radius on either axis gives square corners.
    if (rx <= 0.0 || ry <= 0.0) {
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        return;
    }
    const double pi = std::numbers::pi;
    // Corner centres in clockwise order on screen, each with the angle where its quarter arc
    // starts: top right starts from straight up, then bottom right, bottom left and top left.
    // cairo_arc joins each arc to the previous one with a straight line, and close_path draws the
    // last side.
    const struct {
        double cx, cy, from;
    } corners[] = {{right - rx, top + ry, -pi / 2},
                   {right - rx, bottom - ry, 0.0},
                   {left + rx, bottom - ry, pi / 2},
                   {left + rx, top + ry, pi}};
    for (const auto& corner : corners) {
        // Each arc is drawn on a unit circle scaled to rx by ry. Restoring afterwards keeps that
        // scaling out of the later stroke, whose path points are already placed.
        cairo_save(cr);
        cairo_translate(cr, corner.cx, corner.cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0.0, 0.0, 1.0, corner.from, corner.from + pi / 2);
        cairo_restore(cr);
    }
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const EllipseF& e)
{
    cairo_new_path(cr);
    // A non-positive radius leaves the path empty, so the fill or stroke that follows draws
    // nothing.
    if (e.radiusX <= 0.0f || e.radiusY <= 0.0f) return;
    cairo_save(cr);
    cairo_translate(cr, e.center.x, e.center.y);
    cairo_scale(cr, e.radiusX, e.radiusY);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// Each figure starts its own subpath. When filledOnly is set, figures begun as hollow are left
// out, and cairo's fill closes open figures implicitly.
void GeometryPath(cairo_t* cr, const PathGeometry& geometry, bool filledOnly)
{
    cairo_new_path(cr);
    for (const PathGeometry::Figure& figure : geometry.Figures()) {
        if (filledOnly && figure.begin != FigureBegin::Filled) continue;
        cairo_move_to(cr, figure.start.x, figure.start.y);
        for (const PathGeometry::Segment& s : figure.segments) {
            if (s.bezier)
                cairo_curve_to(cr, s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x,
                               s.end.y);
            else
                cairo_line_to(cr, s.end.x, s.end.y);
        }
        if (figure.end == FigureEnd::Closed) cairo_close_path(cr);
    }
}

// Lists every figure's points in order; each Bezier adds its two control points before its end, so
// a figure with one line and one Bezier gives five points. closed ends true only if there is at
// least one figure and every figure is closed.
std::vector<PointF> GeometryPoints(const PathGeometry& geometry, bool* closed)
{
    std::vector<PointF> points;
    *closed = !geometry.Figures().empty();
    for (const PathGeometry::Figure& figure : geometry.Figures()) {
        points.push_back(figure.start);
        for (const PathGeometry::Segment& s : figure.segments) {
            if (s.bezier) {
                points.push_back(s.control1);
                points.push_back(s.control2);
            }
            points.push_back(s.end);
        }
        if (figure.end != FigureEnd::Closed) *closed = false;
    }
    return points;
}

std::string Utf8Of(std::u16string_view text) { return Utf16ToUtf8(text); }

// The family, weight, style and size of a text format as the text layout takes them.
detail::TextStyle StyleOfFormat(const TextFormat& format)
{
    detail::TextStyle style;
    style.family = Utf8Of(format.Family());
    style.weight = format.Weight();
    style.italic = format.Style() != FontStyle::Normal;
    style.pixelSize = format.Size();
    return style;
}

}  // namespace

// ---- Path geometries

bool PathGeometry::Open()
{
    // A path geometry is a one-way state machine: New, Open, then InFigure and back to Open for
    // each figure, then Closed. Any call in the wrong state sets Broken, which no call leaves, so
    // one mistake spoils the whole geometry.
    if (state_ != State::New) {
        state_ = State::Broken;
        return false;
    }
    state_ = State::Open;
    return true;
}

void PathGeometry::BeginFigure(PointF start, FigureBegin begin)
{
    // Calling BeginFigure while a figure is open breaks the geometry; figures do not nest.
    if (state_ != State::Open) {
        state_ = State::Broken;
        return;
    }
    figures_.push_back(Figure{start, begin, FigureEnd::Open, {}});
    state_ = State::InFigure;
}

void PathGeometry::AddLine(PointF point)
{
    if (state_ != State::InFigure) {
        state_ = State::Broken;
        return;
    }
    figures_.back().segments.push_back(Segment{false, {}, {}, point});
}

// Each point becomes its own line segment, so once one call breaks the geometry, the remaining
// calls only keep it broken.
void PathGeometry::AddLines(std::span<const PointF> points)
{
    for (PointF point : points) AddLine(point);
}

void PathGeometry::AddBezier(PointF control1, PointF control2, PointF end)
{
    if (state_ != State::InFigure) {
        state_ = State::Broken;
        return;
    }
    figures_.back().segments.push_back(Segment{true, control1, control2, end});
}

void PathGeometry::EndFigure(FigureEnd end)
{
    if (state_ != State::InFigure) {
        state_ = State::Broken;
        return;
    }
    figures_.back().end = end;
    state_ = State::Open;
}

bool PathGeometry::Close()
{
    // Calling Close while a figure is still open breaks the geometry; EndFigure must come first.
    if (state_ != State::Open) {
        state_ = State::Broken;
        return false;
    }
    state_ = State::Closed;
    return true;
}

// ---- Text formats

bool TextFormat::SetTextAlignment(TextAlignment alignment)
{
    // Any alignment is accepted, so both setters always report success.
    textAlignment_ = alignment;
    return true;
}

bool TextFormat::SetParagraphAlignment(ParagraphAlignment alignment)
{
    paragraphAlignment_ = alignment;
    return true;
}

std::unique_ptr<TextFormat> TextFactory::CreateTextFormat(std::u16string_view family, int weight,
                                                          FontStyle style, int stretch, float size,
                                                          std::u16string_view locale) const
{
    // Rejects an empty family, a weight outside 1 to 999, a stretch outside 1 to 9 and a size that
    // is not a positive finite number. The check !(size > 0) also catches NaN. The locale is not
    // checked.
    if (detail::DrawingResourcesFail() || family.empty() || weight < 1 || weight > 999 ||
        stretch < 1 || stretch > 9 || !(size > 0.0f) || !std::isfinite(size)) {
        return nullptr;
    }
    return std::make_unique<TextFormat>(std::u16string(family), weight, style, stretch, size,
                                        std::u16string(locale));
}

TextMetrics TextFactory::MeasureText(std::u16string_view text, const TextFormat& format) const
{
    // Width and height are the right and bottom edges of the measured line's extent.
    const RectF extent = detail::MeasureTextLine(Utf8Of(text), StyleOfFormat(format));
    return TextMetrics{extent.right, extent.bottom};
}

std::unique_ptr<TextFactory> CreateTextFactory(TextFactoryType)
{
    if (detail::DrawingResourcesFail()) return nullptr;
    return std::make_unique<TextFactory>();
}

// ---- Render targets

struct RenderTarget::Drawing {
    // Exists only between a successful BeginDraw and EndDraw, and its presence is what every draw
    // call checks.
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = nullptr;
    // The matrix after BeginDraw's clip and origin translation. SetTransform combines each
    // transform with this matrix rather than with the current one, so a new transform replaces the
    // previous one instead of adding to it.
    cairo_matrix_t base;
};

RenderTarget::RenderTarget(Kind kind, const RenderTargetProperties& properties, WindowHandle window,
                           SizeU size)
    : kind_(kind), properties_(properties), window_(window), size_(size)
{}

RenderTarget::~RenderTarget()
{
    // Ends an open draw so the cairo context and the surface reference are released.
    if (drawing_) EndDraw();
}

bool RenderTarget::BindDC(DcHandle dc, const Rect& rect)
{
    // Only a device-context target binds, and only to a DC that belongs to a window. The target
    // then draws into that window, with its size taken from rect and negative sides counted as
    // zero.
    if (kind_ != Kind::DeviceContext || !WindowFromDC(dc)) return false;
    dc_ = dc;
    bound_ = rect;
    window_ = WindowFromDC(dc);
    size_ = SizeU{static_cast<std::uint32_t>(std::max(rect.Width(), 0)),
                  static_cast<std::uint32_t>(std::max(rect.Height(), 0))};
    return true;
}

bool RenderTarget::Resize(SizeU size)
{
    // Only window targets can be resized; the new size takes effect at the next BeginDraw.
    if (kind_ != Kind::Window) return false;
    size_ = size;
    return true;
}

void RenderTarget::BeginDraw()
{
    // A second BeginDraw before EndDraw is ignored.
    if (drawing_) return;
    Rect clip{0, 0, static_cast<std::int32_t>(size_.width),
              static_cast<std::int32_t>(size_.height)};
    Point origin{0, 0};
    if (kind_ == Kind::DeviceContext) {
        if (!WindowFromDC(dc_)) return;
        // For a DC target, the clip is the DC's clip box intersected with the bound rectangle, and
        // drawing coordinates start at the bound's corner. Bound {10, 20, 110, 70} with clip box
        // {0, 0, 50, 50} clips to {10, 20, 50, 50} and draws point (0, 0) at (10, 20).
        const Rect dcClip = GetClipBox(dc_);
        clip = Rect{std::max(dcClip.left, bound_.left), std::max(dcClip.top, bound_.top),
                    std::min(dcClip.right, bound_.right), std::min(dcClip.bottom, bound_.bottom)};
        origin = Point{bound_.left, bound_.top};
    }
    // Takes its own reference to the window's surface, so the surface stays alive for the whole
    // drawing.
    cairo_surface_t* surface = detail::WithWindow(
        window_, static_cast<cairo_surface_t*>(nullptr), [](detail::WindowRecord& record) {
            cairo_surface_t* s = detail::SurfaceOf(record);
            return s ? cairo_surface_reference(s) : nullptr;
        });
    // Without a surface no drawing starts: every draw call does nothing and EndDraw returns false.
    if (!surface) return;
    drawing_ = std::make_unique<Drawing>();
    drawing_->surface = surface;
    drawing_->cr = cairo_create(surface);
    cairo_rectangle(drawing_->cr, clip.left, clip.top, std::max(clip.Width(), 0),
                    std::max(clip.Height(), 0));
    cairo_clip(drawing_->cr);
    cairo_translate(drawing_->cr, origin.x, origin.y);
    cairo_get_matrix(drawing_->cr, &drawing_->base);
    // Reapplies a transform that was set before BeginDraw, since at that time it was only stored.
    SetTransform(transform_);
}

bool RenderTarget::EndDraw()
{
    if (!drawing_) return false;
    cairo_destroy(drawing_->cr);
    // Flushing finishes any pending drawing on the window's surface before this target's reference
    // is dropped.
    cairo_surface_flush(drawing_->surface);
    cairo_surface_destroy(drawing_->surface);
    drawing_.reset();
    return true;
}

void RenderTarget::SetTransform(const Matrix3x2F& transform)
{
    transform_ = transform;
    if (!drawing_) return;
    // cairo_matrix_multiply applies its first matrix first, so the user transform acts first and
    // the base clip-origin translation follows.
    cairo_matrix_t m;
    cairo_matrix_init(&m, transform.m11, transform.m12, transform.m21, transform.m22, transform.dx,
                      transform.dy);
    cairo_matrix_t combined;
    cairo_matrix_multiply(&combined, &m, &drawing_->base);
    cairo_set_matrix(drawing_->cr, &combined);
}

namespace {

// Every record keeps the window, the operation name, the transform in force, and the brush with
// its colour at the time of the call.
control::DrawRecord MakeRecord(WindowHandle window, const char* op, const Matrix3x2F& transform,
                               const SolidColorBrush* brush)
{
    control::DrawRecord record;
    record.window = window;
    record.op = op;
    record.transform = transform;
    record.brush = brush;
    if (brush) record.color = brush->GetColor();
    return record;
}

}  // namespace

void RenderTarget::Clear(const ColorF& color)
{
    // Clear and every draw call except DrawText record first and draw afterwards, so a call is
    // logged even when cairo paints nothing visible.
    if (!drawing_) return;
    control::DrawRecord record = MakeRecord(window_, "clear", transform_, nullptr);
    record.color = color;
    detail::RecordDrawing(std::move(record));
    cairo_t* cr = drawing_->cr;
    cairo_save(cr);
    // The source operator replaces the pixels, alpha included, instead of blending over them. The
    // clip still limits the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_restore(cr);
}

void RenderTarget::DrawLine(PointF from, PointF to, const SolidColorBrush* brush, float width)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "drawLine", transform_, brush);
    // For a line, the record's rect holds the two end points: from as left and top, to as right
    // and bottom.
    record.rect = RectF{from.x, from.y, to.x, to.y};
    record.strokeWidth = width;
    detail::RecordDrawing(std::move(record));
    cairo_t* cr = drawing_->cr;
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    SetBrush(cr, *brush);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void RenderTarget::FillRectangle(const RectF& rect, const SolidColorBrush* brush)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "fillRectangle", transform_, brush);
    record.rect = rect;
    detail::RecordDrawing(std::move(record));
    // Zero radii make RoundedRectPath draw a plain rectangle with its edges sorted.
    RoundedRectPath(drawing_->cr, rect, 0.0, 0.0);
    SetBrush(drawing_->cr, *brush);
    cairo_fill(drawing_->cr);
}

void RenderTarget::DrawRectangle(const RectF& rect, const SolidColorBrush* brush, float width)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "drawRectangle", transform_, brush);
    record.rect = rect;
    record.strokeWidth = width;
    detail::RecordDrawing(std::move(record));
    RoundedRectPath(drawing_->cr, rect, 0.0, 0.0);
    SetBrush(drawing_->cr, *brush);
    cairo_set_line_width(drawing_->cr, width);
    cairo_stroke(drawing_->cr);
}

void RenderTarget::FillRoundedRectangle(const RoundedRectF& rect, const SolidColorBrush* brush)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "fillRoundedRectangle", transform_, brush);
    record.rect = rect.rect;
    record.radiusX = rect.radiusX;
    record.radiusY = rect.radiusY;
    detail::RecordDrawing(std::move(record));
    RoundedRectPath(drawing_->cr, rect.rect, rect.radiusX, rect.radiusY);
    SetBrush(drawing_->cr, *brush);
    cairo_fill(drawing_->cr);
}

void RenderTarget::DrawRoundedRectangle(const RoundedRectF& rect, const SolidColorBrush* brush,
                                        float width)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "drawRoundedRectangle", transform_, brush);
    record.rect = rect.rect;
    record.radiusX = rect.radiusX;
    record.radiusY = rect.radiusY;
    record.strokeWidth = width;
    detail::RecordDrawing(std::move(record));
    RoundedRectPath(drawing_->cr, rect.rect, rect.radiusX, rect.radiusY);
    SetBrush(drawing_->cr, *brush);
    cairo_set_line_width(drawing_->cr, width);
    cairo_stroke(drawing_->cr);
}

void RenderTarget::FillEllipse(const EllipseF& ellipse, const SolidColorBrush* brush)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "fillEllipse", transform_, brush);
    // Ellipses are recorded by their bounding box together with their radii.
    record.rect = RectF{ellipse.center.x - ellipse.radiusX, ellipse.center.y - ellipse.radiusY,
                        ellipse.center.x + ellipse.radiusX, ellipse.center.y + ellipse.radiusY};
    record.radiusX = ellipse.radiusX;
    record.radiusY = ellipse.radiusY;
    detail::RecordDrawing(std::move(record));
    EllipsePath(drawing_->cr, ellipse);
    SetBrush(drawing_->cr, *brush);
    cairo_fill(drawing_->cr);
}

void RenderTarget::DrawEllipse(const EllipseF& ellipse, const SolidColorBrush* brush, float width)
{
    if (!drawing_ || !brush) return;
    control::DrawRecord record = MakeRecord(window_, "drawEllipse", transform_, brush);
    record.rect = RectF{ellipse.center.x - ellipse.radiusX, ellipse.center.y - ellipse.radiusY,
                        ellipse.center.x + ellipse.radiusX, ellipse.center.y + ellipse.radiusY};
    record.radiusX = ellipse.radiusX;
    record.radiusY = ellipse.radiusY;
    record.strokeWidth = width;
    detail::RecordDrawing(std::move(record));
    EllipsePath(drawing_->cr, ellipse);
    SetBrush(drawing_->cr, *brush);
    cairo_set_line_width(drawing_->cr, width);
    cairo_stroke(drawing_->cr);
}

void RenderTarget::FillGeometry(const PathGeometry* geometry, const SolidColorBrush* brush)
{
    // A geometry that does not report closed is skipped without a record.
    if (!drawing_ || !brush || !geometry || !geometry->IsClosed()) return;
    control::DrawRecord record = MakeRecord(window_, "fillGeometry", transform_, brush);
    record.points = GeometryPoints(*geometry, &record.closed);
    detail::RecordDrawing(std::move(record));
    GeometryPath(drawing_->cr, *geometry, true);
    SetBrush(drawing_->cr, *brush);
    // Only figures begun as filled are painted, using the even-odd rule so that an inner figure
    // cuts a hole. The recorded points still include hollow figures.
    cairo_set_fill_rule(drawing_->cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(drawing_->cr);
}

void RenderTarget::DrawGeometry(const PathGeometry* geometry, const SolidColorBrush* brush,
                                float width)
{
    if (!drawing_ || !brush || !geometry || !geometry->IsClosed()) return;
    control::DrawRecord record = MakeRecord(window_, "drawGeometry", transform_, brush);
    record.points = GeometryPoints(*geometry, &record.closed);
    record.strokeWidth = width;
    detail::RecordDrawing(std::move(record));
    // Stroking uses every figure, hollow ones included.
    GeometryPath(drawing_->cr, *geometry, false);
    SetBrush(drawing_->cr, *brush);
    cairo_set_line_width(drawing_->cr, width);
    cairo_stroke(drawing_->cr);
}

void RenderTarget::DrawText(std::u16string_view text, const TextFormat* format, const RectF& layout,
                            const SolidColorBrush* brush)
{
    if (!drawing_ || !brush || !format) return;
    control::DrawRecord record = MakeRecord(window_, "drawText", transform_, brush);
    record.rect = layout;
    record.text = Utf8Of(text);
    record.format = format;
    detail::TextStyle style = StyleOfFormat(*format);
    // Alignments map to 0, 1 and 2: leading, centre and trailing horizontally, and near, centre
    // and far vertically.
    style.horizontal = format->GetTextAlignment() == TextAlignment::Center     ? 1
                       : format->GetTextAlignment() == TextAlignment::Trailing ? 2
                                                                               : 0;
    style.vertical = format->GetParagraphAlignment() == ParagraphAlignment::Center ? 1
                     : format->GetParagraphAlignment() == ParagraphAlignment::Far  ? 2
                                                                                   : 0;
    style.wrap = true;
    SetBrush(drawing_->cr, *brush);
    detail::DrawTextInRect(drawing_->cr, record.text, layout, style);
    // Recorded after drawing because DrawTextInRect reads record.text, which the move would empty.
    detail::RecordDrawing(std::move(record));
}

void RenderTarget::DrawBitmap(const Bitmap* bitmap, const RectF& destination, float opacity,
                              BitmapInterpolation interpolation, const RectF* source)
{
    if (!drawing_ || !bitmap) return;
    const SizeU size = bitmap->GetPixelSize();
    control::DrawRecord record = MakeRecord(window_, "drawBitmap", transform_, nullptr);
    record.rect = destination;
    record.format = bitmap;
    // The record is made before the size checks below, so an empty bitmap or destination is logged
    // even though nothing is painted.
    detail::RecordDrawing(std::move(record));
    const RectF from =
        source ? *source
               : RectF{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    const double dw = destination.right - destination.left,
                 dh = destination.bottom - destination.top;
    const double sw = from.right - from.left, sh = from.bottom - from.top;
    // An empty bitmap, destination or source rectangle paints nothing.
    if (size.width == 0 || size.height == 0 || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int stride =
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width));
    cairo_surface_t* image = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(size.width), static_cast<int>(size.height));
    // cairo requires a flush before the surface data is written directly and mark_dirty
    // afterwards.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    // Rows are copied one at a time because the cairo stride may be wider than one row of packed
    // bitmap pixels.
    for (std::uint32_t row = 0; row < size.height; ++row) {
        std::copy_n(bitmap->Pixels().data() + static_cast<std::size_t>(row) * size.width,
                    size.width,
                    reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) *
                                                                static_cast<std::size_t>(stride)));
    }
    cairo_surface_mark_dirty(image);
    cairo_t* cr = drawing_->cr;
    cairo_save(cr);
    // The clip hides bitmap pixels outside the source rectangle. The scale maps the source onto
    // the destination: a 10 pixel wide source in a 20 pixel wide destination gets a factor of 2.
    // The offset puts from.left at the destination's left edge.
    cairo_rectangle(cr, destination.left, destination.top, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, destination.left, destination.top);
    cairo_scale(cr, dw / sw, dh / sh);
    cairo_set_source_surface(cr, image, -from.left, -from.top);
    cairo_pattern_set_filter(cairo_get_source(cr), interpolation == BitmapInterpolation::Linear
                                                       ? CAIRO_FILTER_BILINEAR
                                                       : CAIRO_FILTER_NEAREST);
    // Opacity is clamped to the range 0 to 1.
    cairo_paint_with_alpha(cr, std::clamp(opacity, 0.0f, 1.0f));
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

std::unique_ptr<SolidColorBrush> RenderTarget::CreateSolidColorBrush(const ColorF& color,
                                                                     float opacity) const
{
    // Returns null when resource failure is switched on or when the colour or opacity is not
    // finite.
    if (detail::DrawingResourcesFail() || !Finite(color) || !std::isfinite(opacity)) return nullptr;
    return std::make_unique<SolidColorBrush>(color, opacity);
}

std::unique_ptr<Bitmap> RenderTarget::CreateBitmap(SizeU size,
                                                   std::span<const std::uint32_t> pixels,
                                                   std::uint32_t stride) const
{
    // stride is in bytes; it must be a whole number of pixels and cover at least one row.
    if (detail::DrawingResourcesFail() || size.width == 0 || size.height == 0 ||
        stride < size.width * 4 || stride % 4 != 0) {
        return nullptr;
    }
    const std::size_t wordsPerRow = stride / 4;
    // Every row but the last needs a full stride, and the last needs only width pixels. Width 3,
    // height 2 and stride 16 need 4 * 1 + 3 = 7 words.
    if (pixels.size() < wordsPerRow * (size.height - 1) + size.width) return nullptr;
    // The bitmap keeps a packed copy of width pixels per row, so it does not refer to the caller's
    // buffer afterwards.
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(size.width) * size.height);
    for (std::uint32_t row = 0; row < size.height; ++row) {
        std::copy_n(pixels.data() + row * wordsPerRow, size.width,
                    copy.data() + static_cast<std::size_t>(row) * size.width);
    }
    return std::make_unique<Bitmap>(size, std::move(copy));
}

// ---- Factories

std::unique_ptr<RenderTarget> DrawingFactory::CreateDcRenderTarget(
    const RenderTargetProperties& properties) const
{
    if (detail::DrawingResourcesFail()) return nullptr;
    // A DC target starts with no window and zero size until BindDC.
    return std::make_unique<RenderTarget>(RenderTarget::Kind::DeviceContext, properties, nullptr,
                                          SizeU{});
}

std::unique_ptr<RenderTarget> DrawingFactory::CreateWindowRenderTarget(
    const RenderTargetProperties& properties, WindowHandle window, SizeU pixelSize) const
{
    if (detail::DrawingResourcesFail() || !IsWindow(window)) return nullptr;
    return std::make_unique<RenderTarget>(RenderTarget::Kind::Window, properties, window,
                                          pixelSize);
}

std::unique_ptr<PathGeometry> DrawingFactory::CreatePathGeometry() const
{
    if (detail::DrawingResourcesFail()) return nullptr;
    return std::make_unique<PathGeometry>();
}

std::unique_ptr<DrawingFactory> CreateDrawingFactory(FactoryType)
{
    if (detail::DrawingResourcesFail()) return nullptr;
    return std::make_unique<DrawingFactory>();
}

namespace detail {

void RecordDrawing(control::DrawRecord record)
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    // At the limit the oldest half is dropped, so the log goes from 200000 records to 100001 once
    // the new one is added.
    if (state.records.size() >= kRecordLimit) {
        state.records.erase(state.records.begin(),
                            state.records.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 2));
    }
    state.records.push_back(std::move(record));
}

// Every creation function of this file checks this to simulate failing resources.
bool DrawingResourcesFail()
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    return state.fail;
}

// Empties the log and switches resource failure back off.
void ResetDrawing()
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
    state.fail = false;
}

}  // namespace detail

namespace control {

std::vector<DrawRecord> DrawRecords()
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    // Returns a copy taken under the lock.
    return state.records;
}

void ClearDrawRecords()
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
}

// Affects only later creation calls; objects made before keep working.
void SetDrawingResourceFailure(bool fail)
{
    DrawingState& state = State();
    std::lock_guard lock(state.mutex);
    state.fail = fail;
}

}  // namespace control
}  // namespace platform
