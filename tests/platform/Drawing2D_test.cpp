// 2D drawing of the stand-in: render targets over windows and paint contexts, transforms,
// geometries, bitmaps, text, the records and the pictures of windows.

#include "PlatformTestFolder.h"

#include "platform/CodePage.h"
#include "platform/Drawing2D.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

#include <cmath>
#include <fstream>

namespace {

using namespace platform;
using platformtest::PlatformTest;

// Fixture with a 40 x 30 top-level window, a render target of the same size bound to it, and a red
// brush; every test draws on this window. Pixel captures the whole window on each call, so loops
// over many pixels capture once instead.
class Drawing2DTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        window = control::AddTopLevelWindow("canvas", "Canvas", {0, 0, 40, 30});
        control::PumpMessages();
        factory = CreateDrawingFactory(FactoryType::SingleThreaded);
        target = factory->CreateWindowRenderTarget({}, window, {40, 30});
        ASSERT_TRUE(target);
        red = target->CreateSolidColorBrush({1, 0, 0, 1});
    }

    std::uint32_t Pixel(int x, int y) { return control::CaptureWindow(window)->Pixel(x, y); }

    WindowHandle window = nullptr;
    std::unique_ptr<DrawingFactory> factory;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<SolidColorBrush> red;
};

TEST_F(Drawing2DTest, TransformsShapesAndBitmapsReachThePixels)
{
    target->BeginDraw();
    target->Clear({0, 0, 1, 1});
    // A pure translation by (10, 5): the 4 x 4 square lands on x 10-14 and y 5-9, so (12, 7) is
    // inside it and (2, 2) is not.
    target->SetTransform({1, 0, 0, 1, 10, 5});
    target->FillRectangle({0, 0, 4, 4}, red.get());
    // Reset before the bitmap so its destination rectangle is used as given.
    target->SetTransform(Matrix3x2F::Identity());
    // A 2 x 2 bitmap (green, white / black, transparent) drawn twice its size without smoothing.
    const std::uint32_t pixels[] = {0xFF00FF00, 0xFFFFFFFF, 0xFF000000, 0x00000000};
    // Pixels are 0xAARRGGBB, the form Pixel returns, and the last one has zero alpha; stride 8 is
    // one row of two 4-byte pixels.
    const std::unique_ptr<Bitmap> bitmap = target->CreateBitmap({2, 2}, pixels, 8);
    ASSERT_TRUE(bitmap);
    // The 2 x 2 source fills the 4 x 4 rectangle at (20, 20), so each source pixel covers a 2 x 2
    // block: (21, 21) gets the first, (23, 21) the second, (21, 23) the third and (23, 23) the
    // transparent fourth.
    target->DrawBitmap(bitmap.get(), {20, 20, 24, 24}, 1.0f, BitmapInterpolation::NearestNeighbor);
    EXPECT_TRUE(target->EndDraw());
    // A second EndDraw without a BeginDraw reports failure.
    EXPECT_FALSE(target->EndDraw());

    EXPECT_EQ(Pixel(12, 7), 0xFFFF0000u);   // the moved square
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);    // the cleared background
    EXPECT_EQ(Pixel(21, 21), 0xFF00FF00u);  // the bitmap's first pixel, doubled
    EXPECT_EQ(Pixel(23, 21), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(21, 23), 0xFF000000u);
    EXPECT_EQ(Pixel(23, 23), 0xFF0000FFu);  // transparent: the background shows

    const std::vector<control::DrawRecord> records = control::DrawRecords();
    // Clear, fill and bitmap leave one record each; the fill's record keeps the transform in force
    // and the brush pointer it used.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].op, "fillRectangle");
    EXPECT_EQ(records[1].transform.dx, 10.0f);
    EXPECT_EQ(records[1].brush, red.get());

    // Three pixels are too few for 2 x 2, and a stride of 4 bytes is shorter than a row of 8.
    EXPECT_FALSE(target->CreateBitmap({2, 2}, std::span(pixels, 3), 8));
    EXPECT_FALSE(target->CreateBitmap({2, 2}, pixels, 4));
}

