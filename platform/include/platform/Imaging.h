#pragma once
// Picture decoding in the manner of the system's imaging component: a factory made by
// CoCreateInstance of its class id, a decoder of a file, the decoder's frames and a converter of
// a frame into another pixel format. PNG files decode (with the machine's PNG reader); the one
// pixel format a converter makes is 32-bit premultiplied BGRA. Sizes are in pixels; a frame's
// resolution is 96 dots per inch, so that one device-independent pixel is one pixel. Objects are
// owned by the caller and may be released in any order.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct ClassId {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
    friend bool operator==(const ClassId&, const ClassId&) = default;
};

// {317D06E8-5F24-433D-BDF7-79CE68D8ABC2}: the imaging factory.
inline constexpr ClassId kImagingFactoryClassId = {
    0x317D06E8, 0x5F24, 0x433D, {0xBD, 0xF7, 0x79, 0xCE, 0x68, 0xD8, 0xAB, 0xC2}};

// Pixel formats a converter is asked for.
enum class ImagePixelFormat { Bgra32, Pbgra32 };
enum class DitherType { None };
enum class PaletteType { Custom };

// A frame or a converter: pixels of a known size.
class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    // Dots per inch (96 by 96).
    double DpiX() const { return 96.0; }
    double DpiY() const { return 96.0; }
    // Copies every pixel row by row, each row stride bytes apart, as 32-bit words 0xAARRGGBB
    // (B, G, R, A bytes in memory); false, copying nothing, when the buffer is too small, the
    // stride is below 4 * Width() or is not a multiple of 4, or the source has no pixels.
    virtual bool CopyPixels(std::uint32_t stride, std::span<std::uint32_t> buffer) const = 0;
};

// A frame of a decoded picture: 32-bit BGRA with straight alpha.
class BitmapFrame final : public BitmapSource {
public:
    BitmapFrame(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> pixels);
    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return height_; }
    bool CopyPixels(std::uint32_t stride, std::span<std::uint32_t> buffer) const override;

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint32_t> pixels_;
};

class BitmapDecoder {
public:
    explicit BitmapDecoder(std::shared_ptr<const BitmapFrame> frame) : frame_(std::move(frame)) {}
    std::uint32_t FrameCount() const { return 1; }
    // Frame index (0 only); null for any other index.
    std::unique_ptr<BitmapFrame> GetFrame(std::uint32_t index) const;

private:
    std::shared_ptr<const BitmapFrame> frame_;
};

class FormatConverter final : public BitmapSource {
public:
    // Converts the source into the format: Pbgra32 multiplies each colour by its alpha, Bgra32
    // keeps the pixels. False, keeping the converter empty, for a null source or when it was
    // initialised already. The alpha threshold only concerns paletted formats, which no converter
    // makes.
    bool Initialize(const BitmapSource* source, ImagePixelFormat format, DitherType dither,
                    const void* palette, double alphaThresholdPercent, PaletteType paletteType);
    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return height_; }
    bool CopyPixels(std::uint32_t stride, std::span<std::uint32_t> buffer) const override;

private:
    bool initialized_ = false;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

class ImagingFactory {
public:
    // A decoder of the file (a Windows path, platform/Files.h), opened for reading when it
    // exists; null when it cannot be read or does not hold a picture in a format this factory
    // decodes.
    std::unique_ptr<BitmapDecoder> CreateDecoderFromFilename(std::u16string_view path) const;
    std::unique_ptr<FormatConverter> CreateFormatConverter() const;
};

// An object of the class, as CoCreateInstance makes it for an in-process server: the imaging
// factory for kImagingFactoryClassId; null for any other class, and on a thread that has not
// initialised COM (platform/Com.h).
std::unique_ptr<ImagingFactory> CoCreateImagingFactory(const ClassId& classId);

}  // namespace platform
