// The tools' number fields outside the ranges they draw with, typed into the native tool panel
// as a user would: the hint names the field and its range, and the tool's clicks commit nothing.
// The ends of each range still draw.

#include "annotator/ToolFieldRanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "commands/CommandInputRules.h"
#include "expression/ExprParser.h"
#include "expression/ExprState.h"
#include "hostsim/HostApp.h"
#include "panels/PanelHandlerTest.h"
#include "plugin/Sorvane.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ToolFieldRanges, EndsNaNAndInfinities)
{
    const struct {
        double value;
        double low;
        bool lowExcluded;
        double high;
        bool inside;
    } cases[] = {
        {1.0, 1.0, true, 10.0, false},          {1.0 + 2e-7, 1.0, true, 10.0, true},
        {1.0 - 5e-8, 1.0, false, 10.0, true},   {10.0 + 5e-8, 1.0, true, 10.0, true},
        {10.0 + 2e-7, 1.0, true, 10.0, false},  {kNaN, 0.0, false, kNoUpperEnd, false},
        {kInf, 0.0, false, kNoUpperEnd, false}, {-kInf, -kInf, false, kNoUpperEnd, false},
        {1e308, 0.0, true, kNoUpperEnd, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInFieldRange(c.value, c.low, c.lowExcluded, c.high), c.inside) << c.value;
    }
    const struct {
        double value;
        bool inside;
    } counts[] = {{1.0, true},     {1000.0, true}, {1.0 - 5e-8, true}, {0.0, false},
                  {1001.0, false}, {0.5, false},   {1.5, false},       {1000.4, false},
                  {kNaN, false},   {kInf, false},  {-kInf, false}};
    for (const auto& c : counts) EXPECT_EQ(IsCountInRange(c.value, 1, 1000), c.inside) << c.value;
}

// The started plug-in over a 600 x 400 document at zoom 1, hit tolerance 10, hints on, with the
// HTML panels' bridge (PanelHandlerTest). The document holds a horizontal segment (100, 100)-(300,
// 100), a vertical one (200, 50)-(200, 250) crossing it, and the curve y = 150 + (x - 350)^2 / 100
// from (350, 150) to (450, 250) as one cubic (its slope 0 at the start, 1 at (400, 175)).
class ToolFieldRangeTest : public paneltest::PanelHandlerTest {
protected:
    void SetUp() override
    {
        PanelHandlerTest::SetUp();
        if (HasFatalFailure()) return;
        p_->styleSettings.hitTolerance = 10.0;
        p_->switchToSelectionToolWhenToolFinished = 1;
        a_->showHints = 1;
        const auto stroke = hostsim::BlackStroke(1);
        t_.host.AddStraightPath({{100, 100}, {300, 100}}, false, stroke, false);
        t_.host.AddStraightPath({{200, 50}, {200, 250}}, false, stroke, false);
        t_.host.AddPath({{{350, 150}, {350, 150}, {350 + 100.0 / 3, 150}, false},
                         {{450, 250}, {350 + 200.0 / 3, 150 + 100.0 / 3}, {450, 250}, false}},
                        false, stroke, false);
    }

