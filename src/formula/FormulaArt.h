#pragma once
// The shapes that the drawing steps of one SvgCommandList make, before they become document
// art (Sorvane::BuildArtFromMathJaxSvg): paths with their anchors and handles, rectangles, the
// clip rectangle of an svg element and text. Coordinates are formula units, y down, as the
// steps carry them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formula/SvgGeometry.h"

// One path: interleaved x, y pairs of its anchors, the control point before each anchor and
// the control point after it, all of the same length; every anchor is a corner.
struct FormulaPath {
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;
    bool closed = false;

    std::size_t AnchorCount() const { return anchors.size() / 2; }
};

// An axis-aligned rectangle; top is the greater y, bottom the smaller.
struct FormulaRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Point text of UTF-8 characters with its baseline origin at (x, y), scaled by scale: a glyph
// in a formula font, or a text run of characters the formula fonts lack, to be set in a text
// face.
struct FormulaText {
    double scale = 1;
    bool run = false;     // the style of the step is "tx", "txb", "txi" or "txbi"
    bool italic = false;  // a glyph: the style is anything but "rm"; a run: "txi" or "txbi"
    bool bold = false;    // a run in "txb" or "txbi"
    std::string text;
    double x = 0;
    double y = 0;
};

struct FormulaPiece {
    enum class Kind { kPath, kRect, kClipRect, kText };
    Kind kind = Kind::kPath;
    FormulaPath path;  // kPath
    FormulaRect rect;  // kRect, kClipRect
    FormulaText text;  // kText
};

// An sRGB colour, each component 0 to 1.
struct FormulaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// What one list draws: its pieces in the order of the list's art list; for a list that starts
// with "!stroke" the stroke of its paths (which are then not filled); and the colours of its
// own that its first steps give, which take the place of the formula's.
struct FormulaShapes {
    std::vector<FormulaPiece> pieces;
    std::optional<FormulaColor> fillColor;    // of its filled paths, rectangles and text
    std::optional<FormulaColor> strokeColor;  // of its stroke
    bool stroked = false;
    double strokeWidth = 0;
    bool dashed = false;
    double dash = 0;
    double gap = 0;
};

// Draws the steps of the list in order (the letters as ReadMathJaxSvg writes them):
// - M and m open a subpath (finishing an open one); L, H, V, C, S, Q, T, A and their relative
//   forms append anchors; extra number groups repeat the step (after M as L, after m as l); a
//   step short of numbers, or a drawing step with no subpath open, draws nothing;
// - S reflects the previous C or S step's second control point about the current point, else
//   uses the current point; T likewise reflects the previous Q or T step's control point,
//   recovered from its cubic form;
// - an arc becomes cubic segments of at most 90 degrees each, the last ending exactly at the
//   arc's end point; radii of 0 make it a straight step and an end point equal to the current
//   point makes nothing;
// - Z and z finish the subpath and put the current point back on its first anchor;
// - a subpath is finished as a closed path when it ends where it began (within 1e-7), the last
//   anchor then dropped and its in-handle moved to the first anchor; otherwise it stays open,
//   except that Z closes the subpath of a stroked list with a straight segment. A subpath of
//   one anchor makes no path; one still open when the list ends makes one only in a stroked
//   list;
// - "!rect" x, y, w, h and "!clipRect" (its numbers 0, 1, 4, 5) make rectangles, "!text:S:
//   STYLE:TEXT" x, y a text (no text for an empty TEXT); any other letter draws nothing;
// - "!stroke", "!fill" and "!strokeColor" set up the list when they come before its other
//   steps, and are ignored after them: "!stroke" strokes the list (a negative width as 0,
//   dashed only when dash and gap are positive), "!fill" r g b gives its filled paths,
//   rectangles and text that colour and "!strokeColor" r g b its stroke (each component held
//   to 0 ... 1, a NaN as 0).
// A piece that would hold a number that is not finite is left out.
FormulaShapes DrawSvgCommandList(const SvgCommandList& list);

// The box of the ink of the shapes, in their units (top the greater y): every path by the
// extremes of its segments (not of its control points) and the rectangles. A stroked list's
// segments reach half its width further on every side, except that a straight segment of an
// open path ends square across itself (a rule, a cancel line). Text is left out (its ink is its
// face's) and so are clip rectangles. Nothing when no path or rectangle is drawn.
std::optional<FormulaRect> InkBounds(const FormulaShapes& shapes);

// The elliptical arc from (x0, y0) with radii rx, ry (absolute values taken; grown as SVG
// does when too small to reach), x-axis rotation in degrees, the large-arc and sweep flags,
// to (x1, y1), as n cubic segments of at most 90 degrees: appends 6·n numbers to controls,
// per segment its first control point, its second and its end point; the last end point is
// (x1, y1) exactly. Appends nothing when the two points are equal; a radius of 0 (or an arc
// that cannot be computed in doubles) gives one straight segment, its controls on its ends.
void AppendArcCubics(double x0, double y0, double rx, double ry, double rotation, bool largeArc,
                     bool sweep, double x1, double y1, std::vector<double>& controls);
