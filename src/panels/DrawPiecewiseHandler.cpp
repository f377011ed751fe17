// The piecewise panel's events: "closePanel"; a piecewise event ("piecewiseNum" or "type"
// present) that stores and parses the function's inputs, then checks an edit and refreshes the
// preview, or draws the graph into the document; an options event that stores the panel's
// options and opens the drawing-setting panel for the graph's styles.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "geometry/Tolerance.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphFitting.h"
#include "graphs/PiecewiseGraph.h"
#include "hostaccess/HostActions.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/SettingsFormat.h"
#include "panels/KeyValueData.h"
#include "panels/PanelEvents.h"
#include "panels/SorvanePanelController.h"
#include "panels/TextHelpers.h"
#include "plugin/Sorvane.h"

namespace {

constexpr std::string_view kFunctionPrefix = "piecewiseFunc";
constexpr std::string_view kRangePrefix = "piecewiseRange";
constexpr std::string_view kWherePrefix = "piecewiseWhere";
// The type of a piecewise event that reports an edit; every other type draws.
constexpr int32_t kEditType = 1;
// The parse flags of a piece (x or t, whichever the formula uses) and of the ends of the ranges
// and the values given at boundaries (numbers: constants only).
constexpr ExprVarFlags kPieceFlags = 0;
constexpr ExprVarFlags kNumberFlags = kExprFlagFormula;

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The 0-based number of the 1-based digit right after the prefix; -1 when there is none.
int32_t NumberAfter(std::string_view key, std::string_view prefix)
{
    if (key.size() <= prefix.size()) return -1;
    const char digit = key[prefix.size()];
    return digit >= '1' && digit <= '9' ? digit - '1' : -1;
}

bool Below(int32_t number, int32_t count) { return number >= 0 && number < count; }

// What the alert of a refused draw says of a range that is turned round or empty, of a boundary
// kind, and how it names the ratio.
constexpr std::string_view kRangeOrderMessage =
    "구간의 왼쪽 끝이 오른쪽 끝보다 작아야 그릴 수 있습니다.";
constexpr std::string_view kBoundaryKindMessage = "0, 1, 2 중 하나를 입력하세요.";
constexpr std::string_view kRatioLabel = "확대 비율";

// How the alert names a field of inner boundary k ("1번째 경계의 함숫값"); a piece's fields are
// named by PieceFieldLabel.
std::string BoundaryLabel(int32_t k, std::string_view what)
{
    return std::to_string(k + 1) + "번째 경계의 " + std::string(what);
}

// The 0-based number of an id made of the prefix, one digit from 1 and the suffix; -1 for any
// other id.
int32_t IdNumber(std::string_view id, std::string_view prefix, std::string_view suffix)
{
    if (id.size() != prefix.size() + 1 + suffix.size() || !id.starts_with(prefix) ||
        !id.ends_with(suffix))
        return -1;
    return NumberAfter(id, prefix);
}

// A formula field of a refused draw: the parser's messages when it does not parse, else why
// its value cannot be drawn.
std::string FormulaFieldMessage(const std::string& label, const std::string& text,
                                ExprVarFlags flags, ExprNode* tree, std::string_view valueMessage)
{
    if (tree != nullptr && tree->valid == 1) return FieldMessage(label, valueMessage);
    return RefusedFormulaMessages(text, flags, label.c_str());
}

// What the alert of a refused draw says of the field an id marks; nothing for the key that
// marks a given value beside its id.
std::string RefusedFieldMessage(const PiecewiseInput& pw, std::string_view id)
{
    if (id == "piecewiseRatio") return FieldMessage(kRatioLabel, kRatioNotPositiveMessage);
    if (const int32_t k = IdNumber(id, kFunctionPrefix, ""); k >= 0)
        return FormulaFieldMessage(PieceFunctionLabel(k), pw.pieceText[k], kPieceFlags,
                                   pw.pieceExpr[k], {});
    if (const int32_t k = IdNumber(id, kFunctionPrefix, "SegNum"); k >= 0) {
        return FieldMessage(PieceFieldLabel(k, "정밀도"),
                            pw.piecePrecision[k] >= 1 ? TooManySamplesText()
                                                      : std::string(kPrecisionBelowOneMessage));
    }
    if (const int32_t k = IdNumber(id, "piecewiseFuncVal", ""); k >= 0)
        return FormulaFieldMessage(BoundaryLabel(k, "함숫값"), pw.boundaryValueText[k],
                                   kNumberFlags, pw.boundaryValueExpr[k], kValueNotFiniteMessage);
    if (const int32_t k = IdNumber(id, kWherePrefix, ""); k >= 0)
        return FieldMessage(BoundaryLabel(k, "함숫값 위치"), kBoundaryKindMessage);
    // The left end of piece k is boundary k, its right end boundary k + 1: an end that parsed is
    // named for a value that is no number or for a range that does not increase.
    for (const bool left : {true, false}) {
        const int32_t k = IdNumber(id, kRangePrefix, left ? "Left" : "Right");
        if (k < 0) continue;
        const int32_t b = left ? k : k + 1;
        ExprNode* const tree = pw.boundaryExpr[b];
        const bool finite =
            tree != nullptr && tree->valid == 1 && std::isfinite(EvaluateExprDefined(tree));
        return FormulaFieldMessage(PieceFieldLabel(k, left ? "왼쪽 끝" : "오른쪽 끝"),
                                   pw.boundaryText[b], kNumberFlags, tree,
                                   finite ? kRangeOrderMessage : kValueNotFiniteMessage);
    }
    return {};
}

// The precision of a piece from its text, read as a function graph's precision is. 0 marks a
// text that is no whole number from 1; a whole number past what any graph samples is held at
// the sample limit, so that the check refuses it for its samples, not as no precision.
int32_t PiecePrecisionOf(std::string_view text)
{
    const std::optional<double> value = ConstantTextValue(text);
    if (!value) return 0;
    if (const std::optional<int32_t> precision = GraphPrecisionOf(*value)) return *precision;
    const std::optional<double> whole = WholeNumberOf(*value);
    return whole && *whole > 1 ? kGraphSampleLimit : 0;
}

// The kind of a boundary: the whole number its text begins with (after blanks and one sign), or
// -1, no kind, for a text that begins with no number.
int32_t ReadBoundaryKind(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i != std::string_view::npos && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    return ReadSettingInteger(text);
}

// One piecewise event, from its key/value map.
class PiecewiseEvent {
public:
    PiecewiseEvent(Sorvane& plugin, const KeyValueMap& map) : p_(plugin), pw_(plugin.piecewiseInput)
    {
        if (const auto it = map.find("piecewiseNum"); it != map.end()) {
            // A piece count outside the tables changes nothing.
            const int32_t last = ReadSettingInteger(it->second);
            if (Below(last, kPieceCount)) pw_.lastPiece = last;
        }
        if (const auto it = map.find("type"); it != map.end())
            type_ = ReadSettingInteger(it->second);
        for (const auto& [key, value] : map) VisitKey(key, value);
    }

