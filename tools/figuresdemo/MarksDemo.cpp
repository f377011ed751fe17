/*
 * Adds a triangle and a parallelogram to the stage's document and runs the four mark commands on
 * them, each acting on whichever path is selected. The first pass runs them with commit 0 so the
 * figure list can be rendered as the preview SVG. The second pass runs them with commit 1 and
 * commits the list into the document. The catalogue and expression tables must be built before any
 * command fields are set.
 */
#include "figuresdemo/MarksDemo.h"

#include "catalog/Catalog.h"
#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"

namespace figuresdemo {

namespace {

// The catalogue places of "Length", "Angle", "LengthSame" and "Parallel".
constexpr int kMarkCategory = 1;
constexpr int kLength = 0;
constexpr int kAngle = 1;
constexpr int kLengthSame = 2;
constexpr int kParallel = 3;

// Marks or unmarks the art through its kArtSelected user attribute, which is how RunMarks decides
// which path each command body acts on.
void SetSelected(ArtHandle art, bool selected)
{
    sArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0);
}

// Runs the bodies with this commit kind: the triangle selected for Length and Angle, the
// parallelogram for LengthSame and Parallel.
void RunMarks(Sorvane& p, ArtHandle triangle, ArtHandle parallelogram, int32_t commit)
{
    SetSelected(triangle, true);
    SetSelected(parallelogram, false);
    // SetCommandFields frees the previous compiled expressions before compiling these, so each
    // body sees only its own fields.
    SetCommandFields(p, kMarkCategory, kLength, {"20", "30"});
    p.RunLength(kMarkCategory, kLength, commit);
    SetCommandFields(p, kMarkCategory, kAngle, {"24"});
    p.RunAngle(kMarkCategory, kAngle, commit);
    SetSelected(triangle, false);
    SetSelected(parallelogram, true);
    SetCommandFields(p, kMarkCategory, kLengthSame, {"2", "5", "10", "0"});
    p.RunLengthSame(kMarkCategory, kLengthSame, commit);
    SetCommandFields(p, kMarkCategory, kParallel, {"2", "6", "10", "45"});
    p.RunParallel(kMarkCategory, kParallel, commit);
}

}  // namespace

FiguresDemoPictures DrawMarksDemo(FigureStage& stage, const std::string& arrowheadsFile)
{
    Sorvane& p = stage.plugin;
    UseArrowheadLibrary(stage, arrowheadsFile);
    // Must come before SetCommandFields, which reads each field's kind from the catalogue's field
    // tables.
    BuildCatalog();
    InitExprTables();
    // The catalogue's style slots: dashed braces, thin arrows and marks.
    const int32_t slots[4][3] = {{5, 5, 2}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    // Index c follows kLength..kParallel, giving each of the four commands three style slots.
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) p.styleSlot[kMarkCategory][c][k] = slots[c][k];
    }
    const ArtHandle triangle = stage.host.AddStraightPath({{100, 450}, {300, 450}, {180, 650}},
                                                          true, hostsim::BlackStroke(1), false);
    const ArtHandle parallelogram = stage.host.AddStraightPath(
        {{340, 200}, {520, 200}, {560, 320}, {380, 320}}, true, hostsim::BlackStroke(1), false);

    FiguresDemoPictures pictures;
    RunMarks(p, triangle, parallelogram, 0);
    pictures.previewSvg = RenderPreviewSvg(stage);
    // Cleared so the committing pass starts from an empty list rather than adding to the preview
    // figures.
    stage.list().Clear();

    RunMarks(p, triangle, parallelogram, 1);
    p.CommitFigureList(1, 1, false);
    stage.list().Clear();
    // The triangle was already deselected inside RunMarks, so this leaves neither path selected;
    // DeleteExprs frees the expressions compiled for Parallel.
    SetSelected(parallelogram, false);
    DeleteExprs(p.paramExpr);

    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace figuresdemo
