#pragma once
// The construction tools' stage: the annotator stage with one tool active as a tool selection
// leaves it (style rows, no parameters, step 0, hints on), and the cursor messages that run its
// preview.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotator/AnnotatorStage.h"
#include "annotator/ConstructionConventions.h"

namespace annotest {

// The tools' line slot at row position 0 and a different one at the thinnest line's position, so
// that a style word read from the wrong position shows.
inline constexpr uint32_t kToolLineSlot = 2;
inline constexpr uint32_t kThinLineSlot = 3;
inline constexpr int32_t kThinnest = 4;

struct ConstructionStage : AnnotatorStage {
    void Use(int32_t toolId)
    {
        UseTool(toolId);
        const int32_t g = plugin.toolGroup;
        const int32_t i = plugin.toolIndex;
        Annotator& an = a();
        an.masterStyles[g][i][0] = kToolLineSlot;
        an.masterStyles[g][i][kThinnest] = kThinLineSlot;
        an.thinnestLineIndex = kThinnest;
        an.ResetToolStyleRow(g, i);
        an.currentWorkingRow = an.workingStyles[g][i];
        an.currentMasterRow = an.masterStyles[g][i];
        an.toolParams = ToolParams{};
        an.step = 0;
        an.showHints = 1;
        an.figureList.Clear();
    }

    // Cursor tracking at (x, y), then the tool's preview on a draw message; its result.
    bool Preview(double x, double y)
    {
        ToolMessage m;
        m.cursor = ArtworkPoint{x, y};
        plugin.TrackToolCursor(&m);
        return RunPreview();
    }

    // The tool's preview on the current hit lists and cursor, as the draw runs it.
    bool RunPreview()
    {
        a().previewFlags = ToolPreviewFlags{};
        AnnotatorMessage d = DrawMessage();
        return (a().*Annotator::PreviewFor(plugin.toolId))(&d);
    }

    // The first and last point of entry k.
    StraightSegment Entry(int32_t k)
    {
        StraightSegment s{};
        EXPECT_TRUE(ReadSegmentEntry(list(), k, &s)) << "entry " << k;
        return s;
    }
    StyleWord Style(int32_t k) { return list().styleWords[static_cast<std::size_t>(k)]; }
    RgbColor Stroke(int32_t k) { return list().strokeColors[static_cast<std::size_t>(k)]; }

    // The view rectangle of an artwork rectangle.
    ViewRect View(const ArtworkRect& r)
    {
        ViewRect v;
        EXPECT_EQ(a().ArtworkRectToViewRect(r, &v), kNoErr);
        return v;
    }

    // Every point of every entry is finite.
    void ExpectAllFinite()
    {
        const FigureList& l = list();
        for (int32_t k = 0; k < l.PathCount(); ++k) {
            const auto i = static_cast<std::size_t>(k);
            for (const double* array : {l.anchors[i], l.inHandles[i], l.outHandles[i]}) {
                for (int32_t j = 0; array != nullptr && j < 2 * l.pointCounts[i]; ++j) {
                    EXPECT_TRUE(std::isfinite(array[j])) << "entry " << k << " value " << j;
                }
            }
        }
    }
};

inline void ExpectPoint(const ArtworkPoint& got, double x, double y, double tolerance = 1e-4)
{
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
}

inline void ExpectSegment(const StraightSegment& s, double x0, double y0, double x1, double y1,
                          double tolerance = 1e-4)
{
    ExpectPoint(s.from, x0, y0, tolerance);
    ExpectPoint(s.to, x1, y1, tolerance);
}

inline bool SameViewRect(const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace annotest
