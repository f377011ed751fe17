// The art suites: the art tree, paths, path styles, groups, matching art and transforms.

#include <algorithm>
#include <cmath>

#include "ArtTree.h"
#include "HostLog.h"
#include "SuiteImpl.h"
#include "hostsim/Geometry.h"

namespace hostsim::impl {

// Resolves a handle to the document that holds its art: false without a host or when no document
// holds it, and *doc is written only on success, while the art pointer is handed on to
// DocumentOfArt.
bool LookupArt(HostApp* host, ArtHandle handle, Document** doc, Art** art)
{
    if (host == nullptr) return false;
    Document* d = host->DocumentOfArt(host->FromHandle(handle), art);
    if (d == nullptr) return false;
    *doc = d;
    return true;
}

namespace {

bool Finite(const ArtworkPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// True when the anchor and both handles of each of the first count segments are finite; a count of
// zero or less reads nothing, so a null array with count 0 passes, which InsertPathSegments
// depends on.
bool FiniteSegments(const PathSegment* s, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!Finite(s[i].p) || !Finite(s[i].in) || !Finite(s[i].out)) return false;
    }
    return true;
}

// Copies the art of `from` with its descendants into `to` (the same document or another),
// detached; the copy's id. Text copied into another document takes its character style along
// when that document has none of the name (one it has already is kept).
ObjectId CopyTree(HostApp* h, const Document& from, Document& to, ObjectId id)
{
    // id must name art in from, since the lookup result is dereferenced as it stands; the copy
    // starts as a full value copy, fields and child ids included.
    Art copy = *from.FindArt(id);
    if (&from != &to && copy.kind == ArtKind::Text && !copy.charStyle.empty() &&
        to.FindCharStyle(copy.charStyle) == nullptr) {
        if (const CharStyleDef* style = from.FindCharStyle(copy.charStyle)) {
            CharStyleDef carried = *style;
            // The carried style gets a fresh object id rather than keeping the one it had in from.
            carried.id = h->NewObjectId();
            to.charStyles.push_back(std::move(carried));
        }
    }
    // A fresh art id and no parent: the copy stays detached until the caller attaches it, as
    // DuplicateArt does right after.
    copy.id = h->NewArtId();
    copy.parent = 0;
    std::vector<ObjectId> kids;
    // Children are copied first, depth first, so each child copy already sits in to before its
    // parent is added. Example: a group of paths A and B copies A, then B, then adds the group
    // with no children and links A and B back in that order.
    for (ObjectId c : copy.children) kids.push_back(CopyTree(h, from, to, c));
    // The copied list still names the source's children; it is emptied so that only the new ids
    // are pushed below.
    copy.children.clear();
    // Taken before copy is moved into the document on the next line.
    const ObjectId newId = copy.id;
    to.AddArt(std::move(copy));
    // Each child copy gets the new parent, and the parent lists the copies in the source's order.
    for (ObjectId k : kids) {
        Art* n = to.FindArt(newId);
        to.FindArt(k)->parent = newId;
        n->children.push_back(k);
    }
    return newId;
}

// Applies f to the art, or to every path inside a group or compound path.
template <class F>
void ForEachPath(Document& doc, Art& art, F f)
{
    // A plain path gets f and ends the walk; a compound path gets f itself and then its members;
    // any other kind only passes the walk on to its children, whose own kinds decide again.
    if (art.kind == ArtKind::Path) {
        f(art);
        return;
    }
    if (art.kind == ArtKind::Compound) f(art);
    // The loop runs over a copy of the child list, so f may change the children of the art it is
    // given without upsetting the iteration; ids that no longer resolve are skipped.
    for (ObjectId c : std::vector<ObjectId>(art.children)) {
        if (Art* child = doc.FindArt(c)) ForEachPath(doc, *child, f);
    }
}

const ArtSuite kArt = {
    .NewArt = [](std::int16_t type, std::int16_t paintOrder, ArtHandle target,
                 ArtHandle* art) -> HostErr {
        return WithHost([&](HostApp* h) {
            // The out handle is cleared before the type check, so it is null after a rejected
            // type.
            if (art == nullptr) return kBadParameterErr;
            *art = nullptr;
            // Only group, path and compound path can be made; the kind is a plain cast of the type
            // code, and GetArtType casts back the same way, so the two numberings are one.
            if (type != kGroupArt && type != kPathArt && type != kCompoundPathArt)
                return kBadParameterErr;
            Art a;
            a.kind = static_cast<ArtKind>(type);
            // New art of all three kinds starts with the default path style.
            a.style = DefaultPathStyle();
            return h->AddNewArt(std::move(a), paintOrder, target, true, art);
        });
    },
    .DisposeArt = [](ArtHandle art) -> HostErr {
        return WithArt(art, [](HostApp* h, Document& d, Art& a) {
            // Art without a parent cannot be disposed; the same rule guards reorder, duplicate,
            // attribute changes and transforms.
            if (a.parent == 0) return kBadParameterErr;
            // Edit is called on the document before the tree changes, as before the other art
            // changes in these suites.
            h->Edit(d);
            DisposeArtTree(d, a.id);
            return kNoErr;
        });
    },
    .ReorderArt = [](ArtHandle art, std::int16_t paintOrder, ArtHandle target) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (a.parent == 0) return kBadParameterErr;
            const ObjectId t = h->FromHandle(target);
            // A given target must be art of this same document, or the call fails with kBadArtErr
            // before anything changes.
            if (target != nullptr && d.FindArt(t) == nullptr) return kBadArtErr;
            ObjectId parent = 0;
            std::size_t index = 0;
            // Works out the new parent and index for paintOrder against the target; the art's own
            // id goes in here, while DuplicateArt passes 0.
            if (HostErr e = ResolvePlacement(d, a.id, a.kind, paintOrder, t, &parent, &index))
                return e;
            // The lock is checked on the destination parent, not on the art's current place.
            if (!LayerEditable(d, parent)) return kLockedErr;
            const ObjectId id = a.id;
            h->Edit(d);
            // Detached, then attached at the index worked out above; only the position changes,
            // the id stays.
            DetachArt(d, id);
            AttachArt(d, id, parent, index);
            return kNoErr;
        });
    },
    .DuplicateArt = [](ArtHandle art, std::int16_t paintOrder, ArtHandle target,
                       ArtHandle* copy) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& from, Art& a) {
            // Art with no parent cannot be copied, and there must be somewhere to put the new
            // handle.
            if (copy == nullptr || a.parent == 0) return kBadParameterErr;
            // Without a target, art of another document is copied into the current one.
            Document* current = h->CurrentDocument();
            // With a target, or when no document is current, the copy goes into the art's own
            // document, where the target must then be found.
            Document& d = target == nullptr && current != nullptr ? *current : from;
            const ObjectId t = h->FromHandle(target);
            if (target != nullptr && d.FindArt(t) == nullptr) return kBadArtErr;
            ObjectId parent = 0;
            std::size_t index = 0;
            // Passes 0 as the art id, since the copy has none until CopyTree makes it.
            if (HostErr e = ResolvePlacement(d, 0, a.kind, paintOrder, t, &parent, &index))
                return e;
            if (!LayerEditable(d, parent)) return kLockedErr;
            const ObjectId source = a.id;
            h->Edit(d);
            // The tree is copied, detached, into d (possibly another document, carrying character
            // styles as CopyTree describes), then attached where ResolvePlacement said.
            const ObjectId id = CopyTree(h, from, d, source);
            AttachArt(d, id, parent, index);
            *copy = h->ToHandle<ArtHandle>(id);
            return kNoErr;
        });
    },
    .GetArtType = [](ArtHandle art, std::int16_t* type) -> HostErr {
        return WithArt(art, [&](HostApp*, Document&, Art& a) {
            if (type == nullptr) return kBadParameterErr;
            *type = static_cast<std::int16_t>(a.kind);
            return kNoErr;
        });
    },
    .GetArtParent = [](ArtHandle art, ArtHandle* parent) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document&, Art& a) {
            if (parent == nullptr) return kBadParameterErr;
            *parent = h->ToHandle<ArtHandle>(a.parent);
            return kNoErr;
        });
    },
    .GetArtFirstChild = [](ArtHandle art, ArtHandle* child) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document&, Art& a) {
            if (child == nullptr) return kBadParameterErr;
            *child = a.children.empty() ? nullptr : h->ToHandle<ArtHandle>(a.children.front());
            return kNoErr;
        });
    },
    .GetArtSibling = [](ArtHandle art, ArtHandle* sibling) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (sibling == nullptr) return kBadParameterErr;
            *sibling = nullptr;
            // Art whose parent is not found, such as art with parent 0, has no siblings: null with
            // kNoErr.
            const Art* p = d.FindArt(a.parent);
            if (p == nullptr) return kNoErr;
            // Siblings come from the parent's child list: with children [5, 7, 9], art 7 gets 9
            // here and 5 from GetArtPriorSibling, while 9 gets null here.
            auto it = std::find(p->children.begin(), p->children.end(), a.id);
            if (it != p->children.end() && it + 1 != p->children.end())
                *sibling = h->ToHandle<ArtHandle>(*(it + 1));
            return kNoErr;
        });
    },
    .GetArtPriorSibling = [](ArtHandle art, ArtHandle* sibling) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (sibling == nullptr) return kBadParameterErr;
            *sibling = nullptr;
            const Art* p = d.FindArt(a.parent);
            if (p == nullptr) return kNoErr;
            auto it = std::find(p->children.begin(), p->children.end(), a.id);
            // Mirror of GetArtSibling: the first child gets null.
            if (it != p->children.end() && it != p->children.begin())
                *sibling = h->ToHandle<ArtHandle>(*(it - 1));
            return kNoErr;
        });
    },
    .GetArtLayer = [](ArtHandle art, LayerHandle* layer) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document&, Art& a) {
            if (layer == nullptr) return kBadParameterErr;
            *layer = h->ToHandle<LayerHandle>(a.layer);
            return kNoErr;
        });
    },
    .GetArtBounds = [](ArtHandle art, ArtworkRect* bounds) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (bounds == nullptr) return kBadParameterErr;
            // Art the host cannot bound still succeeds, with a default-constructed rect.
            if (!h->ArtBounds(d, a, bounds)) *bounds = ArtworkRect{};
            return kNoErr;
        });
    },
    .GetArtTransformBounds = [](ArtHandle art, const TransformMatrix* matrix, std::int32_t flags,
                                ArtworkRect* bounds) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (bounds == nullptr) return kBadParameterErr;
            // A null matrix means a default-constructed TransformMatrix.
            const TransformMatrix m = matrix != nullptr ? *matrix : TransformMatrix{};
            // For a path every anchor and both handles are transformed and boxed, which encloses
            // the curve but can be wider than it; a path with no segments gives a default rect.
            if (a.kind == ArtKind::Path) {
                bool empty = true;
                ArtworkRect r;
                for (const PathSegment& s : a.segments) {
                    for (const ArtworkPoint& p : {s.p, s.in, s.out}) {
                        const ArtworkPoint q = Transform(m, p);
                        IncludePoint(&r, &empty, q.x, q.y);
                    }
                }
                *bounds = empty ? ArtworkRect{} : r;
                return kNoErr;
            }
            // Other art: the four corners of its untransformed bounds are transformed and boxed,
            // so a rotation widens the result. Example: a 10 by 10 square rotated 45 degrees gives
            // a box about 14.14 wide.
            ArtworkRect b;
            if (!h->ArtBounds(d, a, &b)) {
                *bounds = ArtworkRect{};
                return kNoErr;
            }
            bool empty = true;
            ArtworkRect r;
            for (const ArtworkPoint& p :
                 {ArtworkPoint{b.left, b.top}, ArtworkPoint{b.right, b.top},
                  ArtworkPoint{b.left, b.bottom}, ArtworkPoint{b.right, b.bottom}}) {
                const ArtworkPoint q = Transform(m, p);
                IncludePoint(&r, &empty, q.x, q.y);
            }
            *bounds = r;
            return kNoErr;
        });
    },
    .GetArtUserAttr = [](ArtHandle art, std::int32_t mask, std::int32_t* attributes) -> HostErr {
        return WithArt(art, [&](HostApp*, Document&, Art& a) {
            if (attributes == nullptr) return kBadParameterErr;
            *attributes = UserAttributes(a) & mask;
            return kNoErr;
        });
    },
    .SetArtUserAttr = [](ArtHandle art, std::int32_t mask, std::int32_t attributes) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (a.parent == 0) return kBadParameterErr;
            const ObjectId id = a.id;
            h->Edit(d);
            SetUserAttributes(d, id, mask, attributes);
            return kNoErr;
        });
    },
    .GetArtCenterPointVisible = &ArtFlag<&Art::centerPointVisible>::Get,
    .SetArtCenterPointVisible = &ArtFlag<&Art::centerPointVisible>::Set,
    .ValidArt = [](ArtHandle art, bool searchAllLayerLists) -> bool {
        // Looks only in the current document: false without a host, without a document, or for art
        // that another document holds.
        HostApp* h = Host();
        if (h == nullptr) return false;
        const Document* doc = h->CurrentDocument();
        return doc != nullptr && doc->FindArt(h->FromHandle(art)) != nullptr;
    },
};

