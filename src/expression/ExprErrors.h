#pragma once

// The parse message buffer (gExprErrorBuffer) and its title (gExprErrorTitle).
//
// Each message is appended as the title, ": " and the message text. A message whose whole
// text would take the fill position beyond 1,020 bytes sets the full flag; it and every later
// message are dropped until ClearExprErrors.

#include <cstdint>
#include <string_view>

// Fill position 0, full flag cleared, all 1,024 bytes zeroed. The title stays.
void ClearExprErrors();

// Sets the title to the first 63 bytes of the text, or to "error message" for null.
void SetExprErrorTitle(const char* title);

// Appends one message made from a message template and one user text: every "%s" of the
// template is replaced by the text (used as data, never as a format) and every "%d" by the
// number. The template comes from the engine's own fixed texts.
void AppendExprMessage(std::string_view messageTemplate, std::string_view text = {},
                       int32_t number = 0);

// The messages collected since the last clear.
std::string_view GetExprErrors();
