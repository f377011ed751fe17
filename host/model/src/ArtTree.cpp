/*
 * Keeps a document's art tree consistent as art is placed, moved, removed and marked.
 * ResolvePlacement turns a paint order and target into a parent and index, and the caller then
 * uses DetachArt and AttachArt, which keep the parent's list of children, the art's parent link
 * and the layer of the whole subtree in step. Disposal and selection walk the subtree with an
 * explicit stack, and document order is a depth-first preorder under each layer root. The rest is
 * matrix arithmetic for placed art, point text and the arrowheads drawn at the ends of open paths.
 */
#include "ArtTree.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "hostsim/Geometry.h"

namespace hostsim {

namespace {

bool IsContainer(const Art& art)
{
    return art.kind == ArtKind::Group || art.kind == ArtKind::Compound;
}

// When child is not in the list, the result is children.size(), one past the last index.
std::size_t IndexInParent(const Art& parent, ObjectId child)
{
    auto it = std::find(parent.children.begin(), parent.children.end(), child);
    return static_cast<std::size_t>(it - parent.children.begin());
}

}  // namespace

ObjectId CurrentLayerRoot(const Document& doc)
{
    if (doc.layers.empty()) return 0;
    // A current layer index that is out of range falls back to the first layer instead of failing.
    const std::size_t i = doc.currentLayer < doc.layers.size() ? doc.currentLayer : 0;
    return doc.layers[i].root;
}

bool LayerEditable(const Document& doc, ObjectId parent)
{
    const Art* p = doc.FindArt(parent);
    const Layer* l = p != nullptr ? doc.FindLayer(p->layer) : nullptr;
    // Also true when the parent art or its layer cannot be found, so only a layer that is known
    // and not editable refuses changes.
    return l == nullptr || l->editable;
}

bool IsInside(const Document& doc, ObjectId id, ObjectId art)
{
    // Follows parent links upward from id; a parent of 0 ends the walk, and a missing art on the
    // way means id is not inside.
    for (ObjectId cur = id; cur != 0;) {
        if (cur == art) return true;
        const Art* a = doc.FindArt(cur);
        if (a == nullptr) return false;
        cur = a->parent;
    }
    return false;
}

HostErr ResolvePlacement(const Document& doc, ObjectId art, ArtKind kind, std::int16_t order,
                         ObjectId target, ObjectId* parent, std::size_t* index)
{
    const Art* t = target != 0 ? doc.FindArt(target) : nullptr;
    if (target != 0 && t == nullptr) return kBadArtErr;
    // An existing art that is detached (parent 0) cannot keep its place, so it is reported as a
    // bad art.
    if (order == kPlaceDefault && t == nullptr && art != 0) {
        // Paint order 0 without a target leaves an existing art where it is.
        const Art* a = doc.FindArt(art);
        if (a == nullptr || a->parent == 0) return kBadArtErr;
        *parent = a->parent;
        *index = IndexInParent(*doc.FindArt(a->parent), art);
        return kNoErr;
    }
    // The default order is chosen from the target: with no target, above all art of the current
    // layer; inside a group or compound path, on top of its children; otherwise directly above the
    // target.
    if (order == kPlaceDefault) {
        if (t == nullptr)
            order = kPlaceAboveAll;
        else
            order = IsContainer(*t) ? kPlaceInsideOnTop : kPlaceAbove;
    }
    ObjectId p = 0;
    std::size_t i = 0;
    switch (order) {
        case kPlaceAboveAll:
        case kPlaceBelowAll: {
            p = CurrentLayerRoot(doc);
            if (p == 0) return kNoDocumentErr;
            const Art* root = doc.FindArt(p);
            // Above all appends after the last child; below all inserts at index 0.
            i = order == kPlaceAboveAll ? root->children.size() : 0;
            break;
        }
        case kPlaceAbove:
        case kPlaceBelow: {
            // Placing an art above or below itself is refused, as is a target with no parent, such
            // as a layer root.
            if (t == nullptr || t->parent == 0 || target == art) return kBadParameterErr;
            p = t->parent;
            const Art* pa = doc.FindArt(p);
            // Example: a target at index 2 gives index 3 for above and index 2 for below.
            i = IndexInParent(*pa, target) + (order == kPlaceAbove ? 1 : 0);
            break;
        }
        case kPlaceInsideOnTop:
        case kPlaceInsideOnBottom: {
            if (t == nullptr || !IsContainer(*t)) return kBadParameterErr;
            p = target;
            i = order == kPlaceInsideOnTop ? t->children.size() : 0;
            break;
        }
        default:
            return kBadParameterErr;
    }
    // Refuses a parent that is the art itself or one of its descendants, since that would make a
    // cycle in the tree.
    if (art != 0 && IsInside(doc, p, art)) return kBadParameterErr;
    const Art* pa = doc.FindArt(p);
    // A compound path may only hold paths.
    if (pa->kind == ArtKind::Compound && kind != ArtKind::Path) return kBadParameterErr;
    // An art already in the parent below the place moves the place down by one once detached.
    if (art != 0) {
        const Art* a = doc.FindArt(art);
        // Example: the art at index 1, the target at index 3, above gives 4; once the art is
        // detached the target sits at 2, so the art must go to 3.
        if (a != nullptr && a->parent == p && IndexInParent(*pa, art) < i) --i;
    }
    *parent = p;
    *index = i;
    return kNoErr;
}

void DetachArt(Document& doc, ObjectId art)
{
    Art* a = doc.FindArt(art);
    if (a == nullptr || a->parent == 0) return;
    Art* p = doc.FindArt(a->parent);
    if (p != nullptr) {
        auto& c = p->children;
        // Removes every occurrence of the id from the parent's list.
        c.erase(std::remove(c.begin(), c.end(), art), c.end());
    }
    // The parent link is cleared even when the parent art cannot be found.
    a->parent = 0;
}

namespace {

void SetLayer(Document& doc, ObjectId art, ObjectId layer)
{
    Art* a = doc.FindArt(art);
    if (a == nullptr) return;
    a->layer = layer;
    // Recurses once per level of the subtree.
    for (ObjectId c : a->children) SetLayer(doc, c, layer);
}

}  // namespace

void AttachArt(Document& doc, ObjectId art, ObjectId parent, std::size_t index)
{
    Art* p = doc.FindArt(parent);
    Art* a = doc.FindArt(art);
    if (p == nullptr || a == nullptr) return;
    // An index past the end is clamped, so the art is appended.
    if (index > p->children.size()) index = p->children.size();
    p->children.insert(p->children.begin() + static_cast<std::ptrdiff_t>(index), art);
    a->parent = parent;
    // The art and all its descendants take the parent's layer.
    SetLayer(doc, art, p->layer);
}

void DisposeArtTree(Document& doc, ObjectId art)
{
    // Detaching first keeps the parent from holding the id of an erased art.
    DetachArt(doc, art);
    std::vector<ObjectId> stack{art};
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (const Art* a = doc.FindArt(id)) {
            // The children are pushed before the art is erased, since they can only be read from
            // the art itself.
            stack.insert(stack.end(), a->children.begin(), a->children.end());
        }
        doc.EraseArt(id);
    }
}

