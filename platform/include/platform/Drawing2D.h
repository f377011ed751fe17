#pragma once
// 2D drawing in the manner of a hardware-accelerated drawing interface: factories, render
// targets (one bound to a device context, one drawing into a window), solid brushes, path
// geometries, text formats and bitmaps. Drawing goes into the pixel surface of the window behind
// the target (platform/Gdi.h), with anti-aliasing, in pixels (96 dots per inch: one device-
// independent pixel is one pixel). Text is laid out in the format's family, or in the system's
// Korean font (NanumGothic) when that family is not installed; the format keeps the family it
// was asked for.
//
// Every drawing call is also recorded for the harness and the tests (platform/Control.h). A call
// outside BeginDraw and EndDraw, or with a null brush, format, geometry or bitmap (one whose
// creation failed), draws and records nothing. Objects are owned by the caller; a brush or
// bitmap may be used with any target.

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ColorF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct RoundedRectF {
    RectF rect;
    float radiusX = 0.0f;
    float radiusY = 0.0f;
};

struct EllipseF {
    PointF center;
    float radiusX = 0.0f;
    float radiusY = 0.0f;
};

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Matrix3x2F {
    float m11 = 1.0f, m12 = 0.0f;
    float m21 = 0.0f, m22 = 1.0f;
    float dx = 0.0f, dy = 0.0f;
    static Matrix3x2F Identity() { return {}; }
    friend bool operator==(const Matrix3x2F&, const Matrix3x2F&) = default;
};

struct SizeU {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const SizeU&, const SizeU&) = default;
};

// ---- Brushes

class SolidColorBrush {
public:
    SolidColorBrush(const ColorF& color, float opacity) : color_(color), opacity_(opacity) {}
    // Changes the colour of this brush object.
    void SetColor(const ColorF& color) { color_ = color; }
    ColorF GetColor() const { return color_; }
    float GetOpacity() const { return opacity_; }

private:
    ColorF color_;
    float opacity_;
};

// ---- Path geometries

enum class FigureBegin { Filled, Hollow };
enum class FigureEnd { Open, Closed };

// A path geometry is written once: Open, then figures (BeginFigure, lines and Beziers,
// EndFigure), then Close; after Close it can be drawn and filled. Calls out of that order are
// ignored and make Close answer false.
class PathGeometry {
public:
    struct Segment {
        bool bezier = false;
        PointF control1, control2, end;  // a line uses end only
    };
    struct Figure {
        PointF start;
        FigureBegin begin = FigureBegin::Filled;
        FigureEnd end = FigureEnd::Open;
        std::vector<Segment> segments;
    };

    bool Open();
    void BeginFigure(PointF start, FigureBegin begin);
    void AddLine(PointF point);
    void AddLines(std::span<const PointF> points);
    void AddBezier(PointF control1, PointF control2, PointF end);
    void EndFigure(FigureEnd end);
    bool Close();

    bool IsClosed() const { return state_ == State::Closed; }
    const std::vector<Figure>& Figures() const { return figures_; }

private:
    enum class State { New, Open, InFigure, Closed, Broken };
    State state_ = State::New;
    std::vector<Figure> figures_;
};

// ---- Text formats

enum class TextAlignment { Leading, Trailing, Center };
enum class ParagraphAlignment { Near, Far, Center };
enum class FontStyle { Normal, Oblique, Italic };
inline constexpr int kFontStretchNormal = 5;

class TextFormat {
public:
    TextFormat(std::u16string family, int weight, FontStyle style, int stretch, float size,
               std::u16string locale)
        : family_(std::move(family)),
          weight_(weight),
          style_(style),
          stretch_(stretch),
          size_(size),
          locale_(std::move(locale))
    {}
    bool SetTextAlignment(TextAlignment alignment);
    bool SetParagraphAlignment(ParagraphAlignment alignment);
    const std::u16string& Family() const { return family_; }
    int Weight() const { return weight_; }
    FontStyle Style() const { return style_; }
    int Stretch() const { return stretch_; }
    float Size() const { return size_; }
    const std::u16string& Locale() const { return locale_; }
    TextAlignment GetTextAlignment() const { return textAlignment_; }
    ParagraphAlignment GetParagraphAlignment() const { return paragraphAlignment_; }

private:
    std::u16string family_;
    int weight_;
    FontStyle style_;
    int stretch_;
    float size_;
    std::u16string locale_;
    TextAlignment textAlignment_ = TextAlignment::Leading;
    ParagraphAlignment paragraphAlignment_ = ParagraphAlignment::Near;
};

enum class TextFactoryType { Shared, Isolated };

// What a text layout's metrics give of a text in one line: its width and height in pixels.
struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
};

class TextFactory {
public:
    // Null for an empty family, a weight outside 1..999, a stretch outside 1..9 or a size that
    // is not above 0.
    std::unique_ptr<TextFormat> CreateTextFormat(std::u16string_view family, int weight,
                                                 FontStyle style, int stretch, float size,
                                                 std::u16string_view locale) const;
    // The extent of the text laid out in one line with the format, as a text layout without a
    // width limit measures it; what a control needs to show the text whole.
    TextMetrics MeasureText(std::u16string_view text, const TextFormat& format) const;
};
std::unique_ptr<TextFactory> CreateTextFactory(TextFactoryType type);

