// The command runner, the executor and the input checks of the real plug-in in the stand-in
// host; command bodies are recording stand-ins put in place of the table's bodies.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandDispatch.h"
#include "expression/ExprDerivative.h"
#include "expression/ExprEvaluate.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/CommandRoad.h"
#include "support/TestValues.h"

namespace {

using commandroad::CommandRoadTest;

// The style word of a command's line of the commit kind (origin 1: the commands').
StyleWord CommandStyle(int32_t commit)
{
    return (static_cast<StyleWord>(commit != 0 ? 1 : 0) << 20) | 0x103ffc0u;
}

// What a stand-in body saw, one entry per call.
struct BodyCall {
    int32_t category = -1;
    int32_t index = -1;
    int32_t commit = -1;
    int32_t mode = -1;
    std::size_t queuedMatrices = 0;
};

class CommandRunnerTest : public CommandRoadTest {
protected:
    // Makes (category, index) current and puts a recording body in its place, which adds one
    // segment of its commit kind and then runs `extra`.
    void Body(int32_t category, int32_t index,
              std::function<void(Sorvane&, int32_t commit)> extra = nullptr)
    {
        p_->currentCommandCategory = category;
        p_->currentCommandIndex = index;
        override_.emplace(category, index,
                          [this, extra](Sorvane& plugin, int32_t c, int32_t i, int32_t commit) {
                              calls_.push_back({c, i, commit, plugin.annotator->mode,
                                                plugin.annotator->figureList.copyMatrices.size()});
                              plugin.annotator->figureList.AddSegment(
                                  100, 100, 200, 150, CommandStyle(commit), 0, BlackColor, {});
                              if (extra) extra(plugin, commit);
                          });
    }

    std::size_t ArtCount() { return t_.host.CurrentDocument()->arts.size(); }

