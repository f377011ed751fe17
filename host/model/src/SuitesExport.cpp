// The data filter suite (files opened for writing, written when unlinked) and the
// image-optimisation suite's PNG writer: art drawn with cairo, encoded with libpng.

#include <png.h>

#include <cairo.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "ArtRaster.h"
#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/Files.h"

namespace hostsim::impl {

namespace {

// The largest picture the writer makes, in pixels per side and in all.
constexpr double kMaxImageSide = 32767;
// 64 Mi pixels is 67,108,864; at the 4 bytes per pixel of an ARGB32 surface that is 256 MiB, and a
// picture with both sides at 32767 passes the side test but fails this one.
constexpr double kMaxImagePixels = 64.0 * 1024 * 1024;

// A file can be opened for writing where its folder exists and no folder takes its name.
bool CanOpenForWriting(const std::string& file)
{
    FilePath path;
    std::string folder;
    // The text must parse as a file path not marked as a folder and yield a directory; the
    // platform checks then run in order and stop at the first failure.
    return FilePathTable()->SetFromText(file, &path) == kNoErr && !path.folder &&
           FilePathTable()->GetDirectory(path, &folder) == kNoErr &&
           platform::FolderExists(folder) &&
           platform::GetPathKind(file) != platform::PathKind::Folder;
}

template <class F>
HostErr WithFilter(DataFilterHandle filter, F f)
{
    // Finds the record by handle in the host's filter map, giving kBadParameterErr for an unknown
    // or already unlinked handle; f gets it by reference, so its changes stay.
    return WithHost([&](HostApp* h) -> HostErr {
        auto it = h->dataFilters.find(h->FromHandle(filter));
        if (it == h->dataFilters.end()) return kBadParameterErr;
        return f(h, it->second);
    });
}

const DataFilterSuite kDataFilter = {
    .NewFileDataFilter = [](const FilePath& file, const char* mode, std::uint32_t, std::uint32_t,
                            DataFilterHandle* filter) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Only the modes "write" and "read" and a non-empty path are accepted; the file itself
            // is not looked at until LinkDataFilter.
            if (filter == nullptr || mode == nullptr || file.text.empty() ||
                (std::strcmp(mode, "write") != 0 && std::strcmp(mode, "read") != 0)) {
                return kBadParameterErr;
            }
            const ObjectId id = h->NewObjectId();
            h->dataFilters[id] = DataFilterRecord{file.text, mode, false, {}};
            *filter = h->ToHandle<DataFilterHandle>(id);
            return kNoErr;
        });
    },
    .LinkDataFilter = [](DataFilterHandle prev, DataFilterHandle next) -> HostErr {
        if (prev != nullptr) return kBadParameterErr;  // this host chains no filters
        return WithFilter(next, [](HostApp*, DataFilterRecord& r) {
            // A filter links once: reading needs an existing file, writing a place
            // CanOpenForWriting accepts, and only then is linked set.
            if (r.linked) return kBadParameterErr;
            if (r.mode == "read" && !platform::FileExists(r.file)) return kNotFoundErr;
            if (r.mode == "write" && !CanOpenForWriting(r.file)) return kWriteFileErr;
            r.linked = true;
            return kNoErr;
        });
    },
    .UnlinkDataFilter = [](DataFilterHandle next, DataFilterHandle* prev) -> HostErr {
        return WithFilter(next, [&](HostApp* h, DataFilterRecord& r) {
            if (prev != nullptr) *prev = nullptr;
            HostErr result = kNoErr;
            // Bytes reach disk only here, and only for a linked write filter that holds some, so a
            // write filter that never got bytes leaves no file.
            if (r.linked && r.mode == "write" && !r.bytes.empty() &&
                !platform::WriteWholeFile(r.file, r.bytes)) {
                result = kWriteFileErr;
            }
            LogCall(*h, "UnlinkDataFilter", {{"file", r.file}, {"bytes", r.bytes.size()}}, result);
            // The record is removed whether or not the write worked, so the handle is dead after
            // this call.
            h->dataFilters.erase(h->FromHandle(next));
            return result;
        });
    },
};

// Carries the output string to the write callback through libpng's io pointer.
struct PngSink {
    std::string* bytes;
};

// Appends each chunk libpng produces to the output string.
void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->append(reinterpret_cast<const char*>(data), length);
}

// Nothing to flush, since the bytes go to memory.
void FlushBytes(png_structp) {}

