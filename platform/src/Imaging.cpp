/*
 * Reads PNG files through cairo into BitmapFrame objects holding straight-alpha words with alpha
 * in the top byte, and hands them out through the decoder, frame and converter types.
 * CoCreateImagingFactory gives a factory only for the expected class ID and when COM is counted as
 * initialised on the calling thread. CreateDecoderFromFilename reads the whole file, decodes it
 * once and shares the frame; GetFrame copies it for index 0 only. FormatConverter::Initialize
 * copies a source's pixels at a tight stride once, premultiplying them for Pbgra32, and both
 * frames and converters serve CopyPixels through CopyRows at the caller's stride.
 */
#include "platform/Imaging.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

// A read cursor over PNG bytes held in memory.
struct PngBytes {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* in = static_cast<PngBytes*>(closure);
    // Fails rather than reading short when fewer than length bytes remain.
    if (in->bytes.size() - in->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->bytes.data() + in->offset, length);
    in->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// The PNG's pixels as straight-alpha BGRA words; nullopt when the bytes are not a PNG that
// decodes.
std::optional<BitmapFrame> DecodePng(std::string_view bytes)
{
    PngBytes in{bytes};
    // On failure cairo hands back a surface whose status is an error; it is destroyed on every
    // path below.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadPng, &in);
    std::optional<BitmapFrame> frame;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Any other format, or an empty image, gives nullopt.
        if ((format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) && width > 0 &&
            height > 0 && data != nullptr) {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y) {
                // Rows lie stride bytes apart, which can be more than width * 4.
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 0; x < width; ++x) {
                    // The reader's words are premultiplied (opaque for RGB24); frames hold
                    // straight alpha, as a decoder hands them out.
                    std::uint32_t p = row[x];
                    if (format == CAIRO_FORMAT_RGB24) p |= 0xFF000000u;
                    const std::uint32_t a = p >> 24;
                    // Channels are divided back by alpha with rounding and capped at 255: a = 128
                    // and c = 64 give (16320 + 64) / 128 = 128.
                    if (a != 0 && a != 255) {
                        auto channel = [&](int shift) {
                            const std::uint32_t c = (p >> shift) & 0xFF;
                            return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
                        };
                        p = (a << 24) | channel(16) | channel(8) | channel(0);
                    } else if (a == 0) {
                        p = 0;
                    }
                    pixels[static_cast<std::size_t>(y) * width + x] = p;
                }
            }
            frame.emplace(width, height, std::move(pixels));
        }
    }
    cairo_surface_destroy(surface);
    return frame;
}

// stride is in bytes, a multiple of 4 and at least width words; the buffer needs only width words
// on the last row, so width 3, height 2 and stride 16 need 4 * 1 + 3 = 7 words. Empty pixels, as
// in an uninitialised converter, give false.
bool CopyRows(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels,
              std::uint32_t stride, std::span<std::uint32_t> buffer)
{
    if (pixels.empty() || stride % 4 != 0 || stride / 4 < width) return false;
    const std::size_t words = stride / 4;
    if (buffer.size() < words * (height - 1) + width) return false;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::memcpy(buffer.data() + y * words, pixels.data() + static_cast<std::size_t>(y) * width,
                    width * sizeof(std::uint32_t));
    }
    return true;
}

std::uint32_t Premultiply(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    // Rounds to nearest: a = 128 and c = 255 give (32640 + 127) / 255 = 128.
    auto channel = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

BitmapFrame::BitmapFrame(std::uint32_t width, std::uint32_t height,
                         std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{}

bool BitmapFrame::CopyPixels(std::uint32_t stride, std::span<std::uint32_t> buffer) const
{
    return CopyRows(width_, height_, pixels_, stride, buffer);
}

std::unique_ptr<BitmapFrame> BitmapDecoder::GetFrame(std::uint32_t index) const
{
    // Only frame 0 exists; the caller gets its own copy of the shared frame.
    if (index != 0 || !frame_) return nullptr;
    return std::make_unique<BitmapFrame>(*frame_);
}

bool FormatConverter::Initialize(const BitmapSource* source, ImagePixelFormat format, DitherType,
                                 const void*, double, PaletteType)
{
    // Takes effect once; a second call, or a null source, fails; the dither and palette arguments
    // are ignored.
    if (initialized_ || source == nullptr) return false;
    const std::uint32_t width = source->Width();
    const std::uint32_t height = source->Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Pulled at a tight stride of width * 4 bytes; on failure no member has changed, so the
    // converter stays uninitialised.
    if (!source->CopyPixels(width * 4, pixels)) return false;
    // Any format other than Pbgra32 keeps the straight-alpha pixels as they are.
    if (format == ImagePixelFormat::Pbgra32) {
        for (std::uint32_t& p : pixels) p = Premultiply(p);
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    initialized_ = true;
    return true;
}

bool FormatConverter::CopyPixels(std::uint32_t stride, std::span<std::uint32_t> buffer) const
{
    return CopyRows(width_, height_, pixels_, stride, buffer);
}

std::unique_ptr<BitmapDecoder> ImagingFactory::CreateDecoderFromFilename(
    std::u16string_view path) const
{
    const std::optional<std::string> bytes = ReadWholeFile(Utf16ToUtf8(path));
    if (!bytes) return nullptr;
    std::optional<BitmapFrame> frame = DecodePng(*bytes);
    if (!frame) return nullptr;
    // The decoded frame is shared read-only; GetFrame copies it for each caller.
    return std::make_unique<BitmapDecoder>(std::make_shared<const BitmapFrame>(std::move(*frame)));
}

std::unique_ptr<FormatConverter> ImagingFactory::CreateFormatConverter() const
{
    return std::make_unique<FormatConverter>();
}

std::unique_ptr<ImagingFactory> CoCreateImagingFactory(const ClassId& classId)
{
    if (classId != kImagingFactoryClassId) return nullptr;
    // No factory is made on a thread that ComInitCount reports as zero.
    if (control::ComInitCount(std::this_thread::get_id()) == 0) return nullptr;
    return std::make_unique<ImagingFactory>();
}

}  // namespace platform