    std::optional<ScopedCommandBodyOverride> override_;
    std::vector<BodyCall> calls_;
};

// Two failing fields: no body, the ids in field order, one alert of the texts in byte order (a
// digit before a letter); the inputs stay as typed with the failed trees kept but not valid.
TEST_F(CommandRunnerTest, FailingFieldsRunNoBodyAndAreReportedOnce)
{
    Body(kPlane, kTriangle);
    SetTexts(kPlane, kTriangle, {"y+1", "2*-3", "3", "4", "5"});
    a_->figureList.AddSegment(0, 0, 1, 1, CommandStyle(0), 0, BlackColor, {});

    EXPECT_FALSE(p_->RunCommand(kPlane, kTriangle));
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(CheckInputErrors(),
              (std::vector<std::vector<std::string>>{{"parameterValue1", "parameterValue2"}}));
    ASSERT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_EQ(t_.host.alerts[0].rfind("2*-3(parameterValue2: ", 0), 0u) << t_.host.alerts[0];
    EXPECT_NE(t_.host.alerts[0].find(")y+1(parameterValue1: "), std::string::npos);
    EXPECT_EQ(t_.host.alerts[0].back(), ')');
    EXPECT_EQ(p_->paramText[kPlane][kTriangle][1], "2*-3");
    EXPECT_EQ(p_->paramState[kPlane][kTriangle][0], kParamInvalid);
    EXPECT_EQ(p_->paramState[kPlane][kTriangle][2], kParamValid);
    ASSERT_NE(p_->paramExpr[1], nullptr);
    EXPECT_EQ(p_->paramExpr[1]->valid, 0);
    EXPECT_TRUE(p_->commandInputErrors.empty());
    EXPECT_EQ(a_->figureList.PathCount(), 0);
}

// An empty or blank field: the alert names the field by its label and says it is empty, where
// the parser has no message of its own; the panel gets the field's id as for any failed field.
TEST_F(CommandRunnerTest, EmptyFieldsAreNamedByTheirLabel)
{
    const struct {
        std::string text;
        std::string alert;
    } cases[] = {
        {"", "길이(밑변): 입력란이 비어 있습니다. 값을 입력하십시오.\n"},
        {" \t", "길이(밑변): 입력란이 비어 있습니다. 값을 입력하십시오.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t_.host.alerts.clear();
        MarkMessages();
        Body(kPlane, kTriangle);
        SetTexts(kPlane, kTriangle, {c.text, "3", "4", "0", "1"});
        EXPECT_FALSE(p_->RunCommand(kPlane, kTriangle));
        EXPECT_TRUE(calls_.empty());
        EXPECT_EQ(CheckInputErrors(), (std::vector<std::vector<std::string>>{{"parameterValue1"}}));
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{c.alert});
    }
}

// After the host reloads the plug-in, an alert still names the field it is about.
TEST_F(CommandRunnerTest, AnAlertAfterAReloadStillNamesItsField)
{
    ASSERT_EQ(t_.host.Reload(), kNoErr);
    Body(kPlane, kTriangle);
    SetTexts(kPlane, kTriangle, {"3", "y+1", "3", "4", "5"});
    EXPECT_FALSE(p_->RunCommand(kPlane, kTriangle));
    EXPECT_EQ(CheckInputErrors(), (std::vector<std::vector<std::string>>{{"parameterValue2"}}));
    ASSERT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_EQ(t_.host.alerts[0].rfind("y+1(parameterValue2: ", 0), 0u) << t_.host.alerts[0];
}

// The alert shows what the user typed as text, never as a format, and as valid UTF-8: a field
// whose bytes end inside a character shows U+FFFD there.
TEST_F(CommandRunnerTest, AlertIsTheTypedTextAsValidUtf8)
{
    Body(kPlane, kLength);
    SetTexts(kPlane, kLength, {"%s%n\xEA\xB0", "1"});
    EXPECT_FALSE(p_->RunCommand(kPlane, kLength));
    ASSERT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_EQ(t_.host.alerts[0].rfind("%s%n\xEF\xBF\xBD(parameterValue1: ", 0), 0u)
        << t_.host.alerts[0];
}

// Free text (kind 0) and lists (kind 128) are valid whatever their text; a command without text
// fields runs at once.
TEST_F(CommandRunnerTest, UnparsedFieldsAndCommandsWithoutFieldsRun)
{
    const struct {
        int32_t category, index, field;
        std::string text;
    } cases[] = {{0, 2, 0, "\\frac{"}, {0, 5, 1, "((("}, {3, 3, 0, "(1,2"}, {0, 0, -1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "." << c.index);
        calls_.clear();
        Body(c.category, c.index);
        if (c.field >= 0) p_->paramText[c.category][c.index][c.field] = c.text;
        EXPECT_TRUE(p_->RunCommand(c.category, c.index));
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].commit, 1);
        if (c.field >= 0) {
            EXPECT_EQ(p_->paramState[c.category][c.index][c.field], kParamValid);
        }
        EXPECT_TRUE(t_.host.alerts.empty());
    }
}

// A preview runs the body in mode 1 and leaves the document as it was; the final run commits
// the commands' entries and leaves mode 14 with the saved mode 1, then empties the list and
// switches no panel message on without update data.
TEST_F(CommandRunnerTest, PreviewKeepsTheDocumentAndCommitMakesArt)
{
    Body(kPlane, kLength);
    SetTexts(kPlane, kLength, {"3", "4"});
    const std::size_t before = ArtCount();
    a_->mode = kModeIdle;

    p_->ExecuteCommand(kPlane, kLength, 0, 1, 1);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].mode, kModeCommandPreview);
    EXPECT_EQ(a_->mode, kModeCommandPreview);
    EXPECT_EQ(a_->figureList.PathCount(), 1);
    EXPECT_EQ(ArtCount(), before);

    // Not enabled: nothing at all.
    p_->ExecuteCommand(kPlane, kLength, 1, 0, 1);
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(ArtCount(), before);

    a_->figureList.Clear();
    EXPECT_TRUE(p_->RunCommand(kPlane, kLength));
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].commit, 1);
    EXPECT_EQ(ArtCount(), before + 1);
    EXPECT_EQ(a_->mode, kModeAfterCommit);
    EXPECT_EQ(p_->savedAnnotatorMode, kModeCommandPreview);
    EXPECT_EQ(a_->figureList.PathCount(), 0);
    EXPECT_TRUE(CommandPanelMessages().empty());
}

