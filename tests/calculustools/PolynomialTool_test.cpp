// The polynomial-through-points tool: the bordered inverse against the conditions it must
// meet, and the tool driven by clicks in the stand-in host (graphs, derivative readouts, the
// eighth pick and a singular pick).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "annotator/ToolScratchNames.h"
#include "calculustools/PolynomialTool.h"
#include "calculustools/ToolSession.h"
#include "geometry/Tolerance.h"

namespace {

using Conditions = std::vector<PolynomialCondition>;

// Borders the inverse condition by condition from nothing; false when one step is singular.
bool SolveByBordering(const Conditions& conditions, double inverse[kPolySize][kPolySize])
{
    for (int n = 1; n <= static_cast<int>(conditions.size()); ++n) {
        if (!BorderPolynomialInverse(inverse, conditions, n, inverse)) return false;
    }
    return true;
}

// The largest |P^(o)(X) - V| over the conditions, each relative to the size of the terms it
// sums (the conditioning of a power basis grows fast with the degree).
double LargestResidual(const std::vector<double>& c, const Conditions& conditions)
{
    double worst = 0.0;
    for (const PolynomialCondition& k : conditions) {
        double size = std::fabs(k.value);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const int m = static_cast<int>(i) + 1;
            if (m >= k.order) {
                size += std::fabs(FallingFactorial(m, k.order) * c[i] * std::pow(k.x, m - k.order));
            }
        }
        const double error = std::fabs(EvaluatePolynomial(c, k.order, k.x) - k.value);
        worst = std::max(worst, error / (1.0 + size));
    }
    return worst;
}

TEST(PolynomialAlgebra, NamedSystemsGiveTheirCoefficients)
{
    const struct {
        const char* name;
        Conditions conditions;
        std::vector<double> coefficients;  // c1, c2, ...
    } cases[] = {
        {"one point: P(X) = X", {{0, 1, 1}}, {1}},
        {"two points: P(X) = 2X - 2X^2", {{0, 1, 0}, {0, 0.5, 0.5}}, {2, -2}},
        {"slope at the base point", {{1, 0, 3}}, {3}},
        {"slope then second derivative at 0", {{1, 0, 0.5}, {2, 0, 4}}, {0.5, 2}},
        {"the third derivative skips lower powers", {{1, 0, 0}, {2, 0, 0}, {3, 0, 6}}, {0, 0, 1}},
        {"a point and its slope", {{0, 1, 1}, {1, 1, 3}}, {-1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double inverse[kPolySize][kPolySize] = {};
        ASSERT_TRUE(SolveByBordering(c.conditions, inverse));
        const std::vector<double> got = PolynomialCoefficients(inverse, c.conditions);
        ASSERT_EQ(got.size(), c.coefficients.size());
        for (std::size_t m = 0; m < got.size(); ++m) EXPECT_NEAR(got[m], c.coefficients[m], 1e-12);
    }
}

// Two point conditions at one X, or a slope at X = 0 after P(0) = 0 is built in twice, leave
// the system singular: the bordering refuses and leaves the inverse as it was.
TEST(PolynomialAlgebra, SingularBorderingLeavesTheInverse)
{
    const Conditions twice = {{0, 0.5, 1}, {0, 0.5, 2}};
    double inverse[kPolySize][kPolySize] = {};
    ASSERT_TRUE(BorderPolynomialInverse(inverse, twice, 1, inverse));
    const double kept = inverse[0][0];
    EXPECT_FALSE(BorderPolynomialInverse(inverse, twice, 2, inverse));
    EXPECT_EQ(inverse[0][0], kept);
    EXPECT_EQ(inverse[1][1], 0.0);
    // A point at X = 0 meets nothing new: every power vanishes there.
    const Conditions atBase = {{0, 0, 1}};
    double fresh[kPolySize][kPolySize] = {};
    EXPECT_FALSE(BorderPolynomialInverse(fresh, atBase, 1, fresh));
}

// Hermite-like families built the way the tool builds them (distinct abscissae, each with a
// point and possibly consecutive derivatives): the bordered inverse meets every condition.
TEST(PolynomialAlgebra, BorderedInverseMeetsRandomConditions)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    int solved = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        Conditions conditions;
        double x = -1.5;
        while (conditions.size() < kPolySize - 1) {
            x += 0.25 + 0.5 * std::fabs(value(random)) / 2.0;
            const int orders = 1 + static_cast<int>(random() % 3);
            for (int o = 0; o < orders && conditions.size() < kPolySize - 1; ++o) {
                conditions.push_back({o, x, value(random)});
            }
        }
        double inverse[kPolySize][kPolySize] = {};
        if (!SolveByBordering(conditions, inverse)) continue;
        ++solved;
        const std::vector<double> c = PolynomialCoefficients(inverse, conditions);
        EXPECT_LT(LargestResidual(c, conditions), 1e-9);
    }
    EXPECT_GT(solved, 150) << "the property was checked on too few systems";
}

