// Graph commands end to end on the figure stage (the stand-in host with one document and the
// plug-in object in one process), each as one preview as the command panel causes it: the
// fields compiled as the command runner compiles them, the body run with commit 0 and the
// command preview drawn into the recording drawer.
//
// BM_VolumeIntegralPreview: Sorvane::RunVolumeIntegral for the cone f(x) = x on "0,2" over a
// selected unit circle (four smooth points) at precision 10, in the command's own frame.
// Counters: entries (8: three unit segments, the diagonal, one edge curve, one section, two
// contour lines) and anchors, the anchors of all entries.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "shell/Catalog.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"

namespace {

// The figure stage with the catalogue built and the command preview mode on.
struct PreviewStage {
    figuresdemo::FigureStage stage;
    AnnotatorMessage message;

    PreviewStage()
    {
        BuildCatalog();
        InitExprTables();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
        stage.annotator->mode = kModeCommandPreview;
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            stage.plugin.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    }
    ~PreviewStage() { sAnnotator = nullptr; }

    // One preview of command (category, index) with these texts; false when a field does not
    // compile or the body reports an error.
    template <typename Body>
    bool Preview(int32_t category, int32_t index, const std::vector<std::string>& texts, Body body)
    {
        stage.list().Clear();
        stage.host.drawing.clear();
        stage.plugin.commandInputErrors.clear();
        if (!figuresdemo::SetCommandFields(stage.plugin, category, index, texts)) return false;
        (stage.plugin.*body)(category, index, 0);
        stage.annotator->DrawCommandPreview(&message);
        return stage.plugin.commandInputErrors.empty();
    }

    int AnchorCount()
    {
        int anchors = 0;
        for (int32_t count : stage.list().pointCounts) anchors += count;
        return anchors;
    }
};

void BM_VolumeIntegralPreview(benchmark::State& state)
{
    PreviewStage s;
    // The reference segment at (100, 100) with unit 50 and the unit circle about its origin.
    PathStyle magenta = hostsim::BlackStroke(1.0);
    magenta.stroke.color = hostsim::ProcessColor(0, 1, 0, 0);
    s.stage.host.AddStraightPath({{100, 100}, {150, 150}}, false, magenta, true);
    const double r = 50, k = 0.55228474983079339 * r, cx = 100, cy = 100;
    s.stage.host.AddPath({{{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}},
                          {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}},
                          {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}},
                          {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}}},
                         true, hostsim::BlackStroke(1.0), true);
    const std::vector<std::string> texts = {"x", "0,2", "-20", "60", "1.1", "1.1", "10", "15"};
    for (auto _ : state) {
        if (!s.Preview(2, 9, texts, &Sorvane::RunVolumeIntegral)) {
            state.SkipWithError("the volume-integral preview failed");
            return;
        }
    }
    state.counters["entries"] = s.stage.list().PathCount();
    state.counters["anchors"] = s.AnchorCount();
}
BENCHMARK(BM_VolumeIntegralPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