const PathSuite kPath = {
    .GetPathSegmentCount = [](ArtHandle art, std::int16_t* count) -> HostErr {
        return WithPath(art, [&](HostApp*, Document&, Art& a) {
            if (count == nullptr) return kBadParameterErr;
            *count = static_cast<std::int16_t>(a.segments.size());
            return kNoErr;
        });
    },
    .SetPathSegmentCount = [](ArtHandle art, std::int16_t count) -> HostErr {
        return WithPath(art, [&](HostApp* h, Document& d, Art& a) {
            if (count < 0) return kBadParameterErr;
            h->Edit(d);
            Art& p = *d.FindArt(a.id);
            // Growing repeats the last segment, or adds default segments to an empty path;
            // shrinking drops from the end. Example: 3 segments set to 5 gives two more copies of
            // segment 3.
            const PathSegment fillWith = p.segments.empty() ? PathSegment{} : p.segments.back();
            p.segments.resize(static_cast<std::size_t>(count), fillWith);
            return kNoErr;
        });
    },
    .GetPathSegments = [](ArtHandle art, std::int16_t first, std::int16_t count,
                          PathSegment* segments) -> HostErr {
        return WithPath(art, [&](HostApp*, Document&, Art& a) {
            // The range [first, first + count) must lie inside the path; the sum is taken in
            // size_t, so two large int16 values cannot wrap. Example: with 4 segments, first 2 and
            // count 2 is read, first 3 and count 2 is rejected; count 0 needs no buffer.
            if (first < 0 || count < 0 || (count > 0 && segments == nullptr) ||
                static_cast<std::size_t>(first) + static_cast<std::size_t>(count) >
                    a.segments.size()) {
                return kBadParameterErr;
            }
            std::copy_n(a.segments.begin() + first, count, segments);
            return kNoErr;
        });
    },
    .SetPathSegments = [](ArtHandle art, std::int16_t first, std::int16_t count,
                          const PathSegment* segments) -> HostErr {
        return WithPath(art, [&](HostApp* h, Document& d, Art& a) {
            // Same range rule as GetPathSegments plus finite coordinates; it overwrites in place
            // and never changes the segment count.
            if (first < 0 || count < 0 || (count > 0 && segments == nullptr) ||
                static_cast<std::size_t>(first) + static_cast<std::size_t>(count) >
                    a.segments.size() ||
                !FiniteSegments(segments, count)) {
                return kBadParameterErr;
            }
            h->Edit(d);
            std::copy_n(segments, count, d.FindArt(a.id)->segments.begin() + first);
            return kNoErr;
        });
    },
    .InsertPathSegments = [](ArtHandle art, std::int16_t position, std::int16_t count,
                             const PathSegment* segments) -> HostErr {
        return WithPath(art, [&](HostApp* h, Document& d, Art& a) {
            // position is the index after which to insert, -1 meaning the very start; the total
            // may not pass 32767, so the count still fits the int16 of GetPathSegmentCount.
            if (position < -1 || count < 0 || (count > 0 && segments == nullptr) ||
                !FiniteSegments(segments, count) ||
                a.segments.size() + static_cast<std::size_t>(count) > 32767) {
                return kBadParameterErr;
            }
            h->Edit(d);
            auto& segs = d.FindArt(a.id)->segments;
            // The insertion point is position + 1, clamped to the end. Example: with 3 segments,
            // position -1 inserts at 0, position 0 at 1, and position 10 appends at 3.
            const std::size_t at = std::min(static_cast<std::size_t>(position + 1), segs.size());
            segs.insert(segs.begin() + static_cast<std::ptrdiff_t>(at), segments, segments + count);
            return kNoErr;
        });
    },
    .DeletePathSegments = [](ArtHandle art, std::int16_t first, std::int16_t count) -> HostErr {
        return WithPath(art, [&](HostApp* h, Document& d, Art& a) {
            // Same range rule as GetPathSegments; a count of 0 removes nothing but still goes
            // through Edit.
            if (first < 0 || count < 0 ||
                static_cast<std::size_t>(first) + static_cast<std::size_t>(count) >
                    a.segments.size()) {
                return kBadParameterErr;
            }
            h->Edit(d);
            auto& segs = d.FindArt(a.id)->segments;
            segs.erase(segs.begin() + first, segs.begin() + first + count);
            return kNoErr;
        });
    },
    .GetPathClosed = &ArtFlag<&Art::closed, kPathArt>::Get,
    .SetPathClosed = &ArtFlag<&Art::closed, kPathArt>::Set,
    .GetPathIsClip = &ArtFlag<&Art::isClip, kPathArt>::Get,
    .SetPathIsClip = &ArtFlag<&Art::isClip, kPathArt>::Set,
};

