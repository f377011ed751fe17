#pragma once
// A document as SVG, for people and tests to look at.

#include <string>

#include "hostsim/HostApp.h"

namespace hostsim {

// The document as SVG in artwork units (y flipped so that up is up): paths with fill, stroke,
// width and dash; groups; compound paths as one even-odd path; clip groups; point text with
// its font; placed art as a labelled frame; symbol instances and arrowheads from their symbols;
// CMYK and gray shown as plain RGB. The artboards and the view are drawn as thin frames and the
// anchors of selected paths as small squares, in a group with id "host-overlay".
std::string WriteDocumentSvg(const HostApp& host, const Document& doc);

// A colour as red, green and blue from 0 to 1, as the SVG shows it: grey and process colours
// by the naive conversion (components held to 0-1), other kinds mid grey.
struct RgbValues {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};
RgbValues ColorToRgb(const Color& c);

// The SVG colour ("#rrggbb") a colour is shown in; CMYK and gray become plain RGB with each
// component clamped to 0..1 (so that black written as 100 and as 1 both show black).
std::string SvgColor(const Color& color);

}  // namespace hostsim
