// The graph commands' formula labels, run from the command runner as the panel runs them: placed
// beside the graph in the same undo step on the final run (TeX Live through the shipped
// launchers and driver, in the suites named Tex*, which share the CTest resource "tex"), never
// by a preview, and without the legacy programs, after a LaTeX error or past the 10 s bound the
// graph alone with one message. The formula dialog's own state is never touched.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "LegacyTypesetFixture.h"
#include "formula/GraphLabelTypesetting.h"
#include "graphs/FunctionGraphs.h"
#include "hostsim/HostApp.h"
#include "platform/Processes.h"
#include "support/FormulaWindow.h"
#include "support/TestValues.h"

namespace {

using formulatest::Clock;
using formulatest::LegacyTypesetTest;
using std::chrono::milliseconds;

constexpr int32_t kGraph = 2;
constexpr int32_t kCurve = 3;
constexpr double kFontSize = 36.665;
// The function graph's last anchor on the reference segment at (100, 100), 50 points a unit:
// x^2 at x = 1.
constexpr ArtworkPoint kLastAnchor{150, 150};
constexpr ArtworkPoint kViewCentre{250, 150};

class GraphLabelTest : public LegacyTypesetTest {
protected:
    void SetUp() override
    {
        LegacyTypesetTest::SetUp();
        t_.host.SetView(kViewCentre.x, kViewCentre.y, 1.0);
        p_->styleSettings.fontSize = kFontSize;
        reference_ =
            t_.host.AddStraightPath({{100, 100}, {150, 150}}, false, hostsim::BlackStroke(1), true);
        // The formula dialog's last run: a PDF ready, its equation file, nothing running.
        p_->legacyTypeset.typesetStatus = kTypesetPdfReady;
        std::ofstream(Out() / "Sorvane.pdf") << "the dialog's PDF";
        std::ofstream(Bin() / "equation.tex") << "the dialog's formula";
    }

    // The command's fields as the panel leaves them, the label box checked, and one run of the
    // command runner in an undo context of its own (as the host opens one per message).
    void Run(int32_t index, const std::vector<std::string>& texts, int32_t label = 1,
             int32_t axes = 0)
    {
        for (std::size_t f = 0; f < texts.size(); ++f) p_->paramText[kGraphs][index][f] = texts[f];
        p_->checkValue[kGraphs][index][0] = axes;
        p_->checkValue[kGraphs][index][1] = label;
        p_->currentCommandCategory = kGraphs;
        p_->currentCommandIndex = index;
        platform::control::ClearShellRequests();
        t_.host.OpenUndoContext();
        p_->RunCommand(kGraphs, index);
    }
    void Graph(const std::string& f, int32_t label = 1)
    {
        Run(kGraph, {f, "-1", "1", "4", "15"}, label);
    }

    std::vector<const hostsim::Art*> TopLevel()
    {
        const hostsim::Document& doc = *t_.host.CurrentDocument();
        std::vector<const hostsim::Art*> arts;
        for (hostsim::ObjectId id : doc.FindArt(doc.layers[0].root)->children)
            arts.push_back(t_.host.FindArt(id));
        return arts;
    }
    std::vector<const hostsim::Art*> OfKind(hostsim::ArtKind kind)
    {
        std::vector<const hostsim::Art*> arts;
        for (const hostsim::Art* a : TopLevel())
            if (a->kind == kind) arts.push_back(a);
        return arts;
    }
    ArtworkRect Bounds(const hostsim::Art& art)
    {
        ArtworkRect r;
        EXPECT_TRUE(t_.host.ArtBounds(*t_.host.CurrentDocument(), art, &r));
        return r;
    }
    // The letters of a label group: its compound paths.
    std::size_t Letters(const hostsim::Art& group)
    {
        std::size_t letters = 0;
        for (hostsim::ObjectId id : group.children)
            letters += t_.host.FindArt(id)->kind == hostsim::ArtKind::Compound ? 1 : 0;
        return letters;
    }
    bool Selected(const hostsim::Art& art) const { return (art.userAttrs & kArtSelected) != 0; }

