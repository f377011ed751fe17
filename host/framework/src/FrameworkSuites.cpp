/*
 * Defines the four framework suite pointers, each starting null.
 */
#include "framework/FrameworkSuites.h"

const BasicSuite* sBasic = nullptr;
const AccessSuite* sAccess = nullptr;
const PluginSuite* sPlugin = nullptr;
const NotifierSuite* sNotifier = nullptr;
