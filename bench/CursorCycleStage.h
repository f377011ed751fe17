#pragma once
// The stage of the cursor-cycle benchmarks: the figure stage with a document of 1,000 paths of
// 10 cubics each (the last five on top of each other), the hit-test and annotator suites, a
// hit tolerance of 20 pixels and the coordinate readouts on; the host's hit tests of one cycle,
// and a hit-test suite that replays them so that a benchmark can time the plug-in's work apart.

#include <cmath>
#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"

namespace cyclestage {

constexpr int kPaths = 1000;
constexpr int kCubics = 10;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;   // paths lie in a grid of cells this wide and high
constexpr double kWidth = 50.0;  // each path spans this much of its cell
constexpr int kStacked = 5;      // the last paths lie on top of each other

enum Place { kOverNothing, kOverOnePath, kOverFivePaths };

// An open wave of kCubics cubic segments from (x, y) to (x + kWidth, y).
inline std::vector<PathSegment> Wave(double x, double y)
{
    std::vector<PathSegment> segments;
    const double step = kWidth / kCubics;
    for (int k = 0; k <= kCubics; ++k) {
        const double ax = x + k * step;
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        segments.push_back(
            {{ax, y}, {ax - step / 3, y - 4 * sign}, {ax + step / 3, y + 4 * sign}, false});
    }
    return segments;
}

// The stage: the figure stage's host and plug-in object with 1,000 waves, the hit-test and
// annotator suites, the default hit tolerance and readouts, and the dot tool (points and dots).
struct CycleStage : figuresdemo::FigureStage {
    CycleStage()
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        host.SetView(kColumns * kCell / 2, 400, 1.0);
        for (int k = 0; k < kPaths - kStacked; ++k) {
            host.AddPath(Wave((k % kColumns) * kCell, (k / kColumns) * kCell), false,
                         hostsim::BlackStroke(1), false);
        }
        for (int k = 0; k < kStacked; ++k) {
            host.AddPath(Wave(stackX, stackY + 0.5 * k), false, hostsim::BlackStroke(1), false);
        }
        StyleSettings& s = plugin.styleSettings;
        s.hitTolerance = 20.0;
        s.showDotCoordinates = 1;
        s.showRelationalCoordinates = 1;
        plugin.lastAxisUnit = 75.0;
        UseTool(3);
        annotator->mode = kModeToolPreview;
        drawMessage.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
    }
    ~CycleStage()
    {
        sHitTest = nullptr;
        sAnnotator = nullptr;
    }

    // Makes the tool of this ToolId the active one, with its working style row.
    void UseTool(int32_t toolId)
    {
        plugin.toolId = toolId;
        plugin.toolGroup = ToolGroupFromId(toolId);
        plugin.toolIndex = ToolIndexFromId(toolId);
        annotator->ResetToolStyleRow(plugin.toolGroup, plugin.toolIndex);
        annotator->currentWorkingRow = annotator->workingStyles[plugin.toolGroup][plugin.toolIndex];
    }

    // The cursor for a place: between the cells, on the first wave, on the stacked waves.
    ArtworkPoint Cursor(Place place) const
    {
        switch (place) {
            case kOverNothing:
                return {kCell * 3 - 5, kCell * 3 - 30};
            case kOverOnePath:
                return {kCell * 3 + 12, kCell * 3 + 1};
            case kOverFivePaths:
                break;
        }
        return {stackX + 12, stackY + 1};
    }

    const double stackX = kCell * 39;
    const double stackY = kCell * 24;
    AnnotatorMessage drawMessage;
};

// The hit tests, locks and unlocks of one cycle at the cursor; the records of the hits.
inline std::vector<HitRecord> HostHitTests(const ArtworkPoint& cursor)
{
    std::vector<HitRecord> hits;
    while (true) {
        HitRecord hit;
        if (sHitTest->HitTest(nullptr, &cursor, 20.0, kHitRequestAny, &hit) != kNoErr ||
            hit.hit == 0) {
            break;
        }
        int32_t attributes = 0;
        sArt->GetArtUserAttr(hit.art, kArtSelected, &attributes);
        sArt->SetArtUserAttr(hit.art, kArtLocked, kArtLocked);
        hits.push_back(hit);
    }
    for (const HitRecord& hit : hits) sArt->SetArtUserAttr(hit.art, kArtLocked, 0);
    return hits;
}

// The host's answers of one cycle, replayed in order and then a miss, again and again.
inline std::vector<HitRecord> gReplay;
inline std::size_t gReplayNext = 0;

inline HostErr ReplayHitTest(ArtHandle, const ArtworkPoint*, double, int32_t, HitRecord* hit)
{
    *hit = HitRecord{};
    if (gReplayNext < gReplay.size()) {
        *hit = gReplay[gReplayNext++];
    } else {
        gReplayNext = 0;
    }
    return kNoErr;
}

// A hit-test suite that replays the host's answers at the cursor, recorded now.
inline HitTestSuite ReplayHitTests(const ArtworkPoint& cursor)
{
    gReplay = HostHitTests(cursor);
    gReplayNext = 0;
    return HitTestSuite{.HitTest = &ReplayHitTest};
}

}  // namespace cyclestage
