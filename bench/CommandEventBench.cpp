// One type-1 event of the command panel end to end, as a preview follows every keystroke: the
// event text parsed into its keys, the changed field of the triangle command stored, all five
// fields compiled (the field counts as never compiled, so the whole command compiles), the
// state check, "checkInputError" built and handed to the panel controller, the figure list
// cleared and the command's body run: a stand-in that adds 10 segments. The document holds
// 1,000 paths. The panel controller has no bridge library, so the message is built but goes
// nowhere.

#include <benchmark/benchmark.h>

#include <string>

#include "commands/CommandDispatch.h"
#include "figuresdemo/FigureStage.h"
#include "panels/SorvanePanelController.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;
constexpr int32_t kPlane = 1;
constexpr int32_t kTriangle = 4;

struct EventStage : figuresdemo::FigureStage {
    EventStage()
    {
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        BuildCatalog();
        InitExprTables();
        for (int k = 0; k < kPaths; ++k) {
            const double x = (k % kColumns) * kCell;
            const double y = (k / kColumns) * kCell;
            host.AddStraightPath({{x, y}, {x + 50, y + 20}, {x + 10, y + 40}}, false,
                                 hostsim::BlackStroke(1), false);
        }
        for (int k = 0; k < kCommandTextFields; ++k)
            plugin.paramTitle[k] = "parameterValue" + std::to_string(k + 1);
        const char* texts[] = {"3", "4", "5", "60", "1/2"};
        for (int f = 0; f < 5; ++f) plugin.paramText[kPlane][kTriangle][f] = texts[f];
        plugin.commandPanel = new SorvanePanelController("com.bench.command", "bench");
        plugin.previewCommandResults = 1;
    }
    ~EventStage()
    {
        delete plugin.commandPanel;
        plugin.commandPanel = nullptr;
        sAnnotator = nullptr;
    }
};

void BM_CommandPanelTypeOneEvent(benchmark::State& state)
{
    EventStage stage;
    ScopedCommandBodyOverride body(
        kPlane, kTriangle, [](Sorvane& plugin, int32_t, int32_t, int32_t commit) {
            const StyleWord style = (static_cast<StyleWord>(commit) << 20) | 0x103ffc0u;
            for (int k = 0; k < 10; ++k) {
                plugin.annotator->figureList.AddSegment(10.0 * k, 0, 10.0 * k + 5, 20, style, 0,
                                                        BlackColor, {});
            }
        });
    const std::string event =
        "<key>title</key><value>1</value><key>func</key><value>4</value>"
        "<key>type</key><value>1</value><key>parameterValue1</key><value>3+1/2</value>";
    int64_t segments = 0;
    for (auto _ : state) {
        stage.plugin.paramState[kPlane][kTriangle][0] = kParamNotCompiled;
        stage.plugin.OnCommandPanelEvent(event.c_str());
        segments += stage.annotator->figureList.PathCount();
    }
    if (stage.annotator->mode != kModeCommandPreview || segments != 10 * state.iterations())
        state.SkipWithError("the event built no preview");
}
BENCHMARK(BM_CommandPanelTypeOneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