std::int32_t UserAttributes(const Art& art)
{
    // The clip-mask bit is taken from isClip, not from the stored attributes.
    return art.userAttrs | (art.isClip ? kArtIsClipMask : 0);
}

void SetUserAttributes(Document& doc, ObjectId art, std::int32_t mask, std::int32_t value)
{
    Art* a = doc.FindArt(art);
    if (a == nullptr) return;
    // The clip-mask bit is split off, so it sets isClip and never lands in userAttrs.
    const std::int32_t plain = mask & ~kArtIsClipMask;
    a->userAttrs = (a->userAttrs & ~plain) | (value & plain);
    if (mask & kArtIsClipMask) a->isClip = (value & kArtIsClipMask) != 0;
    const bool locked = (a->userAttrs & kArtLocked) != 0;
    // A locked art cannot stay selected, whatever the value asked for.
    if (locked) a->userAttrs &= ~kArtSelected;
    const bool selectChange = (mask & kArtSelected) != 0;
    // Descendants are only visited when the selected bit is in the mask or the art is locked; a
    // locked art is never selected here, so its descendants are deselected.
    if (!selectChange && !locked) return;
    const bool selected = (a->userAttrs & kArtSelected) != 0;
    std::vector<ObjectId> stack(a->children.begin(), a->children.end());
    while (!stack.empty()) {
        Art* c = doc.FindArt(stack.back());
        stack.pop_back();
        if (c == nullptr) continue;
        // A locked descendant is never selected, but it is still deselected.
        if (selected && !(c->userAttrs & kArtLocked)) c->userAttrs |= kArtSelected;
        if (!selected) c->userAttrs &= ~kArtSelected;
        stack.insert(stack.end(), c->children.begin(), c->children.end());
    }
}

std::vector<ObjectId> DocumentOrder(const Document& doc)
{
    std::vector<ObjectId> out;
    for (const Layer& layer : doc.layers) {
        const Art* root = doc.FindArt(layer.root);
        if (root == nullptr) continue;
        // Children are pushed in reverse so the first child pops first. Example: children A and B,
        // with A holding A1, give A, A1, B.
        std::vector<ObjectId> stack(root->children.rbegin(), root->children.rend());
        while (!stack.empty()) {
            const ObjectId id = stack.back();
            stack.pop_back();
            const Art* a = doc.FindArt(id);
            if (a == nullptr) continue;
            out.push_back(id);
            stack.insert(stack.end(), a->children.rbegin(), a->children.rend());
        }
    }
    return out;
}

