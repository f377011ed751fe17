// The preview picture of the legacy typesetting run, for the formula dialog.

#include <memory>

#include "platform/CodePage.h"
#include "plugin/Sorvane.h"

// Decodes the picture at path into the dialog's preview; any failure returns early, leaving the
// previous preview bitmap and rectangle unchanged.
void Sorvane::LoadFormulaPreviewImage(const char* path)
{
    LegacyTypesetState& s = legacyTypeset;
    if (path == nullptr || s.imagingFactory == nullptr || s.previewTarget == nullptr) return;
    const std::unique_ptr<platform::BitmapDecoder> decoder =
        s.imagingFactory->CreateDecoderFromFilename(platform::AnsiCodePageToUtf16(path));
    if (decoder == nullptr) return;
    // Only the first frame is shown.
    const std::unique_ptr<platform::BitmapFrame> frame = decoder->GetFrame(0);
    const std::unique_ptr<platform::FormatConverter> converter =
        s.imagingFactory->CreateFormatConverter();
    if (frame == nullptr || converter == nullptr ||
        !converter->Initialize(frame.get(), platform::ImagePixelFormat::Pbgra32,
                               platform::DitherType::None, nullptr, 0.0,
                               platform::PaletteType::Custom)) {
        return;
    }
    // The bitmap for the dialog's target, at the converter's size (one pixel per
    // device-independent pixel at 96 dpi).
    auto bitmap = std::make_unique<PreviewBitmap>();
    bitmap->width = converter->Width();
    bitmap->height = converter->Height();
    bitmap->pixels.resize(static_cast<std::size_t>(bitmap->width) * bitmap->height);
    // Rows are copied at four bytes per pixel, matching the premultiplied BGRA format set above;
    // the bitmap replaces the stored one only when the copy succeeds.
    if (!converter->CopyPixels(bitmap->width * 4, bitmap->pixels)) return;
    s.previewBitmap = std::move(bitmap);

    const float w = static_cast<float>(s.previewBitmap->width);
    const float h = static_cast<float>(s.previewBitmap->height);
    PreviewArea& r = s.previewBitmapRect;
    // Centred across the preview area and aligned to its top, never clipped: an area from 10 to
    // 210 with a 100-pixel-wide picture gives left 60, right 160.
    r.left = (s.previewArea.left + s.previewArea.right - w) / 2;
    r.top = s.previewArea.top;
    r.right = r.left + w;
    r.bottom = r.top + h;
}