// Without force the body runs only while the list holds no path entry.
TEST_F(CommandRunnerTest, UnforcedRunKeepsAFigureAlreadyThere)
{
    Body(kPlane, kLength);
    p_->ExecuteCommand(kPlane, kLength, 0, 1, 0);
    p_->ExecuteCommand(kPlane, kLength, 0, 1, 0);
    EXPECT_EQ(calls_.size(), 1u);
    p_->ExecuteCommand(kPlane, kLength, 0, 1, 1);
    EXPECT_EQ(calls_.size(), 2u);
}

// Copy matrices a preview queued are gone before the next body runs; a commit with nothing
// selected applies none and empties the queue.
TEST_F(CommandRunnerTest, CopyMatricesLiveForOneRun)
{
    Body(kPlane, kLength, [](Sorvane& plugin, int32_t) {
        plugin.annotator->figureList.copyMatrices.push_back(TransformMatrix{1, 0, 0, 1, 50, 0});
    });
    p_->ExecuteCommand(kPlane, kLength, 0, 1, 1);
    EXPECT_EQ(a_->figureList.copyMatrices.size(), 1u);
    a_->figureList.Clear();
    const std::size_t before = ArtCount();

    EXPECT_TRUE(p_->RunCommand(kPlane, kLength));
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].queuedMatrices, 0u);
    EXPECT_TRUE(a_->figureList.copyMatrices.empty());
    EXPECT_EQ(ArtCount(), before + 1);  // the committed segment only
}

// Texts left by an earlier preview do not refuse a valid final run; texts a body appends during
// the final run are reported after it (no ids), and a preview's are dropped.
TEST_F(CommandRunnerTest, OnlyTheRunsOwnTextsAreReported)
{
    Body(kPlane, kLength,
         [](Sorvane& plugin, int32_t) { plugin.commandInputErrors.push_back("(1,2(a list)"); });
    p_->ExecuteCommand(kPlane, kLength, 0, 1, 1);
    EXPECT_TRUE(p_->commandInputErrors.empty());

    p_->commandInputErrors.push_back("left over");
    const std::size_t before = ArtCount();
    EXPECT_FALSE(p_->RunCommand(kPlane, kLength));
    EXPECT_EQ(ArtCount(), before + 1);
    EXPECT_EQ(t_.host.alerts, std::vector<std::string>{"(1,2(a list)"});
    EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(p_->commandInputErrors.empty());
}

// The data a run changed goes back as "updateValue" after it.
TEST_F(CommandRunnerTest, UpdateDataIsSentAfterTheRun)
{
    p_->commandUpdateData = {{"stale", "1"}};
    Body(kPlane, kLength, [](Sorvane& plugin, int32_t) {
        plugin.commandUpdateData.push_back({"parameterValue1", "C:\\out"});
    });
    EXPECT_TRUE(p_->RunCommand(kPlane, kLength));
    EXPECT_EQ(
        CommandPanelTexts(),
        std::vector<std::string>{"{\"messageType\":\"updateValue\",\"vantoVersion\":\"10503000\","
                                 "\"updateData\":[[\"parameterValue1\",\"C:\\\\out\"]]}"});
}

// A tree compiled for another command is compiled again before the body reads it.
TEST_F(CommandRunnerTest, BodyReadsTreesOfItsOwnCommand)
{
    SetTexts(kPlane, kLengthSame, {"2", "5", "10", "0"});
    SetTexts(kPlane, kLength, {"25", "25"});
    for (int32_t f = 0; f < 4; ++f) p_->CompileCommandParameter(kPlane, kLengthSame, f, nullptr);
    for (int32_t f = 0; f < 2; ++f) p_->CompileCommandParameter(kPlane, kLength, f, nullptr);

    std::vector<double> read;
    Body(kPlane, kLengthSame, [&](Sorvane& plugin, int32_t) {
        for (int32_t f = 0; f < 4; ++f) read.push_back(EvaluateExpr(plugin.paramExpr[f]));
    });
    p_->ExecuteCommand(kPlane, kLengthSame, 0, 1, 1);
    EXPECT_EQ(read, (std::vector<double>{2, 5, 10, 0}));
}

