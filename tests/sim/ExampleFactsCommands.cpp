// The facts of the command examples: the command road, the graph, axes, piecewise, formula,
// space and plane commands from the command panel, the artwork commands, the export of the
// selection and the asset import, each example played once by the table of Examples_test.cpp.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ExampleRun.h"
#include "graphs/CurveArithmetic.h"
#include "graphs/FunctionGraphs.h"
#include "support/FormulaWindow.h"
#include "support/PngImage.h"
#include "support/TrianglePoints.h"

namespace fs = std::filesystem;

namespace {

// Every art in the tree of one art's JSON, itself first.
void CollectArts(const hostsim::Json& art, std::vector<const hostsim::Json*>& out)
{
    out.push_back(&art);
    if (art.contains("children"))
        for (const hostsim::Json& child : art["children"]) CollectArts(child, out);
}

std::size_t CountOfType(const std::vector<const hostsim::Json*>& arts, const char* type)
{
    return static_cast<std::size_t>(std::count_if(
        arts.begin(), arts.end(), [&](const hostsim::Json* a) { return (*a)["type"] == type; }));
}

// The end arrowheads of the arts in the trees (symbol names, in document order), and how many
// arrowheads the SVG file draws; the axes carry the installed library's "화살표 3".
std::vector<std::string> EndArrowheads(const hostsim::Json& arts)
{
    std::vector<const hostsim::Json*> tree;
    for (const hostsim::Json& art : arts) CollectArts(art, tree);
    std::vector<std::string> ends;
    for (const hostsim::Json* art : tree) {
        if (art->contains("arrowheads") && (*art)["arrowheads"]["end"].is_string())
            ends.push_back((*art)["arrowheads"]["end"]);
    }
    return ends;
}

std::size_t DrawnArrowheads(const std::string& svg)
{
    std::size_t count = 0;
    for (std::size_t at = svg.find("class=\"arrowhead\""); at != std::string::npos;
         at = svg.find("class=\"arrowhead\"", at + 1))
        ++count;
    return count;
}

using Cmyk = std::array<double, 4>;

// The art of that id among the arts and their children; null when none has it.
const hostsim::Json* FindArt(const hostsim::Json& arts, int id)
{
    for (const hostsim::Json& art : arts) {
        if (art["id"] == id) return &art;
        if (art.contains("children")) {
            if (const hostsim::Json* found = FindArt(art["children"], id)) return found;
        }
    }
    return nullptr;
}

void ExpectCmyk(const hostsim::Json& colour, const Cmyk& want, const std::string& what)
{
    ASSERT_EQ(colour["kind"], "cmyk") << what;
    const char* keys[4] = {"c", "m", "y", "k"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(colour[keys[i]].get<double>(), want[i], 1e-12) << what << " " << keys[i];
}

// Every point of a path art's pieces (at 33 parameters each), in document points.
std::vector<std::pair<double, double>> PiecePoints(const hostsim::Json& path)
{
    const auto bezier = [](double a, double b, double c, double d, double t) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    std::vector<std::pair<double, double>> points;
    const hostsim::Json& s = path["segments"];
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        for (int k = 0; k <= 32; ++k) {
            const double u = k / 32.0;
            points.emplace_back(bezier(s[i][0].get<double>(), s[i][4].get<double>(),
                                       s[i + 1][2].get<double>(), s[i + 1][0].get<double>(), u),
                                bezier(s[i][1].get<double>(), s[i][5].get<double>(),
                                       s[i + 1][3].get<double>(), s[i + 1][1].get<double>(), u));
        }
    return points;
}

}  // namespace

namespace simtest {

// The command road end to end (examples/commands.scn): the menu opens the graph command on its
// empty stored inputs (all marked); a failing field is marked and alerted with nothing drawn;
// mended and previewed; the final run adds the graph to the document and switches previews off;
// the path picker asks the file dialog and sends the inputs back.
void ExampleRun::Commands()
{
    const hostsim::Json j = ReadJson("out/commands.json");
    // After the start-up problems: the failed run's one alert.
    ASSERT_EQ(j["alerts"].size(), 2u);
    EXPECT_EQ(j["alerts"][1].get<std::string>().rfind("x^(parameterValue1: ", 0), 0u)
        << j["alerts"][1];

    std::vector<std::string> types;
    std::vector<hostsim::Json> errorLists;
    for (const hostsim::Json& event : j["panelEvents"]) {
        if (event["panel"] != "com.adobe.illustrator.SorvaneUI.CommandPanel") continue;
        const hostsim::Json& message = event["message"];
        if (message["messageType"] == "themeChanged") continue;
        types.push_back(message["messageType"]);
        if (message["messageType"] == "checkInputError")
            errorLists.push_back(message["errorIDList"]);
        if (message["messageType"] == "updateValue") {
            EXPECT_EQ(message["updateData"],
                      hostsim::Json::parse(R"([["previewCommandResults","0"]])"));
        }
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"executeCommand", "checkInputError", "checkInputError",
                                        "checkInputError", "updateValue", "executeCommand"}));
    ASSERT_EQ(errorLists.size(), 3u);
    EXPECT_EQ(errorLists[0],
              hostsim::Json::parse(R"(["parameterValue1","parameterValue2","parameterValue3"])"));
    EXPECT_EQ(errorLists[1], hostsim::Json::parse(R"(["parameterValue1"])"));
    EXPECT_TRUE(errorLists[2].empty());

    // The reference segment and the committed graph, a parabola through its vertex (200, 100)
    // two units wide each side (60 points a unit, the y axis down in the SVG).
    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "commands.svg");
    EXPECT_NE(svg.find(R"(<path id="art-2" d="M80 -220 )"), std::string::npos) << svg;
    EXPECT_NE(svg.find(" 320 -220\""), std::string::npos) << svg;

    std::vector<std::string> dialogs;
    for (const hostsim::Json& line : LogLines("out/commands-log.jsonl")) {
        const std::string call = line["call"];
        if (call == "GetFileDialog" || call == "GetDirectoryDialog")
            dialogs.push_back(call + " " + line["title"].get<std::string>() + " " +
                              line["path"].get<std::string>());
    }
    EXPECT_EQ(dialogs,
              (std::vector<std::string>{"GetFileDialog 저장 경로 선택 D:\\worksheets\\sheet.pdf",
                                        "GetDirectoryDialog 저장 폴더 선택 "}));
}

// The graphs example (examples/graphs.scn): the sine previewed from the panel's fields (the unit
// guide in the guide colour, the graph in the commit colour; view centre (300, 300) at pixel
// (512, 384)), previewed again on a selected reference segment at (150, 480), then committed over
// 0 < x < 2 pi at 60 points a unit with a new magenta reference segment at the view centre, its
// axes reaching 25 points past the graph and the origin, and its label, which the graph's end on
// the x axis moves above the axis, clear of its arrowhead and letter; |x| - 1 with its corner on
// one anchor and the curve (cos t, sin 2t) with its label, each on its own reference segment.
// The labels are typeset by TeX Live; without it each labelled run says so once.
void ExampleRun::Graphs()
{
    const hostsim::Json j = ReadJson("out/graphs.json");
    const bool tex =
        testsupport::ReadFileText(dir_ / "err.txt").find("nothing installed") == std::string::npos;

    const auto strokeOf = [](const std::string& svg, const std::string& path) {
        const std::size_t at = svg.find("<path d=\"" + path);
        if (at == std::string::npos) return std::string("no such path");
        const std::size_t stroke = svg.find("stroke=\"", at);
        return svg.substr(stroke + 8, 7);
    };
    const std::string preview = testsupport::ReadFileText(dir_ / "out" / "graphs-preview.svg");
    EXPECT_EQ(strokeOf(preview, "M512 384 C512 384 587 309 587 309\""), "#00bfbf") << preview;
    EXPECT_EQ(strokeOf(preview, "M512 384 C528 368 "), "#bf00bf") << preview;
    const std::string moved =
        testsupport::ReadFileText(dir_ / "out" / "graphs-selection-preview.svg");
    EXPECT_EQ(strokeOf(moved, "M362 204 C362 204 412 154 412 154\""), "#00bfbf") << moved;
    EXPECT_EQ(strokeOf(moved, "M362 204 C372 194 "), "#bf00bf") << moved;

    std::vector<std::size_t> segments;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"])
        if (art["type"] == "path") segments.push_back(art["segments"].size());
    // The reference segment of the left graph, the new reference, the two axes, the sine of ten
    // intervals, |x| - 1 (four intervals), the third reference and the curve.
    EXPECT_EQ(segments, (std::vector<std::size_t>{2, 2, 2, 2, 11, 5, 2, 11}));
    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "graphs.svg");
    EXPECT_NE(svg.find(R"(id="art-2" d="M300 -300 C300 -300 360 -360 360 -360" fill="none" )"
                       R"(stroke="#ff00ff")"),
              std::string::npos)
        << svg;
    const double sineEnd = 300 + 120 * std::numbers::pi;
    std::vector<std::array<double, 4>> axes;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) {
        const hostsim::Json& b = art["bounds"];
        const bool horizontal = b[1].get<double>() == 300 && b[3].get<double>() == 300;
        const bool vertical = b[0].get<double>() == 300 && b[2].get<double>() == 300;
        if (art["type"] == "path" && art["segments"].size() == 2 && (horizontal || vertical))
            axes.push_back(
                {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()});
    }
    // The axes through the origin run 25 points past the sine (60 points high) and the origin.
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_NEAR(axes[0][0], 275, 1e-6);
    EXPECT_NEAR(axes[0][2], sineEnd + 25, 1e-6);
    EXPECT_NEAR(axes[1][3], 300 - 60 - 25, 0.25);
    EXPECT_NEAR(axes[1][1], 300 + 60 + 25, 0.25);
    EXPECT_NE(svg.find(" 150 -430 150 -430 C150 -430 "), std::string::npos) << "the corner";

    // The labels: letter outlines in one group each, y = sin x with its left edge 0.4 font sizes
    // (36.665 pt) right of the sine's last anchor (300 + 120 pi, 300), above the x axis and its
    // arrowhead, the curve's centred on the view at (700, 420). Neither meets the other, an axis
    // line, arrowhead or letter, or a cubic of a curve (the box of its control points).
    const auto box = [](const hostsim::Json& art) {
        const hostsim::Json& b = art["bounds"];
        return std::array<double, 4>{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(),
                                     b[3].get<double>()};
    };
    std::vector<std::array<double, 4>> labels, others;
    std::vector<std::size_t> letters;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) {
        if (art["type"] == "text") others.push_back(box(art));
        if (art["type"] == "path" && art["segments"].size() > 2) {
            const hostsim::Json& a = art["segments"];
            for (std::size_t k = 0; k + 1 < a.size(); ++k) {
                const double xs[4] = {a[k][0], a[k][4], a[k + 1][2], a[k + 1][0]};
                const double ys[4] = {a[k][1], a[k][5], a[k + 1][3], a[k + 1][1]};
                others.push_back({*std::min_element(xs, xs + 4), *std::max_element(ys, ys + 4),
                                  *std::max_element(xs, xs + 4), *std::min_element(ys, ys + 4)});
            }
        }
        if (art["type"] != "group") continue;
        labels.push_back(box(art));
        letters.push_back(0);
        for (const hostsim::Json& child : art["children"])
            if (child["type"] == "compound" && !child["children"].empty()) ++letters.back();
    }
    // Bounds are left, top, right, bottom with y up.
    const auto meet = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
        return a[0] < b[2] && b[0] < a[2] && a[3] < b[1] && b[3] < a[1];
    };
    if (!tex) {
        EXPECT_TRUE(labels.empty());
        ASSERT_EQ(j["alerts"].size(), 3u) << "the panel version alert and one per label";
        EXPECT_EQ(j["alerts"][1], std::string(kGraphLabelNotInstalledMessage));
        EXPECT_EQ(j["alerts"][2], std::string(kGraphLabelNotInstalledMessage));
        GTEST_SKIP() << "TeX Live is not installed; ./scripts/deps installs it";
    }
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[0][0], sineEnd + 0.4 * 36.665, 1.0);
    EXPECT_GT(labels[0][3], 300) << "above the x axis";
    EXPECT_LT(labels[0][3], 300 + 36.665) << "next to it";
    EXPECT_NEAR((labels[1][0] + labels[1][2]) / 2, 700, 1e-6);
    EXPECT_NEAR((labels[1][1] + labels[1][3]) / 2, 420, 1e-6);
    // The arrowheads as drawn (the SVG's y points down).
    std::vector<std::array<double, 4>> arrowheads;
    for (std::size_t at = svg.find("class=\"arrowhead\""); at != std::string::npos;
         at = svg.find("class=\"arrowhead\"", at + 1)) {
        const std::size_t from = svg.find(" d=\"", at) + 4;
        std::istringstream path(svg.substr(from, svg.find('"', from) - from));
        std::array<double, 4> box{INFINITY, -INFINITY, -INFINITY, INFINITY};
        std::string token;
        std::vector<double> numbers;
        while (path >> token)
            if (token.find_first_of("0123456789") != std::string::npos)
                numbers.push_back(std::stod(token.substr(token.find_first_of("-0123456789"))));
        for (std::size_t k = 0; k + 1 < numbers.size(); k += 2)
            box = {std::min(box[0], numbers[k]), std::max(box[1], -numbers[k + 1]),
                   std::max(box[2], numbers[k]), std::min(box[3], -numbers[k + 1])};
        arrowheads.push_back(box);
    }
    ASSERT_EQ(arrowheads.size(), 2u);
    for (const auto& box : arrowheads) EXPECT_FALSE(meet(labels[0], box));
    for (const auto& axis : axes) EXPECT_FALSE(meet(labels[0], axis));
    EXPECT_FALSE(meet(labels[0], labels[1]));
    EXPECT_EQ(others.size(), 3u + 10 + 4 + 10)
        << "three axis letters and the cubics of the sine, |x| - 1 and the curve";
    for (const auto& label : labels)
        for (const auto& other : others) EXPECT_FALSE(meet(label, other));
    EXPECT_GE(letters[0], 6u) << "y = sin x";
    EXPECT_GE(letters[1], 12u) << "the cases";
}