void TransformPlacement(Art& a, const TransformMatrix& m)
{
    const ArtworkRect b = a.placedBounds;
    bool empty = true;
    ArtworkRect r;
    // The new bounds enclose the four transformed corners, so under a rotation they are the
    // axis-aligned box around the turned rectangle.
    for (const ArtworkPoint& p :
         {ArtworkPoint{b.left, b.top}, ArtworkPoint{b.right, b.top}, ArtworkPoint{b.left, b.bottom},
          ArtworkPoint{b.right, b.bottom}}) {
        const ArtworkPoint q = Transform(m, p);
        IncludePoint(&r, &empty, q.x, q.y);
    }
    a.placedBounds = r;
    a.matrix = ComposeMatrix(m, a.matrix);
}

double TextSize(const Document& doc, const Art& art)
{
    if (const CharStyleDef* s = doc.FindCharStyle(art.charStyle)) {
        // A style whose features have no size also falls back to 12.
        if (s->features.size) return *s->features.size;
    }
    return 12.0;
}

TransformMatrix TextMatrix(const Art& text)
{
    TransformMatrix m = text.matrix;
    // The matrix's own translation is replaced by the anchor.
    m.tx = text.anchor.x;
    m.ty = text.anchor.y;
    return m;
}

// Example: a scale of 2 in x and 3 in y gives the square root of 6.
double MatrixScale(const TransformMatrix& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

TransformMatrix ComposeMatrix(const TransformMatrix& m, const TransformMatrix& o)
{
    // Affine composition with columns (a, b), (c, d) and (tx, ty): o is applied first, then m.
    return {m.a * o.a + m.c * o.b, m.b * o.a + m.d * o.b,          m.a * o.c + m.c * o.d,
            m.b * o.c + m.d * o.d, m.a * o.tx + m.c * o.ty + m.tx, m.b * o.tx + m.d * o.ty + m.ty};
}

namespace {

// The point a path end's direction comes from: the nearest handle or anchor that differs.
ArtworkPoint EndDirectionSource(const std::vector<PathSegment>& segs, bool atEnd)
{
    // Requires at least two segments, which PathArrowheads checks before calling.
    const std::size_t n = segs.size();
    const PathSegment& endSeg = atEnd ? segs[n - 1] : segs[0];
    const PathSegment& next = atEnd ? segs[n - 2] : segs[1];
    // For the start these are its out handle, the next anchor's in handle and the next anchor; for
    // the end, the mirror of these. When all of them coincide with the end anchor, the next anchor
    // comes back and the direction has zero length.
    const ArtworkPoint candidates[3] = {atEnd ? endSeg.in : endSeg.out, atEnd ? next.out : next.in,
                                        next.p};
    for (const ArtworkPoint& c : candidates) {
        if (c.x != endSeg.p.x || c.y != endSeg.p.y) return c;
    }
    return next.p;
}

TransformMatrix ArrowheadMatrix(const ArtworkPoint& tip, const ArtworkPoint& from, double width,
                                double scale)
{
    double dx = tip.x - from.x, dy = tip.y - from.y;
    const double len = std::hypot(dx, dy);
    // The negated test also catches a NaN length; in either case the arrowhead points along +x.
    if (!(len > 0.0)) {
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= len;
        dy /= len;
    }
    // Example: a stroke width of 2 and a scale of 50 give s = 1. The matrix turns +x onto the unit
    // direction from the source to the tip and moves the origin to the tip.
    const double s = width * scale / 100.0;
    return {dx * s, dy * s, -dy * s, dx * s, tip.x, tip.y};
}

}  // namespace

std::vector<PlacedArrowhead> PathArrowheads(const DocumentSet& docs, const Art& path)
{
    std::vector<PlacedArrowhead> placed;
    if (path.kind != ArtKind::Path || !path.hasEffects || !path.style.strokePaint ||
        path.segments.size() < 2 || path.closed) {
        return placed;
    }
    const std::optional<ArrowheadSettings> arrows = FindArrowheads(path.effects);
    if (!arrows) return placed;
    const double width = path.style.stroke.width;
    const struct {
        ObjectId symbol;
        double scale;
        bool atEnd;
    } ends[] = {{arrows->startSymbol, arrows->startScale, false},
                {arrows->endSymbol, arrows->endScale, true}};
    for (const auto& end : ends) {
        // A symbol id of 0 or one that cannot be found skips that end, so zero, one or two
        // arrowheads come back.
        const Symbol* symbol = end.symbol != 0 ? docs.FindSymbol(end.symbol) : nullptr;
        if (symbol == nullptr) continue;
        const ArtworkPoint& tip = end.atEnd ? path.segments.back().p : path.segments.front().p;
        placed.push_back({symbol, ArrowheadMatrix(tip, EndDirectionSource(path.segments, end.atEnd),
                                                  width, end.scale)});
    }
    return placed;
}

}  // namespace hostsim
