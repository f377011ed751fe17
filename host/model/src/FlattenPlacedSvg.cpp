#include "FlattenPlacedSvg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ArtTree.h"
#include "hostsim/Geometry.h"
#include "hostsim/PlacedFiles.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Files.h"

namespace hostsim {

namespace {

// Adds an art of the current document at the place; its id, 0 when the host refused it.
ObjectId AddArtAt(HostApp* h, Art art, std::int16_t order, ObjectId target)
{
    ArtHandle handle = nullptr;
    if (h->AddNewArt(std::move(art), order, h->HandleOfArt(target), true, &handle) != kNoErr)
        return 0;
    return h->IdOfArt(handle);
}

// The shape as a path mapped by m, its stroke widened by the matrix's scale.
Art PathOf(const SymbolShape& shape, const TransformMatrix& m)
{
    Art path;
    path.kind = ArtKind::Path;
    path.closed = shape.closed;
    path.style = shape.style;
    path.style.stroke.width *= MatrixScale(m);
    for (const PathSegment& s : shape.segments) {
        path.segments.push_back(
            {Transform(m, s.p), Transform(m, s.in), Transform(m, s.out), s.corner});
    }
    return path;
}

bool FiniteArt(const Art& path)
{
    const auto finite = [](const ArtworkPoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    for (const PathSegment& s : path.segments) {
        if (!finite(s.p) || !finite(s.in) || !finite(s.out)) return false;
    }
    return std::isfinite(path.style.stroke.width);
}

// The map from the drawing's flipped units into the picture's points (y up from its bottom
// left): the viewBox fills the picture, centred and kept in proportion; without a viewBox one
// unit is one point.
TransformMatrix DrawingToPicture(const SvgViewBox& box, const PictureSize& size)
{
    if (!box.valid) return {1.0, 0.0, 0.0, 1.0, 0.0, size.height};
    const double s = std::min(size.width / box.width, size.height / box.height);
    const double ox = (size.width - s * box.width) / 2;
    const double oy = (size.height - s * box.height) / 2;
    return {s, 0.0, 0.0, s, ox - s * box.x, size.height - oy + s * box.y};
}

}  // namespace

bool FlattenPlacedSvg(HostApp* h, ObjectId placedId)
{
    Document* doc = h->CurrentDocument();
    const Art* placed = doc->FindArt(placedId);
    const std::optional<std::string> text = platform::ReadWholeFile(placed->file);
    if (!text) return false;
    const std::optional<PictureSize> size = ReadSvgSize(*text);
    const SvgDrawing drawing = ParseSvgDrawing(*text);
    if (!size || !drawing.ok) return false;
    const TransformMatrix toDocument =
        ComposeMatrix(placed->matrix, DrawingToPicture(drawing.viewBox, *size));

    // Every element as a path, or as a compound path and its paths; a drawing mapped out of the
    // finite numbers is refused whole.
    std::vector<std::vector<Art>> paths;
    for (const std::vector<SymbolShape>& element : drawing.elements) {
        paths.emplace_back();
        for (const SymbolShape& shape : element) {
            Art path = PathOf(shape, toDocument);
            if (!FiniteArt(path)) return false;
            paths.back().push_back(std::move(path));
        }
    }

    Art group;
    group.kind = ArtKind::Group;
    const ObjectId outer = AddArtAt(h, group, kPlaceAbove, placedId);
    if (outer == 0) return false;
    for (std::vector<Art>& element : paths) {
        if (element.size() == 1) {
            AddArtAt(h, std::move(element.front()), kPlaceInsideOnTop, outer);
            continue;
        }
        Art compound;
        compound.kind = ArtKind::Compound;
        compound.style = element.front().style;
        const ObjectId id = AddArtAt(h, std::move(compound), kPlaceInsideOnTop, outer);
        for (Art& path : element) {
            if (id != 0) AddArtAt(h, std::move(path), kPlaceInsideOnTop, id);
        }
    }

    doc = h->CurrentDocument();
    h->Edit(*doc);
    DisposeArtTree(*doc, placedId);
    SetUserAttributes(*doc, outer, kArtSelected, kArtSelected);
    return true;
}

}  // namespace hostsim
