// One cursor cycle of the calculus and editing tools at a late step, on a document of 1,000
// paths of 10 cubics plus a graph-like curve of 100 cubics: the plug-in's cursor tracking
// (Sorvane::TrackToolCursor, with the hit test its step asks for) and the draw message
// (Annotator::Draw: the tool's preview, then FigureList::Render into the stand-in's recording
// drawer), as every mouse move runs them.
//
// BM_ToolCycle times the whole cycle as the stand-in host runs it, each cycle in an undo context
// of its own (the stand-in's hit test locks arts, which copies the document once per context).
// BM_ToolCyclePlugin replays the host's hit-test answers from a recording and opens no undo
// context: what is left is the plug-in's work and its small suite calls.
//
// The tools: 10 rectangles (and 100, for information) and the integral area at their last step
// over the curve; the polynomial at step 7 (seven conditions); the fill path tracing the curve
// after 10 clicks; the partial path at its second step; the axis tool's last sub-step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kCubics = 10;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;
constexpr double kWidth = 50.0;
// The graph-like curve: 100 cubics from x = 100 to 1100 above the grid of waves.
constexpr int kGraphCubics = 100;
constexpr double kGraphStep = 10.0;
constexpr double kGraphLeft = 100.0;
constexpr double kGraphBase = 1700.0;

enum Tool {
    kRectangles10,
    kRectangles100,
    kIntegralArea,
    kPolynomial,
    kFillPath,
    kPartialPath,
    kAxes
};

std::vector<PathSegment> Wave(double x, double y)
{
    std::vector<PathSegment> segments;
    const double step = kWidth / kCubics;
    for (int k = 0; k <= kCubics; ++k) {
        const double ax = x + k * step;
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        segments.push_back(
            {{ax, y}, {ax - step / 3, y - 4 * sign}, {ax + step / 3, y + 4 * sign}, false});
    }
    return segments;
}

double GraphY(double x) { return kGraphBase + 40.0 * std::sin(x / 50.0); }

std::vector<PathSegment> Graph()
{
    std::vector<PathSegment> segments;
    for (int k = 0; k <= kGraphCubics; ++k) {
        const double x = kGraphLeft + k * kGraphStep;
        const double h = kGraphStep / 3;
        const double slope = 0.8 * std::cos(x / 50.0);
        segments.push_back({{x, GraphY(x)},
                            {x - h, GraphY(x) - slope * h},
                            {x + h, GraphY(x) + slope * h},
                            false});
    }
    return segments;
}

