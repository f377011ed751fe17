// Every road that ends or restyles a command or piecewise preview invalidates what the preview's
// last draw drew, so that the host repaints it: previews switched off, a new drawing style, the
// panel closed, an input that fails. The real plug-in in the stand-in host; the preview is drawn
// by the host's annotation pass and the invalidations are the ones the host recorded.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "panels/PanelHandlerTest.h"
#include "support/PreviewDrawing.h"

namespace {

using paneltest::Pairs;
using previewdrawing::AnyInvalidationCovers;
using previewdrawing::DrawnBounds;

struct Road {
    const char* name;
    std::function<void()> act;
};

class PreviewRoadsTest : public paneltest::PanelHandlerTest {
protected:
    // Builds the preview with `build`, draws it, then takes the road: what was drawn must lie
    // inside one rectangle the road invalidated.
    void Check(const std::vector<Road>& roads, AnnotatorMode mode,
               const std::function<void()>& build)
    {
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            build();
            ASSERT_EQ(a_->mode, mode);
            ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
            const std::optional<ViewRect> drawn = DrawnBounds(t_.host);
            ASSERT_TRUE(drawn.has_value());
            ASSERT_LT(drawn->left + 20, drawn->right) << "a figure of some size";
            t_.host.invalidatedRects.clear();
            road.act();
            EXPECT_TRUE(AnyInvalidationCovers(t_.host, *drawn))
                << "drawn " << drawn->left << " " << drawn->top << " " << drawn->right << " "
                << drawn->bottom;
        }
    }

    void Styles(const std::string& settingType, const std::string& index)
    {
        Send(&Sorvane::drawingSettingPanel, Pairs{{"settingType", settingType},
                                                  {"index", index},
                                                  {"subIndex", index},
                                                  {"drawingSetting1", "3"}});
    }
};

// The graph of x^2 on [-2, 2] with its axes (category 2, command 2).
TEST_F(PreviewRoadsTest, CommandPreview)
{
    const auto command = [](Pairs more) {
        Pairs pairs = {{"title", "2"}, {"func", "2"}, {"type", "1"}};
        pairs.insert(pairs.end(), more.begin(), more.end());
        return pairs;
    };
    // The failing field comes last: the preview is not rebuilt after it.
    const std::vector<Road> roads = {
        {"previews off",
         [&] {
             Send(&Sorvane::commandPanel, Pairs{{"previewCommandResults", "0"}});
         }},
        {"a drawing style", [&] { Styles("commandDrawingSetting", "2"); }},
        {"the panel closed", [&] { Send(&Sorvane::commandPanel, std::string("closePanel")); }},
        {"a failing field",
         [&] {
             Send(&Sorvane::commandPanel, command({{"parameterValue1", "(("}}));
         }},
    };
    Check(roads, kModeCommandPreview, [&] {
        p_->previewCommandResults = 1;
        Send(&Sorvane::commandPanel, command({{"check1", "1"},
                                              {"parameterValue1", "x^2"},
                                              {"parameterValue2", "-2"},
                                              {"parameterValue3", "2"},
                                              {"parameterValue4", "10"},
                                              {"parameterValue5", "15"}}));
    });
}

// x on [0, 1] and x + 1 on [1, 2] with axes.
TEST_F(PreviewRoadsTest, PiecewisePreview)
{
    const std::vector<Road> roads = {
        {"previews off",
         [&] {
             Send(&Sorvane::drawPiecewisePanel, Pairs{{"previewPiecewiseResults", "0"}});
         }},
        {"a drawing style", [&] { Styles("piecewiseDrawingSetting", "-1"); }},
        {"the panel closed",
         [&] { Send(&Sorvane::drawPiecewisePanel, std::string("closePanel")); }},
        {"a failing input",
         [&] {
             Send(&Sorvane::drawPiecewisePanel, Pairs{{"type", "1"}, {"piecewiseFunc1", "(("}});
         }},
    };
    Check(roads, kModePiecewisePreview, [&] {
        Send(&Sorvane::drawPiecewisePanel, Pairs{{"piecewiseNum", "1"},
                                                 {"piecewiseFunc1", "x"},
                                                 {"piecewiseFunc2", "x+1"},
                                                 {"piecewiseRange1Left", "0"},
                                                 {"piecewiseRange1Right", "1"},
                                                 {"piecewiseRange2Right", "2"},
                                                 {"piecewiseWhere1", "1"},
                                                 {"drawPiecewiseAxis", "1"},
                                                 {"type", "1"}});
        Send(&Sorvane::drawPiecewisePanel, Pairs{{"previewPiecewiseResults", "1"}});
    });
}

}  // namespace