    void Move(const ArtworkPoint& p)
    {
        t_.host.TrackCursor(p, 0);
        t_.host.DrawAnnotations();
    }
    void Click(const ArtworkPoint& p)
    {
        Move(p);
        t_.host.MouseDown(p, 0);
        t_.host.MouseUp(p, 0);
    }
    std::size_t PathCount() const
    {
        std::size_t count = 0;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts)
            count += art.kind == hostsim::ArtKind::Path;
        return count;
    }
    // Whether a rectangle invalidated since the first `from` ones covers the hint strip.
    bool StripInvalidatedSince(std::size_t from) const
    {
        const ViewRect& strip = a_->hintBoxRect;
        const std::vector<ViewRect>& rects = t_.host.invalidatedRects;
        for (std::size_t k = from; k < rects.size(); ++k) {
            const ViewRect& r = rects[k];
            if (r.left <= strip.left && r.top <= strip.top && r.right >= strip.right &&
                r.bottom >= strip.bottom) {
                return true;
            }
        }
        return false;
    }
    // An event of the HTML tool panel for the tool of this ToolId.
    void SendToolPanel(int32_t toolId, paneltest::Pairs pairs)
    {
        pairs.push_back({"toolSet", std::to_string(ToolGroupFromId(toolId))});
        pairs.push_back({"toolidx", std::to_string(ToolIndexFromId(toolId))});
        Send(&Sorvane::toolPanel, pairs);
    }
    // Whether the last annotation pass drew the text in the hint strip.
    bool HintStripShows(const std::string& text) const
    {
        for (const hostsim::DrawCall& call : t_.host.drawing) {
            if (call.op == "alignedText" && call.text == text) return true;
        }
        return false;
    }
};

// What the command panel says of `text` typed into field `field` of command (category, index):
// its alert line for that field, empty when the field's rules take the text.
std::string CommandPanelSays(int32_t category, int32_t index, int32_t field, const char* text)
{
    std::vector<ExprNode> trees(8);
    std::vector<ExprNode*> fields(8, nullptr);
    trees[static_cast<std::size_t>(field)].SetFlags(kExprFlagFormula);
    if (ParseExpr(trees[static_cast<std::size_t>(field)], text, "field"))
        fields[static_cast<std::size_t>(field)] = &trees[static_cast<std::size_t>(field)];
    std::vector<std::string> errors;
    CheckCommandFieldRules(category, index, fields.data(), &errors);
    return errors.empty() ? std::string() : errors.front();
}