    // The formula dialog's state as the set-up left it.
    void ExpectDialogStateUntouched()
    {
        EXPECT_EQ(p_->legacyTypeset.typesetStatus, kTypesetPdfReady);
        EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
        EXPECT_EQ(p_->legacyFormulaPending, 0);
        EXPECT_EQ(testsupport::ReadFileText(Out() / "Sorvane.pdf"), "the dialog's PDF");
        EXPECT_EQ(testsupport::ReadFileText(Bin() / "equation.tex"), "the dialog's formula");
    }

    // A stand-in pdflatex (with the installation's driver beside it) that runs the script.
    void InstallPdflatex(const std::string& script)
    {
        std::ofstream(Bin() / "Sorvane.tex") << "% the driver\n";
        const std::filesystem::path program = Bin() / "pdflatex.exe";
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::filesystem::path LabelFolder() const { return Out() / "label"; }

    ArtHandle reference_ = nullptr;
};

// Without the legacy programs: the graph is committed, nothing else is placed, and each run
// says so once.
TEST_F(GraphLabelTest, WithoutTheProgramsTheGraphIsDrawnAndEachRunSaysSoOnce)
{
    for (int run = 1; run <= 2; ++run) {
        Graph("x^2");
        EXPECT_EQ(OfKind(hostsim::ArtKind::Path).size(), 1u + run) << "the reference and graphs";
        EXPECT_TRUE(OfKind(hostsim::ArtKind::Group).empty());
        EXPECT_EQ(t_.host.alerts,
                  std::vector<std::string>(run, std::string(kGraphLabelNotInstalledMessage)));
    }
    ExpectDialogStateUntouched();
}

// The label text reaches pdflatex in the label folder's equation file only: the command line is
// the same for every label, and the engine's names LaTeX lacks are defined before it. A program
// that ends without a PDF, or that runs past the bound (ended after 10 s, with the program it
// started), leaves the graph and one message. Previews typeset nothing.
TEST_F(GraphLabelTest, ALabelThatFailsOrIsGivenUpLeavesTheGraphWithOneMessage)
{
    InstallPdflatex("exit 1");
    Graph("\\abs{x}");
    const std::vector<platform::control::ShellRecord> requests = platform::control::ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    const platform::ShellExecuteRequest& request = requests[0].request;
    EXPECT_EQ(request.file, p_->pdflatexProgram);
    EXPECT_EQ(request.parameters, kGraphLabelParameters);
    EXPECT_EQ(request.directory, std::string(p_->userFolder) + "\\pdflatex_min\\label");
    EXPECT_EQ(request.show, platform::kShowHidden);
    const std::string equation = testsupport::ReadFileText(LabelFolder() / "equation.tex");
    EXPECT_EQ(equation, GraphLabelEquationText("y=\\abs{x}"));
    EXPECT_NE(equation.find("\\providecommand{\\abs}[1]{\\left|#1\\right|}"), std::string::npos);
    EXPECT_TRUE(equation.ends_with("$\\begin{aligned}\r\ny=\\abs{x}\r\n\\end{aligned}$\r\n"));
    EXPECT_EQ(testsupport::ReadFileText(LabelFolder() / "Sorvane.tex"), "% the driver\n");
    EXPECT_EQ(OfKind(hostsim::ArtKind::Path).size(), 2u);
    EXPECT_TRUE(OfKind(hostsim::ArtKind::Group).empty());
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{std::string(kGraphLabelFailedMessage)});

    // A preview with the label box checked neither typesets nor says anything.
    t_.host.alerts.clear();
    platform::control::ClearShellRequests();
    p_->ExecuteCommand(kGraphs, kGraph, 0, 1, 1);
    EXPECT_TRUE(platform::control::ShellRequests().empty());
    EXPECT_TRUE(t_.host.alerts.empty());

