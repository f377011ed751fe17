/*
 * Recognises a placed file's kind from its leading bytes and works out its size in points. PNG and
 * JPEG sizes come from walking chunks or markers for pixel size and density, then converting
 * through PixelsAsPoints. SVG sizes come from the XML root's width, height or viewBox, and PDF
 * sizes from the first-page reader. ReadPlacedFile reads the whole file, picks the reader by kind,
 * and returns nullopt when the file, its kind or a finite size is missing.
 */
#include "hostsim/PlacedFiles.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "PlacedPdf.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Files.h"

namespace hostsim {

namespace {

constexpr double kPointsPerInch = 72.0;
// About 39.37 inches per metre: dividing pixels per metre by this gives pixels per inch, so 2835
// becomes about 72.
constexpr double kInchesPerMetre = 1.0 / 0.0254;
constexpr double kCentimetresPerInch = 2.54;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kPdfSignature = "%PDF";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A big-endian unsigned number of n bytes at pos; nullopt when the bytes end before.
std::optional<std::uint32_t> BigEndian(std::string_view bytes, std::size_t pos, std::size_t n)
{
    // The check is written as n > size - pos so that pos + n cannot overflow.
    if (pos > bytes.size() || n > bytes.size() - pos) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

// Pixels at a density (pixels per inch; 0 or less: 72) as points; nullopt for no pixels.
std::optional<PictureSize> PixelsAsPoints(std::uint32_t w, std::uint32_t h, double dpiX,
                                          double dpiY)
{
    if (w == 0 || h == 0) return std::nullopt;
    // Both densities fall back to 72 when either is zero, negative or NaN. For example, 144 by 72
    // pixels at 144 dpi gives 72 by 36 points.
    if (!(dpiX > 0) || !(dpiY > 0)) dpiX = dpiY = kPointsPerInch;
    return PictureSize{w * kPointsPerInch / dpiX, h * kPointsPerInch / dpiY};
}

// An SVG length in points: a number with px, pt, pc, in, cm, mm or no unit; nullopt for a
// percentage, another unit, or a length that is not positive and finite.
std::optional<double> SvgLength(const char* text)
{
    char* end = nullptr;
    // strtod skips leading whitespace, but only trailing spaces are stripped below, so a space
    // between the number and its unit fails to match.
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v) || !(v > 0)) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    static constexpr std::array<std::pair<std::string_view, double>, 7> kUnits = {{
        {"", 1.0},
        {"px", 1.0},
        {"pt", 1.0},
        {"pc", 12.0},
        {"in", kPointsPerInch},
        {"cm", kPointsPerInch / kCentimetresPerInch},
        {"mm", kPointsPerInch / kCentimetresPerInch / 10.0},
    }};
    for (const auto& [name, factor] : kUnits) {
        // Units match case-sensitively, and the converted value must stay finite. For example,
        // 10mm gives 10 × 72 / 2.54 / 10, about 28.35 points.
        if (unit == name && std::isfinite(v * factor)) return v * factor;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlacedFileKind> PlacedFileKindOf(std::string_view bytes)
{
    // The binary signatures are tested before the BOM is stripped, so the BOM only matters for SVG
    // detection. Any text whose first non-blank byte is < counts as SVG here; ReadSvgSize later
    // rejects a root not named svg.
    if (bytes.starts_with(kPdfSignature)) return PlacedFileKind::Pdf;
    if (bytes.starts_with(kPngSignature)) return PlacedFileKind::Png;
    if (bytes.starts_with("\xFF\xD8\xFF")) return PlacedFileKind::Jpeg;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && bytes[first] == '<') return PlacedFileKind::Svg;
    return std::nullopt;
}

std::optional<PictureSize> ReadPngSize(std::string_view bytes)
{
    if (!bytes.starts_with(kPngSignature)) return std::nullopt;
    // Chunks: length, type, data, CRC. IHDR comes first; pHYs, if any, before the image data.
    std::size_t pos = kPngSignature.size();
    const auto length = BigEndian(bytes, pos, 4);
    // IHDR must be the first chunk and hold at least 8 data bytes for width and height.
    if (!length || *length < 8 || bytes.substr(pos + 4, 4) != "IHDR") return std::nullopt;
    const auto w = BigEndian(bytes, pos + 8, 4);
    const auto h = BigEndian(bytes, pos + 12, 4);
    if (!w || !h) return std::nullopt;
    double dpiX = 0, dpiY = 0;
    // The walk restarts at IHDR. It stops at a truncated chunk, at IDAT or at IEND, and the 12
    // counts the length, type and CRC fields around each chunk's data.
    for (;;) {
        const auto chunkLength = BigEndian(bytes, pos, 4);
        if (!chunkLength || bytes.size() - pos < 12 || *chunkLength > bytes.size() - pos - 12)
            break;
        const std::string_view type = bytes.substr(pos + 4, 4);
        if (type == "IDAT" || type == "IEND") break;
        // Only unit 1, per metre, is read; any other unit leaves the densities at 0, which
        // PixelsAsPoints turns into 72.
        if (type == "pHYs" && *chunkLength >= 9 && bytes[pos + 16] == 1) {
            dpiX = *BigEndian(bytes, pos + 8, 4) / kInchesPerMetre;
            dpiY = *BigEndian(bytes, pos + 12, 4) / kInchesPerMetre;
        }
        pos += 12 + *chunkLength;
    }
    return PixelsAsPoints(*w, *h, dpiX, dpiY);
}

std::optional<PictureSize> ReadJpegSize(std::string_view bytes)
{
    if (!bytes.starts_with("\xFF\xD8")) return std::nullopt;
    double dpiX = 0, dpiY = 0;
    std::size_t pos = 2;
    for (;;) {
        // A marker: one or more 0xFF, then its code.
        if (pos >= bytes.size() || static_cast<unsigned char>(bytes[pos]) != 0xFF)
            return std::nullopt;
        while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) == 0xFF) ++pos;
        if (pos >= bytes.size()) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[pos++]);
        // Markers without a segment: TEM and the restart markers.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        // The image data or its end before any frame: no size.
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        const auto length = BigEndian(bytes, pos, 2);
        // The length counts its own two bytes but not the marker, so the segment data is length
        // minus two.
        if (!length || *length < 2 || *length > bytes.size() - pos) return std::nullopt;
        const std::string_view segment = bytes.substr(pos + 2, *length - 2);
        if (marker == 0xE0 && segment.size() >= 12 &&
            segment.substr(0, 5) == std::string_view("JFIF\0", 5)) {
            // Units 1 mean dots per inch and 2 dots per centimetre; any other value leaves the
            // density at 0, so 72 is used. The JFIF segment only counts if it comes before the
            // frame.
            const unsigned units = static_cast<unsigned char>(segment[7]);
            const double x = *BigEndian(segment, 8, 2);
            const double y = *BigEndian(segment, 10, 2);
            if (units == 1) {
                dpiX = x;
                dpiY = y;
            } else if (units == 2) {
                // Dots per centimetre times 2.54 gives dots per inch, so 118 becomes about 299.7.
                dpiX = x * kCentimetresPerInch;
                dpiY = y * kCentimetresPerInch;
            }
        }
        // Start of frame: every C0-CF but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            // The frame segment starts with a precision byte, then height, then width, which is
            // why height is read first. Only the first frame is used.
            const auto h = BigEndian(segment, 1, 2);
            const auto w = BigEndian(segment, 3, 2);
            if (!h || !w) return std::nullopt;
            return PixelsAsPoints(*w, *h, dpiX, dpiY);
        }
        // This skips past the segment to the next marker.
        pos += *length;
    }
}

