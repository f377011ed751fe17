/*
 * Keeps the open documents, imported symbol libraries and the undo journal, and builds and edits
 * each document's layers, art tree, selection and symbols. Most editing calls act on the current
 * document, which NewDocument and ActivateDocument set and CloseDocument moves on. When no
 * document is current they return 0, null or kNoDocumentErr. Each mutating call runs Edit on the
 * document before its first change so UndoChanges can restore it, and checks that can fail come
 * before Edit, so a refused call records nothing. Object and art ids come from handles_, and
 * look-ups by id or handle search every open document, with symbols also found in imported
 * libraries.
 */
#include "hostsim/DocumentSet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ArtTree.h"
#include "hostsim/Geometry.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Files.h"

namespace hostsim {

// Default paint: no fill and a 1-point stroke of gray 1.0, which the SVG writer renders as black
// because it treats gray as an amount of ink.
PathStyle DefaultPathStyle()
{
    PathStyle s;
    s.fillPaint = false;
    s.strokePaint = true;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.gray = 1.0;
    s.stroke.width = 1.0;
    return s;
}

// Keeps the default's other stroke settings and replaces only the color and width.
PathStyle StrokeStyleOf(const Color& color, double width)
{
    PathStyle s = DefaultPathStyle();
    s.stroke.color = color;
    s.stroke.width = width;
    return s;
}

PathStyle BlackStroke(double width) { return StrokeStyleOf(ProcessColor(0, 0, 0, 1), width); }

Color ProcessColor(double c, double m, double y, double k)
{
    Color col;
    col.kind = kFourColor;
    col.cyan = c;
    col.magenta = m;
    col.yellow = y;
    col.black = k;
    return col;
}

Color GrayColor(double gray)
{
    Color col;
    col.kind = kGrayColor;
    col.gray = gray;
    return col;
}

Color ThreeColor(double red, double green, double blue)
{
    Color col;
    col.kind = kThreeColor;
    col.red = red;
    col.green = green;
    col.blue = blue;
    return col;
}

// Each layer owns a Group art as its root. The root id comes from nextLayerRoot_, not from
// handles_, and the root is added to doc without AttachArt.
Layer DocumentSet::NewLayer(Document& doc, const std::string& name, bool editable, bool visible)
{
    Layer layer;
    layer.id = handles_.NewObjectId();
    layer.name = name;
    layer.editable = editable;
    layer.visible = visible;
    layer.root = ++nextLayerRoot_;
    Art root;
    root.id = layer.root;
    root.kind = ArtKind::Group;
    root.layer = layer.id;
    doc.AddArt(std::move(root));
    return layer;
}

ObjectId DocumentSet::NewDocument(double width, double height, const std::string& name)
{
    Document doc;
    doc.id = handles_.NewObjectId();
    // An empty name becomes Untitled- followed by one more than the number of open documents, so
    // with two open the new one is Untitled-3; numbers can repeat after a close.
    doc.name = name.empty() ? "Untitled-" + std::to_string(documents_.size() + 1) : name;
    // One artboard given as left, top, right, bottom with y pointing up. A 612 by 792 document
    // gets {0, 792, 612, 0} and a view centered at 306, 396.
    doc.artboards.push_back({0.0, height, width, 0.0});
    doc.view.centerX = width / 2.0;
    doc.view.centerY = height / 2.0;
    doc.layers.push_back(NewLayer(doc, "Layer 1", true, true));
    documents_.push_back(std::move(doc));
    // A new document always becomes current.
    currentDocument_ = documents_.back().id;
    return currentDocument_;
}

bool DocumentSet::ActivateDocument(ObjectId id)
{
    for (const Document& d : documents_) {
        if (d.id == id) {
            currentDocument_ = id;
            return true;
        }
    }
    return false;
}

bool DocumentSet::CloseDocument(ObjectId id)
{
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const Document& d) { return d.id == id; });
    if (it == documents_.end()) return false;
    documents_.erase(it);
    // Closing the current document makes the last remaining one current, or leaves none (0) when
    // the list is empty.
    if (currentDocument_ == id) currentDocument_ = documents_.empty() ? 0 : documents_.back().id;
    return true;
}

HostErr DocumentSet::SetView(double centerX, double centerY, double zoom)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    // NaN, infinite values and a zoom of zero or less are refused before anything is written, so
    // the view stays unchanged on error.
    if (!std::isfinite(centerX) || !std::isfinite(centerY) || !std::isfinite(zoom) || zoom <= 0.0) {
        return kBadParameterErr;
    }
    doc->view.centerX = centerX;
    doc->view.centerY = centerY;
    doc->view.zoom = zoom;
    return kNoErr;
}

