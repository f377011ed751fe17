// Speed of the space commands in the stand-in host. Sorvane::FindFrame3D reads every selected
// path on every preview of a space command, so a large selection must stay cheap: each
// iteration of the BM_FindFrame3D... benchmarks is one call.
//
// BM_ParameterCurve3DPreview: one preview run of Sorvane::RunParameterCurve3D (commit 0) on the
// helix x = cos t, y = sin t, z = t/4 over 0 < t < 4 pi in the default frame, fields compiled
// once; the argument is the precision. Counters: segments of the path, and deviation_pt, the
// largest distance in points from 200 points of every cubic to the projected helix.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "figuresdemo/SpaceDemo.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"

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

void BM_ParameterCurve3DPreview(benchmark::State& state)
{
    constexpr int32_t kCategory = 3, kCurve = 2;
    figuresdemo::FigureStage stage;
    Sorvane& p = stage.plugin;
    BuildCatalog();
    InitExprTables();
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    std::vector<std::string> fields = figuresdemo::kHelixFields;
    fields[5] = std::to_string(state.range(0));
    if (!figuresdemo::SetCommandFields(p, kCategory, kCurve, fields)) {
        state.SkipWithError("a field does not parse");
        return;
    }
    for (auto _ : state) {
        stage.list().Clear();
        p.RunParameterCurve3D(kCategory, kCurve, 0);
        benchmark::DoNotOptimize(stage.list().anchors.data());
    }
    Frame3D f;
    ArtHandle marker = nullptr;
    uint8_t found = 0;
    p.FindFrame3D(&marker, &f.originX, &f.originY, &f.xAxisDx, &f.yAxisDx, &f.zAxisDx, &f.xAxisDy,
                  &f.yAxisDy, &f.zAxisDy, &found, 0);
    const FigureList& list = stage.list();
    state.counters["segments"] = list.PathCount() == 1 ? list.pointCounts[0] - 1 : -1;
    state.counters["deviation_pt"] = figuresdemo::LargestDistanceToCurve(
        list, 0, [&](double t) { return figuresdemo::HelixOnFrame(f, t); }, 0,
        4 * 3.141592653589793);
}
BENCHMARK(BM_ParameterCurve3DPreview)->Arg(10)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
