#include "catalog/CommandLists.h"

#include <cmath>

#include "catalog/Catalog.h"
#include "expression/Expression.h"

namespace {

// Appended under the field's title for an item that parses but has no finite value.
constexpr std::string_view kNotFiniteItemMessage = "Coordinate is not a finite number: '%s'.\n";

}  // namespace

bool ReadConstantItem(const std::string& item, const char* title, double* value,
                      std::vector<std::string>* errors)
{
    ClearExprErrors();
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    if (ParseExpr(root, item, title)) {
        const double v = EvaluateExpr(&root);
        if (std::isfinite(v)) {
            *value = v;
            return true;
        }
        SetExprErrorTitle(title);
        AppendExprMessage(kNotFiniteItemMessage, item);
    }
    errors->emplace_back(GetExprErrors());
    return false;
}

std::string FieldMessage(std::string_view title, std::string_view text)
{
    std::string line(title);
    line += ": ";
    line += text;
    line += '\n';
    return line;
}

std::string CommandFieldLabel(int32_t category, int32_t index, int32_t field)
{
    const CatalogCommand* command = FindCatalogCommand(category, index);
    if (command != nullptr && field >= 0 &&
        static_cast<std::size_t>(field) < command->textFields.size())
        return command->textFields[static_cast<std::size_t>(field)].label;
    return "parameterValue" + std::to_string(field + 1);
}