HostErr DocumentSet::SetViewSize(std::int32_t width, std::int32_t height)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    if (width <= 0 || height <= 0) return kBadParameterErr;
    doc->view.width = width;
    doc->view.height = height;
    return kNoErr;
}

ObjectId DocumentSet::AddLayer(const std::string& name, bool editable, bool visible)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return 0;
    // Recorded for undo before the layer list grows. The new layer also becomes the current layer,
    // by index.
    Edit(*doc);
    doc->layers.push_back(NewLayer(*doc, name, editable, visible));
    doc->currentLayer = doc->layers.size() - 1;
    return doc->layers.back().id;
}

// The handle is cleared before any check, so it is null on every error return; only a fully placed
// art sets it.
HostErr DocumentSet::AddNewArt(Art art, std::int16_t paintOrder, ArtHandle target,
                               bool lockedRefuses, ArtHandle* handle)
{
    *handle = nullptr;
    Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    const ObjectId t = handles_.FromHandle(target);
    // A null target is allowed. A non-null one must name art of the current document, not of
    // another open document.
    if (target != nullptr && doc->FindArt(t) == nullptr) return kBadArtErr;
    ObjectId parent = 0;
    std::size_t index = 0;
    // ResolvePlacement turns paintOrder and target into the parent and child index the new art
    // goes to.
    if (HostErr e = ResolvePlacement(*doc, 0, art.kind, paintOrder, t, &parent, &index)) return e;
    // With lockedRefuses set, a layer that is not editable refuses the art with kLockedErr.
    // AddPath and AddPointText pass false, so they add to locked layers as well.
    if (lockedRefuses && !LayerEditable(*doc, parent)) return kLockedErr;
    // Edit runs only after every check has passed, so a refused call leaves no undo record, and
    // the art id is drawn only at this point.
    Edit(*doc);
    art.id = handles_.NewArtId();
    const ObjectId id = art.id;
    doc->AddArt(std::move(art));
    AttachArt(*doc, id, parent, index);
    *handle = handles_.ToHandle<ArtHandle>(id);
    return kNoErr;
}

ArtHandle DocumentSet::AddPath(const std::vector<PathSegment>& segments, bool closed,
                               const PathStyle& style, bool selected)
{
    Art art;
    art.kind = ArtKind::Path;
    art.segments = segments;
    art.closed = closed;
    art.style = style;
    ArtHandle handle = nullptr;
    // Stacked above all other art; any failure yields a null handle.
    if (AddNewArt(std::move(art), kPlaceAboveAll, nullptr, false, &handle) != kNoErr)
        return nullptr;
    // Selection is set after the art is in the tree, through the handle just returned.
    if (selected)
        SetUserAttributes(*CurrentDocument(), IdOfArt(handle), kArtSelected, kArtSelected);
    return handle;
}

ArtHandle DocumentSet::AddStraightPath(const std::vector<ArtworkPoint>& points, bool closed,
                                       const PathStyle& style, bool selected)
{
    std::vector<PathSegment> segs;
    // Each point becomes a corner segment whose in and out handles sit on the anchor, so every
    // piece between anchors is a straight line; no points give an empty path.
    for (const ArtworkPoint& p : points) segs.push_back({p, p, p, true});
    return AddPath(segs, closed, style, selected);
}

ArtHandle DocumentSet::AddPointText(const ArtworkPoint& anchor, const std::u16string& text)
{
    Art art;
    art.kind = ArtKind::Text;
    art.anchor = anchor;
    art.text = text;
    // Text gets a gray 1.0 fill, which is black in SVG output.
    art.style.fillPaint = true;
    art.style.fill.color.kind = kGrayColor;
    art.style.fill.color.gray = 1.0;
    ArtHandle handle = nullptr;
    if (AddNewArt(std::move(art), kPlaceAboveAll, nullptr, false, &handle) != kNoErr)
        return nullptr;
    return handle;
}

