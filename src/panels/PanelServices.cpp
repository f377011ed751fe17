// The handlers of the panels' events that the listeners call. These bodies do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::OnToolPanelEvent(const char*) {}
void Sorvane::OnSettingPanelEvent(const char*) {}
void Sorvane::On3DSettingPanelEvent(const char*) {}
void Sorvane::OnDrawingSettingPanelEvent(const char*) {}
void Sorvane::OnDrawPiecewisePanelEvent(const char*) {}
void Sorvane::OnImportAssetsPanelEvent(const char*) {}
void Sorvane::OnParameterControlPanelEvent(const char*) {}
