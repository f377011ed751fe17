#pragma once
// The host's state as JSON, for people and tests to look at (the keys are described in
// docs/scenarios.md), and the host log.

#include <string>

#include "hostsim/HostApp.h"

namespace hostsim {

// The host's state: documents with layers and art, alerts, tools, menus, notifiers,
// annotators, panels, timers, panel messages, actions, cursor, invalidated rectangles, undo texts.
std::string WriteStateJson(const HostApp& host);

// One art as JSON (the objects of the "art" lists).
std::string WriteArtJson(const HostApp& host, const Document& doc, const Art& art);

// A colour as JSON: {"kind":"cmyk","c":..,"m":..,"y":..,"k":..}, {"kind":"gray","gray":..},
// {"kind":"rgb","r":..,"g":..,"b":..}, {"kind":"none"} or {"kind":"other"}; the components
// exactly as stored.
std::string WriteColorJson(const Color& color);

// The host log: one JSON object per line.
std::string WriteLogLines(const HostApp& host);

}  // namespace hostsim
