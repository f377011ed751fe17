// The cut by a rectangle in the stand-in document: what replaces the selected paths, what stays,
// and the selections that change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;

constexpr int32_t kCutByRect = 8;

class CutByRectTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;

    ArtHandle Rectangle(const std::vector<ArtworkPoint>& corners)
    {
        return f.host.AddStraightPath(corners, true, hostsim::BlackStroke(1), true);
    }
    std::vector<const Art*> Paths() { return f.TopArts(); }
};

TEST_F(CutByRectTest, ALineAcrossBecomesItsPartInside)
{
    const PathStyle red = hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 1, 0), 2.5);
    // The rectangle drawn clockwise from its upper right corner.
    Rectangle({{100, 100}, {100, 0}, {0, 0}, {0, 100}});
    f.host.AddStraightPath({{-50, 50}, {150, 50}}, false, red, true);
    p.RunCutByRect(kPlane, kCutByRect, 0);
    ASSERT_EQ(Paths().size(), 2u) << "a preview changes nothing";

    p.RunCutByRect(kPlane, kCutByRect, 1);
    const std::vector<const Art*> arts = Paths();
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[0]->segments.size(), 4u) << "the rectangle stays";
    const Art& piece = *arts[1];
    ASSERT_EQ(piece.segments.size(), 2u);
    EXPECT_FALSE(piece.closed);
    EXPECT_NE(piece.userAttrs & kArtSelected, 0);
    EXPECT_NEAR(piece.segments[0].p.x, 0, 1e-9);
    EXPECT_NEAR(piece.segments[0].p.y, 50, 1e-9);
    EXPECT_NEAR(piece.segments[1].p.x, 100, 1e-9);
    EXPECT_EQ(piece.style.stroke.width, 2.5);
    EXPECT_EQ(piece.style.stroke.color.magenta, 1);
}

// Without a usable rectangle nothing changes and the alert says what the command needs.
TEST_F(CutByRectTest, SelectionsThatChangeNothing)
{
    struct Case {
        const char* name;
        std::vector<ArtworkPoint> rectangle;  // empty: none
    };
    const Case cases[] = {
        {"no rectangle", {}},
        {"four anchors collapsed to a line", {{0, 0}, {100, 0}, {100, 0}, {0, 0}}},
        {"four anchors that are no rectangle", {{0, 0}, {100, 0}, {100, 100}, {10, 100}}},
        {"a square turned 45 degrees", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}},
    };
    for (const Case& c : cases) {
        figuresdemo::FigureStage stage;
        if (!c.rectangle.empty())
            stage.host.AddStraightPath(c.rectangle, true, hostsim::BlackStroke(1), true);
        stage.host.AddStraightPath({{-50, 50}, {150, 50}}, false, hostsim::BlackStroke(1), true);
        stage.host.AddStraightPath({{500, 500}, {600, 600}}, false, hostsim::BlackStroke(1), true);
        const std::size_t before = stage.TopArts().size();
        stage.plugin.RunCutByRect(kPlane, kCutByRect, 1);
        const std::vector<const Art*> after = stage.TopArts();
        ASSERT_EQ(after.size(), before) << c.name;
        EXPECT_EQ(after.back()->segments[0].p.x, 500) << c.name;
        EXPECT_EQ(stage.plugin.commandInputErrors,
                  std::vector<std::string>{
                      "자를 기준이 되는 직사각형이 없습니다. 변이 가로축과 세로축에 나란한 "
                      "직사각형을 자를 곡선과 함께 선택하십시오.\n"})
            << c.name;
    }
}

TEST_F(CutByRectTest, WhatBecomesOfEachKindOfPath)
{
    Rectangle({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Wholly outside: gone. A closed path wholly inside: kept as it is. A lone anchor: left
    // alone. An open path wholly inside: replaced by a copy. A closed band leaving once: one
    // piece through its start point.
    f.host.AddStraightPath({{200, 200}, {300, 300}}, false, hostsim::BlackStroke(1), true);
    const ArtHandle square =
        f.host.AddStraightPath({{10, 10}, {20, 10}, {20, 20}}, true, hostsim::BlackStroke(1), true);
    const ArtHandle lone = f.host.AddStraightPath({{50, 50}}, false, hostsim::BlackStroke(1), true);
    f.host.AddStraightPath({{30, 30}, {40, 60}}, false, hostsim::BlackStroke(1), true);
    f.host.AddStraightPath({{20, 50}, {150, 50}, {150, 80}, {20, 80}}, true,
                           hostsim::BlackStroke(1), true);
    p.RunCutByRect(kPlane, kCutByRect, 1);
    const std::vector<const Art*> arts = Paths();
    ASSERT_EQ(arts.size(), 5u);
    EXPECT_EQ(f.host.ToHandle<ArtHandle>(arts[1]->id), square);
    EXPECT_EQ(f.host.ToHandle<ArtHandle>(arts[2]->id), lone);
    // The pieces come in selection order, above all.
    ASSERT_EQ(arts[3]->segments.size(), 2u);
    EXPECT_NEAR(arts[3]->segments[1].p.y, 60, 1e-9);
    ASSERT_EQ(arts[4]->segments.size(), 4u);
    EXPECT_FALSE(arts[4]->closed);
    EXPECT_NEAR(arts[4]->segments[2].p.x, 20, 1e-9);
    EXPECT_NEAR(arts[4]->segments[2].p.y, 50, 1e-9);
}

}  // namespace
