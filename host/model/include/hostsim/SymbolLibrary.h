#pragma once
// Symbol libraries: the host's own library format is an SVG file whose <symbol> elements are
// the symbols, so that a drawn library can be shipped and viewed in any browser:
//
//   <svg xmlns="http://www.w3.org/2000/svg">
//     <symbol id="arrow1" data-name="화살표 1" viewBox="-10 -5 12 10">
//       <path d="M 0 0 L -10 -5 L -10 5 Z" fill="#000000"/>
//     </symbol>
//   </svg>
//
// The file is read as XML (with pugixml): it must be well-formed; entities and character
// references are decoded, entities a document type declares are not. Symbols may stand anywhere
// below the root element, their shapes anywhere below them; symbols do not nest.
// The symbol's name is its data-name attribute (its id when there is none); data-listed="false"
// makes it an unlisted symbol. Inside a symbol the shapes are <path> (d with the commands
// M L H V C S Q Z, absolute and relative), <polygon>, <polyline> and <rect>, with the paint
// attributes fill, stroke and stroke-width (colours "#rgb", "#rrggbb", "none", "black",
// "white"; fill defaults to black). transform attributes are not read. SVG's y axis runs down;
// the shapes are turned into artwork units with y up (y becomes -y). Arrowhead symbols are
// drawn with the tip at the origin pointing along +x, one unit being one stroke width.

#include <string>
#include <string_view>
#include <vector>

#include "hostsim/Model.h"

namespace hostsim {

struct SymbolLibraryResult {
    bool ok = false;
    std::string error;            // what went wrong, when not ok
    std::size_t offset = 0;       // byte offset of the problem in the text (an element's "<")
    std::vector<Symbol> symbols;  // ids 0: the caller gives them ids
};

// Reads a library text. Never throws; malformed input gives ok false with a message.
SymbolLibraryResult ParseSymbolLibrary(std::string_view svg);

// A viewBox attribute "x y width height"; valid when it holds four numbers and a positive size.
struct SvgViewBox {
    bool valid = false;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};
SvgViewBox ReadSvgViewBox(std::string_view text);

// The drawing of an SVG file as the host imports one, read with the same shapes and paint as
// symbols: every shape element below the root outside <symbol>, <defs>, <clipPath>, <mask>,
// <pattern> and <marker>, and every <use> of a symbol (its shapes mapped from the symbol's
// viewBox into the use's x, y, width and height, centred and kept in proportion; without a
// viewBox, width or height only moved by x and y) or of a shape element (moved by x and y).
// Uses do not reach through other uses. Units are the SVG's own, y flipped (y becomes -y).
struct SvgDrawing {
    bool ok = false;
    std::string error;
    std::size_t offset = 0;  // byte offset of the problem in the text
    SvgViewBox viewBox;      // the root's
    // The shapes of each drawn element, in paint order (a <path> of several sub-paths gives
    // several shapes).
    std::vector<std::vector<SymbolShape>> elements;
};
SvgDrawing ParseSvgDrawing(std::string_view svg);

// Reads SVG path data into subpaths (y as written, not flipped). false with a message on error.
bool ParsePathData(std::string_view d, std::vector<SymbolShape>* shapes, std::string* error);

}  // namespace hostsim