// The axes-and-volume example: the axes with their arrowheads and the whole grid, the dots with
// their guides, the cone, the sphere, the turned cone and the turned x^2 + 1 with their frame
// markers, all committed from the command panel without an error.
void ExampleRun::AxesVolume()
{
    hostsim::Json j = ReadJson("out/axes-volume.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    // The grid -5 ... 5 at 20 points a unit about (150, 250): ten lines in each direction.
    int vertical = 0, horizontal = 0, dots = 0, groups = 0;
    // The paths after each frame marker: the cone's, the sphere's, then the turned cone's.
    std::vector<std::size_t> solids[3];
    std::vector<const hostsim::Json*> sphere, turned, cusped;
    for (const hostsim::Json& art : arts) {
        if (art["type"] == "group") {
            ++groups;
            EXPECT_EQ(art["children"].size(), 3u) << "the frame marker";
            continue;
        }
        if (art["type"] != "path") continue;
        const hostsim::Json& b = art["bounds"];
        const double left = b[0].get<double>(), top = b[1].get<double>();
        const double right = b[2].get<double>(), bottom = b[3].get<double>();
        // The sphere's shape and reference segment are drawn before its run.
        if (groups == 1 && left < 1200) solids[0].push_back(art["segments"].size());
        // So are the turned cone's, right of the sphere.
        if (groups == 2 && left < 1750) {
            solids[1].push_back(art["segments"].size());
            sphere.push_back(&art);
        }
        if (groups == 3 && left < 2300) {
            solids[2].push_back(art["segments"].size());
            turned.push_back(&art);
        }
        if (groups == 4) cusped.push_back(&art);
        if (art["centerPointVisible"] == true) ++dots;
        if (left == right && top == 350.0 && bottom == 150.0) ++vertical;
        if (top == bottom && left == 50.0 && right == 250.0) ++horizontal;
    }
    EXPECT_EQ(vertical, 10);
    EXPECT_EQ(horizontal, 10);
    EXPECT_EQ(dots, 3);
    EXPECT_EQ(groups, 4);
    // The cone: its edge curve, the section at x = 2 and two contour lines, ten segments each
    // but the section.
    EXPECT_EQ(solids[0], (std::vector<std::size_t>{11, 4, 11, 11}));
    // The sphere: its edge curve, the great circle at x = 0 (none at -2 and 2, where f is 0)
    // and its outline, one closed contour line of twenty segments.
    ASSERT_EQ(solids[1], (std::vector<std::size_t>{11, 4, 20}));
    EXPECT_EQ((*sphere[2])["closed"], true);
    // The own frame at (1100, 250): x along -20 degrees, y along 60 degrees (ratio 1.1), z up
    // (ratio 1.1), 75 points a unit.
    const double deg = std::numbers::pi / 180;
    const double xv[2] = {75 * std::cos(-20 * deg), 75 * std::sin(-20 * deg)};
    const double yv[2] = {82.5 * std::cos(60 * deg), 82.5 * std::sin(60 * deg)}, zv[2] = {0, 82.5};
    // The edge curve follows the half circle from (-2, 0, 0) to (2, 0, 0).
    const auto [ex0, ey0] = Anchor(*sphere[0], 0);
    const auto [ex1, ey1] = Anchor(*sphere[0], 10);
    EXPECT_NEAR(ex0, 1100 - 2 * xv[0], 1e-6);
    EXPECT_NEAR(ey0, 250 - 2 * xv[1], 1e-6);
    EXPECT_NEAR(ex1, 1100 + 2 * xv[0], 1e-6);
    EXPECT_NEAR(ey1, 250 + 2 * xv[1], 1e-6);
    // The outline's two lines meet where the contour turns back: at the points of the great
    // circle across the view direction d (the kernel of the projection) with the least and the
    // greatest x, +-2 (e_x - d_x d) / |e_x - d_x d| (d of length 1), carried into the frame.
    const double r1[3] = {xv[0], yv[0], zv[0]}, r2[3] = {xv[1], yv[1], zv[1]};
    double d[3] = {r1[1] * r2[2] - r1[2] * r2[1], r1[2] * r2[0] - r1[0] * r2[2],
                   r1[0] * r2[1] - r1[1] * r2[0]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double u[3] = {1 - d[0] * d[0] / dd, -d[0] * d[1] / dd, -d[0] * d[2] / dd};
    const double n = std::hypot(u[0], u[1], u[2]);
    const double fx = 2 * (r1[0] * u[0] + r1[1] * u[1] + r1[2] * u[2]) / n;
    const double fy = 2 * (r2[0] * u[0] + r2[1] * u[1] + r2[2] * u[2]) / n;
    // The closed line runs through them: anchors 0 and 10.
    const auto [x0, y0] = Anchor(*sphere[2], 0);
    const auto [x1, y1] = Anchor(*sphere[2], 10);
    EXPECT_NEAR(x0, 1100 - fx, 1e-3);
    EXPECT_NEAR(y0, 250 - fy, 1e-3);
    EXPECT_NEAR(x1, 1100 + fx, 1e-3);
    EXPECT_NEAR(y1, 250 + fy, 1e-3);

    // The turned cone (its own frame at (1560, 170)), space turned by the 3-4-5 angle about z
    // and lifted by 0.5: its edge curve, the sections at x = 1 and 2, two contour lines.
    ASSERT_EQ(solids[2], (std::vector<std::size_t>{11, 4, 4, 11, 11}));
    // The frame's view of the turned space: columns of the turn carried by the frame's axes.
    const double X[2] = {0.8 * xv[0] + 0.6 * yv[0], 0.8 * xv[1] + 0.6 * yv[1]};
    const double Y[2] = {-0.6 * xv[0] + 0.8 * yv[0], -0.6 * xv[1] + 0.8 * yv[1]};
    const double apex[2] = {1560 + 0.5 * zv[0], 170 + 0.5 * zv[1]};
    // The edge runs from the lifted apex to (2, 2, 0) turned.
    const auto [a0, b0] = Anchor(*turned[0], 0);
    const auto [a1, b1] = Anchor(*turned[0], 10);
    EXPECT_NEAR(a0, apex[0], 1e-6);
    EXPECT_NEAR(b0, apex[1], 1e-6);
    EXPECT_NEAR(a1, apex[0] + 2 * X[0] + 2 * Y[0], 1e-6);
    EXPECT_NEAR(b1, apex[1] + 2 * X[1] + 2 * Y[1], 1e-6);
    // The contour lines run from the apex to the section at x = 2: their ends are points
    // (2, 2 cos q, 2 sin q) turned, that is cos q and sin q of length 1.
    const double det = Y[0] * zv[1] - Y[1] * zv[0];
    for (const hostsim::Json* contour : {turned[3], turned[4]}) {
        const auto [s0, t0] = Anchor(*contour, 0);
        const auto [s1, t1] = Anchor(*contour, 10);
        EXPECT_NEAR(s0, apex[0], 1e-3);
        EXPECT_NEAR(t0, apex[1], 1e-3);
        const double ex = (s1 - apex[0] - 2 * X[0]) / 2, ey = (t1 - apex[1] - 2 * X[1]) / 2;
        const double c = (ex * zv[1] - ey * zv[0]) / det, sn = (Y[0] * ey - Y[1] * ex) / det;
        EXPECT_NEAR(std::hypot(c, sn), 1.0, 1e-3) << "the contour's end off the section";
    }
    // The turned x^2 + 1: its edge curve, the two sections and its outline, one closed contour
    // line whose anchors turn back wholly at the four cusps (the handles on both sides point
    // back along one line) and nowhere else turn.
    ASSERT_EQ(cusped.size(), 4u);
    const hostsim::Json& outline = *cusped[3];
    EXPECT_EQ(outline["closed"], true);
    int tips = 0;
    for (const hostsim::Json& s : outline["segments"]) {
        const double ax = s[0].get<double>(), ay = s[1].get<double>();
        const double inX = ax - s[2].get<double>(), inY = ay - s[3].get<double>();
        const double outX = s[4].get<double>() - ax, outY = s[5].get<double>() - ay;
        const double turn =
            std::fabs(std::atan2(inX * outY - inY * outX, inX * outX + inY * outY)) / deg;
        if (turn > 179)
            ++tips;
        else
            EXPECT_LT(turn, 1) << "the outline turns at " << ax << ", " << ay;
    }
    EXPECT_EQ(tips, 4);
    // Both axes with their arrowheads, drawn.
    EXPECT_EQ(EndArrowheads(arts), (std::vector<std::string>(2, "화살표 3")));
    EXPECT_EQ(DrawnArrowheads(testsupport::ReadFileText(dir_ / "out/axes-volume.svg")), 2u);
}

// The piecewise graph from its panel (examples/piecewise.scn): the edit passes its check, the
// preview is drawn and follows another reference segment, and the draw commits the axes, the
// graph, the guide at x = 1 and the dots (white at (1, 1), black at (1, 2); 40 points a unit from
// (80, 60), the y axis down in the SVG), then switches previews off. The axes are a function
// graph's: both reach 25 points (a third of the standard length) past the graph, from (0, 0) to
// (2, 3), and past the origin. The next command run (ToBlack) adds nothing of the piecewise
// graph's again: its three letters stay three.
void ExampleRun::Piecewise()
{
    const hostsim::Json j = ReadJson("out/piecewise.json");
    std::vector<std::string> messages;
    for (const hostsim::Json& event : j["panelEvents"]) {
        if (event["panel"] == "com.adobe.illustrator.SorvaneUI.DrawPiecewisePanel" &&
            event["message"]["messageType"] != "themeChanged")
            messages.push_back(event["data"]);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            R"({"messageType":"drawPiecewise","vantoVersion":"10503000",)"
                            R"("previewPiecewiseResults":"0","closePiecewisePanelWhenExit":"1",)"
                            R"("switchToSelectionToolWhenDrawPiecewise":"1"})",
                            R"({"messageType":"checkInputError","vantoVersion":"10503000",)"
                            R"("errorIDList":[],"errorStateList":[]})",
                            R"({"messageType":"updateValue","vantoVersion":"10503000",)"
                            R"("updateData":[["previewPiecewiseResults","0"]]})"}));

    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "piecewise.svg");
    EXPECT_NE(svg.find(R"(d="M120 -60 C120 -60 120 -140 120 -140" fill="none")"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find(R"(126 -100 Z" fill="#ffffff")"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(126 -140 Z" fill="#000000")"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(d="M55 -60 C55 -60 185 -60 185 -60")"), std::string::npos) << svg;
    std::vector<std::string> letters;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"])
        if (art["type"] == "text") letters.push_back(art["text"]);
    EXPECT_EQ(letters, (std::vector<std::string>{"x", "y", "O"}));
    EXPECT_NE(svg.find(R"(d="M80 -35 C80 -35 80 -205 80 -205")"), std::string::npos) << svg;
    const std::string preview = testsupport::ReadFileText(dir_ / "out" / "piecewise-preview.svg");
    const std::string moved =
        testsupport::ReadFileText(dir_ / "out" / "piecewise-selection-preview.svg");
    EXPECT_NE(preview.find("stroke-dasharray"), std::string::npos) << preview;
    EXPECT_NE(moved.find("stroke-dasharray"), std::string::npos) << moved;
    EXPECT_NE(preview, moved);
}

