// The parameter-control panel's events: the start, gap and step formulas of the constants a, b
// and c, an order in which the constants can be computed, their values start + gap x step, and
// the command or piecewise preview on screen redrawn with them.

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "hostaccess/HostAlert.h"
#include "panels/PanelEvents.h"
#include "panels/TextHelpers.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int kConstantCount = 3;  // a, b, c
constexpr int kFormulaKinds = 3;   // start, gap, step
static_assert(kConstantCount * kFormulaKinds == kParameterControlCount);

// Per formula kind: the key prefix of the panel's events, the error id of an invalid formula
// (the panel knows the ids by this spelling) and the name an alert gives it.
struct FormulaKind {
    const char* keyPrefix;
    const char* invalidId;
    const char* name;
};
constexpr FormulaKind kFormulaKindTable[kFormulaKinds] = {
    {"parameterControlStart", "paramaterControlStart", "시작값"},
    {"parameterControlGap", "paramaterControlGap", "간격"},
    {"parameterControlStep", "paramaterControlStep", "단계"},
};

constexpr std::string_view kNoOrderAlert =
    "상수의 계산 순서를 확정할 수 없습니다.\n독립변수가 1개 이상 존재하는지, 상수 간 "
    "재귀적으로 정의되지 않는지 확인하십시오.";

// A formula that cannot be used, in an alert's line, when it was refused before this event and
// not sent again.
constexpr std::string_view kStillRefusedMessage = "수식을 고쳐 입력하세요.";

// Texts and trees are held kind by kind: start a-c, gap a-c, step a-c.
constexpr int FormulaSlot(int kind, int constant) { return kind * kConstantCount + constant; }

// How an alert names formula `kind` of the constant: "상수 a의 시작값".
std::string FormulaLabel(int kind, int constant)
{
    return std::string("상수 ") + static_cast<char>('a' + constant) + "의 " +
           kFormulaKindTable[kind].name;
}

double* ConstantSlot(int constant)
{
    double* const slots[kConstantCount] = {&gExprValueSlots.a, &gExprValueSlots.b,
                                           &gExprValueSlots.c};
    return slots[constant];
}

// Redraws the command preview (or else the piecewise preview) on screen with the new constants,
// when its inputs are valid. The bodies compile their formulas afresh from the texts.
void RefreshPreview(Sorvane& plugin)
{
    Annotator* annotator = plugin.annotator;
    if (annotator == nullptr) return;
    const bool commandShown =
        plugin.previewCommandResults == 1 && plugin.currentCommandCategory >= 0 &&
        plugin.currentCommandIndex >= 0 && annotator->mode == kModeCommandPreview;
    if (commandShown) {
        if (!plugin.ValidateCommandParameters(nullptr, -1, false)) return;
        annotator->InvalidateArtworkRect(annotator->previewBounds);
        annotator->figureList.Clear();
        plugin.ExecuteCommand(plugin.currentCommandCategory, plugin.currentCommandIndex, 0, 1, 1);
        // A preview started from a panel reports no list errors of its own.
        plugin.commandInputErrors.clear();
        return;
    }
    if (annotator->mode == kModePiecewisePreview) {
        annotator->InvalidateArtworkRect(annotator->previewBounds);
        annotator->figureList.Clear();
        // Inputs the new constants make undrawable (a range turned round) show nothing.
        if (plugin.ValidatePiecewiseInputs(plugin.piecewiseInput.lastPiece, -1, nullptr))
            plugin.DrawPiecewiseGraph(0, 2, 1);
    }
}

}  // namespace

