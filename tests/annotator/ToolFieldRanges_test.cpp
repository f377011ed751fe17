// The tools' number fields outside the ranges they draw with, typed into the native tool panel
// as a user would: the hint names the field and its range, and the tool's clicks commit nothing.
// The ends of each range still draw.

#include "annotator/ToolFieldRanges.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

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

// The started plug-in over a 600 x 400 document at zoom 1, hit tolerance 10, hints on. The
// document holds a horizontal segment (100, 100)-(300, 100), a vertical one (200, 50)-(200, 250)
// crossing it, and the curve y = 150 + (x - 350)^2 / 100 from (350, 150) to (450, 250) as one
// cubic (its slope 0 at the start, 1 at (400, 175)).
class ToolFieldRangeTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        StartedPluginTest::SetUp();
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

    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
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
};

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
    const char* const parallelLine =
        "평행선의 길이가 0이거나 너무 커서 평행선을 그릴 수 없습니다. 선분의 길이를 바꾸십시오.";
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

}  // namespace