// The poles example: y = 1/x and y = tan x each end their path next to the pole and start the
// next after it, so each graph is two paths, one on each side of its asymptote (x = 0 at 150;
// x = pi/2 at 350 + 50 pi/2); y = ln x (reference at (600, 400)) is one path that comes up from
// below near x = 0 and rises to ln 3; y = 1/(x^2 - 1) (20 points a unit from (950, 400)) is three
// paths between its poles at 930 and 970, the middle one below -1 all the way; y = |x|/x (from
// (1200, 350)) is two flat paths, at -1 left of 0 and at 1 right of it; the piecewise function
// (reference at (690, 100), 20 points a unit) has its limit dot at (0, 1/2) and the middle
// branch of its second piece drawn as a cap through (1.5, 4). Above them: tan x up to 1.57 as a
// graph and as a piece, ending at the window as at the pole; 1/(x(x - 0.5)) with its middle
// branch drawn through its turn; 1/(x(x - 0.25)) with its far middle branch left out, said once
// by the final run and not by the preview; 1/f over a drawn V, its far middle branch said too.
// Bounds are left, top, right, bottom with y up.
void ExampleRun::Poles()
{
    const hostsim::Json j = ReadJson("out/poles.json");
    const std::string far = std::string(kFarBranchMessage) + "\n";
    ASSERT_EQ(j["alerts"].size(), 4u)
        << "the start-up's panel version alert and three far branches";
    EXPECT_EQ(j["alerts"][1], "f(x)를 입력: -0.1<x<0.1" + far);
    EXPECT_EQ(j["alerts"][2], "f(x)를 입력: 0<x<0.25" + far);
    EXPECT_EQ(j["alerts"][3], "사칙 연산 식: 0.1085<x<0.1395" + far);
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 49u) << "twelve reference segments, twenty-eight paths, two guides, "
                                   "three dots, two axes and their three letters";
    const auto bound = [&](std::size_t art, int side) {
        return arts[art]["bounds"][side].get<double>();
    };
    // Every branch towards a pole or ln x's edge at 0 ends where it leaves its graph's window:
    // the bottom (3) or top (1) of its path lies at the window's low or high edge.
    constexpr double kAtWindow = 0.05;  // points
    const GraphWindow reciprocal = FormulaWindow("\\frac{1}{x}", -2, 2);
    const GraphWindow tan = FormulaWindow("\\tan x", 0, 3);
    const double pole[2] = {150, 350 + 25 * std::numbers::pi};
    const GraphWindow* windows[2] = {&reciprocal, &tan};
    for (int graph = 0; graph < 2; ++graph) {
        SCOPED_TRACE(graph);
        EXPECT_LT(bound(3 * graph + 1, 2), pole[graph]);
        EXPECT_GT(bound(3 * graph + 2, 0), pole[graph]);
        const GraphWindow& w = *windows[graph];
        const bool risesToPole = graph == 1;
        EXPECT_NEAR(bound(3 * graph + 1, risesToPole ? 1 : 3),
                    350 + 50 * (risesToPole ? w.high : w.low), kAtWindow);
        EXPECT_NEAR(bound(3 * graph + 2, risesToPole ? 3 : 1),
                    350 + 50 * (risesToPole ? w.low : w.high), kAtWindow);
    }
    // ln x: from just right of 0 at the window's low edge up to (3, ln 3).
    EXPECT_GT(bound(7, 0), 600);
    EXPECT_NEAR(bound(7, 3), 400 + 50 * FormulaWindow("\\ln x", 0, 3).low, kAtWindow);
    EXPECT_NEAR(bound(7, 2), 750, 1e-9);
    EXPECT_NEAR(bound(7, 1), 400 + 50 * std::log(3.0), 1e-9);
    // 1/(x^2 - 1): the branches between the poles, the outer ones up to the window's high edge,
    // the middle one down to its low edge with its top at -1.
    const GraphWindow bell =
        FormulaWindow("\\frac{1}{x^2-1}", -2 * std::numbers::pi, 2 * std::numbers::pi);
    EXPECT_LT(bound(9, 2), 930);
    EXPECT_NEAR(bound(9, 1), 400 + 20 * bell.high, kAtWindow);
    EXPECT_GT(bound(10, 0), 930);
    EXPECT_LT(bound(10, 2), 970);
    EXPECT_NEAR(bound(10, 1), 400 - 20, 1e-6);
    EXPECT_NEAR(bound(10, 3), 400 + 20 * bell.low, kAtWindow);
    EXPECT_GT(bound(11, 0), 970);
    EXPECT_NEAR(bound(11, 1), 400 + 20 * bell.high, kAtWindow);
    // |x|/x: flat at -1 and at 1, meeting at 0 without a joining cubic.
    EXPECT_EQ(bound(13, 1), 300);
    EXPECT_EQ(bound(13, 3), 300);
    EXPECT_LE(bound(13, 2), 1200);
    EXPECT_EQ(bound(14, 1), 400);
    EXPECT_EQ(bound(14, 3), 400);
    EXPECT_GE(bound(14, 0), 1200);
    // The piecewise function: (1 - cos x)/x^2 on [-4, 0] runs to its limit 1/2 at 0, where the
    // black dot stands (the value taken from the left); the white dot at -1/(0 - 1)(0 - 2) =
    // -1/2, the guide between them through the x axis. The second piece's three branches: the
    // middle one, above the window all the way, from its least value 4 at 1.5 up to half the
    // window's height above it, within its poles at 1 and 2.
    constexpr double kAt = 1e-6;  // points
    EXPECT_NEAR(bound(16, 0), 610, kAt);
    EXPECT_NEAR(bound(16, 2), 690, kAt);
    EXPECT_NEAR(bound(16, 1), 110, kAt);
    EXPECT_LT(bound(17, 2), 710);
    const GraphWindow second = FormulaWindow("\\frac{-1}{(x-1)(x-2)}", 0, 3);
    EXPECT_GT(bound(18, 0), 710);
    EXPECT_LT(bound(18, 2), 730);
    EXPECT_NEAR(bound(18, 3), 100 + 20 * 4, 0.25);
    EXPECT_NEAR(bound(18, 1), 100 + 20 * (4 + (second.high - second.low) / 2), 1);
    EXPECT_GT(bound(19, 0), 730);
    EXPECT_NEAR(bound(20, 0), 690, kAt);
    EXPECT_NEAR(bound(20, 1), 110, kAt);
    EXPECT_NEAR(bound(20, 3), 90, kAt);
    const double dot = 6;  // the dot size
    for (const auto& [art, y, k] :
         {std::tuple{std::size_t{21}, 110.0, 100}, std::tuple{std::size_t{22}, 90.0, 0}}) {
        EXPECT_NEAR((bound(art, 0) + bound(art, 2)) / 2, 690, kAt) << art;
        EXPECT_NEAR((bound(art, 1) + bound(art, 3)) / 2, y, kAt) << art;
        EXPECT_NEAR(bound(art, 2) - bound(art, 0), 2 * dot, kAt) << art;
        EXPECT_EQ(arts[art]["fill"]["k"], k) << art;
    }
    // 1/(x^2 - 0.01) with axes (reference at (1100, 150), 20 points a unit): the two outer
    // branches, each up to the window's high edge, left and right of the poles at -/+0.1; the
    // middle branch, turning at -100, is left out, so nothing lies below the y axis's start;
    // the axes reach a third of the standard length (75) past the branches and the origin.
    const GraphWindow narrow = FormulaWindow("\\frac{1}{x^2-0.01}", -2, 2);
    EXPECT_NEAR(bound(24, 0), 1100 - 40 - 25, kAt);
    EXPECT_NEAR(bound(24, 2), 1100 + 40 + 25, kAt);
    EXPECT_LT(bound(26, 2), 1098);
    EXPECT_GT(bound(27, 0), 1102);
    for (const std::size_t art : {std::size_t{26}, std::size_t{27}}) {
        EXPECT_NEAR(bound(art, 1), 150 + 20 * narrow.high, kAtWindow) << art;
        EXPECT_NEAR(bound(25, 1), bound(art, 1) + 25, kAt) << art;
        EXPECT_GT(bound(art, 3), 150) << art;
    }
    EXPECT_NEAR(bound(25, 3), 150 - 25, kAt);

    // tan x for 0 < x < 1.57 (reference at (100, 800), 30 points a unit), and as the left piece
    // (reference at (250, 800)): from the origin up to the window's high edge, as tan x drawn to
    // pi/2 ends, well short of 1.57.
    const GraphWindow shortTan = FormulaWindow("\\tan x", 0, 1.57);
    const GraphWindow toThePole = FormulaWindow("\\tan x", 0, std::numbers::pi / 2);
    for (const auto& [art, x] :
         {std::pair{std::size_t{32}, 100.0}, std::pair{std::size_t{34}, 250.0}}) {
        SCOPED_TRACE(art);
        EXPECT_NEAR(bound(art, 0), x, kAt);
        EXPECT_NEAR(bound(art, 3), 800, kAt);
        EXPECT_NEAR(bound(art, 1), 800 + 30 * shortTan.high, kAtWindow);
        EXPECT_NEAR(bound(art, 1), 800 + 30 * toThePole.high, 0.25);
        EXPECT_LT(bound(art, 2), x + 30 * 1.3);
    }
    // The right piece flat at 1 from 1.57 to 3, the guide from the x axis up to it and the white
    // dot on it; no dot at tan x's end.
    EXPECT_NEAR(bound(35, 0), 250 + 30 * 1.57, kAt);
    EXPECT_NEAR(bound(35, 2), 340, kAt);
    EXPECT_NEAR(bound(35, 1), 830, kAt);
    EXPECT_NEAR(bound(36, 0), 250 + 30 * 1.57, kAt);
    EXPECT_NEAR(bound(36, 3), 800, kAt);
    EXPECT_NEAR(bound(36, 1), 830, kAt);
    EXPECT_NEAR((bound(37, 0) + bound(37, 2)) / 2, 250 + 30 * 1.57, kAt);
    EXPECT_NEAR((bound(37, 1) + bound(37, 3)) / 2, 830, kAt);
    EXPECT_EQ(arts[37]["fill"]["k"], 0);
    // 1/(x(x - 0.5)) (reference at (650, 950), 20 points a unit): the outer branches above the
    // axis, and the middle one between the poles at 650 and 660 turning at -16, 320 points down.
    EXPECT_LT(bound(39, 2), 650);
    EXPECT_GT(bound(41, 0), 660);
    EXPECT_GT(bound(40, 0), 650);
    EXPECT_LT(bound(40, 2), 660);
    EXPECT_NEAR(bound(40, 1), 950 - 20 * 16, 0.25);
    // 1/(x(x - 0.25)) (reference at (1000, 950)): the outer branches only, above the axis, as
    // its preview showed them.
    const std::string preview =
        testsupport::ReadFileText(dir_ / "out" / "poles-far-branch-preview.svg");
    EXPECT_NE(preview.find("stroke"), std::string::npos) << preview;
    for (const std::size_t art : {std::size_t{43}, std::size_t{44}}) EXPECT_GT(bound(art, 3), 950);
    EXPECT_LT(bound(43, 2), 1000);
    EXPECT_GT(bound(44, 0), 1005);
    // 1/f over the black V (reference at (1150, 700), 20 points a unit): the outer branches only,
    // above the axis, left of the V's zero at 0.1085 and right of the one at 0.1395.
    for (const std::size_t art : {std::size_t{47}, std::size_t{48}}) EXPECT_GT(bound(art, 3), 700);
    EXPECT_LT(bound(47, 2), 1150 + 20 * 0.1085);
    EXPECT_GT(bound(48, 0), 1150 + 20 * 0.1395);
}

