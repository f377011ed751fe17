// Document views: bounds, centre, zoom and the conversion between artwork and view points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "hostsim/HostApp.h"

namespace {

using hostsim::HostApp;

TEST(DocumentView, ArtworkToViewAndBack)
{
    HostApp host;
    host.NewDocument(600, 400);
    ASSERT_EQ(host.SetViewSize(800, 600), kNoErr);
    ASSERT_EQ(host.SetView(300, 200, 2.0), kNoErr);
    const DocumentViewSuite* v = HostApp::Suite<DocumentViewSuite>();
    struct Case {
        ArtworkPoint artwork;
        ViewPoint view;
    };
    // View pixels: x right, y down, the centre at (400, 300); each coordinate rounded to the
    // nearest integer with halves away from zero.
    const Case cases[] =
        {
            {{300, 200}, {400, 300}},       {{310, 200}, {420, 300}},
            {{300, 210}, {400, 280}},       {{100, 50}, {0, 600}},
            {{300.25, 199.75}, {401, 301}},  // 400.5 and 300.5 round away from zero
            {{299.75, 200.25}, {400, 300}},  // 399.5 and 299.5 round up too
            {{-1000, 200}, {-2200, 300}},   {{99.75, 200}, {-1, 300}},  // -0.5 rounds to -1
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.artwork.x) + "," + std::to_string(c.artwork.y));
        ViewPoint got;
        ASSERT_EQ(v->ArtworkPointToViewPoint(nullptr, &c.artwork, &got), kNoErr);
        EXPECT_EQ(got.x, c.view.x);
        EXPECT_EQ(got.y, c.view.y);
    }
    // View to artwork is exact.
    const ViewPoint corner{0, 0};
    ArtworkPoint back;
    ASSERT_EQ(v->ViewPointToArtworkPoint(nullptr, &corner, &back), kNoErr);
    EXPECT_EQ(back.x, 100.0);
    EXPECT_EQ(back.y, 350.0);
    ArtworkRect bounds;
    ASSERT_EQ(v->GetDocumentViewBounds(nullptr, &bounds), kNoErr);
    EXPECT_EQ(bounds.left, 100.0);
    EXPECT_EQ(bounds.top, 350.0);
    EXPECT_EQ(bounds.right, 500.0);
    EXPECT_EQ(bounds.bottom, 50.0);
    ArtworkPoint center;
    ASSERT_EQ(v->GetDocumentViewCenter(nullptr, &center), kNoErr);
    EXPECT_EQ(center.x, 300.0);
    double zoom = 0;
    ASSERT_EQ(v->GetDocumentViewZoom(nullptr, &zoom), kNoErr);
    EXPECT_EQ(zoom, 2.0);
}

TEST(DocumentView, ArtworkToViewRoundsAsLroundDoes)
{
    // A view of width and height 0 at zoom 1 centred on the origin maps x to x and y to -y.
    const hostsim::ViewState view{0, 0, 1.0, 0, 0};
    const double below = std::nextafter(0.5, 0.0);
    std::vector<double> values = {0.0,       -0.0,       0.5,       -0.5,       1.5,
                                  -1.5,      2.5,        below,     -below,     1 + below,
                                  1e9 + 0.5, -1e9 - 0.5, 2e9 - 0.5, -2e9 + 0.5, 1999999999.4999998};
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> spread(-2e9, 2e9), small(-4, 4);
    for (int k = 0; k < 100000; ++k) {
        values.push_back(spread(random));
        values.push_back(std::round(small(random)) + (k % 2 == 0 ? 0.5 : small(random) / 8));
    }
    for (const double v : values) {
        const ViewPoint p = hostsim::ArtworkToView(view, {v, -v});
        ASSERT_EQ(p.x, std::lround(v)) << v;
        ASSERT_EQ(p.y, std::lround(v)) << v;
    }
    // Beyond +-2e9 pixels, infinities and NaN: clamped, NaN to the lower bound.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        std::int32_t pixel;
    } clamped[] = {
        {std::nan(""), -2000000000},
        {-inf, -2000000000},
        {inf, 2000000000},
        {2e9, 2000000000},
        {std::nextafter(2e9, 3e9), 2000000000},
        {3e9, 2000000000},
        {1e300, 2000000000},
        {-2e9, -2000000000},
        {std::nextafter(-2e9, 0.0), -2000000000},
        {std::nextafter(-2e9, -3e9), -2000000000},
        {-2e9 - 0.5, -2000000000},
    };
    for (const auto& c : clamped) {
        EXPECT_EQ(hostsim::ArtworkToView(view, {c.v, 0}).x, c.pixel) << c.v;
        EXPECT_EQ(hostsim::ArtworkToView(view, {0, -c.v}).y, c.pixel) << c.v;
    }
}

TEST(DocumentView, BadInputAndMissingDocument)
{
    HostApp host;
    const DocumentViewSuite* v = HostApp::Suite<DocumentViewSuite>();
    ArtworkPoint c;
    EXPECT_EQ(v->GetDocumentViewCenter(nullptr, &c), kNoDocumentErr);
    host.NewDocument(600, 400);
    // A new document's view is centred on its artboard at zoom 1.
    ASSERT_EQ(v->GetDocumentViewCenter(nullptr, &c), kNoErr);
    EXPECT_EQ(c.x, 300.0);
    EXPECT_EQ(c.y, 200.0);
    EXPECT_EQ(v->SetDocumentViewZoom(nullptr, 0.0), kBadParameterErr);
    EXPECT_EQ(v->SetDocumentViewZoom(nullptr, std::numeric_limits<double>::quiet_NaN()),
              kBadParameterErr);
    EXPECT_EQ(host.SetView(0, 0, -1), kBadParameterErr);
    int dummy = 0;
    EXPECT_EQ(v->GetDocumentViewCenter(reinterpret_cast<DocumentViewHandle>(&dummy), &c),
              kBadParameterErr);
    // Far-away points clamp instead of overflowing.
    const ArtworkPoint far{1e300, -1e300};
    ViewPoint got;
    ASSERT_EQ(v->ArtworkPointToViewPoint(nullptr, &far, &got), kNoErr);
    EXPECT_EQ(got.x, 2000000000);
    EXPECT_EQ(got.y, 2000000000);
}

}  // namespace