// Encodes rows of 8-bit RGBA (alpha: with 4 channels) or RGB pixels; false on a libpng error.
bool EncodePng(const std::vector<png_bytep>& rows, std::uint32_t width, std::uint32_t height,
               bool alpha, bool interlaced, double resolution, std::string* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    PngSink sink{out};
    // libpng reports errors by a long jump back to this setjmp; that case and a missing info
    // struct both free the write struct and return false, and bytes written before the error stay
    // in out.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Resolution is per inch while pHYs wants per metre: 72 / 0.0254 is about 2834.6, stored as
    // 2835.
    const auto perMetre = static_cast<png_uint_32>(std::lround(resolution / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    // The rows point into the caller's buffer; the cast only meets the libpng signature.
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The art drawn over its visible bounds at the parameters' resolution, as PNG bytes; an error for
// art without bounds, a resolution that is not a positive number or a picture beyond the limits.
HostErr RenderPng(HostApp* h, const Document& doc, const Art& art, const ImageOptPngParams& params,
                  std::string* out)
{
    ArtworkRect b;
    if (!VisibleBounds(*h, doc, art, &b)) return kBadParameterErr;
    // Points are 1/72 inch, so resolution 144 gives scale 2 and art 10.5 points wide becomes 21
    // pixels.
    const double scale = static_cast<double>(params.resolution) / 72.0;
    if (!std::isfinite(scale) || !(scale > 0)) return kBadParameterErr;
    // Whole pixels, rounded up (a hair of rounding error does not add a pixel).
    const double w = std::ceil((b.right - b.left) * scale - 1e-9);
    const double ht = std::ceil((b.top - b.bottom) * scale - 1e-9);
    // Sizes below one pixel, above 32767 on a side or above the pixel total are rejected before
    // any surface is made.
    if (!std::isfinite(w) || !std::isfinite(ht) || w < 1 || ht < 1 || w > kMaxImageSide ||
        ht > kMaxImageSide || w * ht > kMaxImagePixels) {
        return kBadParameterErr;
    }
    const int width = static_cast<int>(w), height = static_cast<int>(ht);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const bool transparent = params.transparentBackground;
    // The matte, given in 16-bit channels, is painted only for an opaque picture, which then has
    // full alpha everywhere; transparent output starts clear.
    if (!transparent) {
        cairo_set_source_rgb(cr, params.matte.red / 65535.0, params.matte.green / 65535.0,
                             params.matte.blue / 65535.0);
        cairo_paint(cr);
    }
    cairo_set_antialias(cr,
                        params.antiAliasing == 0 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    // Artwork y grows upward and image rows downward: scaling y by -scale and moving (left, top)
    // to the origin puts the top left corner at pixel (0, 0) and the bottom edge at row height.
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -b.left, -b.top);
    DrawArtTree(cr, *h, doc, art);
    cairo_destroy(cr);
    // Flushed so that the pixel data can be read directly below.
    cairo_surface_flush(surface);

    // Premultiplied native-endian ARGB words to straight RGB(A) bytes.
    const int channels = transparent ? 4 : 3;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * channels);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = pixels.data() + static_cast<std::size_t>(y) * width * channels;
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + static_cast<std::size_t>(y) * stride + 4 * x, 4);
            // Each word holds alpha in the top byte, then red, green and blue.
            const unsigned a = word >> 24;
            unsigned rgb[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
            // Un-premultiplies with rounding: a = 128 and c = 64 give (64 * 255 + 64) / 128 = 128;
            // a = 0 gives 0, and results are capped at 255.
            for (unsigned& c : rgb) c = a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
            png_bytep p = row + static_cast<std::size_t>(x) * channels;
            p[0] = static_cast<png_byte>(rgb[0]);
            p[1] = static_cast<png_byte>(rgb[1]);
            p[2] = static_cast<png_byte>(rgb[2]);
            // Alpha is written only for transparent output; opaque output drops it, where the
            // matte made it 255.
            if (transparent) p[3] = static_cast<png_byte>(a);
        }
    }
    // The surface can go now, since rows point into pixels, not into cairo's data.
    cairo_surface_destroy(surface);
    const bool ok =
        EncodePng(rows, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                  transparent, params.interlaced, static_cast<double>(params.resolution), out);
    // An encoder failure is reported as kCantHappenErr.
    return ok ? kNoErr : kCantHappenErr;
}

const ImageOptimizationSuite kImageOptimization = {
    .MakePNG24 = [](ArtHandle art, DataFilterHandle filter, const ImageOptPngParams& params,
                    ImageOptProgressCallback progress) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            HostErr result = WithFilter(filter, [&](HostApp*, DataFilterRecord& r) -> HostErr {
                // The filter must be linked and in write mode.
                if (!r.linked || r.mode != "write") return kBadParameterErr;
                // A progress callback returning 0 cancels, before drawing or after it; either way
                // r.bytes is left as it was.
                if (progress != nullptr && progress(0, 1) == 0) return kUserCanceledErr;
                std::string bytes;
                if (HostErr e = RenderPng(h, d, a, params, &bytes)) return e;
                if (progress != nullptr && progress(1, 1) == 0) return kUserCanceledErr;
                // The PNG replaces anything the filter held and is written to disk when the filter
                // is unlinked.
                r.bytes = std::move(bytes);
                return kNoErr;
            });
            // Logged with the parameters and the result, failures included; an unknown filter
            // handle shows up here as kBadParameterErr.
            LogCall(*h, "MakePNG24",
                    {{"resolution", params.resolution},
                     {"interlaced", params.interlaced},
                     {"antiAliasing", params.antiAliasing},
                     {"transparent", params.transparentBackground}},
                    result);
            return result;
        });
    },
};

}  // namespace

// Each accessor returns the address of a constant table defined in this file.
const DataFilterSuite* DataFilterTable() { return &kDataFilter; }
const ImageOptimizationSuite* ImageOptimizationTable() { return &kImageOptimization; }

}  // namespace hostsim::impl
