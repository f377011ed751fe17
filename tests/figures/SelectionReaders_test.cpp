// The selection readers in the stand-in host: selected arts, centres, the dot marker, the
// reference segment with the remembered axis, and the small helpers.

#include "figures/SelectionReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "FigureHost.h"
#include "support/FailingArtBounds.h"

namespace {

using figtest::FigureHost;

PathStyle Stroked(double c, double m, double y, double k)
{
    return hostsim::StrokeStyleOf(hostsim::ProcessColor(c, m, y, k), 1.0);
}

PathStyle Magenta() { return Stroked(0, 1, 0, 0); }

class ReaderTest : public ::testing::Test {
protected:
    FigureHost f;
    Sorvane& p = f.plugin;

    ArtHandle Line(double x0, double y0, double x1, double y1, const PathStyle& style,
                   bool selected = true)
    {
        return f.host.AddStraightPath({{x0, y0}, {x1, y1}}, false, style, selected);
    }
    ArtHandle Circle(bool selected = true)
    {
        const double k = 10 * 0.5522847498307936;
        return f.host.AddPath({{{10, 0}, {10, -k}, {10, k}, false},
                               {{0, 10}, {k, 10}, {-k, 10}, false},
                               {{-10, 0}, {-10, k}, {-10, -k}, false},
                               {{0, -10}, {-k, -10}, {k, -10}, false}},
                              true, hostsim::BlackStroke(1), selected);
    }