const PathStyleSuite kPathStyle = {
    .GetPathStyle = [](ArtHandle art, PathStyle* style, bool* hasAdvancedFill) -> HostErr {
        return WithArt(art, [&](HostApp*, Document& d, Art& a) {
            if (style == nullptr) return kBadParameterErr;
            // hasAdvancedFill is optional and, when given, is set to false.
            if (hasAdvancedFill != nullptr) *hasAdvancedFill = false;
            // A path reports its own style; a compound path reports the style of its first member
            // path, or its own when it has none; any other kind is rejected.
            if (a.kind == ArtKind::Path) {
                *style = a.style;
                return kNoErr;
            }
            if (a.kind != ArtKind::Compound) return kBadParameterErr;
            for (ObjectId c : a.children) {
                const Art* child = d.FindArt(c);
                if (child != nullptr && child->kind == ArtKind::Path) {
                    *style = child->style;
                    return kNoErr;
                }
            }
            *style = a.style;
            return kNoErr;
        });
    },
    .SetPathStyle = [](ArtHandle art, const PathStyle* style) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            // Rejects a non-finite stroke width and a dash count outside 0 to kMaxDashCount; other
            // fields are taken as given.
            if (style == nullptr || !std::isfinite(style->stroke.width) ||
                style->stroke.dash.length < 0 || style->stroke.dash.length > kMaxDashCount) {
                return kBadParameterErr;
            }
            if (a.kind != ArtKind::Path && a.kind != ArtKind::Compound && a.kind != ArtKind::Group)
                return kBadParameterErr;
            h->Edit(d);
            // Every path under a group, at any depth, and a compound path together with each of
            // its members, takes the whole style; a group's own style is left as it was.
            ForEachPath(d, *d.FindArt(a.id), [&](Art& p) { p.style = *style; });
            return kNoErr;
        });
    },
    .ApplyPaint = [](ArtHandle art, const FillStyle* paint, bool toStroke) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            if (paint == nullptr) return kBadParameterErr;
            if (a.kind != ArtKind::Path && a.kind != ArtKind::Compound && a.kind != ArtKind::Group)
                return kBadParameterErr;
            h->Edit(d);
            ForEachPath(d, *d.FindArt(a.id), [&](Art& p) {
                // Paint counts as on unless its colour kind is kNoColor.
                const bool on = paint->color.kind != kNoColor;
                // On the stroke only colour and overprint change, keeping width and dashes; on the
                // fill the whole FillStyle is replaced.
                if (toStroke) {
                    p.style.strokePaint = on;
                    p.style.stroke.color = paint->color;
                    p.style.stroke.overprint = paint->overprint;
                } else {
                    p.style.fillPaint = on;
                    p.style.fill = *paint;
                }
            });
            return kNoErr;
        });
    },
    .ImportStyles = [](const UnicodeString& path, DocumentHandle* source) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (source == nullptr) return kBadParameterErr;
            *source = nullptr;
            std::string error;
            // A zero id means the library did not load; the path and any error text are logged
            // either way.
            const ObjectId doc = h->ImportSymbolLibrary(ToUtf8(path), &error);
            Json fields = {{"path", ToUtf8(path)}};
            if (!error.empty()) fields["error"] = error;
            LogCall(*h, "ImportStyles", fields, doc != 0 ? kNoErr : kNotFoundErr);
            if (doc == 0) return kNotFoundErr;
            *source = h->ToHandle<DocumentHandle>(doc);
            return kNoErr;
        });
    },
};