    void Handle()
    {
        pw_.piecewiseApplying = 1;
        if (type_ == kEditType) {
            CheckEdit();
        } else {
            Draw();
        }
    }

private:
    void VisitKey(const std::string& key, const std::string& value)
    {
        if (key == "piecewiseNum" || key == "type") return;
        if (key == "drawPiecewiseAxis") {
            pw_.piecewiseDrawAxis = ReadSettingInteger(value) == 1 ? 1 : 0;
        } else if (key == "piecewiseRatio") {
            pw_.piecewiseRatioText = value;
            settingEdited_ = true;
        } else if (StartsWith(key, kFunctionPrefix.data())) {
            VisitFunctionKey(key, value);
        } else if (StartsWith(key, kRangePrefix.data())) {
            const int32_t piece = NumberAfter(key, kRangePrefix);
            if (!Below(piece, kPieceCount)) return;
            // The right end of piece k is the left end of piece k + 1.
            if (Contains(key, "Left")) {
                Parse(key, value, kNumberFlags, piece, pw_.boundaryText, pw_.boundaryExpr,
                      pw_.boundaryState);
            } else if (Contains(key, "Right")) {
                Parse(key, value, kNumberFlags, piece + 1, pw_.boundaryText, pw_.boundaryExpr,
                      pw_.boundaryState);
            }
        } else if (StartsWith(key, kWherePrefix.data())) {
            const int32_t boundary = NumberAfter(key, kWherePrefix);
            if (!Below(boundary, kInteriorBoundaryCount)) return;
            pw_.boundaryKind[boundary] = ReadBoundaryKind(value);
            settingEdited_ = true;
        }
    }

