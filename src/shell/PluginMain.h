#pragma once
// The plug-in's one exported entry point. The host calls it for every message with a caller and
// a selector string and the message record (whose head is a MessageData).

#include "sdk/Messages.h"

// Stores the message's basic suite; creates the plug-in object at "SP Interface" / "Startup"
// (kOutOfMemoryErr when it cannot be made), deletes it at "Shutdown" and after a failed
// start-up, rebuilds it at "SP Access" / "Reload" and hands every other message to
// Sorvane::Message. '!MSG' is answered 0; a message without an object is answered 0. Any other
// non-zero result goes to the error report and is returned. Never throws.
extern "C" __attribute__((visibility("default"))) HostErr PluginMain(const char* caller,
                                                                     const char* selector,
                                                                     void* message);