struct CalculusStage : figuresdemo::FigureStage {
    CalculusStage()
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        sLayer = hostsim::HostApp::Suite<LayerSuite>();
        host.SetView(kColumns * kCell / 2, 1000, 1.0);
        for (int k = 0; k < kPaths; ++k) {
            host.AddPath(Wave((k % kColumns) * kCell, (k / kColumns) * kCell), false,
                         hostsim::BlackStroke(1), false);
        }
        host.AddPath(Graph(), false, hostsim::BlackStroke(1), false);
        StyleSettings& s = plugin.styleSettings;
        s.hitTolerance = 10.0;
        plugin.lastAxisUnit = 75.0;
        drawMessage.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
    }
    ~CalculusStage()
    {
        sHitTest = nullptr;
        sAnnotator = nullptr;
        sLayer = nullptr;
    }

    // The tool as a tool selection leaves it, with every parameter 0.
    void Use(int32_t toolId)
    {
        plugin.toolId = toolId;
        plugin.toolGroup = ToolGroupFromId(toolId);
        plugin.toolIndex = ToolIndexFromId(toolId);
        plugin.ResetAnnotator(kResetToToolPreview);
        annotator->ResetToolStyleRow(plugin.toolGroup, plugin.toolIndex);
        annotator->currentWorkingRow = annotator->workingStyles[plugin.toolGroup][plugin.toolIndex];
        annotator->toolParams = ToolParams{};
    }

    ToolMessage Message(const ArtworkPoint& p, bool alt)
    {
        ToolMessage m;
        m.cursor = p;
        m.event.modifiers = alt ? kModifierOption : 0;
        return m;
    }

    void Move(const ArtworkPoint& p, bool alt = false)
    {
        ToolMessage m = Message(p, alt);
        plugin.TrackToolCursor(&m);
        host.drawing.clear();
        annotator->Draw(&drawMessage);
    }

    void Click(const ArtworkPoint& p, bool alt = false)
    {
        Move(p, alt);
        ToolMessage m = Message(p, alt);
        plugin.ToolMouseDown(&m);
    }

    // Brings the tool to its measured step; returns the cursor of the measured cycle.
    ArtworkPoint Prepare(Tool tool)
    {
        const auto onGraph = [](double x) { return ArtworkPoint{x, GraphY(x)}; };
        switch (tool) {
            case kRectangles10:
            case kRectangles100:
            case kIntegralArea:
                if (tool == kIntegralArea) {
                    Use(kToolIdIntegralArea);
                } else {
                    Use(kToolIdFunctionApproximationRectangle);
                    annotator->toolParams.numeric[0] = tool == kRectangles10 ? 10 : 100;
                }
                Click(onGraph(200));
                Click(onGraph(1000));
                return {600, 1600};
            case kPolynomial:
                Use(kToolIdPolynomialApproximation);
                annotator->toolParams.numeric[1] = 0.5;
                Click({100, 1900});
                Click({200, 1950});
                for (int k = 0; k < 5; ++k) Click({300.0 + 100 * k, 1900.0 + 30 * (k % 2)}, true);
                return {900, 1880};
            case kFillPath:
                Use(kToolIdFillPath);
                for (int k = 0; k < 10; ++k) Click(onGraph(150.0 + 50 * k));
                return onGraph(700);
            case kPartialPath:
                Use(kToolIdGetPartialPath);
                Click(onGraph(200));
                return onGraph(800);
            case kAxes:
                Use(kToolIdDrawAxis);
                for (ArtworkPoint p :
                     {ArtworkPoint{2500, 100}, {2900, 100}, {2700, 50}, {2600, 20}, {2600, 380}}) {
                    Click(p);
                }
                return {2550, 200};
        }
        return {};
    }

    AnnotatorMessage drawMessage;
};

void BM_ToolCycle(benchmark::State& state)
{
    CalculusStage stage;
    const ArtworkPoint cursor = stage.Prepare(static_cast<Tool>(state.range(0)));
    const int32_t step = stage.annotator->step;
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        stage.Move(cursor);
    }
    state.counters["step"] = step;
    state.counters["entries"] = stage.annotator->figureList.PathCount();
}

// The host's answers of one cycle, replayed in order and then a miss, again and again.
std::vector<HitRecord> gReplay;
std::size_t gReplayNext = 0;
const HitTestSuite* gHostHitTest = nullptr;

HostErr RecordingHitTest(ArtHandle art, const ArtworkPoint* p, double tolerance, int32_t request,
                         HitRecord* hit)
{
    const HostErr error = gHostHitTest->HitTest(art, p, tolerance, request, hit);
    if (error == kNoErr && hit->hit != 0) gReplay.push_back(*hit);
    return error;
}

HostErr ReplayHitTest(ArtHandle, const ArtworkPoint*, double, int32_t, HitRecord* hit)
{
    *hit = HitRecord{};
    if (gReplayNext < gReplay.size()) {
        *hit = gReplay[gReplayNext++];
    } else {
        gReplayNext = 0;
    }
    return kNoErr;
}

void BM_ToolCyclePlugin(benchmark::State& state)
{
    CalculusStage stage;
    const ArtworkPoint cursor = stage.Prepare(static_cast<Tool>(state.range(0)));
    gHostHitTest = sHitTest;
    gReplay.clear();
    gReplayNext = 0;
    const HitTestSuite recording = {.HitTest = &RecordingHitTest};
    sHitTest = &recording;
    stage.Move(cursor);
    const HitTestSuite replay = {.HitTest = &ReplayHitTest};
    sHitTest = &replay;
    for (auto _ : state) stage.Move(cursor);
    state.counters["hits"] = static_cast<double>(gReplay.size());
    state.counters["entries"] = stage.annotator->figureList.PathCount();
}

void Tools(benchmark::internal::Benchmark* b)
{
    b->ArgName("tool");
    for (int t = kRectangles10; t <= kAxes; ++t) b->Arg(t);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ToolCycle)->Apply(Tools);
BENCHMARK(BM_ToolCyclePlugin)->Apply(Tools);

}  // namespace