TEST(PolynomialAlgebra, ReadoutTexts)
{
    EXPECT_EQ(DerivativeReadout(1, 0, 0), "f'(0.0000) = 0.0000");
    EXPECT_EQ(DerivativeReadout(2, 1.5, -2), "f''(1.5000) = -2.0000");
    EXPECT_EQ(DerivativeReadout(3, 1.5, 0.25), "3차 미분값 = 0.2500");
}

class PolynomialToolTest : public calctest::ToolSession {
protected:
    void SetUp() override
    {
        ToolSession::SetUp();
        if (HasFatalFailure()) return;
        Select(kToolIdPolynomialApproximation);
    }

    // The graph entry: the last entry with more than two points.
    int32_t GraphEntry()
    {
        for (int32_t e = List().PathCount() - 1; e >= 0; --e) {
            if (List().pointCounts[static_cast<std::size_t>(e)] > 4) return e;
        }
        return -1;
    }

    // Every anchor of the graph lies on y = f(x).
    template <class F>
    void ExpectGraphOn(F f, int32_t anchors)
    {
        const int32_t e = GraphEntry();
        ASSERT_GE(e, 0);
        ASSERT_EQ(List().pointCounts[static_cast<std::size_t>(e)], anchors);
        for (int32_t k = 0; k < anchors; ++k) {
            const ArtworkPoint p = Anchor(e, k);
            EXPECT_NEAR(p.y, f(p.x), 1e-7) << "anchor " << k;
        }
    }

    std::vector<std::string> Labels() { return List().labelTexts; }
};

TEST_F(PolynomialToolTest, TwoPicksGiveTheLineThroughThem)
{
    EXPECT_FALSE(Click(0, 0));
    Move(100, 100);
    // S = 100, one condition X = 1, V = 1: four intervals over X from -0.5 to 1.5.
    ExpectGraphOn([](double x) { return x; }, 5);
    const int32_t e = GraphEntry();
    EXPECT_NEAR(Anchor(e, 0).x, -50, 1e-9);
    EXPECT_NEAR(Anchor(e, 4).x, 150, 1e-9);
    EXPECT_EQ(StyleCommitKind(List().styleWords[static_cast<std::size_t>(e)]), 0);
    EXPECT_TRUE(SameColor(List().strokeColors[static_cast<std::size_t>(e)], PreviewColorCommit));
}

TEST_F(PolynomialToolTest, ThirdPickCommitsTheParabolaThroughAllThree)
{
    Click(0, 0);
    Click(100, 0);
    Move(50, 50);
    // P(X) = 2X - 2X^2 in units of S = 100: y = 2x - x^2 / 50.
    const auto parabola = [](double x) { return 2 * x - x * x / 50; };
    ExpectGraphOn(parabola, 9);
    EXPECT_EQ(StyleCommitKind(List().styleWords[static_cast<std::size_t>(GraphEntry())]), 1);

    // Alt turns the graph into a guide that the click does not commit.
    Move(50, 50, true);
    const auto graph = static_cast<std::size_t>(GraphEntry());
    EXPECT_EQ(StyleCommitKind(List().styleWords[graph]), 0);
    EXPECT_TRUE(SameColor(List().strokeColors[graph], PreviewColorGuide));

    const std::size_t before = PathArts().size();
    EXPECT_TRUE(Click(50, 50));
    const std::vector<const hostsim::Art*> arts = PathArts();
    ASSERT_EQ(arts.size(), before + 1);
    for (const PathSegment& s : arts.back()->segments) EXPECT_NEAR(s.p.y, parabola(s.p.x), 1e-7);
    EXPECT_EQ(a_->step, 0);
}