TEST_F(ToolFieldRangeTest, FieldsOutsideTheirRangesAreNamedAndCommitNothing)
{
    const char* const tangent = "접선의 길이가 0보다 커야 접선을 그립니다.";
    const char* const outer = "외부점 돌출 길이가 0 이상이어야 접선을 그립니다.";
    const char* const touching = "접점 돌출 길이가 0 이상이어야 접선을 그립니다.";
    const char* const dot = "점의 반지름이 0보다 커야 점을 찍습니다.";
    const char* const parallelMarks =
        "평행 표시의 개수가 1 이상 1000 이하여야 평행 표시를 그립니다.";
    const char* const equalMarks =
        "같음 표시의 개수가 0 이상 1000 이하여야 길이 같음 표시를 그립니다.";
    const char* const parallelMarksWhole = "평행 표시의 개수가 정수여야 평행 표시를 그립니다.";
    const char* const equalMarksWhole = "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다.";
    const char* const angle = "각의 크기가 0보다 커야 각을 그립니다.";
    const char* const parallelLine = "선분의 길이가 0보다 커야 평행선을 그립니다.";
    const ArtworkPoint onCurve{400, 175};
    const ArtworkPoint onLine{150, 100};
    const ArtworkPoint free{60, 320};
    const ArtworkPoint below{400, 160};
    struct Tool {
        int32_t id;
        std::vector<std::pair<int32_t, int32_t>> options;  // (index, choice)
        std::vector<std::string> numbers;  // the usable values the other fields keep
        std::vector<ArtworkPoint> clicks;
        std::size_t drawn;  // paths a usable value commits
    };
    const Tool tangentAt{kToolIdTangentLine, {}, {"100"}, {onCurve}, 1};
    const Tool parallelTangent{kToolIdParallelTangent, {}, {"100"}, {onLine, onCurve}, 1};
    const Tool fromPoint{kToolIdOuterPointTangent, {}, {"100", "100"}, {below, onCurve}, 2};
    const Tool dotAt{kToolIdDrawDot, {}, {"6"}, {free}, 1};
    const Tool parallelMark{kToolIdParallelDuzoveviv, {}, {"2", "5", "10", "45"}, {onLine}, 2};
    const Tool equalMark{kToolIdSameDuzoveviv, {}, {"2", "5", "10", "0"}, {onLine}, 2};
    const Tool angleMark{kToolIdAngleDuzoveviv, {{0, 1}}, {"20"}, {{205, 105}}, 1};
    const Tool parallelLineThrough{kToolIdParallelLine, {}, {"100"}, {free, onLine}, 1};
    const Tool twoPointLine{kToolIdTwoPointLine, {}, {"20", "20"}, {free, onLine}, 1};
    const Tool lengthMark{kToolIdLengthDuzoveviv, {{1, 1}, {2, 0}}, {"25", "25"}, {{150, 104}}, 2};
    const struct {
        const Tool* tool;
        int32_t field;
        const char* text;
        const char* hint;  // null: drawn
    } cases[] = {
        {&angleMark, 0, "0", angle},
        {&angleMark, 0, "nan", angle},
        {&angleMark, 0, "5", nullptr},
        {&tangentAt, 0, "0", tangent},
        {&tangentAt, 0, "nan", tangent},
        {&tangentAt, 0, "inf", tangent},
        {&tangentAt, 0, "-5", tangent},
        {&tangentAt, 0, "", tangent},
        {&tangentAt, 0, "0.5", nullptr},
        {&parallelTangent, 0, "0", tangent},
        {&parallelTangent, 0, "nan", tangent},
        {&parallelTangent, 0, "100", nullptr},
        {&fromPoint, 0, "nan", outer},
        {&fromPoint, 0, "-1", outer},
        {&fromPoint, 1, "inf", touching},
        {&fromPoint, 1, "0", nullptr},
        {&dotAt, 0, "0", dot},
        {&dotAt, 0, "-1", dot},
        {&dotAt, 0, "nan", dot},
        {&dotAt, 0, "inf", dot},
        {&dotAt, 0, "0.5", nullptr},
        {&parallelMark, 0, "0", parallelMarks},
        {&parallelMark, 0, "0.4", parallelMarksWhole},
        {&parallelMark, 0, "2.5", parallelMarksWhole},
        {&parallelMark, 0, "3.14", parallelMarksWhole},
        {&parallelMark, 0, "2.0", nullptr},
        {&parallelMark, 0, "nan", parallelMarks},
        {&parallelMark, 0, "1001", parallelMarks},
        {&parallelMark, 0, "2", nullptr},
        {&equalMark, 0, "nan", equalMarks},
        {&equalMark, 0, "-2", equalMarks},
        {&equalMark, 0, "1001", equalMarks},
        {&equalMark, 0, "2", nullptr},
        {&equalMark, 0, "1.25", equalMarksWhole},
        {&equalMark, 0, "10.25", equalMarksWhole},
        // Distance and Size above 0, the angle finite: a size of 0 drew marks of length 0.
        {&parallelMark, 2, "0", "평행 표시의 크기가 0보다 커야 평행 표시를 그립니다."},
        {&parallelMark, 2, "-10", "평행 표시의 크기가 0보다 커야 평행 표시를 그립니다."},
        {&parallelMark, 2, "inf", "평행 표시의 크기가 0보다 커야 평행 표시를 그립니다."},
        {&parallelMark, 1, "0", "평행 표시의 간격이 0보다 커야 평행 표시를 그립니다."},
        {&parallelMark, 1, "nan", "평행 표시의 간격이 0보다 커야 평행 표시를 그립니다."},
        {&parallelMark, 3, "nan", "평행 표시의 사잇각이 유한한 수여야 평행 표시를 그립니다."},
        {&parallelMark, 2, "0.5", nullptr},
        {&equalMark, 2, "0", "같음 표시의 크기가 0보다 커야 길이 같음 표시를 그립니다."},
        {&equalMark, 2, "nan", "같음 표시의 크기가 0보다 커야 길이 같음 표시를 그립니다."},
        {&equalMark, 1, "-5", "같음 표시의 간격이 0보다 커야 길이 같음 표시를 그립니다."},
        {&equalMark, 3, "-inf", "같음 표시의 회전각이 유한한 수여야 길이 같음 표시를 그립니다."},
        {&equalMark, 2, "0.5", nullptr},
        {&equalMark, 3, "-30", nullptr},
        // The largest spacing and size still draw (the row narrowed to its segment), and an
        // angle however large turns the marks by what it is modulo 360 degrees.
        {&equalMark, 1, "1e154", nullptr},
        {&parallelMark, 2, "1e154", nullptr},
        {&angleMark, 0, "1e154", nullptr},
        {&equalMark, 3, "1e308", nullptr},
        {&parallelMark, 3, "-1e308", nullptr},
        {&parallelLineThrough, 0, "0", parallelLine},
        {&parallelLineThrough, 0, "nan", parallelLine},
        {&parallelLineThrough, 0, "50", nullptr},
        {&twoPointLine, 0, "nan", "시작점 돌출 길이가 0 이상이어야 선분을 그립니다."},
        {&twoPointLine, 1, "-1", "끝점 돌출 길이가 0 이상이어야 선분을 그립니다."},
        {&twoPointLine, 1, "0", nullptr},
        {&lengthMark, 0, "0", "선분과의 거리가 0보다 커야 길이 표시를 그립니다."},
        {&lengthMark, 0, "nan", "선분과의 거리가 0보다 커야 길이 표시를 그립니다."},
        {&lengthMark, 1, "-3", "구멍의 크기가 0 이상이어야 길이 표시를 그립니다."},
        {&lengthMark, 1, "inf", "구멍의 크기가 0 이상이어야 길이 표시를 그립니다."},
        {&lengthMark, 0, "5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool->id) + ", field " + std::to_string(c.field) +
                     " \"" + c.text + "\"");
        Select(c.tool->id);
        for (const auto& [index, choice] : c.tool->options) {
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamOption, index, std::to_string(choice)),
                      kNoErr);
        }
        for (std::size_t k = 0; k < c.tool->numbers.size(); ++k) {
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, static_cast<int32_t>(k),
                                              c.tool->numbers[k]),
                      kNoErr);
        }
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, c.field, c.text), kNoErr);
        const std::size_t before = PathCount();
        const std::vector<ArtworkPoint>& clicks = c.tool->clicks;
        for (std::size_t k = 0; k + 1 < clicks.size(); ++k) Click(clicks[k]);
        Move(clicks.back());
        if (c.hint != nullptr) {
            EXPECT_EQ(a_->hintText, c.hint);
            EXPECT_EQ(a_->previewFlags.resultReady, 0);
        }
        Click(clicks.back());
        EXPECT_EQ(PathCount(), before + (c.hint == nullptr ? c.tool->drawn : 0));
    }
}

