/*
 * Reads a tool text as a constant formula, else as a setting number.
 */
#include "panels/ToolInput.h"

#include "expression/Expression.h"
#include "hostaccess/SettingsFormat.h"

double ReadToolParameterValue(std::string_view text)
{
    // value_or's argument is computed on every call.
    return ConstantTextValue(text).value_or(ReadSettingReal(text));
}
