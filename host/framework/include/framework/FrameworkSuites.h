#pragma once
// The suite pointers the framework itself calls through. They are process-wide pointers of the
// plug-in (declared again, identically, in the plug-in's own list of suite pointers) and are
// defined here so that the framework stands on its own; the plug-in's suite tables name their
// addresses like those of every other suite.

#include "sdk/Sdk.h"

// The host's basic suite, stored by the entry point from every message.
extern const BasicSuite* sBasic;

extern const AccessSuite* sAccess;
extern const PluginSuite* sPlugin;
extern const NotifierSuite* sNotifier;