    struct Found {
        bool result = false;
        ArtHandle art = nullptr;
        double x = -1, y = -1, unit = -1;
        bool found = false;
    };
    Found Reference(bool create = false, bool recolour = false, double scale = 15,
                    ArtHandle exclude = nullptr)
    {
        Found r;
        r.result = p.FindReferenceSegment(&r.art, &r.x, &r.y, &r.unit, &r.found, create, recolour,
                                          scale, exclude);
        return r;
    }
};

TEST_F(ReaderTest, SelectedArtsAndTheirCentre)
{
    Line(0, 0, 10, 0, Magenta());
    Line(0, 0, 10, 10, Magenta(), false);
    std::vector<ArtHandle> arts;
    int32_t count = -1;
    EXPECT_EQ(p.GetSelectedPathArts(&arts, &count), kNoErr);
    EXPECT_EQ(count, 1);
    double x = 1, y = 1;
    f.host.SelectNone();
    p.SelectionBoundsCenter(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    Line(100, 100, 200, 150, Magenta());
    Circle();
    p.SelectionBoundsCenter(&x, &y);
    EXPECT_EQ(x, (-10 + 200) / 2.0);
    EXPECT_EQ(y, (-10 + 150) / 2.0);
    EXPECT_EQ(p.GetSelectedArts(&arts, &count), kNoErr);
    EXPECT_EQ(count, 2);
}

// The centre of the selection counts only art whose bounds the host gives: art without them
// is left out rather than taken as lying at 0, 0, and none at all gives 0, 0.
TEST_F(ReaderTest, TheSelectionCentreLeavesOutArtWithoutBounds)
{
    Line(100, 100, 200, 150, Magenta());
    Circle();
    double x = 1, y = 1;
    {
        const testsupport::FailingArtBounds failing(kPathArt);
        p.SelectionBoundsCenter(&x, &y);
    }
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // A group around a line: the group's bounds are given, its line's are not.
    ArtHandle group = nullptr;
    ASSERT_EQ(sArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
    ASSERT_EQ(
        sArt->ReorderArt(Line(300, 300, 400, 350, Magenta(), false), kPlaceInsideOnTop, group),
        kNoErr);
    sArt->SetArtUserAttr(group, kArtSelected, kArtSelected);
    {
        const testsupport::FailingArtBounds failing(kPathArt);
        p.SelectionBoundsCenter(&x, &y);
    }
    EXPECT_EQ(x, 350.0);
    EXPECT_EQ(y, 325.0);
    sArt->DisposeArt(group);
}

TEST_F(ReaderTest, PlacementCentreIsTheViewOrTheFirstArtboard)
{
    double x = -1, y = -1;
    p.GetPlacementCenter(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    p.styleSettings.centerType = 1;
    p.GetPlacementCenter(&x, &y);
    EXPECT_EQ(x, 300);  // artboard (0, 800, 600, 0)
    EXPECT_EQ(y, 400);
    f.host.SetView(10, 20, 2);
    p.GetPlacementCenter(&x, &y);
    EXPECT_EQ(x, 300);
    p.styleSettings.centerType = 0;
    p.GetPlacementCenter(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    p.styleSettings.centerType = 7;
    x = y = -5;
    p.GetPlacementCenter(&x, &y);
    EXPECT_EQ(x, -5);
}

TEST_F(ReaderTest, ReferenceSegmentCases)
{
    // A lone horizontal straight two-anchor path of any colour.
    Line(100, 200, 175, 200, Stroked(0, 0, 0, 1));
    Found r = Reference();
    EXPECT_TRUE(r.result && r.found);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.unit, 75);

    // With a circle also selected it counts only when magenta.
    Circle();
    r = Reference();
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.unit, 75);
    const ArtHandle first = Line(0, 0, 30, 0, Magenta());
    const ArtHandle second = Line(5, 5, 45, 5, Magenta());
    r = Reference();
    EXPECT_EQ(r.art, second);  // the later one in selection order
    EXPECT_EQ(r.unit, 40);
    r = Reference(false, false, 15, second);
    EXPECT_EQ(r.art, first);
    // The calculus reader takes the magenta reference as every other reader does (the later
    // one), even after a black straight path; without a magenta one, the first straight path.
    ArtHandle art = nullptr;
    double x = 0, y = 0, unit = 0;
    bool found = false;
    EXPECT_TRUE(p.FindReferenceSegmentForCalculus(&art, &x, &y, &unit, &found, false, nullptr));
    EXPECT_EQ(art, second);
    EXPECT_EQ(unit, 40);
    EXPECT_EQ(x, 5);
    f.host.SelectNone();
    const ArtHandle black = Line(100, 200, 175, 200, Stroked(0, 0, 0, 1));
    Line(0, 0, 30, 0, Stroked(0, 0, 0, 1));
    Circle();
    EXPECT_TRUE(p.FindReferenceSegmentForCalculus(&art, &x, &y, &unit, &found, false, nullptr));
    EXPECT_EQ(art, black);
    EXPECT_EQ(unit, 75);
    EXPECT_EQ(x, 100);
}

TEST_F(ReaderTest, VerticalAndCurvedLoneSelections)
{
    Line(10, 10, 10, 60, Magenta());
    Found r = Reference(false, false, 30);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.unit, 150);  // width 0: the default unit stdLength * 30 / 15
    f.host.SelectNone();
    Circle();
    r = Reference();
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.y, 400);
    EXPECT_EQ(r.unit, 75);
    // A smooth anchor is not straight.
    EXPECT_FALSE(Sorvane::IsStraightSegmentRecord(PathSegment{{0, 0}, {-1, -1}, {1, 1}, false}));
    EXPECT_FALSE(Sorvane::IsStraightSegmentRecord(PathSegment{{0, 0}, {0, 0}, {1e-6, 0}, false}));
    EXPECT_TRUE(
        Sorvane::IsStraightSegmentRecord(PathSegment{{0, 0}, {5e-8, 0}, {0, -5e-8}, false}));
}

TEST_F(ReaderTest, NewSegmentAtTheViewCentreIsSelectedAndMagenta)
{
    Found r = Reference(true, true);
    EXPECT_TRUE(r.result);
    EXPECT_FALSE(r.found);
    const hostsim::Art* a = f.ArtOf(r.art);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->segments.size(), 2u);
    EXPECT_EQ(a->segments[0].p.x, 300);
    EXPECT_EQ(a->segments[0].p.y, 400);
    EXPECT_EQ(a->segments[1].p.x, 375);
    EXPECT_EQ(a->segments[1].p.y, 475);
    EXPECT_TRUE(a->userAttrs & kArtSelected);
    EXPECT_EQ(a->style.stroke.width, 3.0);  // path style 0
    EXPECT_EQ(a->style.stroke.color.magenta, 1.0);
    EXPECT_EQ(a->style.stroke.color.black, 0.0);
    EXPECT_EQ(p.lastAxisOriginX, 300);
    EXPECT_EQ(p.lastAxisUnit, 75);
    // The next search reads the same origin and unit back.
    const Found again = Reference();
    EXPECT_TRUE(again.found);
    EXPECT_EQ(again.x, 300);
    EXPECT_EQ(again.y, 400);
    EXPECT_EQ(again.unit, 75);
}

