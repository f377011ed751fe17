#include "panels/ToolInput.h"

#include "expression/Expression.h"
#include "shell/SettingsFile.h"

double ReadToolParameterValue(std::string_view text)
{
    const ExprErrorBuffer savedErrors = exprErrorBuffer;
    const ExprErrorTitle savedTitle = exprErrorTitle;
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    const double value = ParseExprNoTitle(root, text) ? EvaluateExpr(&root) : ReadSettingReal(text);
    exprErrorBuffer = savedErrors;
    exprErrorTitle = savedTitle;
    return value;
}