const GroupSuite kGroup = {
    .GetGroupClipped = &ArtFlag<&Art::clipped, kGroupArt>::Get,
    .SetGroupClipped = &ArtFlag<&Art::clipped, kGroupArt>::Set,
};

HostErr Matching(const MatchingArtSpec* specs, int count, std::vector<ArtHandle>* matches)
{
    return WithHost([&](HostApp* h) {
        // Checked before the document, so bad arguments give kBadParameterErr even with no
        // document open; specs may be null only when count is 0.
        if (matches == nullptr || count < 0 || (count > 0 && specs == nullptr))
            return kBadParameterErr;
        // Cleared first, so the list is empty after kNoDocumentErr.
        matches->clear();
        if (h->CurrentDocument() == nullptr) return kNoDocumentErr;
        for (ObjectId id : h->MatchingArts(specs, count))
            matches->push_back(h->ToHandle<ArtHandle>(id));
        return kNoErr;
    });
}

const MatchingArtSuite kMatching = {
    .GetMatchingArt = [](const MatchingArtSpec* specs, std::int16_t count,
                         std::vector<ArtHandle>* matches) -> HostErr {
        return Matching(specs, count, matches);
    },
    .GetSelectedArt = [](std::vector<ArtHandle>* matches) -> HostErr {
        const MatchingArtSpec spec{kAnyArt, kArtSelected, kArtSelected};
        // An error from the search ends the call with the list as Matching left it.
        if (HostErr e = Matching(&spec, 1, matches)) return e;
        // Before the arts, the group of each layer that holds selected art, bottom layer first.
        return WithHost([&](HostApp* h) {
            // Matching returned kNoErr only after finding a current document, so this pointer is
            // set.
            const Document& d = *h->CurrentDocument();
            std::vector<ArtHandle> roots;
            // At most one root per layer, because of the break, in the order of d.layers. Example:
            // two selected arts on layer A and one on layer C give [root A, root C, then the three
            // arts].
            for (const Layer& layer : d.layers) {
                for (ArtHandle art : *matches) {
                    const Art* a = d.FindArt(h->FromHandle(art));
                    if (a != nullptr && a->layer == layer.id) {
                        roots.push_back(h->ToHandle<ArtHandle>(layer.root));
                        break;
                    }
                }
            }
            matches->insert(matches->begin(), roots.begin(), roots.end());
            return kNoErr;
        });
    },
};