// The tools' refused numbers with the help hints off, typed into the native panel before the
// click that would draw: the hint strip names the field all the same, and the click draws
// nothing, says once in an alert which field takes what (in the command panel's words where the
// command has the same field), keeps the tool chosen at its step with its picks, and moving on
// says nothing more. Typed again as a usable value, the same click draws as before. One row per
// field and kind of refusal of every tool with a number field.
TEST_F(ToolFieldRangeTest, RefusedNumbersAreSaidWithTheHintsOff)
{
    const ArtworkPoint onCurve{400, 175};
    const ArtworkPoint onLine{150, 100};
    const ArtworkPoint free{60, 320};
    const ArtworkPoint below{400, 160};
    struct Tool {
        int32_t id;
        std::vector<std::pair<int32_t, int32_t>> options;  // (index, choice)
        std::vector<std::string> numbers;                  // usable values of every field
        std::vector<ArtworkPoint> clicks;                  // the last one draws the figure
        std::size_t drawn;                                 // paths the last click commits
    };
    const Tool lengthMark{kToolIdLengthDuzoveviv, {{1, 1}, {2, 0}}, {"25", "25"}, {{150, 104}}, 2};
    const Tool angleMark{kToolIdAngleDuzoveviv, {{0, 1}}, {"20"}, {{205, 105}}, 1};
    const Tool equalMark{kToolIdSameDuzoveviv, {}, {"2", "5", "10", "0"}, {onLine}, 2};
    const Tool equalByPoints{
        kToolIdSameDuzoveviv, {{0, 1}}, {"2", "5", "10", "0"}, {{120, 100}, {280, 100}}, 2};
    const Tool dot{kToolIdDrawDot, {}, {"6"}, {free}, 1};
    const Tool parallelMark{kToolIdParallelDuzoveviv, {}, {"2", "5", "10", "45"}, {onLine}, 2};
    const Tool parallelLine{kToolIdParallelLine, {}, {"100"}, {free, onLine}, 1};
    const Tool angleDivision{kToolIdAngleDivision, {}, {"2", "100"}, {{205, 105}}, 1};
    const Tool tangent{kToolIdTangentLine, {}, {"100"}, {onCurve}, 1};
    const Tool parallelTangent{kToolIdParallelTangent, {}, {"100"}, {onLine, onCurve}, 1};
    const Tool fromPoint{kToolIdOuterPointTangent, {}, {"100", "100"}, {below, onCurve}, 2};
    const Tool twoPointLine{kToolIdTwoPointLine, {}, {"20", "20"}, {free, onLine}, 1};
    const Tool parabola{kToolIdParabola, {{0, 1}}, {"4"}, {{500, 330}, {500, 310}}, 1};
    const Tool hyperbola{kToolIdHyperbola, {}, {"2"}, {{250, 200}, {350, 200}, {330, 230}}, 2};
    const Tool polynomial{
        kToolIdPolynomialApproximation, {}, {"0", "0.5"}, {{20, 300}, {120, 300}, {70, 350}}, 1};
    const Tool rectangles{
        kToolIdFunctionApproximationRectangle, {}, {"2"}, {{360, 151}, {440, 231}, {400, 120}}, 2};
    const Tool origin{kToolIdSetOriginLength, {}, {"1"}, {{60, 320}, {135, 320}}, 0};
    // The command fields of the same labels.
    struct Command {
        int32_t category;
        int32_t index;
        int32_t field;
    };
    const Command lengthDistance{1, 0, 0};
    const Command lengthGap{1, 0, 1};
    const Command equalCount{1, 2, 0};
    const Command parallelCount{1, 3, 0};
    const struct {
        const Tool* tool;
        int32_t field;
        const char* text;
        const char* hint;
        const char* alert;
        const Command* command;  // null: no command field of the same label
    } cases[] = {
        {&lengthMark, 0, "0", "선분과의 거리가 0보다 커야 길이 표시를 그립니다.",
         "선분과의 거리: 0보다 큰 수를 입력하세요.\n", &lengthDistance},
        {&lengthMark, 0, "nan", "선분과의 거리가 0보다 커야 길이 표시를 그립니다.",
         "선분과의 거리: 값이 유한하지 않습니다.\n", nullptr},
        {&lengthMark, 1, "-3", "구멍의 크기가 0 이상이어야 길이 표시를 그립니다.",
         "구멍의 크기: 0 이상의 수를 입력하세요.\n", &lengthGap},
        {&angleMark, 0, "0", "각의 크기가 0보다 커야 각을 그립니다.",
         "각의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&angleMark, 0, "1e308", "각의 크기가 너무 커서 각을 그릴 수 없습니다.",
         "각의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&equalMark, 0, "2.5", "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다.",
         "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n", &equalCount},
        {&equalMark, 0, "1001",
         "같음 표시의 개수가 0 이상 1000 이하여야 길이 같음 표시를 그립니다.",
         "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n", &equalCount},
        {&equalMark, 1, "0", "같음 표시의 간격이 0보다 커야 길이 같음 표시를 그립니다.",
         "같음 표시의 간격: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&equalMark, 1, "1e308", "같음 표시의 간격이 너무 커서 길이 같음 표시를 그릴 수 없습니다.",
         "같음 표시의 간격: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&equalMark, 2, "-10", "같음 표시의 크기가 0보다 커야 길이 같음 표시를 그립니다.",
         "같음 표시의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&equalMark, 2, "1e155", "같음 표시의 크기가 너무 커서 길이 같음 표시를 그릴 수 없습니다.",
         "같음 표시의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&equalMark, 3, "inf", "같음 표시의 회전각이 유한한 수여야 길이 같음 표시를 그립니다.",
         "같음 표시의 회전각: 값이 유한하지 않습니다.\n", nullptr},
        {&equalByPoints, 0, "2.5", "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다.",
         "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n", &equalCount},
        {&dot, 0, "0", "점의 반지름이 0보다 커야 점을 찍습니다.",
         "점의 반지름: 0보다 큰 수를 입력하세요.\n", nullptr},
        {&parallelMark, 0, "1.5", "평행 표시의 개수가 정수여야 평행 표시를 그립니다.",
         "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n", &parallelCount},
        {&parallelMark, 0, "0", "평행 표시의 개수가 1 이상 1000 이하여야 평행 표시를 그립니다.",
         "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n", &parallelCount},
        {&parallelMark, 3, "nan", "평행 표시의 사잇각이 유한한 수여야 평행 표시를 그립니다.",
         "평행 표시의 사잇각: 값이 유한하지 않습니다.\n", nullptr},
        {&parallelMark, 1, "1e308", "평행 표시의 간격이 너무 커서 평행 표시를 그릴 수 없습니다.",
         "평행 표시의 간격: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&parallelMark, 2, "1e200", "평행 표시의 크기가 너무 커서 평행 표시를 그릴 수 없습니다.",
         "평행 표시의 크기: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&parallelLine, 0, "0", "선분의 길이가 0보다 커야 평행선을 그립니다.",
         "선분의 길이: 0보다 큰 수를 입력하세요.\n", nullptr},
        {&angleDivision, 0, "2.5", "등분할 개수가 정수여야 각을 분할하는 선분을 그립니다.",
         "등분할 개수: 2 이상 10000 이하의 정수를 입력하세요.\n", nullptr},
        {&angleDivision, 0, "1",
         "등분할 개수가 2 이상 10000 이하여야 각을 분할하는 선분을 그립니다.",
         "등분할 개수: 2 이상 10000 이하의 정수를 입력하세요.\n", nullptr},
        {&angleDivision, 1, "0",
         "등분선의 길이가 0이거나 너무 커서 각을 분할하는 선분을 그릴 수 없습니다. 등분선의 "
         "길이를 바꾸십시오.",
         "등분선의 길이: 0보다 크고 1e+154 이하의 수를 입력하세요.\n", nullptr},
        {&tangent, 0, "0", "접선의 길이가 0보다 커야 접선을 그립니다.",
         "접선의 길이: 0보다 큰 수를 입력하세요.\n", nullptr},
        {&parallelTangent, 0, "-5", "접선의 길이가 0보다 커야 접선을 그립니다.",
         "접선의 길이: 0보다 큰 수를 입력하세요.\n", nullptr},
        {&fromPoint, 0, "-1", "외부점 돌출 길이가 0 이상이어야 접선을 그립니다.",
         "외부점 돌출 길이: 0 이상의 수를 입력하세요.\n", nullptr},
        {&fromPoint, 1, "nan", "접점 돌출 길이가 0 이상이어야 접선을 그립니다.",
         "접점 돌출 길이: 값이 유한하지 않습니다.\n", nullptr},
        {&twoPointLine, 0, "-1", "시작점 돌출 길이가 0 이상이어야 선분을 그립니다.",
         "시작점 돌출 길이: 0 이상의 수를 입력하세요.\n", nullptr},
        {&twoPointLine, 1, "inf", "끝점 돌출 길이가 0 이상이어야 선분을 그립니다.",
         "끝점 돌출 길이: 값이 유한하지 않습니다.\n", nullptr},
        {&parabola, 0, "0", "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다.",
         "매개변수: 0보다 크고 100 이하의 수를 입력하세요.\n", nullptr},
        {&parabola, 0, "101", "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다.",
         "매개변수: 0보다 크고 100 이하의 수를 입력하세요.\n", nullptr},
        {&hyperbola, 0, "11", "매개변수가 0보다 크고 10 이하여야 쌍곡선을 그립니다.",
         "매개변수: 0보다 크고 10 이하의 수를 입력하세요.\n", nullptr},
        {&polynomial, 0, "nan", "n계도함수 지정 시 값이 유한한 수여야 그래프를 그립니다.",
         "n계도함수 지정 시 값: 값이 유한하지 않습니다.\n", nullptr},
        {&polynomial, 1, "11", "x축 범위 추가 값이 0 이상 10 이하여야 그래프를 그립니다.",
         "x축 범위 추가 값: 0 이상 10 이하의 수를 입력하세요.\n", nullptr},
        {&rectangles, 0, "3.14", "직사각형 개수가 정수여야 직사각형을 그립니다.",
         "직사각형 개수: 1 이상 10000 이하의 정수를 입력하세요.\n", nullptr},
        {&rectangles, 0, "0", "직사각형 개수가 1 이상 10000 이하여야 직사각형을 그립니다.",
         "직사각형 개수: 1 이상 10000 이하의 정수를 입력하세요.\n", nullptr},
        {&origin, 0, "0", "지정 선분의 길이가 0보다 커야 단위길이를 지정합니다.",
         "지정 선분의 길이: 0보다 큰 수를 입력하세요.\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool->id) + ", field " + std::to_string(c.field) +
                     " \"" + c.text + "\"");
        Select(c.tool->id);
        a_->showHints = 0;
        for (const auto& [index, choice] : c.tool->options) {
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamOption, index, std::to_string(choice)),
                      kNoErr);
        }
        for (std::size_t k = 0; k < c.tool->numbers.size(); ++k) {
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, static_cast<int32_t>(k),
                                              c.tool->numbers[k]),
                      kNoErr);
        }
        const std::vector<ArtworkPoint>& clicks = c.tool->clicks;
        for (std::size_t k = 0; k + 1 < clicks.size(); ++k) Click(clicks[k]);
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, c.field, c.text), kNoErr);
        Move(clicks.back());
        EXPECT_TRUE(HintStripShows(c.hint)) << a_->hintText;

        const int32_t step = a_->step;
        const std::size_t before = PathCount();
        const std::size_t alerts = t_.host.alerts.size();
        const double unit = p_->lastAxisUnit;
        t_.host.selectedToolName.clear();
        Click(clicks.back());
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(), c.alert);
        if (c.command != nullptr) {
            EXPECT_EQ(
                CommandPanelSays(c.command->category, c.command->index, c.command->field, c.text),
                c.alert);
        }
        EXPECT_EQ(PathCount(), before);
        EXPECT_EQ(p_->lastAxisUnit, unit);
        EXPECT_EQ(a_->step, step);
        EXPECT_EQ(p_->toolId, c.tool->id);
        EXPECT_TRUE(t_.host.selectedToolName.empty()) << "handed over to the selection tool";
        Move(clicks.back());
        Move(clicks.front());
        EXPECT_EQ(t_.host.alerts.size(), alerts + 1);

        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, c.field,
                                          c.tool->numbers[static_cast<std::size_t>(c.field)]),
                  kNoErr);
        Move(clicks.back());
        EXPECT_FALSE(HintStripShows(c.hint));
        Click(clicks.back());
        EXPECT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(PathCount(), before + c.tool->drawn);
        if (c.tool == &origin) {
            EXPECT_EQ(p_->lastAxisUnit, 75.0);
        }
    }
}

