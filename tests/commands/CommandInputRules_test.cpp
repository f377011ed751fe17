// Inputs a figure command cannot draw, run from the command panel of the real plug-in in the
// stand-in host as a user runs them: the alert names the field and what it needs, the panel's
// "checkInputError" marks the field, and the document is left as it was.

#include "commands/CommandInputRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "commands/ExportSelection.h"
#include "support/CommandRoad.h"

namespace {

using commandroad::CommandRoadTest;
using commandroad::Pair;

// What is selected when the command runs.
enum class Selection {
    kTriangle,       // a closed triangle: something to transform, recolour or mark
    kRectangle,      // an axis-parallel rectangle alone
    kFractalGuides,  // the triangle with a pink base and two yellow placing segments
    kOneSegment,     // a single straight segment: no angle to mark
    kCurveOperand,   // a black curve (the operand f) and a magenta reference segment
    kNothing,        // nothing: a graph makes its reference segment at the view centre
};

struct Refusal {
    int32_t category;
    int32_t index;
    std::vector<std::string> texts;  // fields 1, 2, ... in order
    std::vector<Pair> extra;         // check boxes and option lists
    Selection selection;
    std::string alert;
    std::vector<std::string> marked;
};

class CommandInputRulesTest : public CommandRoadTest {
protected:
    void Select(Selection selection)
    {
        if (selection == Selection::kNothing) return;
        if (selection == Selection::kCurveOperand) {
            t_.host.AddStraightPath({{100, 100}, {150, 140}, {200, 120}}, false,
                                    hostsim::BlackStroke(1), true);
            t_.host.AddStraightPath({{100, 100}, {150, 100}}, false,
                                    hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                    true);
            return;
        }
        if (selection == Selection::kOneSegment) {
            t_.host.AddStraightPath({{100, 100}, {200, 100}}, false, hostsim::BlackStroke(1), true);
            return;
        }
        if (selection == Selection::kRectangle) {
            t_.host.AddStraightPath({{100, 100}, {200, 100}, {200, 180}, {100, 180}}, true,
                                    hostsim::BlackStroke(1), true);
            return;
        }
        t_.host.AddStraightPath({{100, 100}, {200, 100}, {150, 180}}, true, hostsim::BlackStroke(1),
                                true);
        if (selection != Selection::kFractalGuides) return;
        const auto segment = [&](ArtworkPoint a, ArtworkPoint b, double m, double y) {
            t_.host.AddStraightPath(
                {a, b}, false, hostsim::StrokeStyleOf(hostsim::ProcessColor(0, m, y, 0), 1), true);
        };
        segment({0, 0}, {100, 0}, 1, 0);
        segment({0, 0}, {50, 0}, 0, 1);
        segment({50, 0}, {100, 0}, 0, 1);
    }