// The formula example: the menu's LaTeX command, then the command panel's typeset SVG, once as
// live text and once (after the check box) with outlined letters, each formula with the top-left
// corner of its viewBox on the view centre of its time; then a fraction with a blue numerator,
// a framed box, a tagged equation, Korean text and two formulas ending in accents.
void ExampleRun::Formula()
{
    hostsim::Json j = ReadJson("out/formula.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 8u);
    const double viewY[2] = {140, 260};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arts[i]["type"], "group");
        std::vector<const hostsim::Json*> tree;
        CollectArts(arts[i], tree);
        EXPECT_EQ(CountOfType(tree, "text"), i == 0 ? 13u : 0u);
        EXPECT_GT(CountOfType(tree, "path"), i == 0 ? 2u : 13u);
        const hostsim::Json& box = arts[i]["bounds"];
        EXPECT_NEAR(box[0].get<double>(), 300, 1e-6);
        EXPECT_NEAR(box[1].get<double>(), viewY[i], 1e-6);
    }

    // The colours written in the third and fourth formulas: the a is a run of blue characters;
    // the b (no fills of its own: its character style's) and the fraction bar keep the
    // formula's colour. The box's yellow background comes first, then its four red frame
    // polygons and the x in the formula's colour.
    const auto colour = [](const hostsim::Json& c) {
        return c["kind"] == "rgb"
                   ? "rgb " + c["r"].dump() + " " + c["g"].dump() + " " + c["b"].dump()
                   : c["kind"].get<std::string>();
    };
    const auto painted = [&](const hostsim::Json& formula) {
        std::vector<const hostsim::Json*> tree;
        CollectArts(formula, tree);
        std::vector<std::string> paints;
        for (const hostsim::Json* art : tree) {
            const hostsim::Json& a = *art;
            if (a["type"] == "text") {
                std::string text = "text " + a["text"].get<std::string>();
                if (a.contains("characterFills")) {
                    for (const hostsim::Json& fill : a["characterFills"])
                        text += " " + colour(fill);
                }
                paints.push_back(text);
            } else if (a["type"] == "path" && a["fill"].is_object()) {
                paints.push_back("path " + colour(a["fill"]));
            }
        }
        return paints;
    };
    EXPECT_EQ(painted(arts[2]),
              (std::vector<std::string>{"text a rgb 0 0 1", "text b", "path cmyk"}));
    EXPECT_EQ(painted(arts[3]),
              (std::vector<std::string>{"path rgb 1 1 0", "path rgb 1 0 0", "path rgb 1 0 0",
                                        "path rgb 1 0 0", "path rgb 1 0 0", "text x"}));
    const std::string svg = testsupport::ReadFileText(dir_ / "out/formula.svg");
    const std::string blueA = "<tspan fill=\"#0000ff\">a</tspan>";
    const std::size_t blue = svg.find(blueA);
    ASSERT_NE(blue, std::string::npos);
    EXPECT_EQ(svg.find("#0000ff"), blue + blueA.find('#')) << "nothing before the a is blue";
    EXPECT_EQ(svg.find("#0000ff", blue + blueA.size()), std::string::npos)
        << "nothing after the a is blue";

    // y=2x+1 \tag*{(가)} from (20, 395): the formula's box at its own width (9774 by 1000 units
    // at 36.665 points per 1000), the equation in its middle and the tag at its right end, as a
    // browser shows them; the 가 live text in the document's default font (its style names no
    // font), at 884 of 1000. Then S=\text{밑변}\times\text{높이} from (20, 300), its words
    // live text in that font between the formula's letters.
    const double g = 36.665 / 1000;
    const auto texts = [&](const hostsim::Json& formula) {
        std::vector<const hostsim::Json*> tree;
        CollectArts(formula, tree);
        std::vector<std::string> found;
        for (const hostsim::Json* art : tree) {
            const hostsim::Json& a = *art;
            if (a["type"] != "text") continue;
            const double x = (a["anchor"][0].get<double>() - 20) / g;
            found.push_back(a["text"].get<std::string>() + " " + a["font"].get<std::string>() +
                            " " + std::to_string(std::lround(x)));
        }
        return found;
    };
    const hostsim::Json& tagged = arts[4]["bounds"];
    EXPECT_NEAR(tagged[0].get<double>(), 20, 1e-6);
    EXPECT_NEAR(tagged[1].get<double>(), 395, 1e-6);
    EXPECT_NEAR(tagged[2].get<double>(), 20 + 9774 * g, 1e-6);
    EXPECT_NEAR(tagged[3].get<double>(), 395 - 1000 * g, 1e-6);
    const std::string regular = "LatinModernMathJax_Tauk-Regular";
    const std::string italic = "LatinModernMathJax_Tauk-Italic";
    EXPECT_EQ(texts(arts[4]),
              (std::vector<std::string>{
                  "y " + italic + " 2578", "= " + regular + " 3345", "2 " + regular + " 4401",
                  "x " + italic + " 4901", "+ " + regular + " 5695", "1 " + regular + " 6696",
                  "( " + regular + " 7995", "\xEA\xB0\x80  8384", ") " + regular + " 9384"}));
    EXPECT_EQ(texts(arts[5]),
              (std::vector<std::string>{"S " + italic + " 0", "= " + regular + " 923",
                                        "\xEB\xB0\x91\xEB\xB3\x80  1979",
                                        "\xEB\x86\x92\xEC\x9D\xB4  5201"}));
    // \vec{v}=3\hat{i}+4\hat{j} live from (20, 230) and \bar{x}=\frac1n\sum x_i,\ \bar{y}
    // outlined from (20, 170): the clip takes in the hat over the j (152 units past MathJax's
    // box of 5269.5) and the bar over the y (129 past 6888.5), so both show whole.
    const struct {
        std::size_t art;
        double y, right, depth;
        std::size_t texts;
    } accents[] = {{6, 230, 5421.5, 1247, 7}, {7, 170, 7017.5, 2039, 0}};
    for (const auto& formula : accents) {
        SCOPED_TRACE(formula.art);
        const hostsim::Json& box = arts[formula.art]["bounds"];
        EXPECT_NEAR(box[0].get<double>(), 20, 1e-6);
        EXPECT_NEAR(box[1].get<double>(), formula.y, 1e-6);
        EXPECT_NEAR(box[2].get<double>(), 20 + formula.right * g, 1e-6);
        EXPECT_NEAR(box[3].get<double>(), formula.y - formula.depth * g, 1e-6);
        std::vector<const hostsim::Json*> tree;
        CollectArts(arts[formula.art], tree);
        EXPECT_EQ(CountOfType(tree, "text"), formula.texts);
    }
    for (const char* run : {">\xEA\xB0\x80</text>", ">\xEB\xB0\x91\xEB\xB3\x80</text>"}) {
        const std::size_t at = svg.find(run);
        ASSERT_NE(at, std::string::npos) << run;
        const std::size_t open = svg.rfind("<text", at);
        EXPECT_NE(svg.substr(open, at - open).find("font-family=\"sans-serif\""), std::string::npos)
            << run;
    }
}