ObjectId DocumentSet::Combine(ArtKind kind, const std::vector<ObjectId>& ids, std::string* error)
{
    Document* doc = CurrentDocument();
    // Every id is checked before anything changes, so an error leaves the document as it was and
    // records no undo.
    if (doc == nullptr || ids.empty()) {
        *error = "needs a document and at least one art";
        return 0;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Art* a = doc->FindArt(ids[i]);
        const std::string name = "art " + std::to_string(ids[i]);
        // Unknown ids are refused, and so is art whose parent is 0, which this code treats as not
        // placed under other art.
        if (a == nullptr || a->parent == 0) {
            *error = name + " is no art of the current document";
            return 0;
        }
        if (kind == ArtKind::Compound && a->kind != ArtKind::Path) {
            *error = name + " is no path";
            return 0;
        }
        // Each id is tested against every other entry, so nesting in either direction is refused;
        // the message tells a repeated id apart from nesting.
        for (std::size_t j = 0; j < ids.size(); ++j) {
            if (j != i && IsInside(*doc, ids[i], ids[j])) {
                *error = name + (ids[i] == ids[j] ? " is given twice" : " lies inside another");
                return 0;
            }
        }
    }
    Edit(*doc);
    const Art* first = doc->FindArt(ids.front());
    // The container takes the first id's parent and its slot among those siblings: if the first
    // art is the third child, the container becomes the third child. Art under other parents is
    // moved in as well.
    const ObjectId parent = first->parent;
    const std::vector<ObjectId>& siblings = doc->FindArt(parent)->children;
    const auto place = static_cast<std::size_t>(
        std::find(siblings.begin(), siblings.end(), ids.front()) - siblings.begin());
    Art container;
    container.kind = kind;
    if (kind == ArtKind::Compound) container.style = first->style;
    // The first art's style is copied before AddArt, so the loop below reads no pointer taken
    // earlier.
    const PathStyle paint = first->style;
    container.id = handles_.NewArtId();
    const ObjectId id = container.id;
    doc->AddArt(std::move(container));
    AttachArt(*doc, id, parent, place);
    // Children are appended in the order of ids, not in their old stacking order. For a compound,
    // each one is repainted with the first art's style.
    for (const ObjectId art : ids) {
        DetachArt(*doc, art);
        AttachArt(*doc, art, id, doc->FindArt(id)->children.size());
        if (kind == ArtKind::Compound) doc->FindArt(art)->style = paint;
    }
    return id;
}

void DocumentSet::SelectNone()
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return;
    Edit(*doc);
    // Clears the flag on every art of the document, including locked and hidden art and art on
    // locked or hidden layers, unlike SelectAll.
    for (auto& [id, art] : doc->arts) art.userAttrs &= ~kArtSelected;
}

void DocumentSet::SelectAll()
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return;
    Edit(*doc);
    for (const Layer& layer : doc->layers) {
        // As the host's Select All: nothing on a layer that is locked or hidden.
        if (!layer.editable || !layer.visible) continue;
        // Only direct children of each layer root are selected, and those flagged locked or hidden
        // are skipped. The child list is copied before the loop.
        const std::vector<ObjectId> top = doc->FindArt(layer.root)->children;
        for (ObjectId id : top) {
            const Art* a = doc->FindArt(id);
            if (a != nullptr && !(a->userAttrs & (kArtLocked | kArtHidden))) {
                SetUserAttributes(*doc, id, kArtSelected, kArtSelected);
            }
        }
    }
}

bool DocumentSet::SelectById(ObjectId id)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return false;
    const Art* a = doc->FindArt(id);
    // Only art of the current document that has a parent can be selected.
    if (a == nullptr || a->parent == 0) return false;
    Edit(*doc);
    SetUserAttributes(*doc, id, kArtSelected, kArtSelected);
    return true;
}

ObjectId DocumentSet::AddSymbol(const std::u16string& name, std::vector<SymbolShape> shapes,
                                bool listed)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return 0;
    Edit(*doc);
    Symbol s;
    s.id = handles_.NewObjectId();
    s.name = name;
    s.listed = listed;
    s.shapes = std::move(shapes);
    // Symbols get fresh ids from handles_ and are returned by id; none are made without a current
    // document.
    doc->symbols.push_back(std::move(s));
    return doc->symbols.back().id;
}

// ---- Look-up

Art* DocumentSet::FindArt(ArtHandle art)
{
    // Searches all open documents, not only the current one.
    const ObjectId id = handles_.FromHandle(art);
    Document* doc = DocumentOfArt(id);
    return doc != nullptr ? doc->FindArt(id) : nullptr;
}

const Art* DocumentSet::FindArt(ObjectId id) const
{
    // The const_cast only reuses the lookup; DocumentOfArt changes no document.
    Document* doc = const_cast<DocumentSet*>(this)->DocumentOfArt(id);
    return doc != nullptr ? doc->FindArt(id) : nullptr;
}

Document* DocumentSet::DocumentOfArt(ObjectId id, Art** art)
{
    // Id 0 never names art. Otherwise the first document holding the id wins and, when art is
    // given, its pointer is stored there.
    if (id == 0) return nullptr;
    for (Document& d : documents_) {
        Art* found = d.FindArt(id);
        if (found == nullptr) continue;
        if (art != nullptr) *art = found;
        return &d;
    }
    return nullptr;
}

const Symbol* DocumentSet::FindSymbol(ObjectId id) const
{
    // Open documents are searched before the imported libraries in sources_.
    for (const auto* list : {&documents_, &sources_}) {
        for (const Document& d : *list) {
            if (const Symbol* s = d.FindSymbol(id)) return s;
        }
    }
    return nullptr;
}

