// The art tree: paint orders 0 to 6 for new and moved art, handles and their validity,
// dispose, lock and selection, matching art in document order, bounds, the undo journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "hostsim/Geometry.h"
#include "hostsim/HostApp.h"

namespace {

using hostsim::HostApp;
using hostsim::ObjectId;

// A document whose current layer holds, bottom to top: P1, G (holding A), P2, C (a compound
// path holding X). Names map to handles so that the tree can be written as "P1 G(A) P2 C(X)".
struct TreeFixture {
    HostApp host;
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    std::map<ObjectId, std::string> names;
    std::map<std::string, ArtHandle> handles;

    TreeFixture()
    {
        host.NewDocument(600, 400);
        Add("P1", kPathArt, kPlaceAboveAll, nullptr);
        Add("G", kGroupArt, kPlaceAboveAll, nullptr);
        Add("A", kPathArt, kPlaceInsideOnTop, handles["G"]);
        Add("P2", kPathArt, kPlaceAboveAll, nullptr);
        Add("C", kCompoundPathArt, kPlaceAboveAll, nullptr);
        Add("X", kPathArt, kPlaceInsideOnTop, handles["C"]);
    }

    ArtHandle Add(const std::string& name, int16_t type, int16_t order, ArtHandle target)
    {
        ArtHandle h = nullptr;
        EXPECT_EQ(art->NewArt(type, order, target, &h), kNoErr) << name;
        names[host.IdOfArt(h)] = name;
        handles[name] = h;
        return h;
    }

    std::string Describe(ObjectId id)
    {
        const hostsim::Document* doc = host.CurrentDocument();
        const hostsim::Art* a = doc->FindArt(id);
        std::string out;
        for (ObjectId c : a->children) {
            if (!out.empty()) out += " ";
            const hostsim::Art* child = doc->FindArt(c);
            out += names.count(c) ? names[c] : "?";
            if (child->kind == hostsim::ArtKind::Group ||
                child->kind == hostsim::ArtKind::Compound) {
                out += "(" + Describe(c) + ")";
            }
        }
        return out;
    }