// With the hints off, a refused radius's text leaves the hint strip as soon as the refusal stops
// applying, whatever ends it: a rectangle covering the strip is invalidated, so that the host
// draws it again without the text, and no pass draws the text any more. While the dot tool stays
// chosen a later pass leaves the strip alone. One row per way a refusal ends.
TEST_F(ToolFieldRangeTest, RefusalLeavesTheHintStripWithTheHintsOff)
{
    const ArtworkPoint free{60, 320};
    const ArtworkPoint onLine{150, 100};
    const char* const dotHint = "점의 반지름이 0보다 커야 점을 찍습니다.";
    const struct {
        const char* name;
        std::function<void()> end;  // ends the refusal, then the host's annotation pass
        bool dotChosen;             // the dot tool still chosen afterwards
    } cases[] = {
        {"the radius mended where no panel message tells",
         [&] {
             a_->toolParams.numeric[0] = 6.0;
             Move(free);
         },
         true},
        {"the radius mended in the native panel",
         [&] {
             ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "6"), kNoErr);
             Move(free);
         },
         true},
        {"the radius mended in the HTML tool panel",
         [&] {
             SendToolPanel(kToolIdDrawDot, {{"parameterValue1", "6"}});
             Move(free);
         },
         true},
        {"another tool chosen",
         [&] {
             Select(kToolIdParallelLine);
             Move(onLine);
         },
         false},
        {"the tool put down",
         [&] {
             ASSERT_EQ(t_.host.DeselectTool(), kNoErr);
             t_.host.DrawAnnotations();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(kToolIdDrawDot);
        a_->showHints = 0;
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "0"), kNoErr);
        Move(free);
        ASSERT_TRUE(HintStripShows(dotHint));

        const std::size_t from = t_.host.invalidatedRects.size();
        c.end();
        EXPECT_TRUE(StripInvalidatedSince(from));
        EXPECT_FALSE(HintStripShows(dotHint));
        EXPECT_EQ(a_->hintText, "");
        if (c.dotChosen) {
            const std::size_t later = t_.host.invalidatedRects.size();
            Move({70, 320});
            EXPECT_FALSE(StripInvalidatedSince(later));
        }
    }
}