TEST_F(Drawing2DTest, GeometriesAreDrawnOnlyWhenWrittenInOrder)
{
    std::unique_ptr<PathGeometry> triangle = factory->CreatePathGeometry();
    ASSERT_TRUE(triangle->Open());
    triangle->BeginFigure({2, 2}, FigureBegin::Filled);
    triangle->AddLines(std::vector<PointF>{{38, 2}, {20, 28}});
    triangle->EndFigure(FigureEnd::Closed);
    EXPECT_TRUE(triangle->Close());

    std::unique_ptr<PathGeometry> broken = factory->CreatePathGeometry();
    // Adding before Open breaks the geometry, and the later Open does not undo it: Close reports
    // failure.
    broken->AddLine({1, 1});  // before Open
    broken->Open();
    EXPECT_FALSE(broken->Close());

    control::ClearDrawRecords();
    target->FillGeometry(triangle.get(), red.get());  // outside BeginDraw: nothing
    target->BeginDraw();
    // Neither a broken geometry nor a null brush draws or records anything, so only the next fill
    // leaves a record.
    target->FillGeometry(broken.get(), red.get());
    target->FillGeometry(triangle.get(), nullptr);
    target->FillGeometry(triangle.get(), red.get());
    target->EndDraw();
    const std::vector<control::DrawRecord> records = control::DrawRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].closed);
    // The closed figure holds its start point and the two added points.
    EXPECT_EQ(records[0].points.size(), 3u);
    EXPECT_EQ(Pixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 25), 0u);  // outside the triangle: never painted
}

TEST_F(Drawing2DTest, TextKeepsItsFamilyAndIsDrawnWithAnInstalledFont)
{
    std::unique_ptr<TextFactory> text = CreateTextFactory(TextFactoryType::Isolated);
    std::unique_ptr<TextFormat> format =
        text->CreateTextFormat(u"Noto Sans KR", 700, FontStyle::Normal, 5, 16.0f, u"ko-kr");
    ASSERT_TRUE(format);
    // An empty family and a zero size are both refused with null.
    EXPECT_FALSE(text->CreateTextFormat(u"", 400, FontStyle::Normal, 5, 16.0f, u"ko-kr"));
    EXPECT_FALSE(text->CreateTextFormat(u"X", 400, FontStyle::Normal, 5, 0.0f, u"ko-kr"));
    format->SetTextAlignment(TextAlignment::Center);
    format->SetParagraphAlignment(ParagraphAlignment::Center);
    target->BeginDraw();
    target->Clear({1, 1, 1, 1});
    target->DrawText(u"원", format.get(), {0, 0, 40, 30}, red.get());
    target->EndDraw();
    EXPECT_EQ(format->Family(), u"Noto Sans KR");
    // The record keeps the drawn text as UTF-8.
    EXPECT_EQ(control::DrawRecords().back().text, "원");
    // Some pixel near the centre took the red of the glyph.
    int reddish = 0;
    const control::WindowImage image = *control::CaptureWindow(window);
    // The low 16 bits are green then blue; on the white background both are 0xFF, so a value under
    // 0x8080 means green dropped below half, as red ink does. The 16 x 14 scan covers the middle
    // of the 40 x 30 window.
    for (int y = 8; y < 22; ++y)
        for (int x = 12; x < 28; ++x)
            if ((image.Pixel(x, y) & 0xFFFF) < 0x8080) ++reddish;
    EXPECT_GT(reddish, 10);
}

// A text is measured on one line as the painting lays it out: a longer text is wider, the bold
// face no narrower, a larger size wider and higher; a GDI font of the same pixel size measures
// alike.
TEST_F(Drawing2DTest, TextsAreMeasuredOnOneLine)
{
    std::unique_ptr<TextFactory> text = CreateTextFactory(TextFactoryType::Isolated);
    const auto format = [&](int weight, float size) {
        return text->CreateTextFormat(u"Noto Sans KR", weight, FontStyle::Normal, 5, size,
                                      u"ko-kr");
    };
    const std::unique_ptr<TextFormat> regular = format(400, 16.0f);
    const std::unique_ptr<TextFormat> bold = format(700, 16.0f);
    const std::unique_ptr<TextFormat> large = format(400, 32.0f);
    const TextMetrics empty = text->MeasureText(u"", *regular);
    EXPECT_EQ(empty.width, 0.0f);
    const TextMetrics shortText = text->MeasureText(u"접선 그리기", *regular);
    const TextMetrics longText = text->MeasureText(u"위치, 접선 동시에 그리기", *regular);
    EXPECT_GT(shortText.width, 40.0f);
    EXPECT_GT(longText.width, shortText.width + 40.0f);
    EXPECT_NEAR(longText.height, shortText.height, 0.5f);  // one line, however long
    EXPECT_LT(longText.height, 2 * 16.0f);
    EXPECT_GE(text->MeasureText(u"위치, 접선 동시에 그리기", *bold).width, longText.width);
    const TextMetrics twice = text->MeasureText(u"접선 그리기", *large);
    // Doubling the size from 16 to 32 should double the width within 15 percent.
    EXPECT_NEAR(twice.width, 2 * shortText.width, 0.15f * shortText.width);
    EXPECT_GT(twice.height, 1.5f * shortText.height);

    // A negative height asks GDI for a character height of 16 pixels, matching the 16-unit text
    // format.
    const FontHandle font =
        CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "Noto Sans KR");
    const DcHandle dc = GetDC(window);
    SelectFont(dc, font);
    // The ANSI call takes code-page bytes, so the UTF-8 text is converted first.
    const std::optional<Size> gdi =
        GetTextExtentPoint32A(dc, Utf8ToAnsiCodePage("위치, 접선 동시에 그리기"));
    ASSERT_TRUE(gdi);
    EXPECT_NEAR(gdi->width, longText.width, 1.0f);
    ReleaseDC(window, dc);
    DeleteObject(font);
    // Without a device context there is no measurement.
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x"));
}

