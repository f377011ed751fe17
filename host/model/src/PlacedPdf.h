#pragma once
// Internal: the content of placed PDF files. The first page of a PDF is read with poppler; its
// vector content is rendered into cairo's SVG surface in memory and read back as shapes:
//   - each run of glyphs (the uses of glyph symbols inside one group) becomes one compound
//     shape of all their outlines; the lone move that ends each glyph outline is dropped;
//   - each filled path or rectangle becomes one shape of its sub-paths;
//   - each stroked path becomes the outline of its stroke (a ribbon of the stroke's width
//     around every sub-path, flattened into straight pieces), filled with the stroke's colour.
// Clip paths inside the page are not kept: the page rectangle clips the whole content. Pictures
// are left out.

#include <string>
#include <string_view>
#include <vector>

#include "hostsim/Model.h"

namespace hostsim {

struct PdfPage {
    double width = 0.0;  // the page box in points
    double height = 0.0;
    std::string svg;  // the page's content as cairo writes it (only when asked for)
};

// The first page of the PDF at the Windows path (platform/Files.h); false when the file cannot
// be read or is not a PDF with a page.
bool ReadPdfFirstPage(const std::string& windowsPath, bool withContent, PdfPage* page);

// One filled shape of the page: its sub-paths (closed ones marked) and its fill.
struct PdfShape {
    std::vector<SymbolShape> subpaths;
    Color fill;
    bool glyphRun = false;  // the outlines of a run of glyphs
};

// The shapes of a page's SVG text, in paint order, with their points mapped by the matrix from
// the page's SVG units (y down from the page's top) to the caller's coordinates. false with a
// message when the text is not such an SVG.
bool ReadPdfPageShapes(std::string_view svg, const TransformMatrix& toTarget,
                       std::vector<PdfShape>* shapes, std::string* error);

}  // namespace hostsim