// No derivative outlives a run: after the constant a moves, the next preview of a body that
// differentiates field 0 shows the new slope.
TEST_F(CommandRunnerTest, DerivativesFollowTheConstants)
{
    constexpr int32_t kGraphs = 2;
    constexpr int32_t kGraph = 2;
    SetTexts(kGraphs, kGraph, {"a*x^2", "-1", "1", "2", "15"});
    std::vector<double> slopes;
    Body(kGraphs, kGraph, [&](Sorvane& plugin, int32_t) {
        ExprNode* derivative = DifferentiateByMainVariable(plugin.paramExpr[0]);
        slopes.push_back(EvaluateExprAt(derivative, 1.0));
        DeleteExpr(derivative);
    });
    for (double a : {1.0, 3.0}) {
        gExprValueSlots.a = a;
        p_->ExecuteCommand(kGraphs, kGraph, 0, 1, 1);
    }
    gExprValueSlots.a = 0.0;
    EXPECT_EQ(slopes, (std::vector<double>{2.0, 6.0}));
}

// The checks of the current command: compile mode collects the texts and ids; state mode names
// every field without state 1; no current command is never valid.
TEST_F(CommandRunnerTest, ParameterChecksByMode)
{
    p_->currentCommandCategory = kPlane;
    p_->currentCommandIndex = kTriangle;
    SetTexts(kPlane, kTriangle, {"1", "(", "3"});

    std::vector<std::string> ids;
    EXPECT_FALSE(p_->ValidateCommandParameters(nullptr, -1, true));  // never compiled
    EXPECT_FALSE(p_->ValidateCommandParameters(&ids, -1, false));
    EXPECT_EQ(ids, std::vector<std::string>{"parameterValue2"});
    EXPECT_EQ(p_->commandInputErrors.size(), 1u);
    p_->commandInputErrors.clear();

    ids.clear();
    EXPECT_FALSE(p_->ValidateCommandParameters(&ids, -1, true));
    EXPECT_EQ(ids, std::vector<std::string>{"parameterValue2"});
    EXPECT_TRUE(p_->commandInputErrors.empty());

    p_->paramText[kPlane][kTriangle][1] = "2";
    EXPECT_TRUE(p_->CompileCommandParameter(kPlane, kTriangle, 1, nullptr));
    EXPECT_TRUE(p_->ValidateCommandParameters(nullptr, -1, true));

    for (auto [category, index] : {std::pair{-1, -1}, {4, 0}, {1, 16}}) {
        p_->currentCommandCategory = category;
        p_->currentCommandIndex = index;
        EXPECT_FALSE(p_->ValidateCommandParameters(nullptr, -1, true));
        EXPECT_FALSE(p_->CompileCommandParameter(category, index, 0, nullptr));
    }
    EXPECT_FALSE(p_->CompileCommandParameter(kPlane, kTriangle, 8, nullptr));
}

// The piecewise check: ids in boundary, piece, value order with both panel fields of an
// interior boundary; lastPiece outside the tables writes nothing.
class PiecewiseCheckTest : public CommandRunnerTest {
protected:
    // Two pieces on [0, 1] and [1, 2], every input valid, the interior boundary's value given
    // explicitly.
    void SetUp() override
    {
        CommandRunnerTest::SetUp();
        PiecewiseInput& pw = p_->piecewiseInput;
        for (int b = 0; b < 3; ++b) Parse(pw.boundaryExpr[b], std::to_string(b));
        for (int k = 0; k < 2; ++k) Parse(pw.pieceExpr[k], "x");
        Parse(pw.boundaryValueExpr[0], "1");
        pw.boundaryKind[0] = 2;
    }
    void Parse(ExprNode*& tree, const std::string& text)
    {
        DeleteExpr(tree);
        tree = new ExprNode();
        tree->SetFlags(static_cast<ExprVarFlags>(3));
        ParseExpr(*tree, text, "piece");
    }
};

