#pragma once
// Reading PNG files in tests with libpng (for test programs that link it): the picture as 8-bit
// RGBA rows, and whether it was written interlaced.

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct DecodedPng {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> rgba;
    // Channel c (0 red, 1 green, 2 blue, 3 alpha) of the pixel at column x, row y (from the top).
    std::uint8_t Channel(int x, int y, int c) const
    {
        return rgba[static_cast<std::size_t>((y * width + x) * 4 + c)];
    }
};

// The picture of PNG bytes; nullopt when libpng does not read them as a PNG.
inline std::optional<DecodedPng> DecodePng(const std::string& bytes)
{
    if (bytes.size() < 33) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    DecodedPng png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    png.interlaced = bytes[28] == 1;  // IHDR's interlace method
    return png;
}

}  // namespace testsupport
