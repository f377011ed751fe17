// Start-up, post-start-up and shut-down of the plug-in object.

#include "annotator/Annotator.h"
#include "shell/HostSuites.h"
#include "shell/Sorvane.h"

HostErr Sorvane::StartupPlugin(InterfaceMessage* message) {
  if (HostErr error = framework::Plugin::StartupPlugin(message)) return error;
  startupCompleted = 0;
  return kNoErr;
}

HostErr Sorvane::PostStartupPlugin() {
  HostErr error = kNoErr;
  if (sUser != nullptr)
    error = sUser->CreateCursorResourceManager(pluginRef, &cursorResourceManager);
  AcquireOptionalSuites();
  if (sCharFeatures != nullptr) {
    sCharFeatures->Create(&xLabelCharFeatures);
    sCharFeatures->Create(&yLabelCharFeatures);
    sCharFeatures->Create(&oLabelCharFeatures);
  }
  return error;
}

HostErr Sorvane::ShutdownPlugin(InterfaceMessage*) { return kNoErr; }