TEST_F(PiecewiseCheckTest, NamesTheInvalidInputs)
{
    PiecewiseInput& pw = p_->piecewiseInput;
    const struct {
        const char* what;
        ExprNode*& tree;
        std::vector<std::string> ids;
        const char* valid;
    } cases[] = {
        {"first boundary", pw.boundaryExpr[0], {"piecewiseRange1Left"}, "0"},
        {"middle boundary",
         pw.boundaryExpr[1],
         {"piecewiseRange2Left", "piecewiseRange1Right"},
         "1"},
        {"last boundary", pw.boundaryExpr[2], {"piecewiseRange2Right"}, "2"},
        {"second piece", pw.pieceExpr[1], {"piecewiseFunc2"}, "1"},
        // Its id, and beside it the key the panel sends the value under.
        {"interior value",
         pw.boundaryValueExpr[0],
         {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"},
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parse(c.tree, "(");
        std::vector<std::string> ids;
        EXPECT_FALSE(p_->ValidatePiecewiseInputs(1, -1, &ids));
        EXPECT_EQ(ids, c.ids);
        EXPECT_FALSE(p_->ValidatePiecewiseInputs(1, -1, nullptr));
        Parse(c.tree, c.valid);
        ids.clear();
        EXPECT_TRUE(p_->ValidatePiecewiseInputs(1, -1, &ids));
        EXPECT_TRUE(ids.empty());
        EXPECT_TRUE(p_->ValidatePiecewiseInputs(1, -1, nullptr));
    }
}

// An interior value of another kind needs no tree; the states follow the trees.
TEST_F(PiecewiseCheckTest, StatesFollowTheTreesAndKinds)
{
    PiecewiseInput& pw = p_->piecewiseInput;
    pw.boundaryKind[0] = 0;
    Parse(pw.boundaryValueExpr[0], "(");
    std::vector<std::string> ids;
    EXPECT_TRUE(p_->ValidatePiecewiseInputs(1, -1, &ids));
    EXPECT_EQ(pw.boundaryValueState[0], kParamValid);
    EXPECT_EQ(pw.boundaryState[2], kParamValid);
    EXPECT_EQ(pw.pieceState[1], kParamValid);
    EXPECT_EQ(pw.pieceState[2], kParamNotCompiled);  // beyond the last piece
}

// The panel sends lastPiece unchecked: outside 0-7 the check fails and writes nothing.
TEST_F(PiecewiseCheckTest, LastPieceOutsideTheTablesWritesNothing)
{
    PiecewiseInput& pw = p_->piecewiseInput;
    for (int32_t last : {-1, 8, 1000}) {
        std::vector<std::string> ids;
        EXPECT_FALSE(p_->ValidatePiecewiseInputs(last, -1, &ids));
        EXPECT_FALSE(p_->ValidatePiecewiseInputs(last, -1, nullptr));
        EXPECT_TRUE(ids.empty());
        for (int32_t state : pw.boundaryState) EXPECT_EQ(state, kParamNotCompiled);
    }
    std::vector<std::string> ids;
    EXPECT_FALSE(p_->ValidatePiecewiseInputs(7, -1, &ids));  // pieces 2-7 have no tree
    EXPECT_EQ(pw.boundaryState[8], kParamInvalid);
}

}  // namespace

namespace {

// The selected text frames not excluded and not cached yet get their outlines; the first pick is
// the selection's centre.
TEST(TrackSelectedTextFrames, CachesNewSelectedFramesAndPicksTheCentre)
{
    figuresdemo::FigureStage stage;
    const ArtHandle fresh = stage.host.AddPointText({0, 0}, u"o x");
    const ArtHandle excluded = stage.host.AddPointText({100, 0}, u"A");
    const ArtHandle cached = stage.host.AddPointText({150, 0}, u"A");
    const ArtHandle unselected = stage.host.AddPointText({200, 0}, u"A");
    for (ArtHandle art : {fresh, excluded, cached})
        sArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    stage.host.AddStraightPath({{0, -50}, {300, 100}}, false, hostsim::BlackStroke(1), true);
    OutlineCache& cache = stage.annotator->outlineCache;
    cache.excludedArts = {excluded};
    cache.outlines[cached] = {};

    stage.plugin.TrackSelectedTextFrames();
    EXPECT_FALSE(cache.outlines[fresh].empty());
    EXPECT_EQ(cache.outlines.count(excluded), 0u);
    EXPECT_TRUE(cache.outlines[cached].empty());
    EXPECT_EQ(cache.outlines.count(unselected), 0u);
    double x = 0;
    double y = 0;
    stage.plugin.SelectionBoundsCenter(&x, &y);
    EXPECT_EQ(stage.annotator->picks[0], x);
    EXPECT_EQ(stage.annotator->picks[1], y);
    EXPECT_NEAR(x, 150, 1e-9);
}

}  // namespace
