#include "expression/ExprErrors.h"

#include <cstring>
#include <string>

#include "expression/ExprState.h"

void ClearExprErrors()
{
    std::memset(exprErrorBuffer.text, 0, sizeof(exprErrorBuffer.text));
    exprErrorBuffer.fill = 0;
    exprErrorBuffer.full = false;
}

void SetExprErrorTitle(const char* title)
{
    if (title == nullptr) title = "error message";
    const size_t length = strnlen(title, kExprErrorTitleMax);
    std::memcpy(exprErrorTitle.text, title, length);
    exprErrorTitle.text[length] = '\0';
}

void AppendExprMessage(std::string_view messageTemplate, std::string_view text, int32_t number)
{
    if (exprErrorBuffer.full) return;
    std::string line = exprErrorTitle.text;
    line += ": ";
    for (size_t i = 0; i < messageTemplate.size(); ++i) {
        if (messageTemplate[i] == '%' && i + 1 < messageTemplate.size()) {
            const char kind = messageTemplate[i + 1];
            if (kind == 's') {
                line += text;
                ++i;
                continue;
            }
            if (kind == 'd') {
                line += std::to_string(number);
                ++i;
                continue;
            }
        }
        line += messageTemplate[i];
    }
    if (exprErrorBuffer.fill < 0 ||
        static_cast<size_t>(exprErrorBuffer.fill) + line.size() > kExprErrorFillLimit) {
        exprErrorBuffer.full = true;
        return;
    }
    std::memcpy(exprErrorBuffer.text + exprErrorBuffer.fill, line.data(), line.size());
    exprErrorBuffer.fill += static_cast<int32_t>(line.size());
    exprErrorBuffer.text[exprErrorBuffer.fill] = '\0';
}

std::string_view GetExprErrors()
{
    return std::string_view(exprErrorBuffer.text, static_cast<size_t>(exprErrorBuffer.fill));
}