    std::string Tree() { return Describe(host.CurrentDocument()->layers[0].root); }
};

TEST(ArtTree, NewArtByPaintOrder)
{
    struct Case {
        int16_t order;
        const char* target;  // "" = none
        HostErr result;
        const char* tree;
    };
    const Case cases[] = {
        {kPlaceAbove, "P1", kNoErr, "P1 N G(A) P2 C(X)"},
        {kPlaceBelow, "P2", kNoErr, "P1 G(A) N P2 C(X)"},
        {kPlaceInsideOnTop, "G", kNoErr, "P1 G(A N) P2 C(X)"},
        {kPlaceInsideOnBottom, "G", kNoErr, "P1 G(N A) P2 C(X)"},
        {kPlaceAboveAll, "", kNoErr, "P1 G(A) P2 C(X) N"},
        {kPlaceBelowAll, "", kNoErr, "N P1 G(A) P2 C(X)"},
        {kPlaceAbove, "A", kNoErr, "P1 G(A N) P2 C(X)"},
        // Paint order 0: inside on top of a container, just above other art, above all without one.
        {kPlaceDefault, "G", kNoErr, "P1 G(A N) P2 C(X)"},
        {kPlaceDefault, "C", kNoErr, "P1 G(A) P2 C(X N)"},
        {kPlaceDefault, "P1", kNoErr, "P1 N G(A) P2 C(X)"},
        {kPlaceDefault, "", kNoErr, "P1 G(A) P2 C(X) N"},
        // Errors leave the tree alone.
        {kPlaceInsideOnTop, "P1", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {kPlaceAbove, "", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {7, "", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {-1, "", kBadParameterErr, "P1 G(A) P2 C(X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("order ") + std::to_string(c.order) + " target " + c.target);
        TreeFixture f;
        ArtHandle n = nullptr;
        const ArtHandle target = *c.target ? f.handles[c.target] : nullptr;
        EXPECT_EQ(f.art->NewArt(kPathArt, c.order, target, &n), c.result);
        if (n != nullptr) f.names[f.host.IdOfArt(n)] = "N";
        EXPECT_EQ(f.Tree(), c.tree);
    }
}

TEST(ArtTree, ReorderByPaintOrder)
{
    struct Case {
        const char* moved;
        int16_t order;
        const char* target;
        HostErr result;
        const char* tree;
    };
    const Case cases[] = {
        {"P1", kPlaceDefault, "", kNoErr, "P1 G(A) P2 C(X)"},  // 0 without a target: stays
        {"P1", kPlaceAbove, "C", kNoErr, "G(A) P2 C(X) P1"},
        {"P2", kPlaceBelow, "P1", kNoErr, "P2 P1 G(A) C(X)"},
        {"P1", kPlaceAbove, "G", kNoErr, "G(A) P1 P2 C(X)"},
        {"P1", kPlaceInsideOnTop, "G", kNoErr, "G(A P1) P2 C(X)"},
        {"P1", kPlaceDefault, "C", kNoErr, "G(A) P2 C(X P1)"},
        {"A", kPlaceAboveAll, "", kNoErr, "P1 G() P2 C(X) A"},
        {"C", kPlaceBelowAll, "", kNoErr, "C(X) P1 G(A) P2"},
        {"X", kPlaceDefault, "P1", kNoErr, "P1 X G(A) P2 C()"},
        // A group into itself, below its own child, or any non-path into a compound path.
        {"G", kPlaceInsideOnTop, "G", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {"G", kPlaceBelow, "A", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {"G", kPlaceInsideOnTop, "C", kBadParameterErr, "P1 G(A) P2 C(X)"},
        {"P1", kPlaceAbove, "P1", kBadParameterErr, "P1 G(A) P2 C(X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + " order " + std::to_string(c.order) + " target " +
                     c.target);
        TreeFixture f;
        const ArtHandle target = *c.target ? f.handles[c.target] : nullptr;
        EXPECT_EQ(f.art->ReorderArt(f.handles[c.moved], c.order, target), c.result);
        EXPECT_EQ(f.Tree(), c.tree);
    }
}

TEST(ArtTree, SiblingsRunFromBottomToTop)
{
    TreeFixture f;
    ArtHandle h = nullptr;
    ASSERT_EQ(f.art->GetArtSibling(f.handles["P1"], &h), kNoErr);
    EXPECT_EQ(h, f.handles["G"]);
    ASSERT_EQ(f.art->GetArtPriorSibling(f.handles["G"], &h), kNoErr);
    EXPECT_EQ(h, f.handles["P1"]);
    ASSERT_EQ(f.art->GetArtSibling(f.handles["C"], &h), kNoErr);
    EXPECT_EQ(h, nullptr);
    ASSERT_EQ(f.art->GetArtParent(f.handles["A"], &h), kNoErr);
    EXPECT_EQ(h, f.handles["G"]);
    ArtHandle root = nullptr;
    ASSERT_EQ(f.art->GetArtParent(f.handles["P1"], &root), kNoErr);
    ASSERT_EQ(f.art->GetArtParent(root, &h), kNoErr);
    EXPECT_EQ(h, nullptr);  // the layer's group has no parent
}

TEST(ArtTree, DisposedForeignAndStaleHandlesAreErrorsNotCrashes)
{
    ArtHandle stale = nullptr;
    {
        HostApp old;
        old.NewDocument(100, 100);
        stale = old.AddStraightPath({{0, 0}, {1, 1}}, false, hostsim::DefaultPathStyle(), false);
    }
    TreeFixture f;
    ArtHandle g = f.handles["G"];
    ArtHandle a = f.handles["A"];
    ASSERT_EQ(f.art->DisposeArt(g), kNoErr);  // takes A with it
    int dummy = 0;
    const ArtHandle foreign = reinterpret_cast<ArtHandle>(&dummy);
    for (ArtHandle h : {g, a, foreign, stale}) {
        int16_t type = 0;
        EXPECT_EQ(f.art->GetArtType(h, &type), kBadArtErr);
        EXPECT_EQ(f.art->DisposeArt(h), kBadArtErr);
        EXPECT_FALSE(f.art->ValidArt(h, true));
        PathSegment seg;
        EXPECT_EQ(HostApp::Suite<PathSuite>()->GetPathSegments(h, 0, 1, &seg), kBadArtErr);
    }
    // Ids keep increasing; a disposed id is never given again.
    ArtHandle n = nullptr;
    ASSERT_EQ(f.art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &n), kNoErr);
    EXPECT_GT(f.host.IdOfArt(n), f.host.IdOfArt(f.handles["X"]));
    EXPECT_EQ(f.Tree(), "P1 P2 C(X) ?");
}

TEST(ArtTree, LockingDeselectsAndSelectionReachesDescendants)
{
    TreeFixture f;
    int32_t attrs = 0;
    ASSERT_EQ(f.art->SetArtUserAttr(f.handles["G"], kArtSelected, kArtSelected), kNoErr);
    f.art->GetArtUserAttr(f.handles["A"], kArtSelected, &attrs);
    EXPECT_EQ(attrs, kArtSelected);
    ASSERT_EQ(f.art->SetArtUserAttr(f.handles["A"], kArtLocked, kArtLocked), kNoErr);
    f.art->GetArtUserAttr(f.handles["A"], kArtSelected | kArtLocked, &attrs);
    EXPECT_EQ(attrs, kArtLocked);
    // Selecting and locking in one call still leaves the art unselected.
    f.art->SetArtUserAttr(f.handles["P1"], kArtSelected | kArtLocked, kArtSelected | kArtLocked);
    f.art->GetArtUserAttr(f.handles["P1"], kArtSelected, &attrs);
    EXPECT_EQ(attrs, 0);
    // The layer's own group takes no attributes.
    ArtHandle root = nullptr;
    f.art->GetArtParent(f.handles["P1"], &root);
    EXPECT_EQ(f.art->SetArtUserAttr(root, kArtSelected, kArtSelected), kBadParameterErr);
}

TEST(ArtTree, MatchingArtComesInDocumentOrder)
{
    TreeFixture f;
    for (const char* n : {"P2", "X", "A", "G"})
        f.art->SetArtUserAttr(f.handles[n], kArtSelected, kArtSelected);
    f.host.AddLayer("Top");
    const ArtHandle top =
        f.host.AddStraightPath({{0, 0}, {1, 0}}, false, hostsim::DefaultPathStyle(), true);
    f.names[f.host.IdOfArt(top)] = "T";
    auto names = [&](const std::vector<ArtHandle>& list) {
        std::string s;
        for (ArtHandle h : list) s += (s.empty() ? "" : " ") + f.names[f.host.IdOfArt(h)];
        return s;
    };
    std::vector<ArtHandle> got;
    const MatchingArtSpec paths{kPathArt, kArtSelected, kArtSelected};
    ASSERT_EQ(HostApp::Suite<MatchingArtSuite>()->GetMatchingArt(&paths, 1, &got), kNoErr);
    EXPECT_EQ(names(got), "A P2 X T");
    ASSERT_EQ(HostApp::Suite<MatchingArtSuite>()->GetSelectedArt(&got), kNoErr);
    EXPECT_EQ(names(got), "G A P2 X T");
    const MatchingArtSpec two[2] = {{kCompoundPathArt, 0, 0},
                                    {kGroupArt, kArtSelected, kArtSelected}};
    ASSERT_EQ(HostApp::Suite<MatchingArtSuite>()->GetMatchingArt(two, 2, &got), kNoErr);
    EXPECT_EQ(names(got), "G C");
}

// Arts are found by id whatever ids were disposed before or between them: every id of a seeded
// mix of additions and disposals (at the ends and in the middle, in one document and across
// two) is found exactly when it is in the document, as a plain scan of the arts has it.
TEST(ArtTree, ArtsAreFoundByIdAfterDisposalsAnywhere)
{
    HostApp host;
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    const ObjectId first = host.NewDocument(600, 400);
    const ObjectId second = host.NewDocument(600, 400);
    std::mt19937_64 random(20261219);
    std::vector<ArtHandle> made;
    for (int step = 0; step < 600; ++step) {
        const bool dispose = !made.empty() && random() % 3 == 0;
        if (dispose) {
            const std::size_t k = random() % made.size();
            ASSERT_EQ(art->DisposeArt(made[k]), kNoErr);
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            host.ActivateDocument(random() % 2 == 0 ? first : second);
            made.push_back(
                host.AddPath({{{0, 0}, {0, 0}, {0, 0}, false}, {{1, 1}, {1, 1}, {1, 1}, false}},
                             false, hostsim::BlackStroke(1), false));
        }
    }
    for (const hostsim::Document& doc : host.Documents()) {
        std::vector<ObjectId> ids;
        for (const auto& [id, a] : doc.arts) ids.push_back(id);
        ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        // Every id from 0 to past the last one, of a wide gap (such as the one below the layers'
        // ids) its first and last few: present ones found as themselves, others not.
        std::vector<ObjectId> probes;
        ObjectId next = 0;  // the first id not probed yet
        for (const ObjectId id : ids) {
            if (id > next + 66) {
                for (const ObjectId gapEnd = next + 2; next <= gapEnd; ++next)
                    probes.push_back(next);
                next = id - 2;
            }
            for (; next <= id + 2; ++next) probes.push_back(next);
        }
        for (const ObjectId id : probes) {
            const bool present = std::binary_search(ids.begin(), ids.end(), id);
            const hostsim::Art* found = doc.FindArt(id);
            ASSERT_EQ(found != nullptr, present) << id;
            if (present) {
                EXPECT_EQ(found->id, id);
            }
        }
    }
    for (const ArtHandle h : made) EXPECT_NE(host.FindArt(h), nullptr);
}

TEST(ArtTree, BoundsOfCurvedPaths)
{
    HostApp host;
    host.NewDocument(600, 400);
    // One arch: control bounds reach the handles at y = 100, the curve itself only 75.
    const std::vector<PathSegment> arch = {{{0, 0}, {0, 0}, {0, 100}, false},
                                           {{100, 0}, {100, 100}, {100, 0}, false}};
    const ArtHandle a = host.AddPath(arch, false, hostsim::DefaultPathStyle(), false);
    ArtworkRect b;
    ASSERT_EQ(HostApp::Suite<ArtSuite>()->GetArtBounds(a, &b), kNoErr);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 100);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.bottom, 0);
    ArtworkRect tight;
    ASSERT_TRUE(hostsim::CurveBounds(arch, false, &tight));
    EXPECT_DOUBLE_EQ(tight.top, 75.0);
    EXPECT_DOUBLE_EQ(tight.bottom, 0.0);
    // Closed, the return piece bulges below.
    ASSERT_TRUE(hostsim::CurveBounds(arch, true, &tight));
    EXPECT_DOUBLE_EQ(tight.bottom, 0.0);
    // Transform bounds with a matrix: doubled and shifted.
    const TransformMatrix m{2, 0, 0, 2, 10, 0};
    ASSERT_EQ(HostApp::Suite<ArtSuite>()->GetArtTransformBounds(a, &m, 0, &b), kNoErr);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 210);
    EXPECT_EQ(b.top, 200);
    // A group bounds its children.
    ArtHandle g = nullptr;
    HostApp::Suite<ArtSuite>()->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &g);
    const ArtHandle p =
        host.AddStraightPath({{-50, -20}, {10, 5}}, false, hostsim::DefaultPathStyle(), false);
    HostApp::Suite<ArtSuite>()->ReorderArt(p, kPlaceInsideOnTop, g);
    HostApp::Suite<ArtSuite>()->ReorderArt(a, kPlaceInsideOnTop, g);
    ASSERT_EQ(HostApp::Suite<ArtSuite>()->GetArtBounds(g, &b), kNoErr);
    EXPECT_EQ(b.left, -50);
    EXPECT_EQ(b.bottom, -20);
    EXPECT_EQ(b.right, 100);
    EXPECT_EQ(b.top, 100);
}

TEST(ArtTree, PathSegmentsAreCheckedAndNonFiniteCoordinatesRefused)
{
    HostApp host;
    host.NewDocument(600, 400);
    const PathSuite* path = HostApp::Suite<PathSuite>();
    ArtHandle a = nullptr;
    ASSERT_EQ(HostApp::Suite<ArtSuite>()->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a), kNoErr);
    const PathSegment s[3] = {{{0, 0}, {0, 0}, {0, 0}, true},
                              {{1, 0}, {1, 0}, {1, 0}, true},
                              {{2, 0}, {2, 0}, {2, 0}, true}};
    // Position 0 on an empty path (as the plug-in passes) appends.
    ASSERT_EQ(path->InsertPathSegments(a, 0, 2, s), kNoErr);
    ASSERT_EQ(path->InsertPathSegments(a, -1, 1, s + 2), kNoErr);  // before the first
    int16_t count = 0;
    path->GetPathSegmentCount(a, &count);
    EXPECT_EQ(count, 3);
    PathSegment got[3];
    ASSERT_EQ(path->GetPathSegments(a, 0, 3, got), kNoErr);
    EXPECT_EQ(got[0].p.x, 2);
    EXPECT_EQ(got[2].p.x, 1);
    EXPECT_EQ(path->GetPathSegments(a, 2, 2, got), kBadParameterErr);
    EXPECT_EQ(path->GetPathSegments(a, -1, 1, got), kBadParameterErr);
    PathSegment bad = s[0];
    bad.out.y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(path->SetPathSegments(a, 0, 1, &bad), kBadParameterErr);
    bad.out.y = std::numeric_limits<double>::infinity();
    EXPECT_EQ(path->InsertPathSegments(a, 0, 1, &bad), kBadParameterErr);
    path->GetPathSegmentCount(a, &count);
    EXPECT_EQ(count, 3);
    // Path operations on a group are refused.
    ArtHandle g = nullptr;
    HostApp::Suite<ArtSuite>()->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &g);
    EXPECT_EQ(path->GetPathSegmentCount(g, &count), kBadParameterErr);
}

