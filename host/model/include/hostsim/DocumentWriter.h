#pragma once
// Writes what the host holds so that people and tests can look at it: the whole state as JSON,
// a document as SVG, the recorded annotator drawing as an SVG overlay, and the host log.
// The JSON keys are described in docs/scenarios.md.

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

// The document as SVG in artwork units (y flipped so that up is up): paths with fill, stroke,
// width and dash; groups; compound paths as one even-odd path; clip groups; point text with
// its font; placed art as a labelled frame; symbol instances and arrowheads from their symbols;
// CMYK and gray shown as plain RGB. The artboards and the view are drawn as thin frames and the
// anchors of selected paths as small squares, in a group with id "host-overlay".
std::string WriteDocumentSvg(const HostApp& host, const Document& doc);

// The last annotation pass as SVG in view pixels (the size of the current view).
std::string WritePreviewSvg(const HostApp& host);

// The host log: one JSON object per line.
std::string WriteLogLines(const HostApp& host);

// The SVG colour ("#rrggbb") a colour is shown in; CMYK and gray become plain RGB with each
// component clamped to 0..1 (so that black written as 100 and as 1 both show black).
std::string SvgColor(const Color& color);

}  // namespace hostsim
