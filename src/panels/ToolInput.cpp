#include "panels/ToolInput.h"

#include "expression/Expression.h"
#include "hostaccess/SettingsFormat.h"

double ReadToolParameterValue(std::string_view text)
{
    const ExprErrorBuffer savedErrors = gExprErrorBuffer;
    const ExprErrorTitle savedTitle = gExprErrorTitle;
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    const double value = ParseExprNoTitle(root, text) ? EvaluateExpr(&root) : ReadSettingReal(text);
    gExprErrorBuffer = savedErrors;
    gExprErrorTitle = savedTitle;
    return value;
}