    InstallPdflatex("sleep 30 &\necho $! > child.pid\nsleep 30");
    const Clock::time_point start = Clock::now();
    Graph("x^2");
    const Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, milliseconds(kGraphLabelTimeoutMs - 100));
    EXPECT_LT(waited, milliseconds(kGraphLabelTimeoutMs + 2000));
    const pid_t child = std::stoi(testsupport::ReadFileText(LabelFolder() / "child.pid"));
    EXPECT_TRUE(Gone(child)) << "the program's own child was ended with it";
    EXPECT_EQ(OfKind(hostsim::ArtKind::Path).size(), 3u);
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{std::string(kGraphLabelFailedMessage)});
    ExpectDialogStateUntouched();
}

class TexGraphLabelTest : public GraphLabelTest {
protected:
    void SetUp() override
    {
        GraphLabelTest::SetUp();
        if (!InstallTexLive()) {
            GTEST_SKIP() << "TeX Live (pdflatex with amsmath, amssymb, kotex and preview) is not "
                            "installed; ./scripts/deps installs it";
        }
        // The bound is the user's: a loaded test machine may need more.
        platform::control::SetProcessWaitFactor(20);
    }
    void TearDown() override
    {
        platform::control::SetProcessWaitFactor(1);
        GraphLabelTest::TearDown();
    }
};

// y = x^2 with its label: one group of letter outlines whose left edge lies 0.4 fontSize right
// of the graph's last anchor and whose vertical centre is at its height, as large as the formula
// dialog places the same formula; the user's selection as it was; the graph and the label taken
// back by one undo; the dialog's state untouched.
TEST_F(TexGraphLabelTest, AFunctionGraphsLabelStandsBesideItsLastAnchor)
{
    Graph("x^2");
    EXPECT_TRUE(t_.host.alerts.empty());
    const std::vector<const hostsim::Art*> groups = OfKind(hostsim::ArtKind::Group);
    ASSERT_EQ(groups.size(), 1u);
    const hostsim::Art& label = *groups[0];
    EXPECT_GE(Letters(label), 3u);
    const ArtworkRect b = Bounds(label);
    EXPECT_NEAR(b.left, kLastAnchor.x + 0.4 * kFontSize, 1.0);
    EXPECT_NEAR((b.top + b.bottom) / 2, kLastAnchor.y, 1.0);
    EXPECT_FALSE(Selected(label));
    EXPECT_TRUE(Selected(*t_.host.FindArt(t_.host.IdOfArt(reference_))));
    const std::vector<const hostsim::Art*> paths = OfKind(hostsim::ArtKind::Path);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1]->segments.back().p.x, kLastAnchor.x);
    EXPECT_EQ(paths[1]->segments.back().p.y, kLastAnchor.y);
    ExpectDialogStateUntouched();

    t_.host.UndoChanges();
    EXPECT_EQ(TopLevel().size(), 1u) << "one undo takes back the graph and its label";

    // The dialog's road places the same formula as large.
    p_->legacyFormulaPending = 1;
    Typeset("y=x^2", true);
    ASSERT_EQ(Status(), kTypesetPdfReady);
    ASSERT_EQ(p_->PlaceTypesetFormula(0, 2, "y=x^2", "var eqPos=false;", true), 1);
    const std::vector<const hostsim::Art*> placed = OfKind(hostsim::ArtKind::Group);
    ASSERT_EQ(placed.size(), 1u);
    const ArtworkRect dialog = Bounds(*placed[0]);
    EXPECT_NEAR(dialog.top - dialog.bottom, b.top - b.bottom, 1e-6);
    EXPECT_NEAR(dialog.right - dialog.left, b.right - b.left, 1e-6);
}

