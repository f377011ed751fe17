#include "hostaccess/PluginVersion.h"

// Exported so that the host and installers can read the version without calling in.
extern "C" {
__attribute__((visibility("default"))) int sorvaneVersion = kSorvaneVersion;
}