// Clicking again at B raises the order there: P'(0), P''(0), then the third derivative, each
// with its readout (the remembered origin is (0, 0), funcOrderValue 0).
TEST_F(PolynomialToolTest, ClicksAtTheBasePointAddDerivatives)
{
    Click(0, 0);
    Move(3, 20);  // within 10 pixels across, 30 up
    EXPECT_EQ(a_->stepEntryCounts[1], 1);
    EXPECT_EQ(Labels(), std::vector<std::string>{"f'(0.0000) = 0.0000"});
    Click(3, 20);
    EXPECT_EQ(a_->step, 2);
    const char* expected[] = {"f''(0.0000) = 0.0000", "3차 미분값 = 0.0000"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(expected[k]);
        Move(-2, 5, true);
        EXPECT_EQ(a_->stepEntryCounts[2 + k], 2 + k);
        EXPECT_EQ(Labels(), std::vector<std::string>{expected[k]});
        EXPECT_GE(GraphEntry(), 0);
        EXPECT_TRUE(ListIsFinite());
        EXPECT_FALSE(Click(-2, 5, true));
    }
    EXPECT_EQ(a_->step, 4);
    // Higher-order readouts keep their place as placeholders that are never drawn.
    EXPECT_EQ(List().styleWords[2], kPlaceholderStyle);
    EXPECT_EQ(List().pointCounts[2], 2);
}

// With DrawPositionWithTangent the first click fixes B and its slope and moves two steps.
TEST_F(PolynomialToolTest, PositionWithTangentFixesTwoConditionsPerClick)
{
    a_->toolParams.check[1] = 1;
    a_->toolParams.numeric[0] = 1.0;
    Move(0, 0);
    EXPECT_EQ(PolyConditionsPerClick(*a_), 2);
    EXPECT_EQ(Labels().back(), "f'(0.0000) = 1.0000");
    Click(0, 0);
    EXPECT_EQ(a_->step, 2);
    Move(150, 0);
    // P(0) = 0, P'(0) = 1, then P(2) = 0 with P'(2) = 1 (S = 75): X - 1.5 X^2 + 0.5 X^3.
    EXPECT_EQ(PolyConditionsPerClick(*a_), 2);
    const auto cubic = [](double x) {
        const double t = x / 75;
        return 75 * (t - 1.5 * t * t + 0.5 * t * t * t);
    };
    ExpectGraphOn(cubic, 13);
}

// The eighth Alt-click keeps the tool at its last pick instead of wrapping to a step whose
// entries are gone; a plain click then finishes with the graph.
TEST_F(PolynomialToolTest, EighthAltClickStaysAtTheLastPick)
{
    Click(0, 0);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Click(40.0 * k, (k % 3) * 20.0, true));
        EXPECT_EQ(a_->step, std::min(k + 1, 7));
        EXPECT_TRUE(ListIsFinite());
    }
    Move(400, 0);
    EXPECT_GE(GraphEntry(), 0);
    EXPECT_TRUE(ListIsFinite());
    EXPECT_TRUE(Click(400, 0));
    EXPECT_EQ(a_->step, 0);
}

// A pick at (almost) the abscissa of an earlier one that is not matched leaves the system
// singular: no graph, and the click neither advances nor finishes nor changes the fixed system.
TEST_F(PolynomialToolTest, SingularPickIsRefusedByTheClick)
{
    p_->styleSettings.hitTolerance = 0.0;
    Click(0, 0);
    Click(100, 0);
    double fixed[kPolySize][kPolySize];
    std::copy(&a_->toolScratch.polyInverse[0][0], &a_->toolScratch.polyInverse[0][0] + 100,
              &fixed[0][0]);
    Move(100.000001, 50);
    EXPECT_EQ(PolyConditionsPerClick(*a_), 0);
    EXPECT_EQ(GraphEntry(), -1);
    EXPECT_EQ(a_->figureList.PathCount(), 3) << "the markers stay";
    const std::size_t before = PathArts().size();
    EXPECT_FALSE(Click(100.000001, 50));
    EXPECT_FALSE(Click(100.000001, 50, true));
    EXPECT_EQ(a_->step, 2);
    EXPECT_EQ(PathArts().size(), before);
    for (int i = 0; i < kPolySize; ++i) {
        for (int j = 0; j < kPolySize; ++j)
            EXPECT_EQ(a_->toolScratch.polyInverse[i][j], fixed[i][j]);
    }
    Move(50, 50);
    EXPECT_EQ(PolyConditionsPerClick(*a_), 1);
    EXPECT_GE(GraphEntry(), 0);
}

