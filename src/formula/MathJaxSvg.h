#pragma once
// Reading the SVG that MathJax makes of a typeset formula into flat lists of drawing steps,
// every coordinate already mapped through the transforms in effect at its element.

#include <cstddef>
#include <map>
#include <vector>

#include "formula/SvgGeometry.h"

// List index → index of the "!clipRect" list of the svg element that clips it.
using ClipIndexMap = std::map<std::size_t, std::size_t>;

// Parses svg (NUL-terminated; null reads as empty) and appends to lists one SvgCommandList per
// drawable element (svg, use, path, rect, line, text, ellipse, polygon) in document order,
// filling clipMap for the lists drawn inside an svg element that clips. Glyphs that the glyph
// table knows become text steps unless outlineLetters is set. Nothing is reported: what cannot
// be read draws nothing, and no step ever carries a number that is not finite (a list that
// would is left empty).
//
// Coordinates are the formula's own units, SVG y-down, after the transforms. The steps:
// - a path letter (M m L l H h V v C c S s Q q T t A a Z z) with its numbers mapped as
//   TransformPathNumbers says: absolute points include the translation, relative pairs and
//   h, v only the linear part, so a relative step adds its numbers to the current point P;
//   Z and z end the subpath and return P to its first anchor; an arc keeps its seven numbers
//   (rx, ry, x-axis rotation in degrees, large-arc flag, sweep flag, end point). A relative
//   "m" that opens a list has an absolute first pair (P starts at (0, 0)).
// - "!rect" x, y, w, h: the corner (x, y) and the extent (w, h) by the linear part (either may
//   be negative): a filled rectangle.
// - "!clipRect" six numbers: the svg's (x, y), the viewBox's (min-x, min-y) as points and its
//   (width, height) as a direction; the clip is the box from numbers 0, 1 to 0 + 4, 1 + 5. An
//   outermost svg's box is widened (numbers 0, 1, 4 and 5) to take in the ink of what it clips,
//   as MathJax's page shows a formula whose accents reach past its viewBox: the outlines of its
//   glyphs (also of those read as text), its paths and rects, and its strokes (InkBounds); not
//   its text runs, whose ink is their face's.
// - "!text:S:STYLE:TEXT" x, y: point text of TEXT (UTF-8) in STYLE ("it" italic, "rm"
//   regular; digits and punctuation carry no STYLE: "!text:1.00:7"; a text run of characters
//   the formula fonts lack "tx", in bold "txb", italic "txi", both "txbi") at scale S ("%.2f")
//   with its baseline origin at (x, y), upright in the y-down coordinates.
// - "!stroke" width [dash gap]: first, or after "!strokeColor"; the list's paths are stroked
//   with that width (formula units, the element's scale applied), dashed when dash and gap
//   follow, and not filled. A subpath still open at the end of such a list (a line) is drawn
//   open; closed outlines end with a step back to their first anchor, then Z.
// - "!fill" r g b: first in a filled list whose element is painted in a colour of its own; its
//   paths, "!rect" and text take that colour (sRGB components 0 to 1) instead of the formula's.
// - "!strokeColor" r g b: first in a stroked list whose element is stroked in a colour of its
//   own, followed by "!stroke": the stroke takes that colour instead of the formula's.
// Lists without "!stroke" are filled. An empty list draws nothing.
//
// What each element gives (M is the element's matrix):
// - svg: its contents are shifted by its x, y and, when its viewBox holds four numbers with a
//   positive width and height, by minus the viewBox origin; with such a viewBox it gives
//   "!clipRect" (mapped by its parent's matrix, not by its own transform) and the use, path,
//   rect, line, text, ellipse and polygon elements inside it through g and a elements are
//   clipped by it. Otherwise its list stays empty and its contents are not clipped.
//   Two kinds of svg are placed as a browser shows them:
//   - an outermost svg without a viewBox whose data-mjx-viewBox holds such a box (MathJax's
//     formula that fills its line, a tag beside its equation): the box is its viewBox and its
//     viewport at the formula's own width, and the scale of the transform of its first g, which
//     takes the formula's units to pixels, is taken back, so that its contents come out in the
//     formula's units; it clips as above;
//   - an svg inside another whose width or height is a percentage or missing (100 %), or whose
//     overflow is visible: its viewBox is fitted into its viewport (x, y, width and height;
//     percentages of the enclosing svg's viewBox size) by its preserveAspectRatio (default
//     xMidYMid meet), and it does not clip: its contents are clipped by the svg that clips it.
//     When its viewport has no positive size (a percentage of a size that is not known) it is
//     read as the other svgs are.
// - use ("xlink:href", else "href", "#" then an id): a text step for a glyph id (the part of
//   the id after "MM-") in the glyph table, else the steps of the path or the "!rect" of the
//   rect registered under the id (a path with id and d, a rect with id, anywhere in the
//   document; the paths of a repeated id one after another); its own x, y are not applied.
// - path outside defs: its d; rect outside defs: "!rect". Both follow the paint rules: fill
//   and stroke both none draws nothing; fill none draws a stroked outline (a rect as the
//   closed path of its four mapped corners); the rest are filled. A rect with data-frame is an
//   outline.
// - line: "!stroke", M, L. ellipse: "!stroke", M and four arcs, Z. polygon: its points as a
//   closed path, filled (stroked when fill is none). Nothing when stroke is none.
// - text: a "!text:S:tx:" step of its characters (entities decoded) at M applied to its x, y,
//   S = font-size / 1000 × the scale of M, "txb", "txi" or "txbi" when the font-weight in effect
//   is bold (bold, bolder, 600 and up) or the font-style italic or oblique (an element's style,
//   else its attribute, else the nearest enclosing element's); drawn as text even when
//   outlineLetters is set.
// - use and text draw nothing when fill is none.
// Paint is resolved as viewers do (ParseSvgPaint): an element's fill, stroke and color (its
// style, else its attribute) or else those of the nearest enclosing element that sets them;
// "inherit" takes the enclosing one; currentColor is the color in effect at the shape drawn,
// which is the formula's own colour unless an element sets a colour; none and transparent
// paint nothing; an unreadable colour is black. An element with neither fill nor stroke set
// anywhere is filled, or stroked, in the formula's colour. A list whose paint is a colour gets
// "!fill" or "!strokeColor" with it; in the formula's colour it gets neither.
// Stroke widths come from the style attribute, else MathJax's table rules (line and rect with
// data-line, data-frame or class mjx-solid, mjx-dashed: 70, dashed 140 for mjx-dashed), else
// the stroke-width attribute, else the nearest ancestor's, else 1; the scale of a matrix is the
// square root of the absolute value of its determinant.
void ReadMathJaxSvg(const char* svg, std::vector<SvgCommandList>& lists, ClipIndexMap& clipMap,
                    bool outlineLetters);
