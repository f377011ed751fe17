#pragma once
// Suites that write art to files: data filters (a file opened as a byte stream) and the
// image-optimisation suite's PNG writer.

#include "sdk/HostTypes.h"
#include "sdk/ShellSuites.h"

using DataFilterHandle = struct HostDataFilterObject*;

struct DataFilterSuite {
    static constexpr const char* kName = "AI Data Filter Suite";
    static constexpr int32_t kVersion = 9;
    // A filter on the file (mode "read" or "write"; creator and type are the file's
    // four-character codes). Nothing is opened before the filter is linked.
    HostErr (*NewFileDataFilter)(const FilePath& file, const char* mode, uint32_t creator,
                                 uint32_t type, DataFilterHandle* filter);
    // Links next behind prev (null: next is the first filter), which opens its file.
    HostErr (*LinkDataFilter)(DataFilterHandle prev, DataFilterHandle next);
    // Unlinks and disposes next, closing its file; *prev gets the filter it was linked to.
    HostErr (*UnlinkDataFilter)(DataFilterHandle next, DataFilterHandle* prev);
};

// Options of a PNG the image-optimisation suite writes; members not set stay zero.
struct ImageOptPngParams {
    bool interlaced = false;
    int32_t numberOfColors = 0;
    float resolution = 0.0f;   // pixels per inch: the art is drawn at resolution / 72 px per pt
    int32_t antiAliasing = 0;  // 0 none, 1 art optimised, 2 text optimised
    bool transparentBackground = false;
    RgbColor matte;  // the background when it is not transparent
};

// Asked now and then while an image is written: current of total steps done. Zero stops it.
using ImageOptProgressCallback = int32_t (*)(int32_t current, int32_t total);

struct ImageOptimizationSuite {
    static constexpr const char* kName = "AI Image Optimization Suite";
    static constexpr int32_t kVersion = 7;
    // Draws the art over its bounds, rounded out to whole pixels, and writes it as PNG into the
    // linked filter. An error, writing nothing, for art without bounds or an unlinked filter.
    HostErr (*MakePNG24)(ArtHandle art, DataFilterHandle filter, const ImageOptPngParams& params,
                         ImageOptProgressCallback progress);
};
