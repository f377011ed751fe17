#include "platform/Control.h"

#include "Internal.h"

namespace platform::control {

void Reset()
{
    // Windows first: nothing else refers to them, and their procedures are not called.
    detail::ResetWindows();
    detail::ResetModules();
    detail::ResetLibraries();
    detail::ResetPanelBridge();
    detail::ResetMessageBoxes();
    detail::ResetShell();
    detail::ResetCom();
    detail::ResetClock();
    detail::ResetFiles();
    detail::ResetMemory();
    detail::ResetClipboard();
    detail::ResetEnvironment();
}

}  // namespace platform::control
