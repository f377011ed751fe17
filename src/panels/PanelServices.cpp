// The panel bridge's operations that the shell calls. These bodies do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::CreatePanelControllers() {}

void Sorvane::OnToolPanelEvent(const char*) {}
void Sorvane::OnSettingPanelEvent(const char*) {}
void Sorvane::OnImportAssetsPanelEvent(const char*) {}
void Sorvane::OnParameterControlPanelEvent(const char*) {}
