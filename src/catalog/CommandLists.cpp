/*
 * Reads and checks the items of list fields, and words the messages reported under a field's title
 * or label. ReadConstantItem clears the parse-message buffer, then parses one item as a constant
 * formula and evaluates it, so each failure carries only its own messages. CheckListItems vets the
 * split items, reporting an empty field, blank items or a wrong count. The remaining helpers
 * format "title: text" lines and fall back to the field id when the catalogue has no label.
 */
#include "catalog/CommandLists.h"

#include <cmath>

#include "catalog/Catalog.h"
#include "expression/Expression.h"

namespace {

// Appended under the field's title for an item that parses but has no finite value.
constexpr std::string_view kNotFiniteItemMessage = "Coordinate is not a finite number: '%s'.\n";
// An item with nothing in it, about which the parser has nothing to say (after the items' numbers
// when a list names them).
constexpr std::string_view kBlankItemMessage = "값이 비어 있습니다.";
// Said, after the point's number, of a point whose place in the document is not finite.
constexpr std::string_view kPointNotPlacedMessage = "번째 점은 좌표가 너무 커서 찍을 수 없습니다.";

}  // namespace

bool ReadConstantItem(const std::string& item, const char* title, double* value,
                      std::vector<std::string>* errors)
{
    // Blank items are refused before parsing, because the parser has no message for them.
    if (IsBlankText(item)) {
        errors->push_back(FieldMessage(title, kBlankItemMessage));
        return false;
    }
    ClearExprErrors();
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    if (ParseExpr(root, item, title)) {
        const double v = EvaluateExpr(&root);
        if (std::isfinite(v)) {
            *value = v;
            return true;
        }
        // A tree that parses but evaluates to NaN or infinity gets its message appended to the
        // same buffer under the title, with the item text filling the %s. So both failure paths
        // push the text of one buffer.
        SetExprErrorTitle(title);
        AppendExprMessage(kNotFiniteItemMessage, item);
    }
    errors->emplace_back(GetExprErrors());
    return false;
}

double CompiledFieldValue(ExprNode* tree)
{
    // Only a tree marked valid 1 is evaluated. Any other tree gives NaN, which fails every later
    // finiteness test.
    return tree != nullptr && tree->valid == 1 ? EvaluateExpr(tree) : std::nan("");
}

bool IsBlankText(std::string_view text)
{
    return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
}

std::string PointNotPlacedMessage(std::string_view label, std::size_t number)
{
    return FieldMessage(label, std::to_string(number) + std::string(kPointNotPlacedMessage));
}

std::string CommandFieldId(int32_t field) { return "parameterValue" + std::to_string(field + 1); }

bool CheckListItems(std::string_view text, const std::vector<std::string>& items, std::size_t group,
                    bool required, std::string_view label, std::vector<std::string>* errors)
{
    if (IsBlankText(text)) {
        if (required) errors->push_back(FieldMessage(label, kFieldEmptyMessage));
        return !required;
    }
    std::string blanks;
    // Numbers the blank items from 1: the items "1", " ", "3" and "" give "2번째, 4번째" ahead of the
    // blank-item message.
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!IsBlankText(items[k])) continue;
        if (!blanks.empty()) blanks += ", ";
        blanks += std::to_string(k + 1) + "번째";
    }
    if (!blanks.empty()) {
        errors->push_back(FieldMessage(label, blanks + " " + std::string(kBlankItemMessage)));
        return false;
    }
    // A group of 0 or 1 skips the count check, which also keeps the modulo away from 0. With group
    // 2 and 5 items, the message names 2 and 5.
    if (group > 1 && items.size() % group != 0) {
        errors->push_back(FieldMessage(label, "값을 쉼표로 구분하여 " + std::to_string(group) +
                                                  "개씩 입력하세요. (현재 " +
                                                  std::to_string(items.size()) + "개)"));
        return false;
    }
    return true;
}

std::string FieldMessage(std::string_view title, std::string_view text)
{
    std::string line(title);
    line += ": ";
    line += text;
    line += '\n';
    return line;
}

std::string RefusedFormulaMessages(std::string_view text, uint32_t flags, const char* title)
{
    ClearExprErrors();
    ExprNode root;
    root.SetFlags(flags);
    // The parse result is ignored; only the messages it leaves in the buffer are used.
    ParseExpr(root, text, title);
    const std::string_view messages = GetExprErrors();
    return messages.empty() ? FieldMessage(title, kFieldEmptyMessage) : std::string(messages);
}

std::string CommandFieldLabel(int32_t category, int32_t index, int32_t field)
{
    const CatalogCommand* command = FindCatalogCommand(category, index);
    if (command != nullptr && field >= 0 &&
        static_cast<std::size_t>(field) < command->textFields.size())
        return command->textFields[static_cast<std::size_t>(field)].label;
    return CommandFieldId(field);
}
