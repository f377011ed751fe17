// Speed of the legacy formula road on the quadratic formula: the preview stage (latex and
// dvipng) and the PDF stage (pdflatex) through the shipped launchers and driver on TeX Live, and
// the placing of its PDF in the stand-in host. The stages run in other processes, so they are
// timed in wall-clock time; the placing runs here and is timed in CPU time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "formula/LegacyTypesetting.h"
#include "legacyformulademo/LegacyFormulaStage.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"

namespace {

constexpr const char* kQuadratic = "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}";

using Stage = legacyformulademo::LegacyFormulaStage;

// One job on the current generation, run on the benchmark's thread.
TypesetJob JobFor(Sorvane& plugin)
{
    TypesetJob job;
    job.plugin = &plugin;
    job.formula = kQuadratic;
    std::lock_guard lock(plugin.legacyTypeset.processLock);
    job.generation = plugin.legacyTypeset.runGeneration;
    return job;
}

void BM_LegacyPreviewStage(benchmark::State& state)
{
    Stage stage;
    if (!stage.Started() || !stage.InstallTexLive()) {
        state.SkipWithError("TeX Live is not installed (./scripts/deps installs it)");
        return;
    }
    Sorvane& plugin = stage.Plugin();
    std::ostringstream equation(std::ios::binary);
    Sorvane::WriteLatexEquation(equation, kQuadratic);
    platform::WriteWholeFile(plugin.equationFile, equation.str());
    TypesetJob job = JobFor(plugin);
    for (auto _ : state) {
        if (RunLatexAndDvipng(job) != 1) {
            state.SkipWithError("the preview stage failed");
            return;
        }
    }
}

void BM_LegacyPdfStage(benchmark::State& state)
{
    Stage stage;
    if (!stage.Started() || !stage.InstallTexLive()) {
        state.SkipWithError("TeX Live is not installed (./scripts/deps installs it)");
        return;
    }
    Sorvane& plugin = stage.Plugin();
    plugin.legacyTypeset.finalRun = true;  // the PDF stage alone
    TypesetJob job = JobFor(plugin);
    for (auto _ : state) {
        if (RunLegacyTypesetting(job) != 1) {
            state.SkipWithError("the PDF stage failed");
            return;
        }
    }
}

void BM_PlaceTypesetFormula(benchmark::State& state)
{
    Stage stage;
    if (!stage.Started()) {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    Sorvane& plugin = stage.Plugin();
    std::filesystem::create_directories(stage.Outputs());
    std::filesystem::copy_file(
        std::string(SORVANE_SOURCE_DIR) + "/tests/data/formula/legacy/quadratic.pdf",
        stage.Outputs() / "Sorvane.pdf");
    plugin.legacyTypeset.typesetStatus = kTypesetPdfReady;
    plugin.legacyFormulaPending = 1;
    for (auto _ : state) {
        if (plugin.PlaceTypesetFormula(0, 2, kQuadratic, "var eqPos=false;", true) != 1) {
            state.SkipWithError("nothing was placed");
            return;
        }
        state.PauseTiming();
        // The placed formula goes again, so that every iteration starts from the same document.
        hostsim::Document& doc = *stage.Host().CurrentDocument();
        const std::vector<hostsim::ObjectId> top = doc.FindArt(doc.layers[0].root)->children;
        for (hostsim::ObjectId id : top) {
            hostsim::HostApp::Suite<ArtSuite>()->DisposeArt(stage.Host().HandleOfArt(id));
        }
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_LegacyPreviewStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_LegacyPdfStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PlaceTypesetFormula)->Unit(benchmark::kMillisecond);