TEST_F(ReaderTest, RememberedAxisIsWhatTheSearchUsed)
{
    p.memorizeLastCommandAxis = 1;
    p.lastAxisValid = 1;
    p.lastAxisOriginX = 11;
    p.lastAxisOriginY = 22;
    p.lastAxisUnit = 33;
    // Nothing selected: the remembered axis comes back, and no segment is made even with create.
    Found r = Reference(true, true);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.x, 11);
    EXPECT_EQ(r.unit, 33);
    EXPECT_EQ(r.art, nullptr);
    EXPECT_EQ(f.ArtCount(), 0u);

    // A preview without anything remembered yet: the search marks the axis it used, so a
    // later commit without a selection lands where the preview was drawn (the view centre),
    // not at a stale origin.
    p.lastAxisValid = 0;
    p.lastAxisOriginX = p.lastAxisOriginY = 0;
    r = Reference(false, false);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(p.lastAxisValid, 1);
    EXPECT_EQ(p.lastAxisOriginX, 300);
    EXPECT_EQ(p.lastAxisOriginY, 400);
    EXPECT_EQ(p.lastAxisUnit, 75);
    const Found commit = Reference(true, true);
    EXPECT_TRUE(commit.found);
    EXPECT_EQ(commit.x, 300);
    EXPECT_EQ(commit.y, 400);

    // A found segment is remembered with its art.
    const ArtHandle seg = Line(50, 60, 80, 60, Magenta());
    r = Reference();
    EXPECT_EQ(p.lastAxisArt, seg);
    EXPECT_EQ(p.lastAxisOriginX, 50);
    EXPECT_EQ(p.lastAxisUnit, 30);
    // The calculus reader remembers too, and answers from memory without a selection.
    f.host.SelectNone();
    ArtHandle art = nullptr;
    double x = 0, y = 0, unit = 0;
    bool found = false;
    EXPECT_TRUE(p.FindReferenceSegmentForCalculus(&art, &x, &y, &unit, &found, false, nullptr));
    EXPECT_EQ(art, seg);
    EXPECT_EQ(x, 50);
    p.memorizeLastCommandAxis = 0;
    x = -7;
    EXPECT_FALSE(p.FindReferenceSegmentForCalculus(&art, &x, &y, &unit, &found, false, nullptr));
    EXPECT_EQ(x, -7);
    // With create it makes a segment at the placement centre in the colour asked for.
    Color magenta = hostsim::ProcessColor(0, 1, 0, 0);
    EXPECT_TRUE(p.FindReferenceSegmentForCalculus(&art, &x, &y, &unit, &found, true, &magenta));
    EXPECT_TRUE(found);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(unit, 75);
    EXPECT_EQ(f.ArtOf(art)->style.stroke.color.magenta, 1.0);
}