std::optional<PictureSize> ReadSvgSize(std::string_view text)
{
    pugi::xml_document document;
    // Malformed XML gives no size.
    if (!document.load_buffer(text.data(), text.size())) return std::nullopt;
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "svg") return std::nullopt;
    std::optional<double> width = SvgLength(root.attribute("width").as_string());
    std::optional<double> height = SvgLength(root.attribute("height").as_string());
    // The viewBox is read only when a length is missing, and it fills just the missing one. An
    // invalid viewBox fails the whole size, even if the other length was good.
    if (!width || !height) {
        const SvgViewBox box = ReadSvgViewBox(root.attribute("viewBox").as_string());
        if (!box.valid) return std::nullopt;
        if (!width) width = box.width;
        if (!height) height = box.height;
    }
    return PictureSize{*width, *height};
}

std::optional<PlacedFileInfo> ReadPlacedFile(const std::string& windowsPath)
{
    const std::optional<std::string> bytes = platform::ReadWholeFile(windowsPath);
    if (!bytes) return std::nullopt;
    const std::optional<PlacedFileKind> kind = PlacedFileKindOf(*bytes);
    if (!kind) return std::nullopt;
    std::optional<PictureSize> size;
    switch (*kind) {
        case PlacedFileKind::Pdf: {
            PdfPage page;
            // A PDF is sized from its path rather than from the bytes already read; if that read
            // fails, size stays empty.
            if (ReadPdfFirstPage(windowsPath, false, &page))
                size = PictureSize{page.width, page.height};
            break;
        }
        case PlacedFileKind::Png:
            size = ReadPngSize(*bytes);
            break;
        case PlacedFileKind::Jpeg:
            size = ReadJpegSize(*bytes);
            break;
        case PlacedFileKind::Svg:
            size = ReadSvgSize(*bytes);
            break;
    }
    // This finiteness check applies to every reader's result, PDF pages included.
    if (!size || !std::isfinite(size->width) || !std::isfinite(size->height)) return std::nullopt;
    return PlacedFileInfo{*kind, *size};
}

}  // namespace hostsim
