// The placed suite (placing a PDF, SVG, PNG or JPEG file, its matrix) and the action manager
// with its parameter blocks and the one action this host carries out:
// "ai_plugin_flatten_transparency", which replaces each selected placed PDF or SVG drawing by its
// vector content.

#include <cmath>
#include <optional>
#include <string>

#include "ArtTree.h"
#include "FlattenPlacedSvg.h"
#include "HostLog.h"
#include "PlacedPdf.h"
#include "SuiteImpl.h"
#include "hostsim/Geometry.h"
#include "hostsim/PlacedFiles.h"
#include "platform/Files.h"

namespace hostsim::impl {

namespace {

// PlayAction compares each event name against this one to pick FlattenSelection. Any other event
// is handed to PlayDocumentAction when IsDocumentAction accepts it; otherwise it is only recorded.
constexpr const char* kFlattenAction = "ai_plugin_flatten_transparency";

// The host's answer to a file it cannot place (missing, unreadable, or no picture it knows).
constexpr HostErr kCantPlaceErr = FourCharCode("PLC?");

// Holds only when all six entries are finite. ConcatPlacedMatrix refuses a matrix holding a NaN or
// an infinity before it edits anything.
bool FiniteMatrix(const TransformMatrix& m)
{
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// ---- Placing

HostErr PlaceFile(HostApp* h, PlaceRequestData* request)
{
    // A document must be open. The file is read and sized before any art is made, so an unreadable
    // or unknown file returns kCantPlaceErr and leaves the document unchanged.
    Document* doc = h->CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    const std::string path = ToUtf8(request->filePath);
    const std::optional<PlacedFileInfo> file = ReadPlacedFile(path);
    if (!file) return kCantPlaceErr;
    // The picture in points, centred on the view.
    const PictureSize page = file->size;
    // Centring example: with the view centre at (300, 400) and a picture 200 points wide and 100
    // high, left = 300 - 100 = 200 and bottom = 400 - 50 = 350.
    const double left = doc->view.centerX - page.width / 2;
    const double bottom = doc->view.centerY - page.height / 2;
    Art art;
    art.kind = ArtKind::Placed;
    art.file = path;
    // The bounds run left, top, right, bottom with y growing upward. With the numbers above they
    // are {200, 450, 400, 350}. The matrix is a pure translation to the lower-left corner, so the
    // picture keeps its own size.
    art.placedBounds = {left, bottom + page.height, left + page.width, bottom};
    art.matrix = {1.0, 0.0, 0.0, 1.0, left, bottom};
    ArtHandle placed = nullptr;
    if (HostErr e = h->AddNewArt(std::move(art), kPlaceAboveAll, nullptr, true, &placed)) return e;
    // The new art is marked selected after the selection is cleared, so a following flatten action
    // matches it through its selected attribute.
    h->SelectNone();
    SetUserAttributes(*doc, h->IdOfArt(placed), kArtSelected, kArtSelected);
    // Set only on success. ExecPlaceRequest clears placedArt first, so every failure path leaves
    // it null.
    request->placedArt = placed;
    return kNoErr;
}

const PlacedSuite kPlaced = {
    .ExecPlaceRequest = [](PlaceRequestData* request) -> HostErr {
        // Only the place-file method is carried out; any other method gets kBadParameterErr. The
        // call is logged with its file name whatever the result.
        return WithHost([&](HostApp* h) {
            if (request == nullptr) return kBadParameterErr;
            request->placedArt = nullptr;
            const HostErr result = request->placeMethod == kPlaceMethodPlaceFile
                                       ? PlaceFile(h, request)
                                       : kBadParameterErr;
            LogCall(*h, "ExecPlaceRequest", {{"file", ToUtf8(request->filePath)}}, result);
            return result;
        });
    },
    .ConcatPlacedMatrix = [](ArtHandle placed, const TransformMatrix* matrix) -> HostErr {
        return WithArt(placed, [&](HostApp* h, Document& d, Art& a) {
            // Every check comes before Edit, so a refused call leaves both the document and the
            // journal untouched.
            if (matrix == nullptr || a.kind != ArtKind::Placed || !FiniteMatrix(*matrix))
                return kBadParameterErr;
            h->Edit(d);
            // The transform is applied to the art found again by its id after Edit, rather than to
            // the reference handed in by WithArt.
            TransformPlacement(*d.FindArt(a.id), *matrix);
            return kNoErr;
        });
    },
    .GetPlacedMatrix = [](ArtHandle placed, TransformMatrix* matrix) -> HostErr {
        return WithArt(placed, [&](HostApp*, Document&, Art& a) {
            // Returns the stored matrix as it is, including any matrices concatenated onto it
            // since placing.
            if (matrix == nullptr || a.kind != ArtKind::Placed) return kBadParameterErr;
            *matrix = a.matrix;
            return kNoErr;
        });
    },
};

// ---- Flattening placed PDFs

// Adds an art of the current document at the place; its id, 0 when the host refused it.
ObjectId AddArt(HostApp* h, Art art, std::int16_t order, ObjectId target)
{
    ArtHandle handle = nullptr;
    // Every error from AddNewArt is folded into id 0. Callers test for 0 instead of reading an
    // error code.
    if (h->AddNewArt(std::move(art), order, h->HandleOfArt(target), true, &handle) != kNoErr)
        return 0;
    return h->IdOfArt(handle);
}

// A clipping path gets no fill paint, though its fill colour is still written. The stroke is off
// in both cases.
Art FilledPath(const SymbolShape& subpath, const Color& fill, bool isClip)
{
    Art path;
    path.kind = ArtKind::Path;
    path.segments = subpath.segments;
    path.closed = subpath.closed;
    path.isClip = isClip;
    path.style.fillPaint = !isClip;
    path.style.fill.color = fill;
    path.style.strokePaint = false;
    return path;
}

// A shape as art inside the parent: a compound path for a run of glyphs or several sub-paths,
// else a path.
void AddShape(HostApp* h, const PdfShape& shape, ObjectId parent)
{
    // A plain path is made only for a single sub-path that is not a glyph run. A glyph run with
    // one sub-path still becomes a compound, so text keeps its own container.
    if (shape.subpaths.size() == 1 && !shape.glyphRun) {
        AddArt(h, FilledPath(shape.subpaths[0], shape.fill, false), kPlaceInsideOnTop, parent);
        return;
    }
    Art compound;
    compound.kind = ArtKind::Compound;
    // The compound takes the same fill-only style as its members, built from an empty sub-path.
    compound.style = FilledPath({}, shape.fill, false).style;
    const ObjectId id = AddArt(h, std::move(compound), kPlaceInsideOnTop, parent);
    // If the host refuses the compound, its sub-paths are dropped rather than added loose in the
    // parent.
    if (id == 0) return;
    for (const SymbolShape& subpath : shape.subpaths) {
        AddArt(h, FilledPath(subpath, shape.fill, false), kPlaceInsideOnTop, id);
    }
}

// Replaces the placed PDF by a group holding a clip group: the page rectangle as its clipping
// path, then the page's shapes, mapped through the placed matrix. The group is selected and the
// placed art disposed. False, changing nothing, when the file cannot be read.
bool FlattenPlacedPdf(HostApp* h, ObjectId placedId)
{
    Document* doc = h->CurrentDocument();
    // The caller passes the id of a placed art in the current document; the pointer is used
    // without a null check.
    const Art* placed = doc->FindArt(placedId);
    PdfPage page;
    if (!ReadPdfFirstPage(placed->file, true, &page)) return false;
    // Page SVG units (y down from the top) to page points (y up), then through the placement.
    const TransformMatrix flip = {1.0, 0.0, 0.0, -1.0, 0.0, page.height};
    const TransformMatrix& m = placed->matrix;
    // This composes the placement after the flip, with the flip applied first. With m a pure
    // translation (tx, ty) on a page 600 high, the result is {1, 0, 0, -1, tx, 600 + ty}.
    const TransformMatrix toDocument = {
        m.a * flip.a + m.c * flip.b,          m.b * flip.a + m.d * flip.b,
        m.a * flip.c + m.c * flip.d,          m.b * flip.c + m.d * flip.d,
        m.a * flip.tx + m.c * flip.ty + m.tx, m.b * flip.tx + m.d * flip.ty + m.ty};
    std::vector<PdfShape> shapes;
    std::string error;
    // Both reads happen before any art is added, so a failure here returns false with the document
    // unchanged.
    if (!ReadPdfPageShapes(page.svg, toDocument, &shapes, &error)) return false;

    Art group;
    group.kind = ArtKind::Group;
    // The outer group sits just above the placed art. If it is refused, nothing else is added.
    const ObjectId outer = AddArt(h, group, kPlaceAbove, placedId);
    if (outer == 0) return false;
    // The same Art value is reused, now clipped, for the inner group that holds the clip path and
    // the shapes.
    group.clipped = true;
    const ObjectId clipGroup = AddArt(h, group, kPlaceInsideOnTop, outer);
    // The page rectangle in SVG units, as the clipping path.
    const double w = page.width, ht = page.height;
    SymbolShape pageRect;
    pageRect.closed = true;
    // The four page corners are taken in order and mapped into the document. Each segment has both
    // handles on its anchor, so the sides are straight.
    for (const ArtworkPoint& p :
         {ArtworkPoint{0, 0}, ArtworkPoint{w, 0}, ArtworkPoint{w, ht}, ArtworkPoint{0, ht}}) {
        const ArtworkPoint q = Transform(toDocument, p);
        pageRect.segments.push_back({q, q, q, true});
    }
    // The clip path is added before any shape, and each later art also goes inside on top of the
    // clip group.
    AddArt(h, FilledPath(pageRect, Color{}, true), kPlaceInsideOnTop, clipGroup);
    for (const PdfShape& shape : shapes) AddShape(h, shape, clipGroup);

    doc = h->CurrentDocument();
    h->Edit(*doc);
    // The placed art is disposed only after its replacement is built, and the outer group becomes
    // the selected art in its place.
    DisposeArtTree(*doc, placedId);
    SetUserAttributes(*doc, outer, kArtSelected, kArtSelected);
    return true;
}

HostErr FlattenSelection(HostApp* h)
{
    // The ids of the selected placed art are gathered once, before any flattening. Each file is
    // read whole to decide its kind; an unreadable file or a kind other than PDF or SVG is
    // skipped. The result is kNoErr even when a flatten returns false.
    if (h->CurrentDocument() == nullptr) return kNoDocumentErr;
    const MatchingArtSpec spec{kPlacedArt, kArtSelected, kArtSelected};
    for (ObjectId id : h->MatchingArts(&spec, 1)) {
        const std::optional<std::string> bytes =
            platform::ReadWholeFile(h->CurrentDocument()->FindArt(id)->file);
        const std::optional<PlacedFileKind> kind = bytes ? PlacedFileKindOf(*bytes) : std::nullopt;
        if (kind == PlacedFileKind::Pdf) FlattenPlacedPdf(h, id);
        if (kind == PlacedFileKind::Svg) FlattenPlacedSvg(h, id);
    }
    return kNoErr;
}

// ---- Actions

HostErr PlayAction(HostApp* h, ActionRecord record)
{
    // The event name is tested before the record is moved into the history.
    const bool flatten = record.event == kFlattenAction;
    // Every event is appended to the history before it runs, including events this host does
    // nothing with; those return kNoErr.
    h->actions.push_back(std::move(record));
    const ActionRecord& played = h->actions.back();
    const HostErr result = flatten                          ? FlattenSelection(h)
                           : IsDocumentAction(played.event) ? PlayDocumentAction(h, played)
                                                            : kNoErr;
    LogCall(*h, "PlayActionEvent", {{"event", h->actions.back().event}}, result);
    return result;
}

// f(host, values) for the parameter block of a handle; kBadParameterErr for any other handle.
template <class F>
HostErr WithBlock(ActionParamValueRef block, F f)
{
    // Looks up the handle's object id in actionBlocks, so a handle already disposed or never made
    // fails here.
    return WithHost([&](HostApp* h) -> HostErr {
        auto it = h->actionBlocks.find(h->FromHandle(block));
        if (it == h->actionBlocks.end()) return kBadParameterErr;
        return f(h, it->second);
    });
}

std::string KeyText(ActionParamKey key)
{
    std::string text(4, ' ');
    // The most significant byte comes first. For example, the key 0x41424344 gives the text
    // "ABCD".
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((key >> (24 - 8 * i)) & 0xFF);
    return text;
}

HostErr SetValue(ActionParamValueRef block, ActionParamKey key, ActionValue value)
{
    // A value whose key text is already in the block replaces it in place, keeping its position,
    // and may change its kind. A new key is appended at the end.
    return WithBlock(block, [&](HostApp*, std::vector<ActionValue>& values) {
        value.key = KeyText(key);
        for (ActionValue& v : values) {
            if (v.key == value.key) {
                v = value;
                return kNoErr;
            }
        }
        values.push_back(value);
        return kNoErr;
    });
}

const ActionManagerSuite kActions = {
    .PlayActionEvent =
        [](const char* eventName, std::int32_t dialogMode,
           const std::vector<std::pair<std::string, std::string>>* parameters) -> HostErr {
        // The string parameters are copied into the record, and its block values stay empty.
        return WithHost([&](HostApp* h) {
            if (eventName == nullptr) return kBadParameterErr;
            ActionRecord r{eventName,
                           dialogMode,
                           parameters != nullptr ? *parameters : decltype(r.parameters){},
                           {}};
            return PlayAction(h, std::move(r));
        });
    },
    .NewActionParamValue = [](ActionParamValueRef* block) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (block == nullptr) return kBadParameterErr;
            const ObjectId id = h->NewObjectId();
            // The subscript creates an empty value list under the fresh id, which makes the handle
            // valid for WithBlock.
            h->actionBlocks[id];
            *block = h->ToHandle<ActionParamValueRef>(id);
            return kNoErr;
        });
    },
    .SetActionParamInteger = [](ActionParamValueRef block, ActionParamKey key,
                                std::int32_t value) -> HostErr {
        ActionValue v;
        v.kind = ActionValue::Kind::Integer;
        v.integer = value;
        return SetValue(block, key, v);
    },
    .SetActionParamReal = [](ActionParamValueRef block, ActionParamKey key,
                             double value) -> HostErr {
        ActionValue v;
        v.kind = ActionValue::Kind::Real;
        v.real = value;
        return SetValue(block, key, v);
    },
    .SetActionParamBoolean = [](ActionParamValueRef block, ActionParamKey key,
                                bool value) -> HostErr {
        ActionValue v;
        v.kind = ActionValue::Kind::Boolean;
        v.boolean = value;
        return SetValue(block, key, v);
    },
    .DisposeActionParamValue = [](ActionParamValueRef block) -> HostErr {
        // The lookup in WithBlock validates the handle before erasing, so disposing twice returns
        // kBadParameterErr the second time.
        return WithBlock(block, [&](HostApp* h, std::vector<ActionValue>&) {
            h->actionBlocks.erase(h->FromHandle(block));
            return kNoErr;
        });
    },
    .PlayActionEventWithBlock = [](const char* eventName, std::int32_t dialogStatus,
                                   ActionParamValueRef block) -> HostErr {
        return WithHost([&](HostApp* h) -> HostErr {
            if (eventName == nullptr) return kBadParameterErr;
            ActionRecord r{eventName, dialogStatus, {}, {}};
            // The block's values are copied into the record, so disposing the block after playing
            // leaves the recorded action intact.
            if (block != nullptr) {
                auto it = h->actionBlocks.find(h->FromHandle(block));
                if (it == h->actionBlocks.end()) return kBadParameterErr;
                r.values = it->second;
            }
            return PlayAction(h, std::move(r));
        });
    },
    .SetActionParamString = [](ActionParamValueRef block, ActionParamKey key,
                               const char* value) -> HostErr {
        // A null string is refused before the block is even looked up.
        if (value == nullptr) return kBadParameterErr;
        ActionValue v;
        v.kind = ActionValue::Kind::Text;
        v.text = value;
        return SetValue(block, key, v);
    },
    .SetActionParamEnumerated = [](ActionParamValueRef block, ActionParamKey key, const char* name,
                                   std::int32_t value) -> HostErr {
        if (name == nullptr) return kBadParameterErr;
        ActionValue v;
        v.kind = ActionValue::Kind::Enumerated;
        // An enumerated value keeps its name in text and its number in integer.
        v.text = name;
        v.integer = value;
        return SetValue(block, key, v);
    },
};

}  // namespace

// Both tables point at the static suites above and stay valid for the program's lifetime.
const PlacedSuite* PlacedTable() { return &kPlaced; }
const ActionManagerSuite* ActionManagerTable() { return &kActions; }

}  // namespace hostsim::impl