TEST_F(ReaderTest, DotMarkers)
{
    ArtHandle art = nullptr;
    double x = -1, y = -1;
    bool found = true;
    // A lone closed four-anchor path of 10 x 10 is a marker whatever its colour.
    const ArtHandle square = f.host.AddStraightPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true,
                                                    hostsim::BlackStroke(1), true);
    p.FindSelectedDotMarker(&art, &x, &y, &found, false);
    EXPECT_TRUE(found);
    EXPECT_EQ(art, square);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    // It is repainted as a marker: magenta fill, no stroke.
    EXPECT_FALSE(f.ArtOf(square)->style.strokePaint);
    EXPECT_EQ(f.ArtOf(square)->style.fill.color.magenta, 1.0);
    // 16 x 10 is too wide (16 >= 15).
    f.host.SelectNone();
    f.host.AddStraightPath({{0, 0}, {16, 0}, {16, 10}, {0, 10}}, true, hostsim::BlackStroke(1),
                           true);
    x = y = -1;
    p.FindSelectedDotMarker(&art, &x, &y, &found, false);
    EXPECT_FALSE(found);
    EXPECT_EQ(x, -1);  // not written for a lone selection that does not qualify

    // Among several selected paths only a magenta-filled, unstroked one counts; the last wins.
    PathStyle marker;
    marker.fillPaint = true;
    marker.fill.color = hostsim::ProcessColor(0, 1, 0, 0);
    f.host.AddStraightPath({{20, 20}, {24, 20}, {24, 24}, {20, 24}}, true, marker, true);
    const ArtHandle last =
        f.host.AddStraightPath({{40, 40}, {44, 40}, {44, 44}, {40, 44}}, true, marker, true);
    p.FindSelectedDotMarker(&art, &x, &y, &found, false);
    EXPECT_TRUE(found);
    EXPECT_EQ(art, last);
    EXPECT_EQ(x, 42);

    // Nothing fits and create: a new selected marker dot at the placement centre.
    f.host.SelectNone();
    Circle();
    Circle();
    p.FindSelectedDotMarker(&art, &x, &y, &found, true);
    EXPECT_FALSE(found);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    const hostsim::Art* dot = f.ArtOf(art);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->segments.size(), 4u);
    EXPECT_TRUE(dot->userAttrs & kArtSelected);
    EXPECT_TRUE(dot->style.fillPaint);
    EXPECT_FALSE(dot->style.strokePaint);
    EXPECT_EQ(dot->segments[0].p.x, 306);
}

TEST(SplitCommaList, Cases)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"blank after a comma", "1, 2,3", {"1", "2", "3"}},
        {"leading blank", " 5", {"5"}},
        {"blank before a comma stays", "a ,b", {"a ", "b"}},
        {"trailing comma", "1,2,", {"1", "2"}},
        {"empty text", "", {""}},
        {"only blanks", " \t", {""}},
        {"empty pieces", ",,x", {"", "", "x"}},
        {"line breaks", "1,\r\n\t2", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out = {"kept"};
        Sorvane::SplitCommaList(&out, c.text);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(PointOrder, ByXThenY)
{
    using P = std::complex<double>;
    EXPECT_TRUE(ComparePointsXThenY(P(1, 5), P(2, 0)));
    EXPECT_FALSE(ComparePointsXThenY(P(2, 0), P(1, 5)));
    EXPECT_TRUE(ComparePointsXThenY(P(1, 0), P(1 + 5e-8, 1)));
    EXPECT_FALSE(ComparePointsXThenY(P(1, 1), P(1 + 5e-8, 0)));
    EXPECT_FALSE(ComparePointsXThenY(P(1, 1), P(1, 1 + 5e-8)));
    std::vector<P> points = {P(3, 1), P(1, 2), P(1, 1), P(2, 0)};
    std::sort(points.begin(), points.end(), ComparePointsXThenY);
    EXPECT_EQ(points, (std::vector<P>{P(1, 1), P(1, 2), P(2, 0), P(3, 1)}));
    EXPECT_TRUE(Sorvane::HaveEqualX(ArtworkPoint{1, 2}, ArtworkPoint{1 + 1e-8, 3}));
    EXPECT_FALSE(Sorvane::HaveEqualY(ArtworkPoint{1, 2}, ArtworkPoint{1, 2.001}));
}

}  // namespace