// The label stands beside the end of the graph's last drawn piece, and no path of the graph is a
// lone anchor. y = tan x over (-5, 5) at precision 10: the last branch begins after the pole at
// 3 pi / 2 and ends at the range's end, x = 5. y = tan x over (0, pi / 2): the only branch ends
// below the pole where it leaves the graph's window, at one height whatever the precision.
TEST_F(TexGraphLabelTest, ALabelStandsBesideTheEndOfTheLastDrawnPiece)
{
    const double pi = 3.141592653589793;
    const GraphWindow window = FormulaWindow("\\tan x", 0, pi / 2);
    const struct {
        const char* m;
        const char* n;
        const char* precision;
        double lastPole;  // the end's abscissa lies past it (units)
        double endX;      // NaN: below the pole at pi / 2
        double endY;
    } cases[] = {
        {"-5", "5", "10", 1.5 * pi, 5.0, std::tan(5.0)},
        {"0", "\\frac{\\pi}{2}", "1", 0.0, NAN, window.high},
        {"0", "\\frac{\\pi}{2}", "10", 0.0, NAN, window.high},
        {"0", "\\frac{\\pi}{2}", "300", 0.0, NAN, window.high},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::string("tan x on (") + c.m + ", " + c.n + ") at " + c.precision;
        Run(kGraph, {"\\tan x", c.m, c.n, c.precision, "15"});
        EXPECT_TRUE(t_.host.alerts.empty()) << what;
        const std::vector<const hostsim::Art*> paths = OfKind(hostsim::ArtKind::Path);
        ASSERT_GE(paths.size(), 2u) << what << ": the reference segment and the branches";
        for (std::size_t k = 1; k < paths.size(); ++k)
            EXPECT_GE(paths[k]->segments.size(), 2u) << what << ": path " << k;
        const ArtworkPoint end = paths.back()->segments.back().p;
        const ArtworkPoint first = paths.back()->segments.front().p;
        if (std::isnan(c.endX)) {
            EXPECT_LT(end.x, 100 + 50 * pi / 2) << what;
            EXPECT_GT(end.x, 100 + 50 * std::atan(window.high) - 0.05) << what;
        } else {
            EXPECT_EQ(end.x, 100 + 50 * c.endX) << what;
        }
        EXPECT_NEAR(end.y, 100 + 50 * c.endY, 0.05) << what;
        EXPECT_GT(first.x, 100 + 50 * c.lastPole - 1e-9) << what << ": after the last pole";
        const std::vector<const hostsim::Art*> groups = OfKind(hostsim::ArtKind::Group);
        ASSERT_EQ(groups.size(), 1u) << what;
        const ArtworkRect b = Bounds(*groups[0]);
        EXPECT_NEAR(b.left, end.x + 0.4 * kFontSize, 1.0) << what;
        EXPECT_NEAR((b.top + b.bottom) / 2, end.y, 1.0) << what;
        t_.host.UndoChanges();
        ASSERT_EQ(TopLevel().size(), 1u) << what;
    }
}

// The box of a path's arrowhead at its end as the host draws it: the symbol's shapes, tip on the
// end anchor, pointing away from the path, one unit a stroke width times the scale.
std::optional<ArtworkRect> EndArrowheadBox(const hostsim::HostApp& host, const hostsim::Art& path)
{
    const std::optional<hostsim::ArrowheadSettings> arrows = hostsim::FindArrowheads(path.effects);
    if (!arrows || path.segments.size() < 2) return std::nullopt;
    const hostsim::Symbol* symbol = host.FindSymbol(arrows->endSymbol);
    if (symbol == nullptr) return std::nullopt;
    const ArtworkPoint tip = path.segments.back().p;
    const ArtworkPoint from = path.segments[path.segments.size() - 2].p;
    const double length = std::hypot(tip.x - from.x, tip.y - from.y);
    const double dx = (tip.x - from.x) / length, dy = (tip.y - from.y) / length;
    const double s = path.style.stroke.width * arrows->endScale / 100;
    ArtworkRect box{INFINITY, -INFINITY, -INFINITY, INFINITY};
    for (const hostsim::SymbolShape& shape : symbol->shapes)
        for (const PathSegment& segment : shape.segments)
            for (const ArtworkPoint& q : {segment.p, segment.in, segment.out}) {
                const double x = tip.x + dx * s * q.x - dy * s * q.y;
                const double y = tip.y + dy * s * q.x + dx * s * q.y;
                box = {std::min(box.left, x), std::max(box.top, y), std::max(box.right, x),
                       std::min(box.bottom, y)};
            }
    return box;
}

