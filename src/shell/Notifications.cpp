// Notifications from the host: view and selection changes, documents, panels, brightness.

#include "shell/Sorvane.h"

HostErr Sorvane::Notify(NotifierMessage*) { return kNoErr; }
