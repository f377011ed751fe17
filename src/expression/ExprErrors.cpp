/*
 * Collects parse messages in the shared buffer gExprErrorBuffer, each prefixed by the current
 * title in gExprErrorTitle. AppendExprMessage first expands the template into a std::string, then
 * copies the line in only if all of it fits under kExprErrorFillLimit. Once a line does not fit,
 * the full flag drops it and every later line until ClearExprErrors. GetExprErrors views the text
 * up to the fill position.
 */
#include "expression/ExprErrors.h"

#include <cstring>
#include <string>

#include "expression/ExprState.h"

void ClearExprErrors()
{
    std::memset(gExprErrorBuffer.text, 0, sizeof(gExprErrorBuffer.text));
    gExprErrorBuffer.fill = 0;
    gExprErrorBuffer.full = false;
}

void SetExprErrorTitle(const char* title)
{
    if (title == nullptr) title = "error message";
    const size_t length = strnlen(title, kExprErrorTitleMax);
    std::memcpy(gExprErrorTitle.text, title, length);
    gExprErrorTitle.text[length] = '\0';
}

void AppendExprMessage(std::string_view messageTemplate, std::string_view text, int32_t number)
{
    if (gExprErrorBuffer.full) return;
    std::string line = gExprErrorTitle.text;
    line += ": ";
    for (size_t i = 0; i < messageTemplate.size(); ++i) {
        // A '%' as the last character, or followed by anything other than s or d, is copied as it
        // stands.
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
    // A negative fill position also counts as full, so the copy offset below is never negative.
    if (gExprErrorBuffer.fill < 0 ||
        static_cast<size_t>(gExprErrorBuffer.fill) + line.size() > kExprErrorFillLimit) {
        gExprErrorBuffer.full = true;
        return;
    }
    std::memcpy(gExprErrorBuffer.text + gExprErrorBuffer.fill, line.data(), line.size());
    gExprErrorBuffer.fill += static_cast<int32_t>(line.size());
    gExprErrorBuffer.text[gExprErrorBuffer.fill] = '\0';
}

std::string_view GetExprErrors()
{
    return std::string_view(gExprErrorBuffer.text, static_cast<size_t>(gExprErrorBuffer.fill));
}