// Flag 1 maps the art itself: a path (its stroke width times lineScale), a compound path with
// its member paths, text, placed art or a symbol instance; a group has nothing of its own. Flag
// 0x40 goes on into a group's children with the same flags, so a group moves whole only with both.
void TransformTree(Document& d, Art& a, const TransformMatrix& m, double lineScale,
                   std::int32_t flags)
{
    if (flags & kTransformObjects) {
        for (PathSegment& s : a.segments) {
            s.p = Transform(m, s.p);
            s.in = Transform(m, s.in);
            s.out = Transform(m, s.out);
        }
        // Only a plain path scales its stroke width; members of a compound path get it through the
        // recursion below, since they are paths. Example: lineScale 2 turns a width of 1 into 2.
        if (a.kind == ArtKind::Path) a.style.stroke.width *= lineScale;
        if (a.kind == ArtKind::Text) {
            // Text composes m with its current text matrix, and its anchor becomes that matrix's
            // translation.
            a.matrix = ComposeMatrix(m, TextMatrix(a));
            a.anchor = {a.matrix.tx, a.matrix.ty};
        }
        if (a.kind == ArtKind::Placed || a.kind == ArtKind::Symbol) TransformPlacement(a, m);
    }
    const bool intoChildren = (a.kind == ArtKind::Compound && (flags & kTransformObjects)) ||
                              (a.kind == ArtKind::Group && (flags & kTransformChildren));
    if (!intoChildren) return;
    // Children are walked over a copy of the list; ids that no longer resolve are skipped.
    for (ObjectId c : std::vector<ObjectId>(a.children)) {
        if (Art* child = d.FindArt(c)) TransformTree(d, *child, m, lineScale, flags);
    }
}