// The space commands from the command panel: the axes, with their arrowheads, leave a selected
// frame marker, which the dots, the helix and the segments then use; the 3D setting's shift
// moves the segment drawn with "변환 적용" only.
void ExampleRun::FigureCommands()
{
    hostsim::Json j = ReadJson("out/figure-commands.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    std::vector<const hostsim::Json*> tree;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) CollectArts(art, tree);
    std::size_t markers = 0, dots = 0;
    std::vector<const hostsim::Json*> curves;
    for (const hostsim::Json* art : tree) {
        if ((*art)["type"] == "group" && (*art)["children"].size() == 3u) ++markers;
        if ((*art)["type"] != "path") continue;
        if ((*art)["centerPointVisible"] == true) ++dots;
        if ((*art)["segments"].size() == 11u) curves.push_back(art);
    }
    EXPECT_EQ(markers, 1u);
    EXPECT_EQ(dots, 2u);
    // The helix, then the segment x = t with the 3D setting's shift by 2 off and on, all at
    // precision 10.
    ASSERT_EQ(curves.size(), 3u);
    // The marker's x axis: from the origin (300, 200) along 225 degrees, 75 points a unit.
    const double ax = -75 / std::sqrt(2.0), ay = -75 / std::sqrt(2.0);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "the segment with the check off" : "the segment with the check on");
        const double from = k == 0 ? 0.0 : 2.0;
        const auto [x0, y0] = Anchor(*curves[1 + k], 0);
        const auto [x1, y1] = Anchor(*curves[1 + k], 10);
        EXPECT_NEAR(x0, 300 + from * ax, 1e-9);
        EXPECT_NEAR(y0, 200 + from * ay, 1e-9);
        EXPECT_NEAR(x1, 300 + (from + 1) * ax, 1e-9);
        EXPECT_NEAR(y1, 200 + (from + 1) * ay, 1e-9);
    }
    // The three space axes with their arrowheads, drawn.
    EXPECT_EQ(EndArrowheads(j["documents"][0]["layers"][0]["art"]),
              (std::vector<std::string>(3, "화살표 3")));
    EXPECT_EQ(DrawnArrowheads(testsupport::ReadFileText(dir_ / "out/figure-commands.svg")), 3u);
}

// The plane commands' example: the triangle's preview before its run, the message of the list
// item that does not parse as the last alert, and, after the cut, the pieces inside the rectangle
// selected in their sources' style with the sources gone.
void ExampleRun::PlaneCommands()
{
    hostsim::Json j = ReadJson("out/plane-commands.json");
    ASSERT_FALSE(j["alerts"].empty());
    EXPECT_EQ(j["alerts"].back(), "parameterValue1: Cannot use identirier: x\n");
    std::vector<const hostsim::Json*> selected, cyan;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) {
        if (art["type"] != "path") continue;
        if (art["selected"] == true) selected.push_back(&art);
        const hostsim::Json& stroke = art["stroke"];
        if (stroke.is_object() && stroke["color"]["kind"] == "cmyk" && stroke["color"]["c"] == 1)
            cyan.push_back(&art);
    }
    // The rectangle, the wave's piece and the circle's piece.
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ((*selected[0])["closed"], true);
    EXPECT_EQ((*selected[1])["closed"], false);
    EXPECT_EQ((*selected[2])["closed"], false);
    ASSERT_EQ(cyan.size(), 1u);
    EXPECT_EQ(cyan[0], selected[1]);
    EXPECT_EQ((*cyan[0])["stroke"]["width"], 2);
    for (const hostsim::Json& s : (*cyan[0])["segments"]) {
        EXPECT_GE(s[0].get<double>(), 60 - 1e-9);
        EXPECT_LE(s[0].get<double>(), 260 + 1e-9);
    }
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "plane-commands-triangle-preview.svg")
                  .find("<path"),
              std::string::npos);

    // Dots where the triangle 5, 5, 5 (art 61) meets its circumcircle (arts 72-74): its vertices;
    // where it meets its incircle (arts 75-77): the feet of the perpendiculars from the incentre
    // on its sides, each once. Then a four-arc circle touched by a line and by a circle (arts
    // 81-82): one dot where the true circles touch, within 1e-3 pt (the example's coordinates
    // are written to 1e-4).
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    const auto centre = [&](int id) {
        const hostsim::Json* dot = FindArt(arts, id);
        if (dot == nullptr) return std::pair{HUGE_VAL, HUGE_VAL};
        const auto [rx, ry] = Anchor(*dot, 0);
        const auto [lx, ly] = Anchor(*dot, 2);
        return std::pair{(rx + lx) / 2, ry};
    };
    const auto dotsAt = [&](int first, int last, const std::vector<std::pair<double, double>>& at,
                            double within, const char* what) {
        for (const auto& [x, y] : at) {
            bool found = false;
            for (int id = first; id <= last; ++id) {
                const auto [cx, cy] = centre(id);
                found = found || std::hypot(cx - x, cy - y) <= within;
            }
            EXPECT_TRUE(found) << what << ": no dot at " << x << ", " << y;
        }
    };
    const hostsim::Json* triangle = FindArt(arts, 61);
    ASSERT_NE(triangle, nullptr);
    ASSERT_EQ((*triangle)["segments"].size(), 3u);
    trianglepoints::Triangle t;
    std::vector<std::pair<double, double>> v, feet;
    for (std::size_t k = 0; k < 3; ++k) {
        v.push_back(Anchor(*triangle, k));
        t[k] = {v.back().first, v.back().second};
    }
    dotsAt(72, 74, v, 1e-6, "circumcircle");
    for (const ArtworkPoint& p : trianglepoints::IncircleTouches(t)) feet.emplace_back(p.x, p.y);
    dotsAt(75, 77, feet, 1e-6, "incircle");
    dotsAt(81, 82,
           {{860 + 20 * std::cos(std::numbers::pi / 6), 480}, {850, 470 - 10 * std::sqrt(3.0)}},
           1e-3, "touches");
    // The worksheet: the axes (arts 84, 85) through the centre of the circle by coordinates (art
    // 89), which has its anchors on them: a dot at the origin and at each of the four anchors
    // (arts 90-94), exactly.
    const hostsim::Json* circle = FindArt(arts, 89);
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ((*circle)["segments"].size(), 4u);
    std::vector<std::pair<double, double>> worksheet{{1200, 300}};
    for (std::size_t k = 0; k < 4; ++k) worksheet.push_back(Anchor(*circle, k));
    dotsAt(90, 94, worksheet, 1e-9, "worksheet");
    // No other dot: the reference segment and the axes come before them, the cut's rectangle
    // after.
    ASSERT_NE(FindArt(arts, 83), nullptr);
    EXPECT_EQ(FindArt(arts, 83)->at("bounds"), hostsim::Json::array({1200, 300, 1230, 300}));
    ASSERT_NE(FindArt(arts, 95), nullptr);
    EXPECT_EQ(FindArt(arts, 95)->at("bounds"), hostsim::Json::array({60, 370, 260, 230}));
}

