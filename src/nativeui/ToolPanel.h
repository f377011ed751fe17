#pragma once
// The native tool-parameter panel: the controls the plug-in puts on the host panel's window, laid
// out for the active tool (Sorvane::CreateToolPanelControls, Sorvane::LayoutToolPanel), and the
// panel window's procedure that turns edits, steps, check boxes and option buttons into the
// remembered tool inputs and the live tool parameters (Sorvane::HandleToolPanelMessage).

#include <cstdint>

#include "platform/Types.h"

class Sorvane;

// The window property on the panel window that holds the plug-in object.
inline constexpr char kToolPanelProperty[] = "TPNL";

// Control ids: labels 0, edits 50 + i, check boxes 60 + j, option buttons 80 + 4 k + n (option
// k, choice n).
inline constexpr int32_t kToolPanelEditId = 50;
inline constexpr int32_t kToolPanelCheckId = 60;
inline constexpr int32_t kToolPanelRadioId = 80;

// The panel window's procedure after subclassing: the messages the plug-in object handles set
// toolParamChanged and answer 0; the painting of the window's background and the colours of its
// labels and edits are answered by the UI theme (AnswerToolPanelPaintMessage); the others go to
// the window's previous procedure.
std::intptr_t ToolPanelWndProc(platform::WindowHandle window, uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam);

// The panel window's previous procedure with the message; 0 without one (or without a plug-in).
std::intptr_t CallToolPanelBaseProc(Sorvane* plugin, platform::WindowHandle window,
                                    uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
