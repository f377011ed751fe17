// The space circle on the figure stage: its placement by the normal, the shadow, the projection
// through the 3D setting and the frame, and the lists it refuses.

#include "commands/SpaceCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/SpaceFrame.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kCirc3D = 3;

class SpaceCircleTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();

    SpaceCircleTest()
    {
        BuildCatalog();
        InitExprTables();
        ClearExprErrors();
        for (int k = 0; k < kCommandTextFields; ++k)
            p.paramTitle[k] = "parameterValue" + std::to_string(k + 1);
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
        p.styleSlot[kSpace][kCirc3D][0] = 2;
    }

    // centre, normal, radius, plane normal, plane point, light; check 0 = shadow.
    void Run(const std::vector<std::string>& texts, int32_t shadow = 0, int32_t commit = 0)
    {
        list.Clear();
        p.commandInputErrors.clear();
        std::vector<std::string> all = {"0,0,0", "0,0,1", "1", "0,0,1", "0,0,0", "0,0,1"};
        for (std::size_t k = 0; k < texts.size(); ++k) all[k] = texts[k];
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kSpace, kCirc3D, all));
        p.checkValue[kSpace][kCirc3D][0] = shadow;
        p.RunCirc3D(kSpace, kCirc3D, commit);
    }

    // The document point of a space point through the 3D setting and the default frame.
    ArtworkPoint Project(const Vec3& v)
    {
        Frame3D fr;
        ArtHandle marker = nullptr;
        uint8_t found = 0;
        p.FindFrame3D(&marker, &fr.originX, &fr.originY, &fr.xAxisDx, &fr.yAxisDx, &fr.zAxisDx,
                      &fr.xAxisDy, &fr.yAxisDy, &fr.zAxisDy, &found, 0);
        return ProjectToArtwork(FrameProjection(fr),
                                SettingTransform(p.setting3D).TransformPoint(v));
    }

    // Anchor j of the one entry lies at the projection of point(j) (j x 30 degrees).
    template <class Point>
    void ExpectAnchors(Point point, const char* what)
    {
        ASSERT_EQ(list.PathCount(), 1) << what;
        ASSERT_EQ(list.pointCounts[0], 12) << what;
        for (int j = 0; j < 12; ++j) {
            const ArtworkPoint q = Project(point(j * kPi / 6));
            EXPECT_NEAR(list.anchors[0][2 * j], q.x, 1e-9) << what << " anchor " << j;
            EXPECT_NEAR(list.anchors[0][2 * j + 1], q.y, 1e-9) << what << " anchor " << j;
        }
    }
};

TEST_F(SpaceCircleTest, NormalsPlaceTheCircle)
{
    Run({}, 0, 1);
    ExpectAnchors([](double a) { return Vec3(std::cos(a), std::sin(a), 0); }, "the defaults");
    EXPECT_EQ(list.styleWords[0], (1u << 20) | 0x10fffc0u | 2u);
    EXPECT_TRUE(SameColor(list.strokeColors[0], PreviewColorCommit));

    struct Case {
        const char* name;
        std::string centre, normal, radius;
        Vec3 (*point)(double);
    };
    const Case cases[] = {
        {"normal (0, 0, -1): the other way round", "0,0,0", "0,0,-1", "1",
         [](double a) { return Vec3(std::cos(a), -std::sin(a), 0); }},
        {"normal (1, 0, 0): the yz plane", "0,0,0", "1,0,0", "1",
         [](double a) { return Vec3(0, std::sin(a), -std::cos(a)); }},
        {"normal (0, 0, 5) as (0, 0, 1)", "0,0,0", "0,0,5", "1",
         [](double a) { return Vec3(std::cos(a), std::sin(a), 0); }},
        {"centre and radius as formulas", "1,\\frac{1}{2},-1", "0,0,1", "2",
         [](double a) { return Vec3(1 + 2 * std::cos(a), 0.5 + 2 * std::sin(a), -1); }},
    };
    for (const Case& c : cases) {
        Run({c.centre, c.normal, c.radius});
        ExpectAnchors(c.point, c.name);
        EXPECT_TRUE(p.commandInputErrors.empty()) << c.name;
    }

    // The 3D setting's matrix moves the circle before the frame projects it.
    p.setting3D.values[9] = 2;  // mat14
    Run({});
    ExpectAnchors([](double a) { return Vec3(std::cos(a), std::sin(a), 0); }, "moved by M");
}

