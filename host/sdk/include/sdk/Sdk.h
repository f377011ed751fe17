#pragma once
// Everything a plug-in sees of the host.

#include "sdk/ArtSuites.h"
#include "sdk/BasicSuite.h"
#include "sdk/DocumentSuites.h"
#include "sdk/HostTypes.h"
#include "sdk/ImageSuites.h"
#include "sdk/Messages.h"
#include "sdk/PlacedSuites.h"
#include "sdk/ShellSuites.h"
#include "sdk/StyleSuites.h"
#include "sdk/TextSuites.h"