    void VisitFunctionKey(const std::string& key, const std::string& value)
    {
        const int32_t piece = NumberAfter(key, kFunctionPrefix);
        if (Contains(key, "SegNum")) {
            if (!Below(piece, kPieceCount)) return;
            pw_.piecePrecision[piece] = PiecePrecisionOf(value);
            settingEdited_ = true;
        } else if (Contains(key, "Var")) {
            return;
        } else if (Contains(key, "FuncValue")) {
            if (!Below(piece, kInteriorBoundaryCount)) return;
            Parse(key, value, kNumberFlags, piece, pw_.boundaryValueText, pw_.boundaryValueExpr,
                  pw_.boundaryValueState);
            // Named by its id beside its key, as the full check names it.
            lastId_ = "piecewiseFuncVal" + std::to_string(piece + 1);
        } else {
            if (!Below(piece, kPieceCount)) return;
            Parse(key, value, kPieceFlags, piece, pw_.pieceText, pw_.pieceExpr, pw_.pieceState);
        }
    }

    // Stores the text of input i and its new tree parsed with the flags, freeing the old one; a
    // failed parse keeps its tree, marked not valid.
    template <std::size_t N>
    void Parse(const std::string& key, const std::string& value, ExprVarFlags flags, int32_t i,
               std::string (&texts)[N], ExprNode* (&trees)[N], int32_t (&states)[N])
    {
        texts[i] = value;
        ExprNode* tree = new ExprNode(value, flags);
        DeleteExpr(trees[i]);
        trees[i] = tree;
        lastState_ = &states[i];
        lastParsed_ = tree->valid == 1;
        lastKey_ = key;
        lastId_.clear();
    }

    // An edit: the changed input is checked (all of them while it was never checked) with the
    // ranges and values, the panel is told which failed, and the preview follows when every input
    // is valid.
    void CheckEdit()
    {
        Annotator& a = *p_.annotator;
        EmptyPreview(a);
        if (lastState_ != nullptr) {
            std::vector<std::string> errorIds;
            if (*lastState_ == kParamNotCompiled) {
                p_.ValidatePiecewiseInputs(pw_.lastPiece, -1, &errorIds);
            } else {
                if (lastParsed_) {
                    *lastState_ = kParamValid;
                } else {
                    *lastState_ = kParamInvalid;
                    if (!lastId_.empty()) errorIds.push_back(lastId_);
                    errorIds.push_back(lastKey_);
                }
                // Ranges and values that cannot be drawn are named whichever input changed: an
                // edit of one end can reverse a range whose other end is not touched.
                CheckPiecewiseValues(pw_, pw_.lastPiece, &errorIds);
            }
            SendToPanel(p_.drawPiecewisePanel, p_.BuildCheckInputErrorMessage(errorIds));
        } else if (settingEdited_) {
            // A precision, kind or ratio edited alone is checked with the ranges and values.
            std::vector<std::string> errorIds;
            CheckPiecewiseValues(pw_, pw_.lastPiece, &errorIds);
            SendToPanel(p_.drawPiecewisePanel, p_.BuildCheckInputErrorMessage(errorIds));
        }
        if (!p_.commandInputErrors.empty()) {
            a.mode = kModeIdle;
        } else {
            a.mode = kModePiecewisePreview;
            if (p_.ValidatePiecewiseInputs(pw_.lastPiece, -1, nullptr) &&
                p_.previewPiecewiseResults == 1)
                p_.DrawPiecewiseGraph(0, 2, 1);
        }
        p_.commandInputErrors.clear();
        pw_.piecewiseApplying = 0;
    }

    // A draw: every input is checked first; a failed one is reported and nothing is drawn (nor
    // previewed).
    void Draw()
    {
        std::vector<std::string> errorIds;
        if (!p_.ValidatePiecewiseInputs(pw_.lastPiece, -1, &errorIds)) {
            std::string alert;
            for (const std::string& id : errorIds) {
                const std::string line = RefusedFieldMessage(pw_, id);
                if (alert.find(line) == std::string::npos) alert += line;
            }
            ReportRefused(errorIds, alert);
            // The preview on screen showed the inputs before this event.
            if (p_.annotator->mode == kModePiecewisePreview) EmptyPreview(*p_.annotator);
            return;
        }
        p_.commandInputErrors.clear();
        const bool drawn = p_.DrawPiecewiseGraph(1, 2, 1) != -1;
        // A drawing that said something (pieces with nothing to draw, or the branches it left
        // out while drawing the rest) ends there, as a command run that said something does.
        if (ReportDrawingMessages() || !drawn) return;
        if (p_.switchToSelectionToolWhenDrawPiecewise != 0) SelectHostSelectionTool();
        if (p_.closePiecewisePanelWhenExit != 0) SetPanelShown(p_.drawPiecewisePanel, false);
        SendToPanel(p_.drawPiecewisePanel,
                    p_.BuildUpdateValueMessage({{"previewPiecewiseResults", "0"}}));
        p_.previewPiecewiseResults = 0;
        p_.annotator->mode = kModeIdle;
    }

