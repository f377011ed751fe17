// The input checks of the figure commands and of the piecewise function: compiling a command's
// text fields into paramExpr, checking the stored states, and the piecewise states from their
// trees.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CommandLists.h"
#include "catalog/FieldTables.h"
#include "expression/Expression.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphFitting.h"
#include "plugin/Sorvane.h"

namespace {

std::string NumberedId(std::string_view prefix, int32_t number, std::string_view suffix = {})
{
    std::string id(prefix);
    id += std::to_string(number);
    id += suffix;
    return id;
}

void Append(std::vector<std::string>* list, std::string id)
{
    if (list != nullptr) list->push_back(std::move(id));
}

// A piecewise tree is valid when it exists and its last parse succeeded.
bool IsValidTree(const ExprNode* tree) { return tree != nullptr && tree->valid == 1; }

// The narrowest piece the graph draws (its sampling takes ends closer than this as one point).
constexpr double kNarrowestPiece = 1e-7;

// Boundary b under the fields that show it: the left end of piece b, the right end of piece
// b - 1.
void AppendBoundaryIds(std::vector<std::string>* list, int32_t b, int32_t lastPiece)
{
    if (b <= lastPiece) Append(list, NumberedId("piecewiseRange", b + 1, "Left"));
    if (b > 0) Append(list, NumberedId("piecewiseRange", b, "Right"));
}

// The value given at inner boundary k under its id and under the key the panel sends it with.
void AppendBoundaryValueIds(std::vector<std::string>* list, int32_t k)
{
    Append(list, NumberedId("piecewiseFuncVal", k + 1));
    Append(list, NumberedId("piecewiseFunc", k + 1, "FuncValue"));
}

}  // namespace

bool CheckPiecewiseValues(const PiecewiseInput& pw, int32_t lastPiece,
                          std::vector<std::string>* errorIds)
{
    if (lastPiece < 0 || lastPiece >= kPieceCount) return false;
    bool sound = true;
    double ends[kBoundaryCount] = {};
    bool known[kBoundaryCount] = {};
    for (int32_t b = 0; b <= lastPiece + 1; ++b) {
        if (!IsValidTree(pw.boundaryExpr[b])) continue;
        ends[b] = EvaluateExprDefined(pw.boundaryExpr[b]);
        known[b] = std::isfinite(ends[b]);
        if (known[b]) continue;
        sound = false;
        AppendBoundaryIds(errorIds, b, lastPiece);
    }
    for (int32_t k = 0; k <= lastPiece; ++k) {
        if (!known[k] || !known[k + 1] || ends[k + 1] - ends[k] > kNarrowestPiece) continue;
        sound = false;
        Append(errorIds, NumberedId("piecewiseRange", k + 1, "Left"));
        Append(errorIds, NumberedId("piecewiseRange", k + 1, "Right"));
    }
    // A piece is sampled precision x (8 per \abs node + 8) times, within the graphs' sample limit.
    for (int32_t k = 0; k <= lastPiece; ++k) {
        const int64_t absCount = IsValidTree(pw.pieceExpr[k]) ? AbsCount(pw.pieceExpr[k]) : 0;
        const int64_t intervals = int64_t{pw.piecePrecision[k]} * (8 * absCount + 8);
        if (pw.piecePrecision[k] >= 1 && intervals < kGraphSampleLimit) continue;
        sound = false;
        Append(errorIds, NumberedId("piecewiseFunc", k + 1, "SegNum"));
    }
    for (int32_t k = 0; k < lastPiece; ++k) {
        if (pw.boundaryKind[k] < 0 || pw.boundaryKind[k] > 2) {
            sound = false;
            Append(errorIds, NumberedId("piecewiseWhere", k + 1));
        }
        // A value given at an inner boundary is drawn as its dot.
        if (pw.boundaryKind[k] != 2 || !IsValidTree(pw.boundaryValueExpr[k])) continue;
        if (std::isfinite(EvaluateExprDefined(pw.boundaryValueExpr[k]))) continue;
        sound = false;
        AppendBoundaryValueIds(errorIds, k);
    }
    // The ratio gives the unit when no reference segment is found, as a function graph's does.
    if (!ReadGraphRatio(pw.piecewiseRatioText)) {
        sound = false;
        Append(errorIds, "piecewiseRatio");
    }
    return sound;
}

