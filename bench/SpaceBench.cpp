// Speed of the space commands' frame search in the stand-in host: Sorvane::FindFrame3D reads
// every selected path on every preview of a space command, so a large selection must stay
// cheap. Each iteration is one call.

#include <benchmark/benchmark.h>

#include <vector>

#include "figuresdemo/FigureStage.h"

namespace {

constexpr int kSelectedPaths = 1000;

ArtHandle NewGroup(hostsim::HostApp& host)
{
    ArtHandle group = nullptr;
    hostsim::Art art;
    art.kind = hostsim::ArtKind::Group;
    host.AddNewArt(art, kPlaceAboveAll, nullptr, false, &group);
    return group;
}

// A selected straight segment, inside the group (null: loose in the layer).
void AddSegment(hostsim::HostApp& host, ArtHandle group, double x0, double y0, double x1, double y1,
                const Color& colour)
{
    hostsim::Art art;
    art.kind = hostsim::ArtKind::Path;
    art.segments = {{{x0, y0}, {x0, y0}, {x0, y0}, true}, {{x1, y1}, {x1, y1}, {x1, y1}, true}};
    art.style = hostsim::StrokeStyleOf(colour, 1.0);
    art.userAttrs = kArtSelected;
    ArtHandle path = nullptr;
    host.AddNewArt(art, group != nullptr ? kPlaceInsideOnTop : kPlaceAboveAll, group, false, &path);
}

void AddCurve(hostsim::HostApp& host, double x, double y)
{
    host.AddPath({{{x, y}, {x, y}, {x + 10, y + 20}, true},
                  {{x + 40, y}, {x + 30, y - 20}, {x + 50, y + 20}, false},
                  {{x + 80, y}, {x + 70, y - 20}, {x + 80, y}, true}},
                 false, hostsim::BlackStroke(1), true);
}

void Run(benchmark::State& state, figuresdemo::FigureStage& stage)
{
    Sorvane& p = stage.plugin;
    int64_t found = 0;
    for (auto _ : state) {
        ArtHandle marker = nullptr;
        Frame3D f;
        uint8_t isFound = 0;
        p.FindFrame3D(&marker, &f.originX, &f.originY, &f.xAxisDx, &f.yAxisDx, &f.zAxisDx,
                      &f.xAxisDy, &f.yAxisDy, &f.zAxisDy, &isFound, 0);
        benchmark::DoNotOptimize(f);
        found += isFound;
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// A worksheet: curves, black segments and magenta reference segments loose in the layer, and
// one marker group among them; 1,000 selected paths in all.
void BM_FindFrame3DAmong1000SelectedPaths(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    hostsim::HostApp& host = stage.host;
    const Color black = hostsim::ProcessColor(0, 0, 0, 1);
    const Color magenta = hostsim::ProcessColor(0, 1, 0, 0);
    for (int k = 0; k < kSelectedPaths - 3; ++k) {
        const double x = k % 40 * 12.0, y = k / 40 * 30.0;
        if (k == kSelectedPaths / 2) {
            const ArtHandle group = NewGroup(host);
            AddSegment(host, group, 300, 300, 300, 375, hostsim::ProcessColor(0, 0, 1, 0));
            AddSegment(host, group, 300, 300, 375, 300, magenta);
            AddSegment(host, group, 300, 300, 247, 247, hostsim::ProcessColor(1, 0, 0, 0));
        }
        switch (k % 3) {
            case 0:
                AddCurve(host, x, y);
                break;
            case 1:
                AddSegment(host, nullptr, x, y, x + 10, y + 25, black);
                break;
            default:
                AddSegment(host, nullptr, x, y, x + 15, y, magenta);
                break;
        }
    }
    Run(state, stage);
}
BENCHMARK(BM_FindFrame3DAmong1000SelectedPaths)->Unit(benchmark::kMicrosecond);

// The search's worst case: every selected path a candidate in a group of its own, so that it
// keeps 1,000 parents apart, and the one complete marker last.
void BM_FindFrame3DOver1000CandidateGroups(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    hostsim::HostApp& host = stage.host;
    const Color colours[3] = {hostsim::ProcessColor(1, 0, 0, 0), hostsim::ProcessColor(0, 1, 0, 0),
                              hostsim::ProcessColor(0, 0, 1, 0)};
    for (int k = 0; k < kSelectedPaths - 3; ++k) {
        const double x = k % 40 * 12.0, y = k / 40 * 30.0;
        AddSegment(host, NewGroup(host), x, y, x + 10, y + 10, colours[k % 3]);
    }
    const ArtHandle group = NewGroup(host);
    for (int k = 2; k >= 0; --k) {
        AddSegment(host, group, 300, 300, 300 + 50 * (k == 1) - 40 * (k == 0),
                   300 + 75 * (k == 2) - 40 * (k == 0), colours[k]);
    }
    Run(state, stage);
}
BENCHMARK(BM_FindFrame3DOver1000CandidateGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