TEST(ArtTree, LockedLayerRefusesNewArt)
{
    HostApp host;
    host.NewDocument(600, 400);
    host.AddLayer("Locked", false, true);
    ArtHandle a = nullptr;
    EXPECT_NE(HostApp::Suite<ArtSuite>()->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a), kNoErr);
    EXPECT_EQ(a, nullptr);
    LayerHandle layer = nullptr;
    bool editable = true;
    ASSERT_EQ(HostApp::Suite<LayerSuite>()->GetCurrentLayer(&layer), kNoErr);
    ASSERT_EQ(HostApp::Suite<LayerSuite>()->GetLayerEditable(layer, &editable), kNoErr);
    EXPECT_FALSE(editable);
}

TEST(UndoJournal, UndoChangesTakesBackTheCurrentContextOnly)
{
    HostApp host;
    host.NewDocument(600, 400);
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    const ArtHandle kept =
        host.AddStraightPath({{0, 0}, {10, 0}}, false, hostsim::DefaultPathStyle(), false);
    const ArtHandle doomed =
        host.AddStraightPath({{0, 5}, {10, 5}}, false, hostsim::DefaultPathStyle(), false);
    host.OpenUndoContext();  // the harness opens one per message
    ArtHandle fresh = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &fresh), kNoErr);
    ASSERT_EQ(art->DisposeArt(doomed), kNoErr);
    ASSERT_EQ(art->SetArtUserAttr(kept, kArtSelected, kArtSelected), kNoErr);
    EXPECT_GT(host.ChangesInContext(), 0);
    ASSERT_EQ(HostApp::Suite<UndoSuite>()->UndoChanges(), kNoErr);
    EXPECT_FALSE(art->ValidArt(fresh, true));
    EXPECT_TRUE(art->ValidArt(doomed, true));
    int32_t attrs = -1;
    art->GetArtUserAttr(kept, kArtSelected, &attrs);
    EXPECT_EQ(attrs, 0);
    // A new art after the undo gets a new id, not the one taken back.
    ArtHandle again = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &again), kNoErr);
    EXPECT_GT(host.IdOfArt(again), host.IdOfArt(fresh));
    // Changes before the context stay.
    host.OpenUndoContext();
    HostApp::Suite<UndoSuite>()->UndoChanges();
    EXPECT_TRUE(art->ValidArt(again, true));
    EXPECT_TRUE(art->ValidArt(kept, true));
}

}  // namespace