// The derivative value (with a slope at every point, DrawPositionWithTangent) and the range
// extension typed into the native panel outside what draws a graph: the hint names the field,
// the first click picks nothing and a later one fixes nothing, and no graph stops short of the
// picks, runs reversed or reaches past ten S beyond them. The ends of the extension's range
// draw.
TEST_F(PolynomialToolTest, FieldsOutsideTheirRangesAreNamed)
{
    const char* const valueHint = "n계도함수 지정 시 값이 유한한 수여야 그래프를 그립니다.";
    const char* const extensionHint = "x축 범위 추가 값이 0 이상 10 이하여야 그래프를 그립니다.";
    const struct {
        int32_t field;
        const char* text;
        const char* hint;  // null: drawn
    } cases[] = {
        {0, "nan", valueHint},     {0, "inf", valueHint},     {0, "-inf", valueHint},
        {1, "nan", extensionHint}, {1, "inf", extensionHint}, {1, "-0.5", extensionHint},
        {1, "-2", extensionHint},  {1, "1e6", extensionHint}, {1, "10.5", extensionHint},
        {1, "0", nullptr},         {1, "10", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.text + "\"");
        Select(kToolIdPolynomialApproximation);
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamCheck, 1, c.field == 0 ? "1" : "0"), kNoErr);
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, c.field, c.text), kNoErr);
        a_->showHints = 1;
        if (c.hint != nullptr) {
            Move(0, 0);
            EXPECT_EQ(a_->hintText, c.hint);
            EXPECT_EQ(a_->previewFlags.stepPreview, 0);
            EXPECT_EQ(List().PathCount(), 0);
        }
        if (c.hint != nullptr) {
            // Mended for the first pick and typed again: the derivative at the base point and
            // the next point fix nothing.
            ASSERT_EQ(
                t_.host.ChangeToolParam(kToolParamNumber, c.field, c.field == 0 ? "0" : "0.5"),
                kNoErr);
            EXPECT_FALSE(Click(0, 0));
            const int32_t fixed = a_->step;  // 2 with the base point's slope
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, c.field, c.text), kNoErr);
            const std::size_t before = PathArts().size();
            for (const ArtworkPoint& p : {ArtworkPoint{0, 0}, ArtworkPoint{100, 100}}) {
                Move(p.x, p.y);
                EXPECT_EQ(a_->hintText, c.hint);
                EXPECT_EQ(GraphEntry(), -1);
                EXPECT_FALSE(Click(p.x, p.y));
                EXPECT_EQ(a_->step, fixed);
            }
            EXPECT_EQ(PathArts().size(), before);
            continue;
        }
        // The line y = x: one condition X = 1, V = 1 with S = 100.
        EXPECT_FALSE(Click(0, 0));
        Move(100, 100);
        const int32_t e = GraphEntry();
        ASSERT_GE(e, 0);
        const double extension = std::atof(c.text);
        const int32_t last = List().pointCounts[static_cast<std::size_t>(e)] - 1;
        EXPECT_NEAR(Anchor(e, 0).x, -100 * extension, 1e-9);
        EXPECT_NEAR(Anchor(e, last).x, 100 + 100 * extension, 1e-9);
        EXPECT_TRUE(ListIsFinite());
    }
}

// Without DrawPositionWithTangent too, a derivative value that is not finite is named before
// anything is picked or committed: the first click commits nothing; typed again after the base
// point, the next point shows no graph and its click fixes and commits nothing. Mended, it
// draws.
TEST_F(PolynomialToolTest, DerivativeValueNotFiniteIsNamedInEveryMode)
{
    const char* const valueHint = "n계도함수 지정 시 값이 유한한 수여야 그래프를 그립니다.";
    for (const char* method : {"0", "1"}) {
        for (const char* value : {"nan", "inf", "-inf"}) {
            SCOPED_TRACE(std::string("SetTangentMethod ") + method + ", " + value);
            Select(kToolIdPolynomialApproximation);
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamOption, 0, method), kNoErr);
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, value), kNoErr);
            a_->showHints = 1;
            Move(0, 0);
            EXPECT_EQ(a_->hintText, valueHint);
            EXPECT_EQ(a_->previewFlags.stepPreview, 0);
            EXPECT_EQ(List().PathCount(), 0);
            const std::size_t none = PathArts().size();
            Click(0, 0);
            EXPECT_EQ(PathArts().size(), none);

            Select(kToolIdPolynomialApproximation);
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "2"), kNoErr);
            EXPECT_FALSE(Click(0, 0));
            ASSERT_EQ(a_->step, 1);
            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, value), kNoErr);
            const std::size_t before = PathArts().size();
            for (const ArtworkPoint& p : {ArtworkPoint{100, 100}, ArtworkPoint{0, 20}}) {
                Move(p.x, p.y);
                EXPECT_EQ(a_->hintText, valueHint);
                EXPECT_EQ(GraphEntry(), -1);
                EXPECT_TRUE(ListIsFinite());
                EXPECT_FALSE(Click(p.x, p.y));
                EXPECT_EQ(a_->step, 1);
            }
            EXPECT_EQ(PathArts().size(), before);

            ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "2"), kNoErr);
            Move(100, 100);
            EXPECT_NE(a_->hintText, valueHint);
            EXPECT_GE(GraphEntry(), 0);
        }
    }
}

}  // namespace
