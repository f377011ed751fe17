// The command executor shared by final runs and previews, and the selected text frames of the
// transform previews. The final run with its error report (Sorvane::RunCommand) answers the
// command panel and lives beside it (src/panels/CommandFinalRun.cpp).

#include <algorithm>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/FieldTables.h"
#include "commands/CommandDispatch.h"
#include "commands/CommandInputRules.h"
#include "expression/Expression.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int32_t kCommandOrigin = 1;
constexpr int32_t kCommittedKind = 1;

// The legacy formula's label script.
constexpr const char* kLegacyFormulaScript = "var eqPos=false;";

// Compiles again every compiled field of (category, index) whose tree was compiled for another
// command or from another text, so that a body reads the trees of its own inputs. True when
// every compiled field then holds a valid tree.
bool CompileStaleTrees(Sorvane& p, int32_t category, int32_t index)
{
    if (!IsCommandCell(category, index)) return true;
    const int32_t count = gFieldCounts[category][index].textCount;
    bool allValid = true;
    for (int32_t f = 0; f < count; ++f) {
        if (!IsCompiledFieldKind(gFieldKind[category][index][f])) continue;
        const bool current = p.paramExpr[f] != nullptr &&
                             p.paramExprCommand[f] == CommandCell{category, index} &&
                             p.paramExprText[f] == p.paramText[category][index][f];
        if (!current) p.CompileCommandParameter(category, index, f, nullptr);
        allValid = allValid && p.paramExpr[f] != nullptr && p.paramExpr[f]->valid == 1;
    }
    return allValid;
}

}  // namespace

void Sorvane::ExecuteCommand(int32_t category, int32_t index, int32_t commit, int32_t run,
                             int32_t rebuild)
{
    if (run != 1 || annotator == nullptr) return;
    Annotator& a = *annotator;
    FigureList& list = a.figureList;
    a.mode = kModeCommandPreview;
    a.outlineCache.excludedArts.clear();
    ArtworkRect view;
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr &&
        sDocumentView->GetDocumentViewBounds(nullptr, &view) == kNoErr) {
        a.InvalidateArtworkRect(view);
    }

    // A field that breaks its command's rule keeps the body from running; its message waits for
    // the final run's report.
    if ((rebuild == 1 || list.PathCount() == 0) && CompileStaleTrees(*this, category, index) &&
        CheckCommandFieldRules(category, index, paramExpr, &commandInputErrors)) {
        // Matrices a previous preview queued belong to that preview's figure.
        list.copyMatrices.clear();
        RunCommandBody(*this, currentCommandCategory, currentCommandIndex, category, index, commit);
    }
    if (commit == 0) {
        // A preview reports nothing: texts its body collected would refuse the next final run.
        commandInputErrors.clear();
        return;
    }

    CommitFigureList(kCommittedKind, kCommandOrigin, false);
    for (const TransformMatrix& matrix : list.copyMatrices) CopySelectionTransformed(matrix, 1);
    list.copyMatrices.clear();
    savedAnnotatorMode = kModeCommandPreview;
    a.mode = kModeAfterCommit;
}

void Sorvane::RunPendingTypesetFormula(int32_t category, int32_t index, int32_t)
{
    if (legacyFormulaPending != 1 || !IsCommandCell(category, index)) return;
    PlaceTypesetFormula(category, index, paramText[category][index][0], kLegacyFormulaScript, true);
}

void Sorvane::TrackSelectedTextFrames()
{
    if (annotator == nullptr) return;
    OutlineCache& cache = annotator->outlineCache;
    std::vector<ArtHandle> frames;
    if (sMatchingArt != nullptr && sMatchingArt->GetMatchingArt != nullptr) {
        const MatchingArtSpec spec{kTextFrameArt, kArtSelected, kArtSelected};
        sMatchingArt->GetMatchingArt(&spec, 1, &frames);
    }
    for (ArtHandle frame : frames) {
        const auto& excluded = cache.excludedArts;
        if (std::find(excluded.begin(), excluded.end(), frame) != excluded.end()) continue;
        if (cache.outlines.find(frame) != cache.outlines.end()) continue;
        annotator->CacheArtOutline(frame);
    }
    double x = 0.0;
    double y = 0.0;
    SelectionBoundsCenter(&x, &y);
    annotator->picks[0] = x;
    annotator->picks[1] = y;
}