namespace {

// Flag 1 maps the art itself (a compound path with its paths); a group moves its children only
// with 0x40 as well.
TEST(ArtTree, TransformFlagsReachTheArtItselfAndAGroupsChildren)
{
    struct Case {
        const char* name;
        const char* target;
        int32_t flags;
        std::vector<std::string> moved;
    };
    const Case cases[] = {
        {"a path", "P1", kTransformObjects, {"P1"}},
        {"a compound path with its path", "C", kTransformObjects, {"X"}},
        {"a group with flag 1 alone", "G", kTransformObjects, {}},
        {"a group and its children", "G", kTransformObjects | kTransformChildren, {"A"}},
        {"a path with 0x40 alone", "P1", kTransformChildren, {}},
    };
    const TransformMatrix shift{1, 0, 0, 1, 5, 0};
    for (const Case& c : cases) {
        TreeFixture t;
        for (const auto& [name, handle] : t.handles) {
            const PathSegment s{{0, 0}, {0, 0}, {0, 0}, true};
            HostApp::Suite<PathSuite>()->SetPathSegmentCount(handle, 1);
            HostApp::Suite<PathSuite>()->SetPathSegments(handle, 0, 1, &s);
        }
        ASSERT_EQ(HostApp::Suite<TransformArtSuite>()->TransformArt(t.handles[c.target], &shift, 1,
                                                                    c.flags),
                  kNoErr)
            << c.name;
        for (const auto& [name, handle] : t.handles) {
            const hostsim::Art* art = t.host.FindArt(handle);
            if (art->kind != hostsim::ArtKind::Path) continue;
            const bool moved = std::find(c.moved.begin(), c.moved.end(), name) != c.moved.end();
            EXPECT_EQ(art->segments[0].p.x, moved ? 5 : 0) << c.name << ": " << name;
        }
    }
}

}  // namespace
