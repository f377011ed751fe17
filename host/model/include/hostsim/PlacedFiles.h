#pragma once
// The files the host places: what kind a file is (by its content, whatever its name says) and
// the size of its picture in points.
//   - PDF ("%PDF"): the first page's media box, read with poppler;
//   - PNG: the pixels of its IHDR chunk at the density of its pHYs chunk (pixels per metre),
//     72 pixels per inch without one;
//   - JPEG: the pixels of its first start-of-frame marker at the density of its JFIF segment
//     (dots per inch or per centimetre), 72 per inch without one;
//   - SVG (an XML text whose root is <svg>, as the host's own .ai drawings are): the root's
//     width and height (units px and none are points, as in the host; pt, pc, in, cm, mm),
//     each taken from the viewBox when it is missing or a percentage.
// The readers take the file's bytes as they are: every read stays inside them, and a file that
// ends early or holds sizes that are not positive is refused.

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

enum class PlacedFileKind { Pdf, Svg, Png, Jpeg };

// A picture's size in points.
struct PictureSize {
    double width = 0.0;
    double height = 0.0;
};

struct PlacedFileInfo {
    PlacedFileKind kind = PlacedFileKind::Pdf;
    PictureSize size;
};

// The kind of a file's bytes, by their start; nullopt for none of the four.
std::optional<PlacedFileKind> PlacedFileKindOf(std::string_view bytes);

std::optional<PictureSize> ReadPngSize(std::string_view bytes);
std::optional<PictureSize> ReadJpegSize(std::string_view bytes);
std::optional<PictureSize> ReadSvgSize(std::string_view text);

// The kind and size of the file at the Windows path (platform/Files.h); nullopt when it cannot
// be read or is none of the four kinds with a picture of a positive size.
std::optional<PlacedFileInfo> ReadPlacedFile(const std::string& windowsPath);

}  // namespace hostsim
