// The panel bridge's operations that the shell calls. These bodies do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::CreatePanelControllers() {}

std::string Sorvane::Build3DSettingMessage() { return {}; }
std::string Sorvane::BuildDrawPiecewiseMessage() { return {}; }
std::string Sorvane::BuildDoSettingMessage() { return {}; }
std::string Sorvane::BuildImportAssetsMessage() { return {}; }
std::string Sorvane::BuildExecuteCommandMessage() { return {}; }
std::string Sorvane::BuildSelectToolMessage() { return {}; }
std::string Sorvane::BuildCheckInputErrorMessage(const std::vector<std::string>&) { return {}; }

void Sorvane::OnCommandPanelEvent(const char*) {}
void Sorvane::OnToolPanelEvent(const char*) {}
void Sorvane::OnSettingPanelEvent(const char*) {}
void Sorvane::OnImportAssetsPanelEvent(const char*) {}
void Sorvane::OnParameterControlPanelEvent(const char*) {}