// The artwork commands from the command panel: the blackened paths and text, the tinted ones
// character by character, the outlined text and the triangle grouped over its white box above
// the grid.
void ExampleRun::Artwork()
{
    const hostsim::Json state = ReadJson("out/artwork.json");
    const hostsim::Json& arts = state["documents"][0]["layers"][0]["art"];

    // ToBlack: fills, strokes (an RGB one too) and every character, black written as 100.
    const Cmyk black{0, 0, 0, 100};
    ExpectCmyk(FindArt(arts, 1)->at("fill"), black, "square fill");
    ExpectCmyk(FindArt(arts, 1)->at("stroke")["color"], black, "square stroke");
    ExpectCmyk(FindArt(arts, 2)->at("stroke")["color"], black, "RGB line");
    const hostsim::Json& sorvane = FindArt(arts, 3)->at("characterFills");
    ASSERT_EQ(sorvane.size(), 7u);
    for (const hostsim::Json& c : sorvane) ExpectCmyk(c, black, "text");

    // The open dot: its white fill stays white, its ring is black.
    ExpectCmyk(FindArt(arts, 34)->at("fill"), {0, 0, 0, 0}, "open dot fill");
    ExpectCmyk(FindArt(arts, 34)->at("stroke")["color"], black, "open dot ring");
    // The white gap stroke between the crossing lines and the white "1" on the badge stay
    // white; the lines and the badge turn black.
    ExpectCmyk(FindArt(arts, 35)->at("stroke")["color"], black, "line behind");
    ExpectCmyk(FindArt(arts, 36)->at("stroke")["color"], {0, 0, 0, 0}, "white gap stroke");
    EXPECT_EQ(FindArt(arts, 36)->at("stroke")["width"], 8);
    ExpectCmyk(FindArt(arts, 37)->at("stroke")["color"], black, "line in front");
    ExpectCmyk(FindArt(arts, 38)->at("fill"), black, "badge");
    const hostsim::Json& one = FindArt(arts, 39)->at("characterFills");
    ASSERT_EQ(one.size(), 1u);
    ExpectCmyk(one[0], {0, 0, 0, 0}, "the badge's white \"1\"");

    // ToColor 50 % cyan, 20 % magenta: as typed on black, scaled by each colour's darkness.
    const Cmyk full{0.5, 0.2, 0, 0};
    ExpectCmyk(FindArt(arts, 4)->at("fill"), {0.25, 0.1, 0, 0}, "gray 0.5");
    ExpectCmyk(FindArt(arts, 4)->at("stroke")["color"], full, "the default gray stroke");
    ExpectCmyk(FindArt(arts, 5)->at("fill"), full, "black");
    const hostsim::Json& ab12 = FindArt(arts, 6)->at("characterFills");
    ASSERT_EQ(ab12.size(), 4u);
    ExpectCmyk(ab12[1], full, "black character");
    ExpectCmyk(ab12[2], {0.2, 0.08, 0, 0}, "40 % black character");

    // Outline: the text is gone, its letters are a group in its place.
    EXPECT_EQ(FindArt(arts, 7), nullptr);
    // WrapWithWhiteBox: the triangle and its label in a top group over a white box.
    const hostsim::Json& wrap = arts.back();
    ASSERT_EQ(wrap["type"], "group");
    ASSERT_EQ(wrap["children"].size(), 3u);
    const hostsim::Json& box = wrap["children"][0];
    ExpectCmyk(box["fill"], {0, 0, 0, 0}, "white box");
    EXPECT_TRUE(box["stroke"].is_null());
    EXPECT_TRUE(box["closed"].get<bool>());
    EXPECT_TRUE(box["centerPointVisible"].get<bool>());
    EXPECT_EQ(wrap["children"][1]["id"], 32);
    EXPECT_EQ(wrap["children"][2]["id"], 33);
    EXPECT_EQ(box["bounds"][0], 380.0);
    EXPECT_EQ(box["bounds"][2], 500.0);
    EXPECT_EQ(box["bounds"][1], 170.0);

    // The worksheet selected whole and blackened: the triangle turns black, the reference
    // segment and the frame marker's three axes keep their colours.
    ExpectCmyk(FindArt(arts, 40)->at("stroke")["color"], black, "worksheet triangle");
    ExpectCmyk(FindArt(arts, 41)->at("stroke")["color"], {0, 1, 0, 0}, "reference segment");
    ExpectCmyk(FindArt(arts, 42)->at("stroke")["color"], {1, 0, 0, 0}, "marker's x axis");
    ExpectCmyk(FindArt(arts, 43)->at("stroke")["color"], {0, 1, 0, 0}, "marker's y axis");
    ExpectCmyk(FindArt(arts, 44)->at("stroke")["color"], {0, 0, 1, 0}, "marker's z axis");
    ASSERT_NE(FindArt(arts, 45), nullptr);
    EXPECT_EQ(FindArt(arts, 45)->at("type"), "group");
    EXPECT_EQ(FindArt(arts, 45)->at("children").size(), 3u);
    // The magenta line selected alone is the user's: black.
    ExpectCmyk(FindArt(arts, 46)->at("stroke")["color"], black, "the user's magenta line");
    // The space dot (1, 1, 1) on the marker's frame at (160 - 20 + 30, 60 - 15 + 30): the one
    // path the commands after the worksheet's art added; no new marker, whose axes would be
    // paths or a group of them (the groups made are Outline's and WrapWithWhiteBox's).
    std::vector<const hostsim::Json*> newPaths;
    std::size_t newGroups = 0;
    for (const hostsim::Json& art : arts) {
        if (art["id"].get<int>() <= 46) continue;
        if (art["type"] == "path") newPaths.push_back(&art);
        newGroups += art["type"] == "group" ? 1 : 0;
    }
    EXPECT_EQ(newGroups, 2u);
    ASSERT_EQ(newPaths.size(), 1u);
    const hostsim::Json& dot = *newPaths[0];
    ExpectCmyk(dot["fill"], black, "space dot");
    const hostsim::Json& b = dot["bounds"];
    EXPECT_NEAR((b[0].get<double>() + b[2].get<double>()) / 2, 170.0, 1e-9);
    EXPECT_NEAR((b[1].get<double>() + b[3].get<double>()) / 2, 75.0, 1e-9);
}

// The export of the selection from the command panel: the selection (a triangle with its
// circumcircle) exported twice as PDF and PNG into a mounted folder, the iterator advancing, the
// PNG on the clipboard, the document unchanged.
void ExampleRun::Export()
{
    for (const char* name : {"sheet7", "sheet8"}) {
        const auto png = testsupport::DecodePng(
            testsupport::ReadFileText(dir_ / "out/export-files" / (std::string(name) + ".png")));
        ASSERT_TRUE(png) << name << " is not a PNG";
        EXPECT_GT(png->width, 0) << name;
        EXPECT_GT(png->height, 0) << name;
        EXPECT_TRUE(png->interlaced) << name;
        // Written at the value of "300/2": 150 dpi, 5906 pixels a metre in its pHYs.
        const std::string bytes =
            testsupport::ReadFileText(dir_ / "out/export-files" / (std::string(name) + ".png"));
        const std::size_t phys = bytes.find("pHYs");
        ASSERT_NE(phys, std::string::npos) << name;
        ASSERT_GE(bytes.size(), phys + 8) << name;
        uint32_t perMetre = 0;
        for (std::size_t k = 0; k < 4; ++k)
            perMetre = perMetre << 8 | static_cast<unsigned char>(bytes[phys + 4 + k]);
        EXPECT_EQ(perMetre, 5906u) << name;
        EXPECT_EQ(
            testsupport::ReadFileText(dir_ / "out/export-files" / (std::string(name) + ".pdf"))
                .substr(0, 5),
            "%PDF-")
            << name;
    }
    const hostsim::Json state = ReadJson("out/export.json");
    EXPECT_EQ(state["clipboard"], hostsim::Json::array({"D:\\worksheets\\sheet8.png"}));
    EXPECT_EQ(state["undoRecordingSuspended"], false);
    ASSERT_EQ(state["documents"].size(), 1u);
    EXPECT_EQ(state["documents"][0]["name"], "worksheet.ai");
    const hostsim::Json& arts = state["documents"][0]["layers"][0]["art"];
    EXPECT_EQ(arts.size(), 6u);
    // The circle is the triangle's circumcircle: its centre (the middle of its four anchors) is
    // as far from each corner as from its own anchors.
    ASSERT_EQ(arts[1]["segments"].size(), 4u);
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        cx += Anchor(arts[1], i).first / 4;
        cy += Anchor(arts[1], i).second / 4;
    }
    const auto distance = [&](std::pair<double, double> p) {
        return std::hypot(p.first - cx, p.second - cy);
    };
    const double radius = distance(Anchor(arts[1], 0));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(distance(Anchor(arts[0], i)), radius, 1e-3) << "corner " << i;
    std::vector<std::string> iterators;
    for (const auto& event : state["panelEvents"]) {
        const hostsim::Json& m = event["message"];
        if (m.is_object() && m["messageType"] == "updateValue" &&
            m["updateData"][0][0] == "parameterValue3") {
            iterators.push_back(m["updateData"][0][1]);
        }
    }
    EXPECT_EQ(iterators, (std::vector<std::string>{"8", "9"}));
    ASSERT_EQ(state["actions"].size(), 6u);
    EXPECT_EQ(state["actions"][4]["values"]["name"], "D:\\worksheets\\sheet8.pdf");

    // The emptied name and the name that ends in a folder: refused with the field marked and
    // named, and no file without a name.
    std::vector<hostsim::Json> refusals;
    for (const auto& event : state["panelEvents"]) {
        const hostsim::Json& m = event["message"];
        if (m.is_object() && m["messageType"] == "checkInputError") refusals.push_back(m);
    }
    ASSERT_EQ(refusals.size(), 2u);
    for (const hostsim::Json& refusal : refusals)
        EXPECT_EQ(refusal["errorIDList"], hostsim::Json::array({"parameterValue2"}));
    const hostsim::Json& alerts = state["alerts"];
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_EQ(alerts[alerts.size() - 2], "파일 이름: 입력란이 비어 있습니다. 값을 입력하십시오.\n");
    EXPECT_EQ(alerts.back(),
              "파일 이름: 마지막 \\ 뒤에 파일 이름이 없습니다. 파일 이름을 입력하십시오.\n");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_ / "out/export-files"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"sheet7.pdf", "sheet7.png", "sheet8.pdf", "sheet8.png"}));
}

