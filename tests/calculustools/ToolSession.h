#pragma once
// A tool session of the real plug-in in the stand-in host: a 600 x 400 document at zoom 1, a hit
// tolerance of 10 pixels and stdLength 75, the remembered axis at the origin with unit 75. Move
// is the host's cursor tracking followed by one annotation pass (the preview); Click is a Move
// followed by the mouse-down.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostsim/HostApp.h"
#include "shell/StartupTestHost.h"
#include "support/FigureEntries.h"

namespace calctest {

class ToolSession : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        p_->styleSettings.hitTolerance = 10.0;
        p_->styleSettings.stdLength = 75.0;
        p_->lastAxisOriginX = 0.0;
        p_->lastAxisOriginY = 0.0;
        p_->lastAxisUnit = 75.0;
        p_->switchToSelectionToolWhenToolFinished = 1;
    }

    // Selects the tool of this ToolId afresh (its parameters take their defaults).
    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }

    void Move(double x, double y, bool alt = false)
    {
        const uint32_t keys = alt ? kModifierOption : 0;
        ASSERT_EQ(t_.host.TrackCursor({x, y}, keys), kNoErr);
        ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
    }

    // Returns whether the tool's figure was finished (the host's selection tool was chosen).
    bool Click(double x, double y, bool alt = false)
    {
        Move(x, y, alt);
        const uint32_t keys = alt ? kModifierOption : 0;
        t_.host.selectedToolName.clear();
        EXPECT_EQ(t_.host.MouseDown({x, y}, keys), kNoErr);
        return t_.host.selectedToolName == "Adobe Select Tool";
    }

    FigureList& List() { return a_->figureList; }

    // A curve of the document from full segment records (anchor, in, out).
    ArtHandle Curve(const std::vector<PathSegment>& segments, bool closed = false)
    {
        return t_.host.AddPath(segments, closed, hostsim::BlackStroke(1), false);
    }
    ArtHandle Line(const std::vector<ArtworkPoint>& points, bool closed = false)
    {
        return t_.host.AddStraightPath(points, closed, hostsim::BlackStroke(1), false);
    }

    // The path arts of the current layer, bottom first, not counting those listed.
    std::vector<const hostsim::Art*> PathArts(const std::vector<ArtHandle>& besides = {})
    {
        std::vector<const hostsim::Art*> arts;
        hostsim::Document& d = *t_.host.CurrentDocument();
        const hostsim::Art* root = d.FindArt(d.layers[d.currentLayer].root);
        for (hostsim::ObjectId id : root->children) {
            const hostsim::Art* art = d.FindArt(id);
            bool skip = art->kind != hostsim::ArtKind::Path;
            for (ArtHandle b : besides) skip = skip || t_.host.FindArt(b) == art;
            if (!skip) arts.push_back(art);
        }
        return arts;
    }

    // Every coordinate of every entry of the list is finite.
    bool ListIsFinite() { return figuretest::ListIsFinite(List()); }

    // Point k of entry e.
    ArtworkPoint Anchor(int32_t e, int32_t k)
    {
        const double* a = List().anchors[static_cast<std::size_t>(e)];
        return {a[2 * k], a[2 * k + 1]};
    }
};

// The y = x^2 / 100 from (0, 0) to (100, 100) as one cubic: x = 100 t, y = 100 t^2.
inline std::vector<PathSegment> Parabola()
{
    return {{{0, 0}, {0, 0}, {100.0 / 3, 0}, false},
            {{100, 100}, {200.0 / 3, 100.0 / 3}, {100, 100}, false}};
}

}  // namespace calctest