    // Each refusal on a fresh document: one alert, the field marked, nothing changed and no
    // "updateValue" of a run that worked.
    void ExpectRefused(const Refusal& r)
    {
        SCOPED_TRACE(testing::Message() << r.category << "." << r.index << " " << r.alert);
        t_.host.NewDocument(600, 400);
        Select(r.selection);
        ExpectRunRefused([&] { RunFinal(r.category, r.index, r.texts, r.extra); }, r.alert,
                         r.marked);
    }
};

const std::vector<std::string> kTransformTexts{"100", "100", "0", "0", "0", "0", "1"};
const std::vector<std::string> kToColorTexts{"100", "0", "0"};
const std::vector<std::string> kLengthSameTexts{"2", "5", "10", "0"};
const std::vector<std::string> kParallelTexts{"2", "5", "10", "45"};

// kTransformTexts, kToColorTexts ... with field f replaced.
std::vector<std::string> With(std::vector<std::string> texts, std::size_t f, std::string text)
{
    texts[f] = std::move(text);
    return texts;
}

constexpr const char* kNotFiniteTail = ": 값이 유한하지 않습니다.\n";
constexpr const char* kAboveZeroTail = ": 0보다 큰 수를 입력하세요.\n";
constexpr const char* kLevelsAlert = "반복 횟수: 1 이상 10000 이하의 정수를 입력하세요.\n";
constexpr const char* kNoGraphAlert =
    "f(x)를 입력: 그릴 수 있는 그래프가 없습니다. 함수가 m<x<n에서 정의되는 구간이 없거나 너무 "
    "짧습니다.";

constexpr const char* kNoAngleAlert = "표시할 각이 없습니다. 서로 만나는 선분들을 선택하십시오.\n";
constexpr const char* kNoReferenceAlert =
    "기준 선분이 선택되지 않았습니다. 곡선과 함께 단위길이로 쓸 직선 선분을 선택하십시오.\n";

// Fields whose value has no finite meaning, or a count or percentage outside what can be drawn.
TEST_F(CommandInputRulesTest, ValuesOutsideTheirRuleAreRefusedNamingTheField)
{
    using enum Selection;
    const std::string p1 = "parameterValue1", p2 = "parameterValue2", p3 = "parameterValue3",
                      p4 = "parameterValue4", p5 = "parameterValue5", p6 = "parameterValue6",
                      p7 = "parameterValue7";
    const Refusal cases[] = {
        {0,
         3,
         With(kTransformTexts, 2, "1/0"),
         {},
         kTriangle,
         std::string("회전각") + kNotFiniteTail,
         {p3}},
        {0,
         3,
         With(kTransformTexts, 0, "\\sqrt{-1}"),
         {},
         kTriangle,
         std::string("가로 크기 조절(%)") + kNotFiniteTail,
         {p1}},
        {0,
         3,
         With(kTransformTexts, 1, "1/0"),
         {},
         kTriangle,
         std::string("세로 크기 조절(%)") + kNotFiniteTail,
         {p2}},
        {0,
         3,
         With(kTransformTexts, 4, "1/0"),
         {},
         kTriangle,
         std::string("기울이기 각도") + kNotFiniteTail,
         {p5}},
        {0,
         3,
         With(kTransformTexts, 5, "\\sqrt{-1}"),
         {},
         kTriangle,
         std::string("기울이기 축의 각도") + kNotFiniteTail,
         {p6}},
        {0, 3, With(kTransformTexts, 6, "0"), {}, kTriangle, kLevelsAlert, {p7}},
        {0, 3, With(kTransformTexts, 6, "-5"), {}, kTriangle, kLevelsAlert, {p7}},
        {0,
         4,
         With(kToColorTexts, 0, "1/0"),
         {},
         kTriangle,
         std::string("Cyan값(백분율)") + kNotFiniteTail,
         {p1}},
        {0,
         4,
         With(kToColorTexts, 1, "\\sqrt{-1}"),
         {},
         kTriangle,
         std::string("Magenta값(백분율)") + kNotFiniteTail,
         {p2}},
        {0,
         4,
         With(kToColorTexts, 2, "-50"),
         {},
         kTriangle,
         "Yellow값(백분율): 0 이상 100 이하의 수를 입력하세요.\n",
         {p3}},
        {1, 0, {"25", "1/0"}, {}, kTriangle, std::string("구멍의 크기") + kNotFiniteTail, {p2}},
        // A gap below 0 would turn the mark inside out.
        {1, 0, {"25", "-5"}, {}, kTriangle, "구멍의 크기: 0 이상의 수를 입력하세요.\n", {p2}},
        {1,
         0,
         {"25", "-0.001"},
         {{"radioSet1", "1"}},
         kTriangle,
         "구멍의 크기: 0 이상의 수를 입력하세요.\n",
         {p2}},
        // Sizes that draw nothing to see: 0 or less, as the mark tools refuse them.
        {1, 0, {"0", "25"}, {}, kTriangle, std::string("선분과의 거리") + kAboveZeroTail, {p1}},
        {1,
         0,
         {"-5", "25"},
         {{"radioSet1", "1"}},
         kTriangle,
         std::string("선분과의 거리") + kAboveZeroTail,
         {p1}},
        {1, 0, {"1/0", "25"}, {}, kTriangle, std::string("선분과의 거리") + kNotFiniteTail, {p1}},
        {1, 1, {"0"}, {}, kTriangle, std::string("각 표시 도형의 크기") + kAboveZeroTail, {p1}},
        {1,
         1,
         {"-20"},
         {{"check1", "1"}},
         kTriangle,
         std::string("각 표시 도형의 크기") + kAboveZeroTail,
         {p1}},
        {1,
         2,
         With(kLengthSameTexts, 2, "0"),
         {},
         kTriangle,
         std::string("같음 표시의 길이") + kAboveZeroTail,
         {p3}},
        {1,
         2,
         With(With(kLengthSameTexts, 0, "0"), 2, "0"),
         {},
         kTriangle,
         std::string("같음 표시의 길이") + kAboveZeroTail,
         {p3}},
        {1,
         3,
         With(kParallelTexts, 2, "0"),
         {},
         kTriangle,
         std::string("평행 표시의 길이") + kAboveZeroTail,
         {p3}},
        // A spacing of 0 stacks the ticks or arrows of a row on one another.
        {1,
         2,
         With(kLengthSameTexts, 1, "0"),
         {},
         kTriangle,
         std::string("같음 표시 사이의 간격") + kAboveZeroTail,
         {p2}},
        {1,
         3,
         With(kParallelTexts, 1, "-5"),
         {},
         kTriangle,
         std::string("평행 표시 사이의 간격") + kAboveZeroTail,
         {p2}},
        // The export's resolution: what is checked is what is written.
        {0,
         5,
         {"", "result", "1", "1/0"},
         {},
         kTriangle,
         std::string("해상도(DPI)") + kNotFiniteTail,
         {p4}},
        {0,
         5,
         {"", "result", "1", "0"},
         {},
         kTriangle,
         std::string("해상도(DPI)") + kAboveZeroTail,
         {p4}},
        {0,
         5,
         {"", "result", "1/0", "150"},
         {},
         kTriangle,
         std::string("반복자") + kNotFiniteTail,
         {p3}},
        // Nothing to export is said as a refusal, not answered as a run that exported.
        {0,
         5,
         {"", "result", "1", "150"},
         {},
         Selection::kNothing,
         std::string(kNothingToExportMessage) + "\n",
         {}},
        {1,
         1,
         {"\\sqrt{-1}"},
         {},
         kTriangle,
         std::string("각 표시 도형의 크기") + kNotFiniteTail,
         {p1}},
        {1,
         2,
         With(kLengthSameTexts, 0, "-1"),
         {},
         kTriangle,
         "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n",
         {p1}},
        {1,
         2,
         With(kLengthSameTexts, 3, "1/0"),
         {},
         kTriangle,
         std::string("같음 표시의 회전각") + kNotFiniteTail,
         {p4}},
        {1,
         3,
         With(kParallelTexts, 0, "0"),
         {},
         kTriangle,
         "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n",
         {p1}},
        {1,
         3,
         With(kParallelTexts, 0, "1001"),
         {},
         kTriangle,
         "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n",
         {p1}},
        {1,
         3,
         With(kParallelTexts, 2, "1/0"),
         {},
         kTriangle,
         std::string("평행 표시의 길이") + kNotFiniteTail,
         {p3}},
        // The levels: none, below none, a formula of the panel's constants (0), no number.
        {1, 7, {"0"}, {}, kFractalGuides, kLevelsAlert, {p1}},
        {1, 7, {"-5"}, {}, kFractalGuides, kLevelsAlert, {p1}},
        {1, 7, {"abc"}, {}, kFractalGuides, kLevelsAlert, {p1}},
        {1, 7, {"1/0"}, {}, kFractalGuides, kLevelsAlert, {p1}},
        // Empty ranges (also ends closer than 1e-7), and a formula defined nowhere in its range,
        // at a single point of it or on a piece too short to fit.
        {2,
         2,
         {"x", "1", "1"},
         {},
         kTriangle,
         "m<x<n일 때, n의 값: m과 n이 같아 그릴 구간이 없습니다. 서로 다른 값을 입력하세요.\n",
         {p3}},
        {2,
         2,
         {"x", "1", "1.00000005"},
         {},
         kTriangle,
         "m<x<n일 때, n의 값: m과 n이 같아 그릴 구간이 없습니다. 서로 다른 값을 입력하세요.\n",
         {p3}},
        {2, 2, {"\\ln(-x^2-1)", "-1", "1"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2, 2, {"\\sqrt{x}", "-3", "0"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2, 2, {"x", "1", "1.0000005"}, {}, kTriangle, kNoGraphAlert, {p1}},
        // Defined at a single point inside the range, where a sample falls (or the corner step
        // puts one) at every precision: a speck within the graph's tolerance is nothing drawn.
        {2, 2, {"\\sqrt{-x^2}", "-1", "1", "1"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2, 2, {"\\sqrt{-x^2}", "-1", "1", "10"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2, 2, {"\\sqrt{-\\abs{x}}", "-2", "1", "3"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2, 2, {"\\sqrt{-x^2}+\\sqrt{x}", "-1", "1", "300"}, {}, kTriangle, kNoGraphAlert, {p1}},
        {2,
         3,
         {"t", "t^2", "-1", "-1"},
         {},
         kTriangle,
         "m<t<n일 때, n의 값: m과 n이 같아 그릴 구간이 없습니다. 서로 다른 값을 입력하세요.\n",
         {p4}},
        {3,
         2,
         {"t", "t", "t", "2", "2"},
         {},
         kTriangle,
         "m<t<n일 때, n의 값: m과 n이 같아 그릴 구간이 없습니다. 서로 다른 값을 입력하세요.\n",
         {p5}},
    };
    for (const Refusal& r : cases) ExpectRefused(r);
}

// Lists that cannot be read: the alert says which item is empty or how many values the field
// needs; never an empty alert.
TEST_F(CommandInputRulesTest, ListsThatCannotBeReadAreRefusedNamingTheFieldAndItem)
{
    using enum Selection;
    const std::string centres = "중심의 좌표: ";
    const std::string sections = "단면을 그릴 x의 값들: ";
    const std::string p1 = "parameterValue1", p2 = "parameterValue2";
    const Refusal cases[] = {
        {2,
         4,
         {"", "1"},
         {},
         kTriangle,
         centres + "입력란이 비어 있습니다. 값을 입력하십시오.\n",
         {p1}},
        {2,
         4,
         {"  ", "1"},
         {},
         kTriangle,
         centres + "입력란이 비어 있습니다. 값을 입력하십시오.\n",
         {p1}},
        {2,
         4,
         {"5", "1"},
         {},
         kTriangle,
         centres + "값을 쉼표로 구분하여 2개씩 입력하세요. (현재 1개)\n",
         {p1}},
        {2, 4, {",", "1"}, {}, kTriangle, centres + "1번째 값이 비어 있습니다.\n", {p1}},
        {2,
         4,
         {"1;2", "1"},
         {},
         kTriangle,
         centres + "값을 쉼표로 구분하여 2개씩 입력하세요. (현재 1개)\n",
         {p1}},
        {2, 1, {"1,,2,2"}, {}, kTriangle, "점의 좌표 입력: 2번째 값이 비어 있습니다.\n", {p1}},
        {2,
         1,
         {"1, ,2,,"},
         {},
         kTriangle,
         "점의 좌표 입력: 2번째, 4번째 값이 비어 있습니다.\n",
         {p1}},
        {3, 1, {"1,,2,3"}, {}, kTriangle, "점의 좌표 입력: 2번째 값이 비어 있습니다.\n", {p1}},
        {2,
         9,
         {"x^2+1", ""},
         {},
         kTriangle,
         sections + "입력란이 비어 있습니다. 값을 입력하십시오.\n",
         {p2}},
        {2,
         9,
         {"x^2+1", "1"},
         {},
         kTriangle,
         sections + "서로 다른 두 개 이상의 값을 쉼표로 구분하여 입력하세요.\n",
         {p2}},
        {2,
         9,
         {"x^2+1", "2,2"},
         {},
         kTriangle,
         sections + "서로 다른 두 개 이상의 값을 쉼표로 구분하여 입력하세요.\n",
         {p2}},
        {2,
         9,
         {"x^2+1", "a,b"},
         {},
         kTriangle,
         sections + "서로 다른 두 개 이상의 값을 쉼표로 구분하여 입력하세요.\n",
         {p2}},
        {2, 9, {"x^2+1", "1,,2"}, {}, kTriangle, sections + "2번째 값이 비어 있습니다.\n", {p2}},
    };
    for (const Refusal& r : cases) ExpectRefused(r);
}

// Coordinate lists without whole points, points that land nowhere, and formulas with nothing
// to draw anywhere in their range: said with the field named, nothing drawn.
TEST_F(CommandInputRulesTest, CoordinatesAndFormulasWithNothingToDrawAreRefused)
{
    using enum Selection;
    const std::string dots = "점의 좌표 입력: ";
    const std::string empty = "입력란이 비어 있습니다. 값을 입력하십시오.\n";
    const auto count = [](int group, int items) {
        return "값을 쉼표로 구분하여 " + std::to_string(group) + "개씩 입력하세요. (현재 " +
               std::to_string(items) + "개)\n";
    };
    const std::string noCurve =
        "그릴 수 있는 그래프가 없습니다. 함수가 m<t<n에서 정의되는 구간이 없거나 너무 짧습니다.";
    const std::string noSolid =
        "f(x): 그릴 수 있는 그래프가 없습니다. 함수가 단면을 그릴 x의 값들 사이에서 정의되는 "
        "구간이 없거나 너무 짧습니다.\n";
    const std::string p1 = "parameterValue1", p3 = "parameterValue3";
    const std::vector<std::string> frame{"-20", "60", "1.1", "1.1", "10", "15"};
    const auto volume = [&](std::string f, std::string sections) {
        std::vector<std::string> texts{std::move(f), std::move(sections)};
        texts.insert(texts.end(), frame.begin(), frame.end());
        return texts;
    };
    const auto curve = [](std::string x, std::string y, std::string z) {
        return std::vector<std::string>{std::move(x), std::move(y), std::move(z), "0",
                                        "1",          "10",         "10"};
    };
    const Refusal cases[] = {
        // Dots in the plane: two items a point.
        {2, 1, {""}, {}, kTriangle, dots + empty, {p1}},
        {2, 1, {"1"}, {}, kTriangle, dots + count(2, 1), {p1}},
        {2, 1, {"1,"}, {}, kTriangle, dots + count(2, 1), {p1}},
        {2, 1, {"1,2,3"}, {}, kTriangle, dots + count(2, 3), {p1}},
        // Dots in space: three items a point, each point placed in the document.
        {3, 1, {""}, {}, kTriangle, dots + empty, {p1}},
        {3, 1, {"1,2"}, {}, kTriangle, dots + count(3, 2), {p1}},
        {3, 1, {"1 2 3"}, {}, kTriangle, dots + count(3, 1), {p1}},
        {3, 1, {"abc"}, {}, kTriangle, dots + count(3, 1), {p1}},
        {3, 1, {"1,2,3,4"}, {}, kTriangle, dots + count(3, 4), {p1}},
        {3,
         1,
         {"10^{307},10^{307},10^{307}"},
         {},
         kTriangle,
         dots + "1번째 점은 좌표가 너무 커서 찍을 수 없습니다.\n",
         {p1}},
        // The space curve with a coordinate defined nowhere on m < t < n.
        {3, 2, curve("\\ln(-1-t^2)", "t", "t"), {}, kTriangle, "x(t)를 입력: " + noCurve, {p1}},
        {3, 2, curve("\\sqrt{-1}", "t", "t"), {}, kTriangle, "x(t)를 입력: " + noCurve, {p1}},
        {3, 2, curve("1/0", "t", "t"), {}, kTriangle, "x(t)를 입력: " + noCurve, {p1}},
        {3, 2, curve("t", "t", "\\ln(t-2)"), {}, kTriangle, "z(t)를 입력: " + noCurve, {p3}},
        {3,
         2,
         curve("t", "\\sqrt{-(t-0.5)^2}", "t"),
         {},
         kTriangle,
         "y(t)를 입력: " + noCurve,
         {"parameterValue2"}},
        // The volume figure of a function defined nowhere between its sections.
        {2, 9, volume("\\ln x", "-2,-1"), {}, kTriangle, noSolid, {p1}},
        {2, 9, volume("\\sqrt{x}", "-3,-1"), {}, kTriangle, noSolid, {p1}},
        {2, 9, volume("\\frac{1}{0}", "0,1,2"), {}, kTriangle, noSolid, {p1}},
    };
    for (const Refusal& r : cases) ExpectRefused(r);
}

// Refusals a body raises itself mark the fields they name; a refusal about the selection marks
// none and says what to select.
TEST_F(CommandInputRulesTest, RefusalsOfTheBodiesMarkTheirFields)
{
    using enum Selection;
    const Refusal cases[] = {
        {0,
         3,
         With(kTransformTexts, 0, "0"),
         {},
         kTriangle,
         "가로 크기 조절(%): 0%로는 크기를 조절할 수 없습니다.\n",
         {"parameterValue1"}},
        {0,
         3,
         With(kTransformTexts, 6, "10000"),
         {{"check3", "1"}},
         kFractalGuides,
         "10000(parameterValue7: 복사본이 10000개를 넘습니다.\n)",
         {"parameterValue7"}},
        {0,
         3,
         With(With(kTransformTexts, 0, "1000"), 6, "200"),
         {},
         kTriangle,
         "반복 횟수: 변환한 개체가 문서의 범위를 벗어납니다. 반복 횟수나 변환의 크기를 "
         "줄이세요.\n",
         {"parameterValue7"}},
        {1,
         4,
         {"1", "1", "5", "0", "10"},
         {{"radioSet1", "0"}},
         kRectangle,
         "길이(밑변), 길이(왼쪽), 길이(오른쪽): 삼각형을 이루지 않는 값입니다.\n",
         {"parameterValue1", "parameterValue2", "parameterValue3"}},
        {1,
         7,
         {"9999"},
         {},
         kFractalGuides,
         "9999(parameterValue1: 복사본이 10000개를 넘습니다.\n)",
         {"parameterValue1"}},
        {1,
         8,
         {},
         {},
         kRectangle,
         "자를 곡선이 없습니다. 직사각형과 함께 자를 곡선을 선택하십시오.\n",
         {}},
        // Angles: a mark too large for every corner names the size; no corner at all is said.
        {1,
         1,
         {"200"},
         {},
         kTriangle,
         "각 표시 도형의 크기: 각 표시 도형이 너무 커서 들어갈 수 있는 각이 없습니다. 크기를 "
         "줄이세요.\n",
         {"parameterValue1"}},
        {1,
         1,
         {"200"},
         {{"check1", "1"}},
         kRectangle,
         "각 표시 도형의 크기: 각 표시 도형이 너무 커서 들어갈 수 있는 각이 없습니다. 크기를 "
         "줄이세요.\n",
         {"parameterValue1"}},
        // Too small to see: a right-angle mark of 10^{-20} would be a path of one point.
        {1,
         1,
         {"10^{-20}"},
         {{"check1", "1"}},
         kTriangle,
         "각 표시 도형의 크기: 각 표시 도형이 너무 작아서 그릴 수 없습니다. 크기를 늘리세요.\n",
         {"parameterValue1"}},
        {1,
         1,
         {"10^{-7}"},
         {{"check1", "0"}},
         kTriangle,
         "각 표시 도형의 크기: 각 표시 도형이 너무 작아서 그릴 수 없습니다. 크기를 늘리세요.\n",
         {"parameterValue1"}},
        {1, 1, {"20"}, {}, kOneSegment, kNoAngleAlert, {}},
        // Graphs of drawn curves: the triangle is a curve, but nothing frames it; f + g lacks g
        // too.
        {2, 6, {"1", "2"}, {}, kTriangle, kNoReferenceAlert, {}},
        {2, 7, {"2"}, {}, kTriangle, kNoReferenceAlert, {}},
        {2,
         7,
         {"2"},
         {},
         kOneSegment,
         "그래프를 그릴 곡선이 선택되지 않았습니다. 기준 선분과 함께 곡선을 선택하십시오.\n",
         {}},
        {2,
         8,
         {"f+g", "2"},
         {},
         kTriangle,
         "기준 선분이 선택되지 않았습니다. 곡선과 함께 자홍색(magenta) 직선 선분을 "
         "선택하십시오.\n사칙 연산 식: g에 쓸 청록색(cyan) 곡선이 선택되지 않았습니다.",
         {"parameterValue1"}},
    };
    for (const Refusal& r : cases) ExpectRefused(r);
}

// The graphs' own messages, which end without a line end.
constexpr const char* kPrecisionTail = ": 1 이상의 정수를 입력하세요.";
constexpr const char* kRatioTail = ": 0보다 큰 수를 입력하세요.";

// Every whole-number field (counts, levels, the iterator, the precisions) refuses a value that is
// no whole number, naming the field: it was cut to its whole part (1.5 drew as 1) or to its
// leading digits. A ratio refuses a value that is no positive finite number, read as the formula
// it is (1/0 was read as 1).
TEST_F(CommandInputRulesTest, WholeNumberAndRatioFieldsRefuseWhatTheyCannotUse)
{
    using enum Selection;
    const std::string p1 = "parameterValue1", p2 = "parameterValue2", p3 = "parameterValue3",
                      p4 = "parameterValue4", p5 = "parameterValue5", p6 = "parameterValue6",
                      p7 = "parameterValue7";
    const std::vector<std::string> graph{"x^3", "-1", "1", "10", "15"};
    const std::vector<std::string> curve{"\\cos t", "\\sin t", "0", "3", "10", "15"};
    const std::vector<std::string> space{"t", "t^2", "t", "0", "1", "10", "10"};
    const std::vector<std::string> volume{"x", "1,2,3", "-20", "60", "1.1", "1.1", "10", "15"};
    const Refusal cases[] = {
        {0, 3, With(kTransformTexts, 6, "1.5"), {}, kTriangle, kLevelsAlert, {p7}},
        {0, 3, With(kTransformTexts, 6, "5/2"), {{"check3", "1"}}, kTriangle, kLevelsAlert, {p7}},
        {0, 5, {"", "result", "1.5", "150"}, {}, kTriangle, "반복자: 정수를 입력하세요.\n", {p3}},
        {1,
         2,
         With(kLengthSameTexts, 0, "1.5"),
         {},
         kTriangle,
         "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n",
         {p1}},
        {1,
         3,
         With(kParallelTexts, 0, "\\frac{5}{2}"),
         {},
         kTriangle,
         "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n",
         {p1}},
        {1, 7, {"1.5"}, {}, kFractalGuides, kLevelsAlert, {p1}},
        {2,
         2,
         With(graph, 3, "1.5"),
         {},
         kTriangle,
         std::string("곡선의 정밀도") + kPrecisionTail,
         {p4}},
        {2,
         2,
         With(graph, 3, "0.5"),
         {},
         kTriangle,
         std::string("곡선의 정밀도") + kPrecisionTail,
         {p4}},
        {2, 2, With(graph, 3, "x"), {}, kTriangle, "", {p4}},
        {2,
         3,
         With(curve, 4, "5/2"),
         {},
         kTriangle,
         std::string("곡선의 정밀도") + kPrecisionTail,
         {p5}},
        {3,
         2,
         With(space, 5, "2.5"),
         {},
         kTriangle,
         std::string("곡선의 정밀도") + kPrecisionTail,
         {p6}},
        {2,
         9,
         With(volume, 6, "1.5"),
         {},
         kNothing,
         std::string("정밀도") + kPrecisionTail + "\n",
         {p7}},
        {2, 6, {"1", "1.5"}, {}, kTriangle, std::string("정밀도") + kPrecisionTail, {p2}},
        {2, 7, {"\\frac{1}{2}"}, {}, kTriangle, std::string("정밀도") + kPrecisionTail, {p1}},
        {2, 8, {"2f", "2.5"}, {}, kCurveOperand, std::string("정밀도") + kPrecisionTail, {p2}},
        {2, 2, With(graph, 4, "1/0"), {}, kNothing, std::string("확대 비율") + kRatioTail, {p5}},
        {2, 2, With(graph, 4, "15-30"), {}, kNothing, std::string("확대 비율") + kRatioTail, {p5}},
        {2, 3, With(curve, 5, "1/0"), {}, kNothing, std::string("확대 비율") + kRatioTail, {p6}},
    };
    for (const Refusal& r : cases) {
        // A precision of x does not compile: the parser's message, whatever its words.
        if (r.alert.empty()) {
            t_.host.NewDocument(600, 400);
            t_.host.alerts.clear();
            MarkMessages();
            RunFinal(r.category, r.index, r.texts, r.extra);
            ASSERT_EQ(t_.host.alerts.size(), 1u);
            EXPECT_EQ(t_.host.alerts[0].rfind(r.texts[3] + "(" + r.marked[0] + ": ", 0), 0u)
                << t_.host.alerts[0];
            EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{r.marked});
            continue;
        }
        ExpectRefused(r);
    }
}

// A whole-number or ratio field holding a formula draws what its value draws (2+3 as 5, 2*15 as
// 30), and a different value draws something else, so the comparison is not vacuous.
TEST_F(CommandInputRulesTest, WholeNumberAndRatioFieldsReadTheFormulasTheyHold)
{
    using enum Selection;
    const struct {
        int32_t category;
        int32_t index;
        std::vector<std::string> texts;  // field `field` replaced below
        std::size_t field;
        std::string formula, same, other;
        std::vector<Pair> extra;
        Selection selection;
    } cases[] = {
        {2, 2, {"x^3", "-1", "1", "", "15"}, 3, "2+3", "5", "2", {}, kTriangle},
        {2, 2, {"x^3", "-1", "1", "", "15"}, 3, "\\frac{6}{2}", "3", "2", {}, kTriangle},
        {2, 2, {"x^3", "-1", "1", "", "15"}, 3, "0.1*30", "3", "2", {}, kTriangle},
        {2, 2, {"x", "0", "1", "2", ""}, 4, "2*15", "30", "15", {}, kNothing},
        {2, 3, {"\\cos t", "\\sin t", "0", "3", "", "15"}, 4, "2+3", "5", "2", {}, kTriangle},
        {2, 3, {"t", "t", "0", "1", "2", ""}, 5, "3*10", "30", "15", {}, kNothing},
        {3, 2, {"t", "t^2", "t", "0", "1", "", "10"}, 5, "2+3", "5", "2", {}, kTriangle},
        {2,
         9,
         {"x", "1,2,3", "-20", "60", "1.1", "1.1", "", "15"},
         6,
         "2+3",
         "5",
         "2",
         {},
         kNothing},
        {0, 3, kTransformTexts, 6, "1+1", "2", "1", {{"check3", "1"}}, kTriangle},
        {1, 2, kLengthSameTexts, 0, "1+2", "3", "2", {}, kTriangle},
        {1, 3, kParallelTexts, 0, "\\frac{6}{2}", "3", "2", {}, kTriangle},
        {1, 7, {""}, 0, "1+1", "2", "1", {}, kFractalGuides},
    };
    const auto drawn = [&](const auto& c, const std::string& text) {
        t_.host.NewDocument(600, 400);
        Select(c.selection);
        t_.host.alerts.clear();
        std::vector<std::string> texts = c.texts;
        texts[c.field] = text;
        RunFinal(c.category, c.index, texts, c.extra);
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{}) << text;
        // The art without its ids, which count on across documents.
        hostsim::Json art = Art();
        const std::function<void(hostsim::Json&)> withoutIds = [&](hostsim::Json& node) {
            if (node.is_object()) node.erase("id");
            if (node.is_object() || node.is_array())
                for (hostsim::Json& child : node) withoutIds(child);
        };
        withoutIds(art);
        return art;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "." << c.index << " " << c.formula);
        const hostsim::Json same = drawn(c, c.same);
        EXPECT_TRUE(drawn(c, c.formula) == same);
        EXPECT_FALSE(drawn(c, c.other) == same);
    }
}

// The plane axes refuse a grid over an empty range or without a line, and commit no line of
// length 0; the axes are drawn.
TEST_F(CommandInputRulesTest, PlaneGridOverAnEmptyRangeIsRefused)
{
    const struct {
        std::vector<std::string> texts;  // minimum and maximum x and y, the step
        std::string alert;
        std::string marked;
    } cases[] = {
        {{"5", "5", "-5", "5", "1"},
         "격자 최대 x: 격자 최소 x보다 큰 수를 입력하세요.\n",
         "parameterValue2"},
        {{"-5", "5", "3", "-3", "1"},
         "격자 최대 y: 격자 최소 y보다 큰 수를 입력하세요.\n",
         "parameterValue4"},
        {{"-5", "5", "-5", "5", "0.000000001"},
         "격자 간격: 격자를 그릴 수 없습니다. 격자의 범위가 유한하고 한 방향의 선이 10000개 "
         "이하가 되도록 간격을 입력하세요.\n",
         "parameterValue5"},
        // e - 9: a step past the whole range, shown as the formula gave it; likewise 20.
        {{"-5", "5", "-5", "5", "1e-9"},
         "격자 간격: 계산된 간격(-6.28172)으로는 격자의 범위 안에 그릴 격자선이 없습니다. 격자의 "
         "범위보다 작은 간격을 입력하세요.\n",
         "parameterValue5"},
        {{"-5", "5", "-5", "5", "20"},
         "격자 간격: 계산된 간격(20)으로는 격자의 범위 안에 그릴 격자선이 없습니다. 격자의 "
         "범위보다 작은 간격을 입력하세요.\n",
         "parameterValue5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        t_.host.NewDocument(600, 400);
        t_.host.alerts.clear();
        MarkMessages();
        RunFinal(2, 0, c.texts, {{"radioSet1", "3"}});
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{c.alert});
        EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{{c.marked}});
        std::size_t paths = 0;
        const std::function<void(const hostsim::Json&)> visit = [&](const hostsim::Json& arts) {
            for (const hostsim::Json& art : arts) {
                if (art.contains("children")) visit(art["children"]);
                if (art["type"] != "path") continue;
                ++paths;
                const hostsim::Json& b = art["bounds"];
                EXPECT_TRUE(b[0] != b[2] || b[1] != b[3]) << "a line of length 0";
            }
        };
        visit(Art()[0]["art"]);
        EXPECT_GE(paths, 2u) << "the two axes";
    }
}

// A preview of a refused input draws nothing and alerts nothing; the next good input previews.
TEST_F(CommandInputRulesTest, RefusedPreviewDrawsNothingAndSaysNothing)
{
    t_.host.AddStraightPath({{100, 100}, {200, 100}, {150, 180}}, true, hostsim::BlackStroke(1),
                            true);
    p_->previewCommandResults = 1;
    Send({{"title", "1"}, {"func", "3"}, {"type", "1"}, {"parameterValue1", "0"}});
    EXPECT_EQ(a_->figureList.PathCount(), 0);
    EXPECT_TRUE(t_.host.alerts.empty());
    EXPECT_TRUE(p_->commandInputErrors.empty());
    Send({{"title", "1"}, {"func", "3"}, {"type", "1"}, {"parameterValue1", "2"}});
    EXPECT_GT(a_->figureList.PathCount(), 0);
}

// The fields a message names: labels (also several, and one holding ", "), ids, and the typed
// text before an id as the compile failures write it; nothing for a message naming no field.
TEST(CommandFieldIdsNamed, ReadsTheLabelsAndIdsAtTheStartOfEachLine)
{
    BuildCatalog();
    BuildCommandFieldTables();
    const struct {
        int32_t category, index;
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {2, 2, "m<x<n일 때, n의 값: 같습니다.\n", {"parameterValue3"}},
        {1,
         4,
         "길이(밑변), 길이(왼쪽), 길이(오른쪽): 아닙니다.\n",
         {"parameterValue1", "parameterValue2", "parameterValue3"}},
        {0,
         3,
         "x+(parameterValue7: a\nparameterValue2: b\n)",
         {"parameterValue2", "parameterValue7"}},
        {1, 8, "자를 곡선이 없습니다. 선택하십시오.\n", {}},
        {2, 4, "반지름: 아닙니다.\n", {}},
        {-1, 0, "parameterValue1: a\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandFieldIdsNamed(c.category, c.index, c.text), c.ids) << c.text;
}

}  // namespace