// The asset import from the panel over the example asset library: a PDF and an SVG flattened
// into art at the view's centre (the SVG twice as large by its entry's font size), a PNG placed
// and drawn in its frame, one alert for an unknown code, the user's own art left alone.
void ExampleRun::Assets()
{
    const hostsim::Json state = ReadJson("out/assets.json");
    const hostsim::Json& arts = state["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 4u);
    // The user's line, no longer selected.
    EXPECT_EQ(arts[0]["type"], "path");
    EXPECT_EQ(arts[0]["selected"], false);
    // The PDF's 60 x 45 pt page and the SVG's 60 x 60 pt drawing at twice its size, flattened.
    const auto centreX = [](const hostsim::Json& art) {
        return (art["bounds"][0].get<double>() + art["bounds"][2].get<double>()) / 2;
    };
    EXPECT_EQ(arts[1]["type"], "group");
    EXPECT_NEAR(centreX(arts[1]), 150, 1e-6);
    EXPECT_EQ(arts[2]["type"], "group");
    // The drawing (x 4 to 60 of its 60-unit box) in the 120 pt frame centred at x 300.
    EXPECT_NEAR(arts[2]["bounds"][0].get<double>(), 248, 1e-6);
    EXPECT_NEAR(arts[2]["bounds"][2].get<double>(), 360, 1e-6);
    // The PNG stays a placed picture, selected, drawn in its frame.
    EXPECT_EQ(arts[3]["type"], "placed");
    EXPECT_EQ(arts[3]["selected"], true);
    EXPECT_NEAR(centreX(arts[3]), 450, 1e-6);
    EXPECT_NE(
        testsupport::ReadFileText(dir_ / "out/assets.svg").find("href=\"data:image/png;base64,"),
        std::string::npos);

    // One alert for the unknown code (besides the start-up's about the panel's version).
    int notFound = 0;
    for (const auto& alert : state["alerts"]) {
        notFound +=
            alert == "에셋 코드가 올바른지, 파일이 누락되지 않았는지 확인해 보시기 바랍니다.";
    }
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(state["actions"].size(), 3u);
    EXPECT_EQ(state["selectedToolName"], "Adobe Select Tool");
}

// The graphs of drawn curves (in units of 50 points from the origin (60, 250)): the curve rises
// along a cubic from (0, 0) to (2, 2) and falls straight to (4, 0). Its integral reaches 2.012
// units (the area under the cubic) at the corner and 4.012 at the end; its derivative comes in
// two pieces, the second at -1, with a white dot on each side of the jump. Then f + g of a tent f
// over [0, 6] (its corner at 3) and a smooth g over [-1, 8], drawn over [0, 6] only with its top
// at f's corner.
void ExampleRun::CurveGraphs()
{
    const hostsim::Json calculus = ReadJson("out/curve-graphs-calculus.json");
    const hostsim::Json& arts = calculus["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 7u);
    const hostsim::Json& integral = arts[2];
    ASSERT_EQ(integral["segments"].size(), 9u);
    EXPECT_EQ(Anchor(integral, 0), (std::pair{60.0, 250.0}));
    EXPECT_NEAR(Anchor(integral, 4).second, 250 + 50 * 2.012, 1e-6) << "at the corner";
    EXPECT_NEAR(Anchor(integral, 8).second, 250 + 50 * 4.012, 1e-6) << "at the end";
    const hostsim::Json& rising = arts[3];
    const hostsim::Json& falling = arts[4];
    EXPECT_EQ(Anchor(rising, 0), (std::pair{60.0, 250.0}));
    EXPECT_EQ(Anchor(rising, 4), (std::pair{160.0, 250.0}));
    for (std::size_t i = 0; i < falling["segments"].size(); ++i)
        EXPECT_EQ(Anchor(falling, i).second, 200.0) << "the derivative -1 at " << i;
    for (const auto& [dot, y] : {std::pair{5u, 250.0}, std::pair{6u, 200.0}}) {
        EXPECT_EQ(arts[dot]["centerPointVisible"], true) << dot;
        EXPECT_EQ(arts[dot]["fill"]["k"], 0) << "white: " << dot;
        EXPECT_EQ(Anchor(arts[dot], 3), (std::pair{160.0, y - 6})) << dot;
    }

    const hostsim::Json arithmetic = ReadJson("out/curve-graphs-arithmetic.json");
    ASSERT_EQ(arithmetic["documents"].size(), 2u);
    const hostsim::Json& second = arithmetic["documents"][1]["layers"][0]["art"];
    ASSERT_EQ(second.size(), 4u);
    const hostsim::Json& sum = second[3];
    ASSERT_EQ(sum["segments"].size(), 9u);
    EXPECT_EQ(Anchor(sum, 0).first, 60.0);
    EXPECT_EQ(Anchor(sum, 8).first, 360.0);
    EXPECT_EQ(Anchor(sum, 4).first, 210.0);
    for (std::size_t i = 0; i < 9; ++i) {
        if (i != 4) {
            EXPECT_LT(Anchor(sum, i).second, Anchor(sum, 4).second) << i;
        }
    }

    // Operands that share no x range, and a curve without a reference segment: each said after
    // the panel version's alert, and nothing added to their documents.
    const hostsim::Json apart = ReadJson("out/curve-graphs-apart.json");
    ASSERT_EQ(apart["documents"].size(), 4u);
    EXPECT_EQ(apart["documents"][2]["layers"][0]["art"].size(), 3u);
    EXPECT_EQ(apart["documents"][3]["layers"][0]["art"].size(), 1u);
    ASSERT_EQ(apart["alerts"].size(), 3u);
    EXPECT_EQ(apart["alerts"][1], std::string(kNoCommonRangeMessage) + "\n");
    EXPECT_EQ(apart["alerts"][2],
              "기준 선분이 선택되지 않았습니다. 곡선과 함께 단위길이로 쓸 직선 선분을 "
              "선택하십시오.\n");
}

// More graphs of drawn and parametric curves (examples/curve-graphs-more.scn, one document, y up):
// the derivative of x = y^3 / 2 (50 points a unit from (200, 250)) in two branches that run up
// to one height on each side of the vertical tangent at x = 0, and of the black line before the
// magenta reference, flat at 1/2; f/g of f = x^3/4 - x and g = x/2 (60 points a unit from
// (650, 300)) one path along x^2/2 - 2 through the hole at 0; the unit circle (100 points a unit
// from (950, 250)) with axes reaching past it on every side; (t, 1/t) in two branches; the
// derivative of a drawn S-curve (50 points a unit from (100, 560)) at the default precision 2,
// within 0.25 pt of its dy/dx with more anchors than the precision's three, and f g of that
// committed derivative (the plug-in's own black graph as f) and the cyan line g = 1/2; the
// derivative of x = 4y^3 beside a segment of slope 3 in both branches with the jump's dots, f/g
// through a common zero inside segments of both operands in one path, and (cos 3t, sin 3t) at
// precision 1 as the whole circle.
void ExampleRun::CurveGraphsMore()
{
    const hostsim::Json j = ReadJson("out/curve-graphs-more.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 38u);
    for (const hostsim::Json& art : arts) {
        if (art["type"] != "path") continue;
        for (const hostsim::Json& s : art["segments"])
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_TRUE(s[k].is_number() && std::isfinite(s[k].get<double>())) << art["id"];
    }
    const auto bound = [&](std::size_t art, int side) {
        return arts[art]["bounds"][side].get<double>();
    };

    // The line's derivative, flat at 1/2 in the magenta frame; the curve's two branches, left
    // and right of x = 0, each ending at the window's height there.
    for (std::size_t i = 0; i < arts[3]["segments"].size(); ++i)
        EXPECT_EQ(Anchor(arts[3], i).second, 275.0) << i;
    const hostsim::Json& left = arts[4];
    const hostsim::Json& right = arts[5];
    const auto [leftEndX, leftEndY] = Anchor(left, left["segments"].size() - 1);
    const auto [rightStartX, rightStartY] = Anchor(right, 0);
    EXPECT_LT(leftEndX, 200);
    EXPECT_GT(rightStartX, 200);
    EXPECT_NEAR(leftEndY, rightStartY, 1.0);
    EXPECT_GT(leftEndY, 250 + 50 * 3) << "far up towards the vertical tangent";
    for (const hostsim::Json* branch : {&left, &right})
        for (std::size_t i = 0; i < (*branch)["segments"].size(); ++i) {
            const auto [x, y] = Anchor(*branch, i);
            const double u = std::fabs(x - 200) / 50;
            EXPECT_NEAR(y, 250 + 50 * 2 / (3 * std::cbrt(4 * u * u)), 0.5) << x;
        }

    // f/g: one path from x = -2 to 2 along x^2/2 - 2, its lowest anchor the hole's (0, -2).
    const hostsim::Json& quotient = arts[9];
    ASSERT_EQ(quotient["segments"].size(), 9u);
    EXPECT_EQ(Anchor(quotient, 0).first, 530.0);
    EXPECT_EQ(Anchor(quotient, 8).first, 770.0);
    for (std::size_t i = 0; i < 9; ++i) {
        const auto [x, y] = Anchor(quotient, i);
        const double u = (x - 650) / 60;
        EXPECT_NEAR(y, 300 + 60 * (u * u / 2 - 2), 0.5) << x;
    }
    EXPECT_EQ(arts[10]["type"], "path") << "the circle's reference, right after f/g";

    // The circle and its axes (x, then y), which reach past it on every side.
    const std::size_t circle = 11, xAxis = 12, yAxis = 13;
    EXPECT_NEAR(bound(circle, 0), 850, 0.3);
    EXPECT_NEAR(bound(circle, 2), 1050, 0.3);
    EXPECT_LT(bound(xAxis, 0), bound(circle, 0));
    EXPECT_GT(bound(xAxis, 2), bound(circle, 2));
    EXPECT_GT(bound(yAxis, 1), bound(circle, 1));
    EXPECT_LT(bound(yAxis, 3), bound(circle, 3));

    // (t, 1/t): two branches, left of x = 0 and below, right of it and above.
    EXPECT_EQ(arts[17]["segments"].size(), 2u) << "its reference";
    ASSERT_EQ(arts[18]["type"], "path");
    ASSERT_EQ(arts[19]["type"], "path");
    EXPECT_LT(bound(18, 2), 1200);
    EXPECT_LT(bound(18, 1), 250);
    EXPECT_GT(bound(19, 0), 1200);
    EXPECT_GT(bound(19, 3), 250);

    // The S-curve's derivative: its dy/dx as a dense line in document points (the curve's x
    // rises with t), each piece's points within 0.25 pt of it, and f g at half its height.
    const auto bezier = [](double a, double b, double c, double d, double t) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    const auto derivativeLine = [&](double scale) {
        std::vector<std::pair<double, double>> line;
        for (int k = 0; k <= 4000; ++k) {
            const double t = k / 4000.0, h = 1e-6;
            const double dx = bezier(100, 180, 120, 200, t + h) - bezier(100, 180, 120, 200, t - h);
            const double dy = bezier(560, 560, 610, 610, t + h) - bezier(560, 560, 610, 610, t - h);
            line.emplace_back(bezier(100, 180, 120, 200, t), 560 + 50 * scale * dy / dx);
        }
        return line;
    };
    const auto farthest = [&](const hostsim::Json& path,
                              const std::vector<std::pair<double, double>>& line) {
        double worst = 0.0;
        const hostsim::Json& s = path["segments"];
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            for (const double u : {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}) {
                const double x = bezier(s[i][0].get<double>(), s[i][4].get<double>(),
                                        s[i + 1][2].get<double>(), s[i + 1][0].get<double>(), u);
                const double y = bezier(s[i][1].get<double>(), s[i][5].get<double>(),
                                        s[i + 1][3].get<double>(), s[i + 1][1].get<double>(), u);
                double nearest = HUGE_VAL;
                for (const auto& [lx, ly] : line)
                    nearest = std::min(nearest, std::hypot(x - lx, y - ly));
                worst = std::max(worst, nearest);
            }
        return worst;
    };
    const hostsim::Json& derivative = arts[22];
    EXPECT_GT(derivative["segments"].size(), 3u) << "pieces checked and split";
    EXPECT_EQ(Anchor(derivative, 0), (std::pair{100.0, 560.0}));
    EXPECT_LE(farthest(derivative, derivativeLine(1)), 0.25);
    EXPECT_NEAR(bound(22, 1), 560 + 50 * 2.5, 0.25) << "the bell's top, dy/dx = 2.5";
    const hostsim::Json& product = arts[24];
    EXPECT_EQ(product["stroke"]["color"]["k"], 100);
    EXPECT_LE(farthest(product, derivativeLine(0.5)), 0.25);

    // The derivative of x = 4y^3 then slope 3 (100 points a unit from (200, 900)): the two
    // branches 1 / (12 y^2), from 1/3 at x = -1/2 and x = 1/2 up to one height by the tangent,
    // the flat piece at 3 and the jump's two dots at x = 1/2.
    const std::size_t leftBranch = 27, rightBranch = 28, flat = 29;
    EXPECT_EQ(Anchor(arts[leftBranch], 0).first, 150.0);
    EXPECT_NEAR(Anchor(arts[leftBranch], 0).second, 900 + 100 / 3.0, 1e-6);
    EXPECT_NEAR(Anchor(arts[rightBranch], arts[rightBranch]["segments"].size() - 1).second,
                900 + 100 / 3.0, 1e-6);
    EXPECT_NEAR(bound(leftBranch, 1), bound(rightBranch, 1), 1.0) << "one height";
    EXPECT_GT(bound(leftBranch, 1), 900 + 100 * 3) << "up past the flat piece";
    // The graph of the drawn cubics' dy/dx (as the example writes their points), up to where it
    // leaves the page.
    std::vector<std::pair<double, double>> branches;
    for (const std::array<double, 8>& c :
         {std::array<double, 8>{150, 200, 200, 200, 850, 866.6666667, 883.3333333, 900},
          std::array<double, 8>{200, 200, 200, 250, 900, 916.6666667, 933.3333333, 950}})
        for (int k = 0; k <= 20000; ++k) {
            const double t = k / 20000.0, h = 1e-7;
            const double dx =
                bezier(c[0], c[1], c[2], c[3], t + h) - bezier(c[0], c[1], c[2], c[3], t - h);
            const double dy =
                bezier(c[4], c[5], c[6], c[7], t + h) - bezier(c[4], c[5], c[6], c[7], t - h);
            const double y = 900 + 100 * dy / dx;
            if (std::isfinite(y) && y < 1400)
                branches.emplace_back(bezier(c[0], c[1], c[2], c[3], t), y);
        }
    EXPECT_LE(farthest(arts[leftBranch], branches), 0.25);
    EXPECT_LE(farthest(arts[rightBranch], branches), 0.25);
    EXPECT_EQ(bound(flat, 1), 1200.0);
    EXPECT_EQ(bound(flat, 3), 1200.0);
    for (const auto& [dot, y] : {std::pair{std::size_t{30}, 900 + 100 / 3.0}, {31, 1200.0}}) {
        EXPECT_NEAR((bound(dot, 0) + bound(dot, 2)) / 2, 250, 1e-6);
        EXPECT_NEAR((bound(dot, 1) + bound(dot, 3)) / 2, y, 1e-6);
    }

    // f/g through the common zero inside segments of both: one path along y = 2, 50 points a
    // unit above (550, 1000).
    const std::size_t line = 35;
    EXPECT_EQ(arts[line + 1]["segments"].size(), 2u) << "the circle's reference follows";
    EXPECT_EQ(Anchor(arts[line], 0).first, 450.0);
    EXPECT_EQ(Anchor(arts[line], arts[line]["segments"].size() - 1).first, 650.0);
    for (const auto& [x, y] : PiecePoints(arts[line])) EXPECT_NEAR(y, 1100, 0.25) << x;

    // (cos 3t, sin 3t) at precision 1: the circle of radius 100 about (950, 1050), all of it.
    std::array<bool, 12> sectors{};
    for (const auto& [x, y] : PiecePoints(arts[37])) {
        EXPECT_NEAR(std::hypot(x - 950, y - 1050), 100, 0.25);
        const double turn = std::atan2(y - 1050, x - 950) / (2 * M_PI) + 0.5;
        sectors[std::min<std::size_t>(11, static_cast<std::size_t>(turn * 12))] = true;
    }
    for (std::size_t k = 0; k < sectors.size(); ++k) EXPECT_TRUE(sectors[k]) << "sector " << k;
}

// Closed drawn paths read from their left end without the segment that closes them
// (examples/closed-curves.scn). The tent (2, 0) -> (1, 2) -> (0, 0) drawn from its right end, and
// the same tent started at its apex, 50 points a unit from (100, 250): the derivative 2 on [0, 1]
// and -2 on [1, 2] with the jump's white dots at x = 1; the integral along u^2 and then
// -u^2 + 4u - 2 up to (2, 2). The cap y = 2 - x^2/2 drawn from (2, 0), 40 points a unit from
// (350, 150): the derivative -x and the integral 2(x + 2) - (x^3 + 8)/6 up to (2, 16/3).
void ExampleRun::ClosedCurves()
{
    for (const auto& [file, document] : {std::pair{"out/closed-curves-tent.json", 0},
                                         std::pair{"out/closed-curves-apex.json", 2}}) {
        SCOPED_TRACE(file);
        const hostsim::Json tent = ReadJson(file);
        EXPECT_EQ(tent["alerts"].size(), 1u) << "only the start-up's panel version alert";
        const hostsim::Json& arts = tent["documents"][document]["layers"][0]["art"];
        ASSERT_EQ(arts.size(), 7u);
        EXPECT_EQ(arts[1]["closed"], true);
        for (const auto& [piece, y, from, to] :
             {std::tuple{2u, 350.0, 100.0, 150.0}, std::tuple{3u, 150.0, 150.0, 200.0}}) {
            const hostsim::Json& path = arts[piece];
            EXPECT_EQ(Anchor(path, 0).first, from) << piece;
            EXPECT_EQ(Anchor(path, path["segments"].size() - 1).first, to) << piece;
            for (const auto& [px, py] : PiecePoints(path)) EXPECT_NEAR(py, y, 1e-9) << px;
        }
        for (const auto& [dot, y] : {std::pair{4u, 350.0}, std::pair{5u, 150.0}}) {
            EXPECT_EQ(arts[dot]["fill"]["k"], 0) << "white: " << dot;
            EXPECT_EQ(Anchor(arts[dot], 3), (std::pair{150.0, y - 6})) << dot;
        }
        const hostsim::Json& integral = arts[6];
        EXPECT_EQ(Anchor(integral, 0), (std::pair{100.0, 250.0}));
        EXPECT_EQ(Anchor(integral, integral["segments"].size() - 1), (std::pair{200.0, 350.0}));
        for (const auto& [x, y] : PiecePoints(integral)) {
            const double u = (x - 100) / 50;
            EXPECT_NEAR(y, 250 + 50 * (u <= 1 ? u * u : -u * u + 4 * u - 2), 0.25) << x;
        }
    }

    const hostsim::Json cap = ReadJson("out/closed-curves-cap.json");
    const hostsim::Json& second = cap["documents"][1]["layers"][0]["art"];
    ASSERT_EQ(second.size(), 4u);
    const hostsim::Json& derivative = second[2];
    const hostsim::Json& area = second[3];
    EXPECT_EQ(Anchor(derivative, 0).first, 270.0);
    EXPECT_NEAR(Anchor(area, area["segments"].size() - 1).first, 430, 1e-9);
    for (const auto& [x, y] : PiecePoints(derivative)) EXPECT_NEAR(y, 150 - (x - 350), 0.25) << x;
    for (const auto& [x, y] : PiecePoints(area)) {
        const double u = (x - 350) / 40;
        EXPECT_NEAR(y, 150 + 40 * (2 * (u + 2) - (u * u * u + 8) / 6), 0.25) << x;
    }
    EXPECT_NEAR(Anchor(area, area["segments"].size() - 1).second, 150 + 40 * 16.0 / 3, 0.25);
}

// Graphs with nothing to draw (examples/nothing-to-draw.scn): every final run is refused with
// one alert naming the piece's function, the coordinate, the formula or the curve, the panels'
// "checkInputError" marks the field (none for a curve), no run that worked is reported, and both
// documents are as they were.
void ExampleRun::NothingToDraw()
{
    const hostsim::Json j = ReadJson("out/nothing-to-draw.json");
    ASSERT_EQ(j["documents"].size(), 2u);
    EXPECT_EQ(j["documents"][0]["layers"][0]["art"].size(), 0u);
    EXPECT_EQ(j["documents"][1]["layers"][0]["art"].size(), 4u);
    const std::string piece = "1번째 조각의 함수: " + std::string(kNoGraphMessage) + "\n";
    const std::string coordinate = "x(t)를 입력: " + std::string(kNoParametricCurveMessage);
    const std::string formula = "사칙 연산 식: " + std::string(kNoArithmeticGraphMessage);
    const std::string curve =
        "그릴 수 있는 그래프가 없습니다. x = 2.8에서 시작하는 곡선은 x 방향으로 폭이 없어 x의 "
        "함수의 그래프로 읽을 수 없습니다.\n";
    ASSERT_EQ(j["alerts"].size(), 9u);
    const std::vector<std::string> alerts(j["alerts"].begin() + 1, j["alerts"].end());
    EXPECT_EQ(alerts, (std::vector<std::string>{piece, piece, coordinate, coordinate, formula,
                                                formula, curve, curve}));
    std::vector<std::vector<std::string>> piecewise, command;
    for (const hostsim::Json& event : j["panelEvents"]) {
        if (!event.contains("message") || !event["message"].is_object()) continue;
        const hostsim::Json& message = event["message"];
        const bool toPiecewise =
            event["panel"] == "com.adobe.illustrator.SorvaneUI.DrawPiecewisePanel";
        EXPECT_NE(message["messageType"], "updateValue") << "a run reported as done";
        if (message["messageType"] != "checkInputError") continue;
        (toPiecewise ? piecewise : command)
            .push_back(message["errorIDList"].get<std::vector<std::string>>());
    }
    using Ids = std::vector<std::vector<std::string>>;
    // Each edit of the piecewise panel is checked (nothing marked) before its draw is refused.
    EXPECT_EQ(piecewise, (Ids{{}, {"piecewiseFunc1"}, {}, {"piecewiseFunc1"}}));
    EXPECT_EQ(command, (Ids{{"parameterValue1"},
                            {"parameterValue1"},
                            {"parameterValue1"},
                            {"parameterValue1"},
                            {},
                            {}}));
}

}  // namespace simtest