// Window procedure that paints the client twice per WM_PAINT and passes every other message to the
// default. The factory, target and brushes are static: they are made on the first paint and kept
// for the rest of the process.
std::intptr_t PaintsTwice(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    if (message != WM_PAINT) return DefaultWindowProcedure(window, message, wParam, lParam);
    static std::unique_ptr<DrawingFactory> factory =
        CreateDrawingFactory(FactoryType::SingleThreaded);
    static std::unique_ptr<RenderTarget> dcTarget = factory->CreateDcRenderTarget({});
    static std::unique_ptr<SolidColorBrush> blue = dcTarget->CreateSolidColorBrush({0, 0, 1, 1});
    static std::unique_ptr<SolidColorBrush> black = dcTarget->CreateSolidColorBrush({0, 0, 0, 1});
    const Rect client = *GetClientRect(window);
    // The owner's paint, then a second paint that finds nothing left to paint.
    for (const SolidColorBrush* brush : {blue.get(), black.get()}) {
        PaintStruct paint;
        const DcHandle dc = BeginPaint(window, &paint);
        // Binding each time attaches the shared target to this paint's context and client
        // rectangle; the 100 x 100 fill is larger than the 10 x 10 child, so only the paint bounds
        // it.
        dcTarget->BindDC(dc, client);
        dcTarget->BeginDraw();
        dcTarget->FillRectangle({0, 0, 100, 100}, brush);
        dcTarget->EndDraw();
        EndPaint(window, paint);
    }
    return 0;
}

TEST_F(Drawing2DTest, AContextTargetDrawsOnlyWhereThePaintMay)
{
    // The 10 x 10 child at (5, 5) covers the parent's (6, 6); blue there shows the black second
    // paint drew nothing.
    WindowHandle child = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10,
                                        window, 1, nullptr, nullptr);
    SetWindowProcedure(child, PaintsTwice);
    InvalidateRect(child, nullptr, false);
    const control::WindowImage image = *control::CaptureWindow(window);
    EXPECT_EQ(image.Pixel(6, 6), 0xFF0000FFu);

    const std::filesystem::path file = Folder("png") / "window.png";
    std::string error;
    ASSERT_TRUE(control::SaveWindowPng(window, file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file starts with one byte followed by the letters PNG, so bytes 1 to 3 are compared.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // Saving into folders that do not exist fails and fills the error text.
    EXPECT_FALSE(control::SaveWindowPng(window, Folder("png") / "no" / "such" / "x.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Drawing2DTest, FailedCreationsAnswerNull)
{
    // While the failure switch is on, every creation answers null, whether it comes from a free
    // function, the factory or a target.
    control::SetDrawingResourceFailure(true);
    EXPECT_FALSE(CreateDrawingFactory(FactoryType::SingleThreaded));
    EXPECT_FALSE(CreateTextFactory(TextFactoryType::Shared));
    EXPECT_FALSE(factory->CreatePathGeometry());
    EXPECT_FALSE(target->CreateSolidColorBrush({1, 1, 1, 1}));
    control::SetDrawingResourceFailure(false);
    // With the switch off, a NaN colour component is still refused, as is a window target without
    // a window.
    EXPECT_FALSE(target->CreateSolidColorBrush({NAN, 1, 1, 1}));
    EXPECT_FALSE(factory->CreateWindowRenderTarget({}, nullptr, {1, 1}));
}

}  // namespace