bool DocumentSet::ArtBounds(const Document& doc, const Art& art, ArtworkRect* bounds) const
{
    switch (art.kind) {
        case ArtKind::Path:
            return ControlBounds(art.segments, bounds);
        case ArtKind::Text: {
            // A box estimated from the size, as set, through the text's transform.
            const double size = TextSize(doc, art);
            // Size 12 and five characters give a box 36 wide, from 9 above to 3 below the
            // baseline, before the text matrix. Empty text gives a zero-width box and still counts
            // as bounded.
            const double width = 0.6 * size * static_cast<double>(art.text.size());
            const TransformMatrix m = TextMatrix(art);
            bool empty = true;
            ArtworkRect r;
            for (const ArtworkPoint& p :
                 {ArtworkPoint{0, 0.75 * size}, ArtworkPoint{width, 0.75 * size},
                  ArtworkPoint{0, -0.25 * size}, ArtworkPoint{width, -0.25 * size}}) {
                const ArtworkPoint q = Transform(m, p);
                IncludePoint(&r, &empty, q.x, q.y);
            }
            *bounds = r;
            return true;
        }
        case ArtKind::Placed:
        case ArtKind::Symbol:
            *bounds = art.placedBounds;
            return true;
        case ArtKind::Group:
        case ArtKind::Compound: {
            // A clipped group or compound takes the bounds of its first clip child alone, and
            // fails when that child has none.
            if (art.clipped) {
                for (ObjectId c : art.children) {
                    const Art* child = doc.FindArt(c);
                    if (child != nullptr && child->isClip) return ArtBounds(doc, *child, bounds);
                }
            }
            bool empty = true;
            ArtworkRect r;
            // Otherwise the bounds are the union of the child bounds. Children without bounds are
            // skipped, and when no child has bounds the call returns false.
            for (ObjectId c : art.children) {
                const Art* child = doc.FindArt(c);
                ArtworkRect cb;
                if (child == nullptr || !ArtBounds(doc, *child, &cb)) continue;
                IncludePoint(&r, &empty, cb.left, cb.top);
                IncludePoint(&r, &empty, cb.right, cb.bottom);
            }
            if (empty) return false;
            *bounds = r;
            return true;
        }
    }
    return false;
}

std::vector<ObjectId> DocumentSet::MatchingArts(const MatchingArtSpec* specs, int count) const
{
    std::vector<ObjectId> out;
    const Document* doc = CurrentDocument();
    if (doc == nullptr || specs == nullptr) return out;
    // Art is visited in document order and added at most once, as soon as any spec matches. A spec
    // matches when its type is kAnyArt or the art's kind, and the art's attributes under the
    // whichAttr mask equal attr under the same mask. For example, whichAttr kArtSelected with attr
    // 0 picks unselected art. A count of zero or less matches nothing.
    for (ObjectId id : DocumentOrder(*doc)) {
        const Art* a = doc->FindArt(id);
        const std::int32_t attrs = UserAttributes(*a);
        for (int i = 0; i < count; ++i) {
            const MatchingArtSpec& s = specs[i];
            const bool typeOk = s.type == kAnyArt || s.type == static_cast<std::int16_t>(a->kind);
            if (typeOk && (attrs & s.whichAttr) == (s.attr & s.whichAttr)) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

// ---- Undo

Document& DocumentSet::Edit(Document& doc)
{
    // Records the document's state in the journal. Callers run this before their first change, so
    // the recorded state is the one undo restores.
    journal_.Record(doc);
    return doc;
}

void DocumentSet::UndoChanges()
{
    // On restore, the journal finds each document by id.
    journal_.Restore([this](ObjectId id) { return FindDocument(id); });
}

ObjectId DocumentSet::ImportSymbolLibrary(const std::string& windowsPath, std::string* error)
{
    // The library becomes a source document kept apart from the open documents, so it never
    // becomes current, and each symbol gets a new id from handles_.
    const auto bytes = platform::ReadWholeFile(windowsPath);
    if (!bytes) {
        *error = "cannot read " + windowsPath;
        return 0;
    }
    SymbolLibraryResult lib = ParseSymbolLibrary(*bytes);
    if (!lib.ok) {
        *error = lib.error + " (offset " + std::to_string(lib.offset) + ")";
        return 0;
    }
    Document doc;
    doc.id = handles_.NewObjectId();
    doc.name = windowsPath;
    for (Symbol& s : lib.symbols) {
        s.id = handles_.NewObjectId();
        doc.symbols.push_back(std::move(s));
    }
    sources_.push_back(std::move(doc));
    return sources_.back().id;
}

}  // namespace hostsim