bool Sorvane::CompileCommandParameter(int32_t category, int32_t command, int32_t position,
                                      std::vector<std::string>* errorIds)
{
    if (!IsCommandCell(category, command) || position < 0 || position >= kCommandTextFields) {
        return false;
    }
    ClearExprErrors();
    const int32_t kind = gFieldKind[category][command][position];
    if (IsCompiledFieldKind(kind)) {
        const std::string& text = paramText[category][command][position];
        DeleteExpr(paramExpr[position]);
        paramExpr[position] = nullptr;
        auto* root = new ExprNode();
        root->SetFlags(static_cast<ExprVarFlags>(kind));
        paramExpr[position] = root;
        paramExprCommand[position] = CommandCell{category, command};
        paramExprText[position] = text;
        if (!ParseExpr(*root, text, paramTitle[position].c_str())) {
            if (IsBlankText(text)) {
                commandInputErrors.push_back(FieldMessage(
                    CommandFieldLabel(category, command, position), kFieldEmptyMessage));
            } else {
                std::string error = text;
                error += '(';
                error += GetExprErrors();
                error += ')';
                commandInputErrors.push_back(std::move(error));
            }
            Append(errorIds, CommandFieldId(position));
            paramState[category][command][position] = kParamInvalid;
            return false;
        }
    }
    paramState[category][command][position] = kParamValid;
    return true;
}

bool Sorvane::ValidateCommandParameters(std::vector<std::string>* errorIds, int32_t skippedField,
                                        bool statesOnly)
{
    const int32_t category = currentCommandCategory;
    const int32_t index = currentCommandIndex;
    if (!IsCommandCell(category, index)) return false;
    const int32_t count = gFieldCounts[category][index].textCount;
    if (errorIds != nullptr && !statesOnly) {
        for (int32_t f = 0; f < count; ++f) {
            if (f != skippedField) CompileCommandParameter(category, index, f, errorIds);
        }
        return commandInputErrors.empty();
    }
    bool allValid = true;
    for (int32_t f = 0; f < count; ++f) {
        if (f == skippedField || paramState[category][index][f] == kParamValid) continue;
        allValid = false;
        Append(errorIds, CommandFieldId(f));
    }
    return allValid;
}

bool Sorvane::ValidatePiecewiseInputs(int32_t lastPieceIndex, int32_t,
                                      std::vector<std::string>* errorIds)
{
    // Pieces 0 .. last and boundaries 0 .. last + 1 must lie inside the tables.
    if (lastPieceIndex < 0 || lastPieceIndex >= kPieceCount) return false;
    PiecewiseInput& pw = piecewiseInput;
    const int32_t last = lastPieceIndex;
    if (errorIds == nullptr) {
        for (int32_t b = 0; b <= last + 1; ++b) {
            if (pw.boundaryState[b] != kParamValid) return false;
            if (b <= last && pw.pieceState[b] != kParamValid) return false;
            if (b <= last - 1 && pw.boundaryKind[b] == 2 &&
                pw.boundaryValueState[b] != kParamValid) {
                return false;
            }
        }
        // The ranges are judged by their values now: a, b and c may have changed since.
        return CheckPiecewiseValues(pw, last, nullptr);
    }
    const std::size_t before = errorIds->size();
    for (int32_t b = 0; b <= last + 1; ++b) {
        // A boundary between two pieces is named under both of its panel fields.
        if (IsValidTree(pw.boundaryExpr[b])) {
            pw.boundaryState[b] = kParamValid;
        } else {
            AppendBoundaryIds(errorIds, b, last);
            pw.boundaryState[b] = kParamInvalid;
        }
        if (b <= last) {
            if (IsValidTree(pw.pieceExpr[b])) {
                pw.pieceState[b] = kParamValid;
            } else {
                errorIds->push_back(NumberedId("piecewiseFunc", b + 1));
                pw.pieceState[b] = kParamInvalid;
            }
        }
        if (b <= last - 1) {
            if (pw.boundaryKind[b] != 2 || IsValidTree(pw.boundaryValueExpr[b])) {
                pw.boundaryValueState[b] = kParamValid;
            } else {
                AppendBoundaryValueIds(errorIds, b);
                pw.boundaryValueState[b] = kParamInvalid;
            }
        }
    }
    // Ranges whose ends are no numbers or do not increase, and given values that are no
    // numbers; their states stay those of the parse, since the values may change with a, b and
    // c.
    CheckPiecewiseValues(pw, last, errorIds);
    return errorIds->size() == before;
}
