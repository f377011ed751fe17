// Speed of reading typeset-formula SVG into drawing steps (a real formula, and a pathological
// nesting of groups that must stay linear in time and memory), and of the whole import of a
// formula into a document of the stand-in host.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "formula/GlyphTable.h"
#include "formula/MathJaxSvg.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReadCase(benchmark::State& state, const std::string& svg)
{
    InitGlyphTable();
    std::vector<SvgCommandList> lists;
    ClipIndexMap clipMap;
    for (auto _ : state) {
        lists.clear();
        clipMap.clear();
        ReadMathJaxSvg(svg.c_str(), lists, clipMap, false);
        benchmark::DoNotOptimize(lists.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * svg.size()));
}

std::string QuadraticFormula()
{
    return ReadFile(std::string(SORVANE_SOURCE_DIR) + "/tests/data/formula/quadratic_formula.svg");
}

// 7,308 bytes, 32 lists.
void BM_ReadQuadraticFormula(benchmark::State& state)
{
    const std::string svg = QuadraticFormula();
    if (svg.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    ReadCase(state, svg);
}

// The whole import: reading, the art (13 point texts, or the glyphs' outlines with argument 1),
// the clip group and the placing. Each iteration runs in an undo context of its own, as a host
// message does; undoing it between iterations (untimed) keeps the document as it was.
void BM_ImportQuadraticFormula(benchmark::State& state)
{
    const std::string svg = QuadraticFormula();
    if (svg.empty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    const bool outline = state.range(0) != 0;
    figuresdemo::FigureStage stage;
    stage.UseFormulaFonts();
    // The character styles exist after the first import, as in a document used for a while.
    stage.plugin.BuildArtFromMathJaxSvg(svg, outline);
    std::size_t arts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.host.OpenUndoContext();
        state.ResumeTiming();
        stage.plugin.BuildArtFromMathJaxSvg(svg, outline);
        state.PauseTiming();
        arts = stage.doc().arts.size();
        stage.host.UndoChanges();
        state.ResumeTiming();
    }
    state.counters["arts"] = static_cast<double>(arts);
}

void BM_ReadNestedGroups(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    std::string svg = "<svg viewBox=\"0 0 10 10\"><defs><path id=\"p\" d=\"M0 0L1 1\"/></defs>";
    for (int i = 0; i < depth; ++i) svg += "<g transform=\"translate(1,0)\">";
    svg += "<use xlink:href=\"#p\"/>";
    for (int i = 0; i < depth; ++i) svg += "</g>";
    svg += "</svg>";
    ReadCase(state, svg);
}

BENCHMARK(BM_ReadQuadraticFormula)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportQuadraticFormula)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNestedGroups)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