// ---- Bitmaps

// Pixels as 32-bit premultiplied BGRA words (0xAARRGGBB in a word), row by row.
class Bitmap {
public:
    Bitmap(SizeU size, std::vector<std::uint32_t> pixels) : size_(size), pixels_(std::move(pixels))
    {}
    SizeU GetPixelSize() const { return size_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

private:
    SizeU size_;
    std::vector<std::uint32_t> pixels_;
};

enum class BitmapInterpolation { NearestNeighbor, Linear };

// ---- Render targets

enum class PixelFormat { Unknown, B8G8R8A8 };
enum class AlphaMode { Unknown, Premultiplied, Straight, Ignore };

struct RenderTargetProperties {
    PixelFormat pixelFormat = PixelFormat::Unknown;
    AlphaMode alphaMode = AlphaMode::Unknown;
    float dpiX = 0.0f;  // 0: the system's (96)
    float dpiY = 0.0f;
};

class RenderTarget {
public:
    enum class Kind { DeviceContext, Window };

    RenderTarget(Kind kind, const RenderTargetProperties& properties, WindowHandle window,
                 SizeU size);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Kind GetKind() const { return kind_; }
    const RenderTargetProperties& Properties() const { return properties_; }

    // A device-context target draws into the context's window, at the rectangle (client
    // coordinates), clipped by the context. False for a window target or a null context.
    bool BindDC(DcHandle dc, const Rect& rect);
    // A window target's size in pixels; Resize changes it (false for a context target).
    SizeU GetPixelSize() const { return size_; }
    bool Resize(SizeU size);

    void BeginDraw();
    // Ends drawing; false when no BeginDraw was open or there is nothing to draw into.
    bool EndDraw();
    void SetTransform(const Matrix3x2F& transform);
    Matrix3x2F GetTransform() const { return transform_; }

    void Clear(const ColorF& color);
    void DrawLine(PointF from, PointF to, const SolidColorBrush* brush, float width = 1.0f);
    void FillRectangle(const RectF& rect, const SolidColorBrush* brush);
    void DrawRectangle(const RectF& rect, const SolidColorBrush* brush, float width = 1.0f);
    void FillRoundedRectangle(const RoundedRectF& rect, const SolidColorBrush* brush);
    void DrawRoundedRectangle(const RoundedRectF& rect, const SolidColorBrush* brush,
                              float width = 1.0f);
    void FillEllipse(const EllipseF& ellipse, const SolidColorBrush* brush);
    void DrawEllipse(const EllipseF& ellipse, const SolidColorBrush* brush, float width = 1.0f);
    // Fills the geometry's filled figures / strokes all its figures (closed ones back to their
    // start). A geometry not closed draws nothing.
    void FillGeometry(const PathGeometry* geometry, const SolidColorBrush* brush);
    void DrawGeometry(const PathGeometry* geometry, const SolidColorBrush* brush,
                      float width = 1.0f);
    // Lays the text out in the rectangle by the format's alignments (wrapping at its width) and
    // draws it.
    void DrawText(std::u16string_view text, const TextFormat* format, const RectF& layout,
                  const SolidColorBrush* brush);
    // Draws the source part of the bitmap (null: all of it) scaled into the destination.
    void DrawBitmap(const Bitmap* bitmap, const RectF& destination, float opacity,
                    BitmapInterpolation interpolation, const RectF* source = nullptr);

    // Null when the colour has a non-finite channel.
    std::unique_ptr<SolidColorBrush> CreateSolidColorBrush(const ColorF& color,
                                                           float opacity = 1.0f) const;
    // A bitmap of the pixels (premultiplied BGRA words, stride in bytes); null for an empty size,
    // too few pixels or a stride below the row's width.
    std::unique_ptr<Bitmap> CreateBitmap(SizeU size, std::span<const std::uint32_t> pixels,
                                         std::uint32_t stride) const;

    struct Drawing;  // the open drawing between BeginDraw and EndDraw

private:
    Kind kind_;
    RenderTargetProperties properties_;
    WindowHandle window_;
    SizeU size_;
    DcHandle dc_ = nullptr;
    Rect bound_;
    Matrix3x2F transform_;
    std::unique_ptr<Drawing> drawing_;
};

enum class FactoryType { SingleThreaded, MultiThreaded };

class DrawingFactory {
public:
    std::unique_ptr<RenderTarget> CreateDcRenderTarget(
        const RenderTargetProperties& properties) const;
    // A target drawing into the window, of the given pixel size; null for an invalid window.
    std::unique_ptr<RenderTarget> CreateWindowRenderTarget(const RenderTargetProperties& properties,
                                                           WindowHandle window,
                                                           SizeU pixelSize) const;
    std::unique_ptr<PathGeometry> CreatePathGeometry() const;
};
std::unique_ptr<DrawingFactory> CreateDrawingFactory(FactoryType type);

}  // namespace platform
