// The facts of the tool examples: the Annotator's readouts, the conic, transform and mark tools,
// the construction tools and the calculus and editing tools, each example played once by the
// table of Examples_test.cpp.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ExampleRun.h"

namespace fs = std::filesystem;

namespace simtest {

// The Annotator example: the selection readouts in the second message box (after a settings
// file with showSelectedInfo on, the selection notifier, a tool and a move), the hint strip, and
// the locks and selection left as they were by moves over two crossing paths.
void ExampleRun::Annotator()
{
    const std::string info = testsupport::ReadFileText(dir_ / "out" / "annotator-info.svg");
    std::size_t at = 0;
    for (const char* line :
         {">길이: 2.236068<", ">넓이: 0.000000<", ">기울기: 0.5000<",
          ">각도: 26.5651˚ / 0.4636rad (0.1476π)<", ">x절편: 0.0000<", ">y절편: 0.0000<"}) {
        const std::size_t found = info.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    const std::string hint = testsupport::ReadFileText(dir_ / "out" / "annotator-hint.svg");
    EXPECT_NE(hint.find(R"(<rect x="0" y="0" width="1024" height="20" fill="#fdfd9c")"),
              std::string::npos);
    EXPECT_EQ(info.find("#fdfd9c"), std::string::npos);

    hostsim::Json j = ReadJson("out/annotator.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 3u);
    const bool selected[3] = {true, false, true};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(arts[k]["locked"], false) << k;
        EXPECT_EQ(arts[k]["selected"], selected[k]) << k;
    }
    EXPECT_EQ(j["drawPasses"], 4.0);
}

// The conics example: every figure committed with its shape (closed, segment count, first
// anchor), and the previews saved before the last clicks, each with the preview conic in the
// commit colour, the snap markers and the hint strip.
void ExampleRun::Conics()
{
    hostsim::Json j = ReadJson("out/conics.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    const struct {
        const char* name;
        bool closed;
        std::size_t segments;
        double x, y;
    } expected[] = {
        {"the line to pick", false, 2, 80, 380},
        {"circle through three points", true, 12, 200, 500},
        {"copy of the picked directrix", false, 2, 80, 380},
        {"parabola by focus and directrix", false, 3, 170, 411.25},
        {"parabola by focus and vertex", false, 3, 420, 580},
        {"its directrix", false, 2, 420, 480},
        {"ellipse by the Alt-click", true, 12, 630 + std::sqrt(8500.0), 300},
        {"ellipse through (630, 390)", true, 12, 630 + std::sqrt(13000.0), 300},
        {"hyperbola, first branch", false, 7, 0, 0},
        {"hyperbola, second branch", false, 7, 0, 0},
    };
    ASSERT_EQ(arts.size(), std::size(expected));
    for (std::size_t k = 0; k < arts.size(); ++k) {
        const auto& e = expected[k];
        EXPECT_EQ(arts[k]["closed"], e.closed) << e.name;
        ASSERT_EQ(arts[k]["segments"].size(), e.segments) << e.name;
        if (e.segments == 7) continue;
        EXPECT_NEAR(arts[k]["segments"][0][0].get<double>(), e.x, 1e-9) << e.name;
        EXPECT_NEAR(arts[k]["segments"][0][1].get<double>(), e.y, 1e-9) << e.name;
    }
    // The branches: the first through the vertex (260, 200), the second mirrored through
    // (180, 200).
    EXPECT_NEAR(arts[8]["segments"][3][0].get<double>(), 260.0, 1e-9);
    EXPECT_NEAR(arts[9]["segments"][3][0].get<double>(), 180.0, 1e-9);
    EXPECT_NEAR(arts[8]["segments"][0][0].get<double>() + arts[9]["segments"][0][0].get<double>(),
                440.0, 1e-9);

    const struct {
        const char* file;
        const char* hint;
    } previews[] = {
        {"conics-circle-preview.svg", ">원이 지나는 점을 선택하십시오.<"},
        {"conics-parabola-preview.svg",
         ">클릭하면 선택한 점을 초점으로 하고 선택한 직선을 준선으로 하는 포물선을 그립니다.<"},
        {"conics-ellipse-preview.svg", ">클릭하면 타원을 그립니다.<"},
        {"conics-hyperbola-preview.svg", ">클릭하면 쌍곡선을 그립니다.<"},
    };
    for (const auto& p : previews) {
        const std::string svg = testsupport::ReadFileText(dir_ / "out" / p.file);
        EXPECT_NE(svg.find(p.hint), std::string::npos) << p.file;
        EXPECT_NE(svg.find(R"(stroke="#bf00bf" stroke-width="3")"), std::string::npos) << p.file;
        EXPECT_NE(svg.find(R"(fill="#ff7f27")"), std::string::npos) << p.file;
    }
}

// The transforms example: a quarter-turned copy, the triangle itself turned half a turn, its
// reflected copy, the alignment that moves it level with (450, 300), and the origin and unit
// that the readout then measures in; then the Transform command's ring of copies about its
// reference dot and the fractal's copies, both run from the command panel.
void ExampleRun::Transforms()
{
    hostsim::Json tools = ReadJson("out/transforms-tools.json");
    const hostsim::Json& toolArts = tools["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(toolArts.size(), 4u);
    struct Expected {
        double points[3][2];
        bool selected;
    };
    const Expected expected[4] = {
        {{{480, 100}, {420, 100}, {450, 50}}, true},   // turned, then aligned
        {{{320, 20}, {320, 380}, {320, 380}}, false},  // the mirror line (two points)
        {{{100, 100}, {100, 160}, {50, 130}}, false},  // the quarter-turned copy
        {{{540, 100}, {600, 100}, {570, 50}}, false},  // the reflected copy
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(toolArts[k]["selected"], expected[k].selected) << k;
        const hostsim::Json& segments = toolArts[k]["segments"];
        for (std::size_t i = 0; i < segments.size() && i < 3; ++i) {
            EXPECT_NEAR(segments[i][0].get<double>(), expected[k].points[i][0], 1e-9) << k;
            EXPECT_NEAR(segments[i][1].get<double>(), expected[k].points[i][1], 1e-9) << k;
        }
    }
    const std::string readout = testsupport::ReadFileText(dir_ / "out" / "transforms-readout.svg");
    for (const char* line : {">상대 좌표: x=6.0000, y=4.0000<", ">넓이: 0.266667<"})
        EXPECT_NE(readout.find(line), std::string::npos) << line;

    hostsim::Json j = ReadJson("out/transforms.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 141u);
    // The reference dot placed at the view's centre (150, 300) stays there; the small triangle
    // after it is followed by its eleven copies, copy k turned 30k degrees about the dot.
    const auto point = [&](std::size_t art, std::size_t i) {
        const hostsim::Json& s = arts[art]["segments"][i];
        return std::pair{s[0].get<double>(), s[1].get<double>()};
    };
    const auto [dotRight, dotY] = point(4, 0);
    const auto [dotLeft, dotY2] = point(4, 2);
    EXPECT_NEAR((dotRight + dotLeft) / 2, 150, 1e-9);
    EXPECT_NEAR((dotY + dotY2) / 2, 300, 1e-9);
    for (std::size_t k = 1; k <= 11; ++k) {
        const double turn = 30.0 * static_cast<double>(k) * std::acos(-1.0) / 180;
        const auto [x, y] = point(5 + k, 0);
        EXPECT_NEAR(x, 150 + 20 * std::cos(turn), 1e-6) << k;
        EXPECT_NEAR(y, 300 + 20 * std::sin(turn), 1e-6) << k;
    }
    // The fractal: the triangle and its three placing segments stay, the base is deleted, and
    // 3 + 9 + 27 + 81 copies follow, the last one a sixteenth of the triangle at its top.
    for (std::size_t k = 0; k < arts.size(); ++k) {
        const hostsim::Json& stroke = arts[k]["stroke"];
        if (stroke.is_object()) {
            EXPECT_NE(stroke["color"]["m"], 1) << "the base is gone: " << k;
        }
    }
    for (std::size_t k = 18; k <= 20; ++k) EXPECT_EQ(arts[k]["stroke"]["color"]["y"], 1) << k;
    EXPECT_NEAR(point(140, 0).first, 473.75, 1e-9);
    EXPECT_NEAR(point(140, 1).first, 486.25, 1e-9);
    EXPECT_NEAR(point(140, 2).second, 333.2, 1e-9);
    const std::string preview =
        testsupport::ReadFileText(dir_ / "out" / "transforms-fractal-panel-preview.svg");
    std::size_t previewPaths = 0;
    for (std::size_t at = preview.find("<path"); at != std::string::npos;
         at = preview.find("<path", at + 1))
        ++previewPaths;
    EXPECT_GE(previewPaths, 120u) << "the preview shows every copy";
}

// The mark tools' example: each tool's mark is committed, a mark of several paths as one group
// (a brace of two halves, two tick groups, two chevron groups), then the dot's two guide lines,
// the dot and the angle's sector; the previews show the midpoint and the crossing by name. The
// mark commands then mark a second triangle from the command panel.
void ExampleRun::Marks()
{
    hostsim::Json j = ReadJson("out/marks.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 38u);
    const std::size_t groupPoints[5] = {2, 2, 2, 3, 3};
    for (std::size_t k = 0; k < 5; ++k) {
        const hostsim::Json& group = arts[4 + k];
        EXPECT_EQ(group["type"], "group") << k;
        ASSERT_EQ(group["children"].size(), 2u) << k;
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_EQ(group["children"][c]["segments"].size(), groupPoints[k]) << k;
    }
    for (std::size_t k = 9; k < 13; ++k) EXPECT_EQ(arts[k]["type"], "path") << k;
    EXPECT_EQ(arts[11]["closed"], true);  // the dot
    EXPECT_EQ(arts[12]["closed"], true);  // the sector through the crossing
    EXPECT_EQ(arts[12]["segments"].size(), 4u);
    // Then the four mark commands from the command panel on the second triangle (art 13), in
    // run order: a brace of two halves on each side of every side, an arc in every corner, two
    // ticks and two chevrons on every side, each group of marks one group.
    EXPECT_EQ(arts[13]["closed"], true);
    const struct {
        std::size_t first;
        std::size_t count;
        const char* type;
        std::size_t children;
        std::size_t points;
    } commandMarks[] = {{14, 6, "group", 2, 2},
                        {20, 3, "path", 0, 3},
                        {23, 3, "group", 2, 2},
                        {26, 3, "group", 2, 3}};
    for (const auto& run : commandMarks) {
        for (std::size_t k = run.first; k < run.first + run.count; ++k) {
            EXPECT_EQ(arts[k]["type"], run.type) << k;
            if (run.children == 0) {
                EXPECT_EQ(arts[k]["segments"].size(), run.points) << k;
                continue;
            }
            ASSERT_EQ(arts[k]["children"].size(), run.children) << k;
            for (const hostsim::Json& child : arts[k]["children"])
                EXPECT_EQ(child["segments"].size(), run.points) << k;
        }
    }
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-same-preview.svg").find(">중점<"),
              std::string::npos);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-dot-preview.svg").find(">교점<"),
              std::string::npos);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-length-preview.svg")
                  .find(">클릭하면 길이 표시 곡선이 그려집니다.<"),
              std::string::npos);
    // Length marks on short sides: the command's braces on the small triangle (art 29, base
    // 20 pt), two groups per side, and the tool's brace by values (gap 300) on the 200-pt
    // segment (art 36). Every point of a mark lies within the stretch of its side, each half
    // ending at the edge of a gap of at most half the side.
    const auto markWithinSide = [&](const hostsim::Json& group, std::pair<double, double> p0,
                                    std::pair<double, double> p1, double gap) {
        const double length = std::hypot(p1.first - p0.first, p1.second - p0.second);
        const double ux = (p1.first - p0.first) / length, uy = (p1.second - p0.second) / length;
        const double mx = (p0.first + p1.first) / 2, my = (p0.second + p1.second) / 2;
        ASSERT_EQ(group["type"], "group");
        ASSERT_EQ(group["children"].size(), 2u);
        for (std::size_t half = 0; half < 2; ++half) {
            const hostsim::Json& path = group["children"][half];
            for (const hostsim::Json& s : path["segments"]) {
                for (std::size_t c = 0; c < 6; c += 2) {
                    const double along =
                        (s[c].get<double>() - mx) * ux + (s[c + 1].get<double>() - my) * uy;
                    EXPECT_LE(std::fabs(along), length / 2 + 1e-6) << group["id"];
                }
            }
            const auto [x, y] = Anchor(path, 1);
            EXPECT_NEAR(std::fabs((x - mx) * ux + (y - my) * uy), std::min(gap, length / 2) / 2,
                        1e-6)
                << group["id"];
        }
    };
    ASSERT_EQ(arts[29]["segments"].size(), 3u);
    for (std::size_t side = 0; side < 3; ++side) {
        const auto p0 = Anchor(arts[29], side), p1 = Anchor(arts[29], (side + 1) % 3);
        markWithinSide(arts[30 + 2 * side], p0, p1, 25);
        markWithinSide(arts[31 + 2 * side], p0, p1, 25);
    }
    markWithinSide(arts[37], Anchor(arts[36], 0), Anchor(arts[36], 1), 300);
    EXPECT_NEAR(Anchor(arts[37]["children"][0], 1).first, 450, 1e-6);

    // The refused tick length and the angle mark no corner takes add nothing (the arts above)
    // and are said after the panel version's alert; the parallel tool names its size in its
    // hint and, at its refused click, in an alert.
    ASSERT_EQ(j["alerts"].size(), 4u);
    EXPECT_EQ(j["alerts"][1], "같음 표시의 길이: 0보다 큰 수를 입력하세요.\n");
    EXPECT_EQ(j["alerts"][2],
              "각 표시 도형의 크기: 각 표시 도형이 너무 커서 들어갈 수 있는 각이 없습니다. 크기를 "
              "줄이세요.\n");
    EXPECT_EQ(j["alerts"][3], "평행 표시의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n");
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-parallel-size-preview.svg")
                  .find(">평행 표시의 크기가 0보다 커야 평행 표시를 그립니다.<"),
              std::string::npos);
}

// The construction tools' example on the triangle A (100, 100), B (300, 100), C (60, 240) and
// three waves: each construction committed where its geometry puts it, each wave cut at the
// tangent points its tools drew dots on, and the tangent's dot locked only until the next tool.
void ExampleRun::Constructions()
{
    const hostsim::Json j = ReadJson("out/constructions.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 24u);
    const auto anchor = [&](std::size_t art, std::size_t i) { return Anchor(arts[art], i); };
    const auto expectAnchor = [&](std::size_t art, std::size_t i, double x, double y,
                                  const char* what) {
        EXPECT_NEAR(anchor(art, i).first, x, 1e-3) << what;
        EXPECT_NEAR(anchor(art, i).second, y, 1e-3) << what;
    };
    // The perpendicular from C meets the line AB at (60, 100), beyond A; the parallel to AB
    // through C runs along y = 240.
    expectAnchor(1, 1, 60, 100, "the foot of the perpendicular");
    EXPECT_EQ(anchor(2, 0).second, 240.0);
    EXPECT_EQ(anchor(2, 1).second, 240.0);
    // The line through B and C reaches 20 beyond each: B + 20 (B - C) / |B - C|.
    const double length = std::hypot(240.0, 140.0);
    expectAnchor(3, 0, 300 + 20 * 240 / length, 100 - 20 * 140 / length, "20 beyond B");
    expectAnchor(3, 1, 60 - 20 * 240 / length, 240 + 20 * 140 / length, "20 beyond C");
    // The angle at A (from AB at 0 to AC at atan2(140, -40)) in three: lines of 80 at a third and
    // two thirds of it.
    const double angle = std::atan2(140.0, -40.0);
    for (std::size_t k = 1; k <= 2; ++k) {
        const double a = angle * static_cast<double>(k) / 3;
        expectAnchor(3 + k, 1, 100 + 80 * std::cos(a), 100 + 80 * std::sin(a), "the division");
    }
    // The tangents along the waves' tops and bottoms (y = 675, 475 and 325), each with a dot at
    // its tangent point, and the waves cut there: the first in two, the others in three.
    for (const auto& [line, dot, y] :
         {std::tuple{7u, 6u, 675.0}, std::tuple{10u, 12u, 475.0}, std::tuple{11u, 13u, 325.0}}) {
        EXPECT_EQ(anchor(line, 0).second, y) << line;
        EXPECT_EQ(anchor(line, 1).second, y) << line;
        EXPECT_EQ(arts[dot]["centerPointVisible"], true) << dot;
        EXPECT_NEAR(anchor(dot, 3).second + 6, y, 1e-9) << "the dot's centre " << dot;
    }
    // The waves' pieces (the 1 pt strokes after the first cut): the first wave's two meet at its
    // tangent point (525, 675).
    std::vector<std::size_t> pieces;
    for (std::size_t k = 8; k < arts.size(); ++k) {
        if (arts[k]["stroke"].is_object() && arts[k]["stroke"]["width"] == 1) pieces.push_back(k);
    }
    EXPECT_EQ(pieces, (std::vector<std::size_t>{8, 9, 14, 15, 16, 21, 22, 23}));
    expectAnchor(8, arts[8]["segments"].size() - 1, 525, 675, "the first piece's end");
    expectAnchor(9, 0, 525, 675, "the second piece's start");
    // No wave is left whole (three anchors from its start at x = 450).
    for (const hostsim::Json& art : arts) {
        EXPECT_FALSE(art["segments"].size() == 3 && Anchor(art, 0).first == 450.0) << art["id"];
    }
    // Nothing is left locked at the end; right after the tangent's click its dot alone was.
    for (const hostsim::Json& art : arts) EXPECT_EQ(art["locked"], false) << art["id"];
    std::vector<const hostsim::Json*> locked;
    const hostsim::Json afterTangent = ReadJson("out/constructions-tangent.json");
    for (const hostsim::Json& art : afterTangent["documents"][0]["layers"][0]["art"]) {
        if (art["locked"] == true) locked.push_back(&art);
    }
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ((*locked[0])["closed"], true);
    EXPECT_EQ((*locked[0])["segments"].size(), 4u);
}

namespace {

// The points of a path art's JSON: 17 on each of its cubics (closed: back to the first anchor).
std::vector<std::pair<double, double>> CubicPoints(const hostsim::Json& path)
{
    const hostsim::Json& s = path["segments"];
    const std::size_t n = s.size();
    const std::size_t count = path["closed"] == true ? n : n - 1;
    std::vector<std::pair<double, double>> points;
    const auto at = [&](std::size_t k, int i) { return s[k % n][i].get<double>(); };
    for (std::size_t k = 0; k < count; ++k) {
        for (int j = 0; j <= 16; ++j) {
            const double t = j / 16.0, u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            points.push_back(
                {b0 * at(k, 0) + b1 * at(k, 4) + b2 * at(k + 1, 2) + b3 * at(k + 1, 0),
                 b0 * at(k, 1) + b1 * at(k, 5) + b2 * at(k + 1, 3) + b3 * at(k + 1, 1)});
        }
    }
    return points;
}

}  // namespace

// The calculus and editing tools' example: the polynomial through the three clicked points with
// the slope 0 fixed at the second, the axes with their arrowheads, ten Riemann rectangles 15 wide
// under y = 40 + 150 t^2, the integral region and the traced region filled, and the partial path
// left of the circle of radius 60 about (700, 350). The fills along the function graphs: the
// region between y = 3 - x and y = x^2 + 1 (40 points a unit from (860, 100)) from their crossing
// (1, 2), where it starts, to (-2, 5), and the path up the segment x = 0.9 to y = sin x (40 points
// a unit from (820, 430)) and along the sine to its anchor at x = 3 pi / 5, with no spur back.
void ExampleRun::Calculus()
{
    const hostsim::Json j = ReadJson("out/calculus.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 31u);
    const auto byId = [&](int id) -> const hostsim::Json& {
        for (const hostsim::Json& art : arts) {
            if (art["id"] == id) return art;
        }
        ADD_FAILURE() << "no art " << id;
        return arts[0];
    };
    // The cubic through (40, 380), (140, 420) and (220, 390) with slope 0 at x = 140, sampled
    // from x = -10 to 270: its values there (solved exactly) are the graph's anchors.
    const hostsim::Json& graph = byId(6)["segments"];
    ASSERT_EQ(graph.size(), 13u);
    const struct {
        std::size_t anchor;
        double x, y;
    } polynomial[] = {{0, -10, 334.296875}, {3, 60, 393.91111111111111}, {9, 200, 403.4}};
    for (const auto& p : polynomial) {
        EXPECT_NEAR(graph[p.anchor][0].get<double>(), p.x, 1e-9) << p.anchor;
        EXPECT_NEAR(graph[p.anchor][1].get<double>(), p.y, 1e-9) << p.anchor;
    }
    // The axes through their origin (320, 320), each with the arrowhead of the installed library.
    for (int axis : {7, 9}) {
        EXPECT_EQ(byId(axis)["arrowheads"]["end"], "화살표 3") << axis;
    }
    // The rectangles: from x = 40 + 15 k, each at the curve's height there.
    for (int k = 0; k < 10; ++k) {
        const hostsim::Json& first = byId(12 + k)["segments"][0];
        const double t = k / 10.0;
        EXPECT_NEAR(first[0].get<double>(), 40 + 15 * k, 1e-9) << k;
        EXPECT_NEAR(first[1].get<double>(), 40 + 150 * t * t, 1e-9) << k;
    }
    // The regions: closed, filled, no stroke.
    for (int region : {22, 23}) {
        EXPECT_EQ(byId(region)["closed"], true) << region;
        EXPECT_TRUE(byId(region)["fill"].is_object()) << region;
        EXPECT_TRUE(byId(region)["stroke"].is_null()) << region;
    }
    // The circle is replaced by its part: four anchors on it.
    for (const hostsim::Json& s : byId(24)["segments"])
        EXPECT_NEAR(std::hypot(s[0].get<double>() - 700, s[1].get<double>() - 350), 60, 1e-4);

    // The region between the graphs: filled, starting on the crossing (1, 2), every point on one
    // of the two curves between x = -2 and 1.
    const hostsim::Json& between = byId(31);
    EXPECT_EQ(between["closed"], true);
    EXPECT_TRUE(between["stroke"].is_null());
    EXPECT_NEAR(Anchor(between, 0).first, 900, 1e-6);
    EXPECT_NEAR(Anchor(between, 0).second, 180, 1e-6);
    for (const auto& [x, y] : CubicPoints(between)) {
        const double u = (x - 860) / 40;
        const double off =
            std::min(std::fabs(y - (100 + 40 * (3 - u))), std::fabs(y - (100 + 40 * (u * u + 1))));
        EXPECT_LE(off, 0.25) << x << "," << y;
        EXPECT_GE(u, -2 - 1e-6) << x << "," << y;
        EXPECT_LE(u, 1 + 1e-6) << x << "," << y;
    }
    // The path: up the segment from (856, 410) to the crossing, then along the sine only
    // forward, to the anchor at x = 3 pi / 5.
    const hostsim::Json& path = byId(32);
    EXPECT_EQ(path["closed"], false);
    EXPECT_EQ(Anchor(path, 0), std::pair(856.0, 410.0));
    EXPECT_NEAR(Anchor(path, 1).first, 856, 1e-6);
    EXPECT_NEAR(Anchor(path, 1).second, 430 + 40 * std::sin(0.9), 1e-3);
    const std::size_t last = path["segments"].size() - 1;
    EXPECT_NEAR(Anchor(path, last).first, 820 + 40 * 3 * std::numbers::pi / 5, 1e-3);
    const std::vector<std::pair<double, double>> points = CubicPoints(path);
    double x0 = 856;
    for (std::size_t k = 17; k < points.size(); ++k) {
        const auto [x, y] = points[k];
        EXPECT_NEAR(y, 430 + 40 * std::sin((x - 820) / 40), 0.25) << x;
        EXPECT_GE(x, x0 - 1e-9) << "no spur back along the sine";
        x0 = x;
    }
}

}  // namespace simtest