void Sorvane::OnParameterControlPanelEvent(const char* eventData)
{
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, parameterControlPanel);
    if (!event) return;
    const KeyValueMap& map = *event;
    ClearExprErrors();

    // The formulas: a failed parse still replaces the tree, so the formula stays invalid until
    // it is corrected; its text is kept. The alert says what the parser found wrong.
    std::vector<std::string> rejected;
    std::string alert;
    std::array<bool, kParameterControlCount> refusedNow{};
    const std::array<std::string, kParameterControlCount> textsBefore =
        std::to_array(parameterControlTexts);
    // The key each formula came under in this event, in map order.
    std::vector<std::pair<std::string, int>> sentKeys;
    for (const auto& [key, value] : map) {
        for (int kind = 0; kind < kFormulaKinds; ++kind) {
            if (!StartsWith(key, kFormulaKindTable[kind].keyPrefix)) continue;
            const int32_t constant = KeyFieldNumber(key);
            if (constant < 0 || constant >= kConstantCount) break;
            const int slot = FormulaSlot(kind, constant);
            sentKeys.emplace_back(key, slot);
            // Constants only: a constant that took x or t would be read at whatever value the
            // variable's slot holds.
            ExprNode* tree = new ExprNode(value, kExprFlagFormula);
            DeleteExpr(parameterControlExprs[slot]);
            parameterControlExprs[slot] = tree;
            if (tree->valid == 1) {
                parameterControlTexts[slot] = value;
            } else {
                rejected.push_back(key);
                refusedNow[slot] = true;
                alert += RefusedFormulaMessages(value, kExprFlagFormula,
                                                FormulaLabel(kind, constant).c_str());
            }
            break;
        }
    }
    for (int constant = 0; constant < kConstantCount; ++constant) {
        for (int kind = 0; kind < kFormulaKinds; ++kind) {
            const int slot = FormulaSlot(kind, constant);
            const ExprNode* tree = parameterControlExprs[slot];
            if (tree != nullptr && tree->valid == 1) continue;
            rejected.push_back(kFormulaKindTable[kind].invalidId + std::to_string(constant + 1));
            if (!refusedNow[slot])
                alert += FieldMessage(FormulaLabel(kind, constant), kStillRefusedMessage);
        }
    }
    if (!rejected.empty()) {
        SendToPanel(parameterControlPanel, BuildCheckInputErrorMessage(rejected));
        ShowHostAlert(alert);
        return;
    }

    // The order: a constant comes after those whose slots its formulas read (its own slot is
    // its previous value, not a dependency); first in, first out from a, b, c.
    bool dependsOn[kConstantCount][kConstantCount] = {};
    std::array<int, kConstantCount> inDegree{};
    for (int k = 0; k < kConstantCount; ++k) {
        for (int p = 0; p < kConstantCount; ++p) {
            if (p == k) continue;
            for (int kind = 0; kind < kFormulaKinds && !dependsOn[k][p]; ++kind) {
                dependsOn[k][p] =
                    ExprUsesSlot(parameterControlExprs[FormulaSlot(kind, k)], ConstantSlot(p));
            }
            if (dependsOn[k][p]) ++inDegree[k];
        }
    }
    std::deque<int> queue;
    for (int k = 0; k < kConstantCount; ++k) {
        if (inDegree[k] == 0) queue.push_back(k);
    }
    std::array<int, kConstantCount> order{};
    for (int n = 0; n < kConstantCount; ++n) {
        if (queue.empty()) {
            ShowHostAlert(kNoOrderAlert);
            return;
        }
        order[n] = queue.front();
        queue.pop_front();
        for (int k = 0; k < kConstantCount; ++k) {
            if (dependsOn[k][order[n]] && --inDegree[k] == 0) queue.push_back(k);
        }
    }

    // The values. A constant whose start, gap or step is not a finite number (\ln(-1), 1/0,
    // 10^{400}), or whose value they make is not, is refused as a formula that does not parse
    // is: under the keys of the formulas at fault that this event sent, then under their ids. It
    // keeps its value meanwhile, so that a constant computed from it is judged by its own
    // formulas alone. When any is refused, no constant changes and the refused formulas keep
    // their texts (their trees stay, so the next event refuses them again until corrected).
    const std::array<double, kConstantCount> before{gExprValueSlots.a, gExprValueSlots.b,
                                                    gExprValueSlots.c};
    std::vector<std::string> notFinite;
    std::array<bool, kParameterControlCount> atFault{};
    for (const int k : order) {
        double values[kFormulaKinds];
        for (int kind = 0; kind < kFormulaKinds; ++kind)
            values[kind] = EvaluateExprDefined(parameterControlExprs[FormulaSlot(kind, k)]);
        const double stepped = values[1] * values[2];
        const double value = values[0] + stepped;
        if (std::isfinite(value)) {
            *ConstantSlot(k) = value;
            continue;
        }
        // Each formula finite but their value not: gap x step overflows (those two are at
        // fault), or start + gap x step does (all three).
        const bool eachFinite = std::all_of(std::begin(values), std::end(values),
                                            [](double v) { return std::isfinite(v); });
        for (int kind = 0; kind < kFormulaKinds; ++kind) {
            const bool inOverflow = eachFinite && (kind != 0 || std::isfinite(stepped));
            if (inOverflow || !std::isfinite(values[kind])) {
                notFinite.push_back(kFormulaKindTable[kind].invalidId + std::to_string(k + 1));
                const int slot = FormulaSlot(kind, k);
                atFault[slot] = true;
                parameterControlTexts[slot] = textsBefore[slot];
                alert += FieldMessage(FormulaLabel(kind, k), kValueNotFiniteMessage);
            }
        }
    }
    if (!notFinite.empty()) {
        for (int k = 0; k < kConstantCount; ++k) *ConstantSlot(k) = before[k];
        std::vector<std::string> keys;
        for (const auto& [key, slot] : sentKeys)
            if (atFault[slot]) keys.push_back(key);
        notFinite.insert(notFinite.begin(), keys.begin(), keys.end());
        SendToPanel(parameterControlPanel, BuildCheckInputErrorMessage(notFinite));
        ShowHostAlert(alert);
        return;
    }
    SendToPanel(parameterControlPanel, BuildParameterCalculateMessage());
    RefreshPreview(*this);
}