// A refusal belongs to the draw that made it: once the field is mended, or another tool is
// chosen, a click that follows with no draw between is not refused and says nothing, whatever the
// refused draw recorded. A field still refused refuses the click as before.
TEST_F(ToolFieldRangeTest, RefusalOfAnEarlierDrawRefusesNoLaterClick)
{
    const ArtworkPoint free{60, 320};
    const ArtworkPoint onCurve{400, 175};
    const struct {
        const char* name;
        std::function<void()> between;  // what happens between the refused draw and the click
        bool refused;
    } cases[] = {
        {"nothing", [] {}, true},
        {"the radius mended where no panel message tells", [&] { a_->toolParams.numeric[0] = 6.0; },
         false},
        {"the radius mended in the native panel",
         [&] { ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "6"), kNoErr); }, false},
        {"the radius mended in the HTML tool panel",
         [&] {
             SendToolPanel(kToolIdDrawDot, {{"parameterValue1", "6"}});
         },
         false},
        {"the tangent tool, whose length is usable, chosen", [&] { Select(kToolIdTangentLine); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(kToolIdDrawDot);
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "0"), kNoErr);
        Move(free);
        ASSERT_NE(a_->fieldRefusal.hint, nullptr);
        c.between();
        const std::size_t alerts = t_.host.alerts.size();
        ASSERT_EQ(t_.host.MouseDown(onCurve, 0), kNoErr);
        if (c.refused) {
            ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
            EXPECT_EQ(t_.host.alerts.back(), "점의 반지름: 0보다 큰 수를 입력하세요.\n");
        } else {
            EXPECT_EQ(t_.host.alerts.size(), alerts) << t_.host.alerts.back();
        }
    }
}

}  // namespace
