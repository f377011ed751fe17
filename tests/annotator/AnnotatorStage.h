#pragma once
// The annotator tests' stage: the figure stage (a stand-in host with a 600 x 800 document viewed
// at (300, 400), zoom 1, 1024 x 768 pixels, and a plug-in object whose Annotator reads its
// settings) with the hit-test and annotator suites too, a hit tolerance of 10 pixels and the
// coordinate readouts off.

#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"
#include "hostsim/HostApp.h"

namespace annotest {

struct AnnotatorStage : figuresdemo::FigureStage {
    AnnotatorStage()
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        StyleSettings& s = plugin.styleSettings;
        s.hitTolerance = 10.0;
        s.showDotCoordinates = 0;
        annotator->zoom = 1.0;
        annotator->mode = kModeToolPreview;
        plugin.lastAxisUnit = 1.0;
    }
    ~AnnotatorStage()
    {
        sHitTest = nullptr;
        sAnnotator = nullptr;
    }

    Annotator& a() { return *annotator; }

    // Makes the tool of this ToolId the active one (no panel, no reset).
    void UseTool(int32_t toolId)
    {
        plugin.toolId = toolId;
        plugin.toolGroup = ToolGroupFromId(toolId);
        plugin.toolIndex = ToolIndexFromId(toolId);
    }

    // A path art of straight segments (corner points) above all art.
    ArtHandle Line(std::vector<ArtworkPoint> points, bool closed = false, bool selected = false)
    {
        return host.AddStraightPath(points, closed, hostsim::BlackStroke(1), selected);
    }

    // A closed dot of radius r (four arcs) centred at (x, y).
    ArtHandle Dot(double x, double y, double r, bool selected = false)
    {
        const double k = BezierCircleKappa * r;
        const std::vector<PathSegment> s = {{{x + r, y}, {x + r, y - k}, {x + r, y + k}, false},
                                            {{x, y + r}, {x + k, y + r}, {x - k, y + r}, false},
                                            {{x - r, y}, {x - r, y + k}, {x - r, y - k}, false},
                                            {{x, y - r}, {x - k, y - r}, {x + k, y - r}, false}};
        return host.AddPath(s, true, hostsim::BlackStroke(1), selected);
    }

    // The hit test at (x, y) within the stage's tolerance.
    void HitAt(double x, double y, bool segments, bool points, bool dots, bool curves)
    {
        a().cursor = ArtworkPoint{x, y};
        a().HitTest(a().cursor, plugin.styleSettings.hitTolerance, segments, points, dots, curves);
    }

    // A draw message for the host's one drawer.
    AnnotatorMessage DrawMessage()
    {
        AnnotatorMessage m;
        m.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
        return m;
    }

    // The calls of the host's drawer from a fresh start, after the drawing f does.
    template <class F>
    std::vector<hostsim::DrawCall> Drawn(F f)
    {
        host.drawing.clear();
        host.drawerState = hostsim::DrawCall{};
        f();
        return host.drawing;
    }

    // User attribute bits of an art.
    int32_t Attributes(ArtHandle art)
    {
        int32_t attributes = 0;
        sArt->GetArtUserAttr(art, kArtSelected | kArtLocked, &attributes);
        return attributes;
    }
};

}  // namespace annotest
