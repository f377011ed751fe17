// One event of the parameter-control panel as teachers send it while stepping a constant: the
// nine formulas of a, b and c parsed, the order of their computation found, the values computed
// and the "parameterCalculate" message built. No preview is on screen, so no figure is redrawn;
// no panel is attached, so the message is built but goes nowhere.

#include <benchmark/benchmark.h>

#include <string>

#include "figuresdemo/FigureStage.h"

namespace {

// b reads a and c reads b, so the order is found by the queue rather than given.
const std::string kStepEvent =
    "<key>parameterControlStart1</key><value>1</value>"
    "<key>parameterControlGap1</key><value>0.5</value>"
    "<key>parameterControlStep1</key><value>3</value>"
    "<key>parameterControlStart2</key><value>a+1</value>"
    "<key>parameterControlGap2</key><value>0.1</value>"
    "<key>parameterControlStep2</key><value>2</value>"
    "<key>parameterControlStart3</key><value>b*2-\\sin(a)</value>"
    "<key>parameterControlGap3</key><value>0.1</value>"
    "<key>parameterControlStep3</key><value>0</value>";

void BM_ParameterControlEvent(benchmark::State& state)
{
    InitExprTables();
    figuresdemo::FigureStage stage;
    stage.annotator->mode = kModeIdle;
    for (auto _ : state) {
        stage.plugin.OnParameterControlPanelEvent(kStepEvent.c_str());
        benchmark::ClobberMemory();
    }
    // The constants as computed: a = 2.5, b = 3.7, c = 7.4 - sin 2.5.
    state.counters["a"] = gExprValueSlots.a;
    state.counters["b"] = gExprValueSlots.b;
    state.counters["c"] = gExprValueSlots.c;
}

}  // namespace

BENCHMARK(BM_ParameterControlEvent)->Unit(benchmark::kMicrosecond);