TEST_F(SpaceCircleTest, ShadowsFallAlongTheLight)
{
    // Straight down onto z = 0: the yz circle collapses onto a stretch of the y axis.
    Run({"0,0,0", "1,0,0", "1", "0,0,1", "0,0,0", "0,0,1"}, 1);
    ExpectAnchors([](double a) { return Vec3(0, std::sin(a), 0); }, "collapsed");

    // A slanted light onto z = -1: (x, y, 0) goes back along (1, 0, 1) to (x - 1, y, -1).
    Run({"0,0,0", "0,0,1", "1", "0,0,1", "0,0,-1", "1,0,1"}, 1);
    ExpectAnchors([](double a) { return Vec3(std::cos(a) - 1, std::sin(a), -1); }, "slanted");

    // Check box 0 off: the shadow's fields are not read.
    Run({"0,0,0", "0,0,1", "1", "0,0,1", "0,0,0", "x,,"}, 0);
    EXPECT_EQ(list.PathCount(), 1);
    EXPECT_TRUE(p.commandInputErrors.empty());
}

TEST_F(SpaceCircleTest, ListsAndVectorsItCannotUse)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int32_t shadow;
        std::vector<std::string> messages;  // beginnings, in order
    };
    const Case cases[] = {
        {"a centre of two items", {"0,0"}, 0, {"parameterValue1: "}},
        {"a normal of four items", {"0,0,0", "0,0,1,1"}, 0, {"parameterValue2: "}},
        {"a variable in each of two lists",
         {"x,0,0", "0,y,1"},
         0,
         {"parameterValue1: ", "parameterValue2: "}},
        {"a zero normal", {"0,0,0", "0,0,0"}, 0, {"parameterValue2: "}},
        {"a zero plane normal",
         {"0,0,0", "0,0,1", "1", "0,0,0", "0,0,0", "0,0,1"},
         1,
         {"parameterValue4: "}},
        {"light along the plane",
         {"0,0,0", "0,0,1", "1", "0,0,1", "0,0,0", "1,0,0"},
         1,
         {"parameterValue6: "}},
        {"a bad light list",
         {"0,0,0", "0,0,1", "1", "0,0,1", "0,0,0", "1,0"},
         1,
         {"parameterValue6: "}},
    };
    for (const Case& c : cases) {
        Run(c.texts, c.shadow, 1);
        EXPECT_EQ(list.PathCount(), 0) << c.name;
        ASSERT_EQ(p.commandInputErrors.size(), c.messages.size()) << c.name;
        for (std::size_t k = 0; k < c.messages.size(); ++k) {
            const std::string& m = p.commandInputErrors[k];
            EXPECT_EQ(m.rfind(c.messages[k], 0), 0u) << c.name << ": " << m;
            EXPECT_EQ(m.find('\n'), m.size() - 1) << c.name << ": " << m;
        }
    }
}

TEST(SpaceCircleGeometry, PlacementKeepsTheCircleRound)
{
    // Seeded normals: the placed unit circle stays in the plane through the centre with that
    // normal, at distance 1 from the centre.
    uint64_t seed = 12345;
    const auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 * 2 - 1;
    };
    for (int k = 0; k < 200; ++k) {
        const Vec3 c(next(), next(), next()), n(next(), next(), next() * (k % 7 == 0 ? 1e-9 : 1));
        const std::optional<Matrix4> t = CirclePlacement(c, n);
        ASSERT_TRUE(t.has_value()) << "seed 12345, row " << k;
        const double length = std::sqrt(n.Dot(n));
        for (int j = 0; j < 12; ++j) {
            const Vec3 q = t->TransformPoint(Vec3(std::cos(j * kPi / 6), std::sin(j * kPi / 6), 0));
            const Vec3 d(q.x - c.x, q.y - c.y, q.z - c.z);
            EXPECT_NEAR(d.Dot(d), 1.0, 1e-12) << k;
            EXPECT_NEAR(d.Dot(n) / length, 0.0, 1e-12) << k;
        }
    }
}

}  // namespace
