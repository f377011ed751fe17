#include "catalog/FieldTables.h"

#include <algorithm>
#include <cstddef>

FieldCountTable gFieldCounts;
FieldKindTable gFieldKind;

namespace {

struct FixedFieldKind {
    int category;
    int command;
    int position;
    int32_t kind;
};

// The text fields that are not constant formulas, applied in this order after every field
// has been set to kFieldConstant. Labels are given for the reader.
constexpr FixedFieldKind kFixedFieldKinds[] = {
    {0, 2, 0, 0},    // 수식 입력
    {0, 5, 0, 0},    // 저장 경로
    {0, 5, 1, 0},    // 파일 이름
    {2, 1, 0, 128},  // 점의 좌표 입력
    {2, 2, 0, 3},    // f(x)를 입력
    {2, 3, 0, 5},    // x(t)를 입력
    {2, 3, 1, 5},    // y(t)를 입력
    {2, 4, 0, 128},  // 중심의 좌표
    {2, 8, 0, 115},  // 사칙 연산 식
    {2, 9, 0, 3},    // f(x)
    {2, 9, 1, 128},  // 단면을 그릴 x의 값들
    {3, 1, 0, 128},  // 점의 좌표 입력
    {3, 2, 0, 5},    // x(t)를 입력
    {3, 2, 1, 5},    // y(t)를 입력
    {3, 2, 2, 5},    // z(t)를 입력
    {3, 3, 0, 128},  // 원의 중심 좌표
    {3, 3, 1, 128},  // 원 평면의 법선벡터
    {3, 3, 3, 128},  // 투영평면의 법선벡터
    {3, 3, 4, 128},  // 투영평면이 지나는 점
    {3, 3, 5, 128},  // 평행광선의 방향벡터
};

}  // namespace

bool IsCompiledFieldKind(int32_t kind)
{
    return kind == kFieldConstant || kind == kFieldFormulaX || kind == kFieldFormulaT ||
           kind == kFieldCurveFormulaX || kind == kFieldCurveFormulaT;
}

void BuildCommandFieldTables()
{
    gFieldCounts = {};
    gFieldKind = {};
    const size_t categories =
        std::min<size_t>(CommandCatalog.commands.size(), kFigureCategoryCount);
    for (size_t c = 0; c < categories; ++c) {
        const std::vector<CatalogCommand>& list = CommandCatalog.commands[c];
        const size_t commands = std::min<size_t>(list.size(), kMaxCommandsPerCategory);
        for (size_t i = 0; i < commands; ++i) {
            const CatalogCommand& cmd = list[i];
            FieldCountRecord& record = gFieldCounts[c][i];
            record.textCount =
                static_cast<int32_t>(std::min<size_t>(cmd.textFields.size(), kMaxTextFields));
            record.checkCount =
                static_cast<int32_t>(std::min<size_t>(cmd.checkLabels.size(), kMaxCheckBoxes));
            record.listCount =
                static_cast<int32_t>(std::min<size_t>(cmd.optionLists.size(), kMaxOptionLists));
            for (int32_t l = 0; l < record.listCount; ++l) {
                record.optionCount[l] = static_cast<int32_t>(
                    std::min<size_t>(cmd.optionLists[l].size(), kMaxOptionsPerList));
            }
            for (int32_t f = 0; f < record.textCount; ++f) gFieldKind[c][i][f] = kFieldConstant;
        }
    }
    // A fixed kind applies only to a field the command has.
    for (const FixedFieldKind& fixed : kFixedFieldKinds) {
        if (fixed.position < gFieldCounts[fixed.category][fixed.command].textCount) {
            gFieldKind[fixed.category][fixed.command][fixed.position] = fixed.kind;
        }
    }
}