    // What the final drawing said: pieces with nothing to draw (the drawing refused) or middle
    // branches left out (the rest drawn). The pieces' function fields are marked and the
    // messages shown in one alert. Whether there was anything to say.
    bool ReportDrawingMessages()
    {
        if (p_.commandInputErrors.empty()) return false;
        std::vector<std::string> errorIds;
        std::string joined;
        for (const std::string& text : p_.commandInputErrors) {
            joined += text;
            for (int32_t k = 0; k <= pw_.lastPiece; ++k)
                if (text.rfind(PieceFunctionLabel(k) + ":", 0) == 0)
                    errorIds.push_back(std::string(kFunctionPrefix) + std::to_string(k + 1));
        }
        p_.commandInputErrors.clear();
        ReportRefused(errorIds, joined);
        return true;
    }

    // A draw refused: the fields are marked and what is wrong with them said in one alert.
    void ReportRefused(const std::vector<std::string>& errorIds, const std::string& alert)
    {
        SendToPanel(p_.drawPiecewisePanel, p_.BuildCheckInputErrorMessage(errorIds));
        if (!alert.empty()) ShowHostAlert(alert);
    }

    Sorvane& p_;
    PiecewiseInput& pw_;
    int32_t type_ = 0;
    // Whether the event carried a precision, a boundary kind or the ratio.
    bool settingEdited_ = false;
    // The formula parsed last in this event: the state of its input, whether it parsed, its key
    // and, for a value given at a boundary, its id.
    int32_t* lastState_ = nullptr;
    bool lastParsed_ = false;
    std::string lastKey_;
    std::string lastId_;
};

// The preview switched on shows the graph when every input is valid, else names the failed ones.
void SwitchPreview(Sorvane& p, int32_t on)
{
    p.previewPiecewiseResults = on;
    if (on != 1) {
        EndPreview(*p.annotator);
        return;
    }
    std::vector<std::string> errorIds;
    if (!p.ValidatePiecewiseInputs(p.piecewiseInput.lastPiece, -1, &errorIds)) {
        if (!errorIds.empty())
            SendToPanel(p.drawPiecewisePanel, p.BuildCheckInputErrorMessage(errorIds));
        return;
    }
    EmptyPreview(*p.annotator);
    p.annotator->mode = kModePiecewisePreview;
    p.DrawPiecewiseGraph(0, 2, 1);
}

void HandleOptions(Sorvane& p, const KeyValueMap& map)
{
    for (const auto& [key, value] : map) {
        if (key == "drawPiecewiseSetting") {
            SetPanelShown(p.drawingSettingPanel, true);
            SendToPanel(p.drawingSettingPanel,
                        p.BuildDrawingSettingMessage("piecewiseDrawingSetting", -1, -1,
                                                     p.piecewiseInput.piecewiseStyleSlot,
                                                     kPiecewiseStyleSlotCount));
        } else if (key == "previewPiecewiseResults") {
            SwitchPreview(p, ReadSettingInteger(value));
        } else if (key == "setClosePanel") {
            p.closePiecewisePanelWhenExit = ReadSettingInteger(value);
        } else if (key == "setSwitchToSelectionTool") {
            p.switchToSelectionToolWhenDrawPiecewise = ReadSettingInteger(value);
        }
    }
    p.piecewiseInput.piecewiseApplying = 0;
}

}  // namespace

void Sorvane::OnDrawPiecewisePanelEvent(const char* eventData)
{
    if (annotator == nullptr) return;
    if (IsClosePanelEvent(eventData)) {
        SetPanelShown(drawPiecewisePanel, false);
        LeavePreview(*annotator, kModePiecewisePreview);
        if (switchToSelectionToolWhenDrawPiecewise != 0) SelectHostSelectionTool();
        return;
    }
    ClearExprErrors();
    KeyValueMap map;
    ParseKeyValueData(eventData, map);
    if (map.count("piecewiseNum") != 0 || map.count("type") != 0) {
        PiecewiseEvent(*this, map).Handle();
    } else {
        HandleOptions(*this, map);
    }
}