const TransformArtSuite kTransform = {
    .TransformArt = [](ArtHandle art, const TransformMatrix* matrix, double lineScale,
                       std::int32_t flags) -> HostErr {
        return WithArt(art, [&](HostApp* h, Document& d, Art& a) {
            // A null matrix or parentless art is rejected, and every matrix entry and lineScale
            // must be finite, all before Edit, so a rejected call changes nothing.
            if (matrix == nullptr || a.parent == 0) return kBadParameterErr;
            const TransformMatrix& m = *matrix;
            for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, lineScale}) {
                if (!std::isfinite(v)) return kBadParameterErr;
            }
            h->Edit(d);
            TransformTree(d, *d.FindArt(a.id), m, lineScale, flags);
            return kNoErr;
        });
    },
};

}  // namespace

// Each accessor returns the address of a constant table defined in this file, which lasts for the
// whole run.
const ArtSuite* ArtTable() { return &kArt; }
const PathSuite* PathTable() { return &kPath; }
const PathStyleSuite* PathStyleTable() { return &kPathStyle; }
const GroupSuite* GroupTable() { return &kGroup; }
const MatchingArtSuite* MatchingArtTable() { return &kMatching; }
const TransformArtSuite* TransformArtTable() { return &kTransform; }

}  // namespace hostsim::impl