bool Overlap(const ArtworkRect& a, const ArtworkRect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// y = f(x) with axes and its label, at 20 and 30 points a unit (the axis letters as outlines at
// one, as point text at the other) and precisions 1, 3 and 10 in turn (the drawn graph, and so
// the axes, differ by less than 0.25 pt between precisions; each label costs a TeX run): the
// worksheets (y = sin x on (0, 2 pi), whose graph ends on the x axis; 4 - x^2, 2x - 4,
// |x| - 2, e^-x and x^3 - x on (-1, 1)) and others of the kind (ending on the x axis from above,
// at the origin, left of the y axis, just above the x axis, on the x axis left of the y axis).
// Measured on the document: the label's box meets neither axis line (with its stroke), nor an
// arrowhead as the host draws it, nor a letter x, y or O, nor the graph, and stands beside the
// graph's end: right of it, or wholly above or below it, within 1.5 font sizes of it.
TEST_F(TexGraphLabelTest, ALabelKeepsClearOfTheAxesTheirArrowheadsAndLetters)
{
    std::filesystem::copy_file(
        std::filesystem::path(SORVANE_SOURCE_DIR) / "src/resources/Arrowheads.ai",
        t_.UserFolder() / "Arrowheads.ai");
    const struct {
        const char* f;
        const char* m;
        const char* n;
    } graphs[] = {
        {"\\sin x", "0", "2\\pi"},
        {"4-x^2", "-1", "1"},
        {"2x-4", "-1", "1"},
        {"\\abs{x}-2", "-1", "1"},
        {"e^{-x}", "-1", "1"},
        {"x^3-x", "-1", "1"},
        {"-\\sin x", "0", "2\\pi"},
        {"x", "-1", "0"},
        {"x^2-1", "-2", "-0.3"},
        {"\\frac{x}{8}", "-1", "1"},
        {"\\sin x", "-2\\pi", "-\\pi"},
    };
    // The precisions in turn: eleven graphs, so each gets another one at its second unit.
    const char* const precisions[] = {"1", "3", "10"};
    std::size_t turn = 0;
    StyleSettings& settings = p_->styleSettings;
    for (const double unit : {20.0, 30.0}) {
        const uint8_t outlines = unit == 20.0 ? 1 : 0;
        settings.xFontIsStandard = settings.yFontIsStandard = settings.oFontIsStandard = outlines;
        // A reference segment of this unit at (100, 100), the only one selected.
        t_.host.SelectNone();
        t_.host.AddStraightPath({{100, 100}, {100 + unit, 100 + unit}}, false,
                                hostsim::BlackStroke(1), true);
        for (const auto& g : graphs) {
            const char* precision = precisions[turn++ % std::size(precisions)];
            const std::string what = std::string(g.f) + " at " + std::to_string(unit) +
                                     " pt, precision " + precision +
                                     (outlines != 0 ? ", letter outlines" : ", point text");
            SCOPED_TRACE(what);
            Run(kGraph, {g.f, g.m, g.n, precision, "15"}, 1, 1);
            ASSERT_TRUE(t_.host.alerts.empty());
            const std::vector<const hostsim::Art*> groups = OfKind(hostsim::ArtKind::Group);
            ASSERT_EQ(groups.size(), 1u);
            const ArtworkRect label = Bounds(*groups[0]);
            std::vector<ArtworkRect> keepClear;
            const hostsim::Art* graph = nullptr;
            int axes = 0;
            int letters = 0;
            for (const hostsim::Art* art : TopLevel()) {
                if (art->kind == hostsim::ArtKind::Text ||
                    art->kind == hostsim::ArtKind::Compound ||
                    (art->kind == hostsim::ArtKind::Path && art->style.fillPaint)) {
                    keepClear.push_back(Bounds(*art));
                    ++letters;
                } else if (const auto arrowhead = EndArrowheadBox(t_.host, *art)) {
                    const double half = art->style.stroke.width / 2;
                    const ArtworkRect line = Bounds(*art);
                    keepClear.push_back(
                        {line.left - half, line.top + half, line.right + half, line.bottom - half});
                    keepClear.push_back(*arrowhead);
                    ++axes;
                } else if (art->kind == hostsim::ArtKind::Path) {
                    graph = art;  // the topmost: the reference segments lie below
                }
            }
            ASSERT_EQ(axes, 2);
            ASSERT_EQ(letters, 3) << "x, y and O";
            ASSERT_NE(graph, nullptr);
            for (const ArtworkRect& box : keepClear) EXPECT_FALSE(Overlap(label, box));
            // The graph: its cubics read at 64 points each.
            const std::vector<PathSegment>& s = graph->segments;
            for (std::size_t k = 0; k + 1 < s.size(); ++k)
                for (int i = 0; i <= 64; ++i) {
                    const double t = i / 64.0, u = 1 - t;
                    const double x = u * u * u * s[k].p.x + 3 * u * u * t * s[k].out.x +
                                     3 * u * t * t * s[k + 1].in.x + t * t * t * s[k + 1].p.x;
                    const double y = u * u * u * s[k].p.y + 3 * u * u * t * s[k].out.y +
                                     3 * u * t * t * s[k + 1].in.y + t * t * t * s[k + 1].p.y;
                    ASSERT_FALSE(Overlap(label, {x, y, x, y}));
                }
            const ArtworkPoint end = s.back().p;
            EXPECT_TRUE(label.left >= end.x + 0.4 * kFontSize - 1.0 || label.bottom >= end.y ||
                        label.top <= end.y);
            const double dx = std::max({label.left - end.x, end.x - label.right, 0.0});
            const double dy = std::max({label.bottom - end.y, end.y - label.top, 0.0});
            EXPECT_LE(std::hypot(dx, dy), 1.5 * kFontSize);
            t_.host.UndoChanges();
        }
    }
}

// The curve's label, the coordinate formulas as cases, is centred on the view.
TEST_F(TexGraphLabelTest, ACurvesLabelIsCentredOnTheView)
{
    Run(kCurve, {"\\cos t", "\\sin 2t", "0", "2\\pi", "10", "15"});
    EXPECT_TRUE(t_.host.alerts.empty());
    const std::vector<const hostsim::Art*> groups = OfKind(hostsim::ArtKind::Group);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_GE(Letters(*groups[0]), 10u);
    const ArtworkRect b = Bounds(*groups[0]);
    EXPECT_NEAR((b.left + b.right) / 2, kViewCentre.x, 1e-6);
    EXPECT_NEAR((b.top + b.bottom) / 2, kViewCentre.y, 1e-6);
    EXPECT_GT(b.top - b.bottom, kFontSize) << "two lines";
    EXPECT_EQ(OfKind(hostsim::ArtKind::Path).size(), 2u);
}

// The engine's own notation typesets (|x| for \abs{x}); a formula the engine takes but LaTeX
// does not (a double superscript) leaves the graph and one message.
TEST_F(TexGraphLabelTest, TheEnginesNotationTypesetsAndALatexErrorIsReported)
{
    Graph("\\abs{x}");
    EXPECT_TRUE(t_.host.alerts.empty());
    EXPECT_EQ(OfKind(hostsim::ArtKind::Group).size(), 1u);
    Graph("x^2^3");
    EXPECT_EQ(OfKind(hostsim::ArtKind::Group).size(), 1u);
    EXPECT_EQ(OfKind(hostsim::ArtKind::Path).size(), 3u);
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{std::string(kGraphLabelFailedMessage)});
    ExpectDialogStateUntouched();
}

}  // namespace
