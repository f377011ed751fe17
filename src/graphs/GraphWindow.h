#pragma once

// The window of a function graph: the band of values a branch running towards a pole or towards
// an edge of its domain where the function grows without bound is drawn within. It depends on
// the function and its range only, not on the precision the graph is drawn at, so such a branch
// ends at one height whatever the precision.
//
// It is read from the function's values at a fixed set of abscissae (kGraphWindowIntervals + 1,
// evenly spaced over the range), leaving out undefined values, values on a pole and the values
// next to a pole (an infinite value, a value on a pole, an end of the range that runs off as at a
// pole, EndRunsOffAsAtPole, or an interval that holds a pole). About
// the median of the others, the band reaches the least reach (the larger of the range's width and
// half the values' interquartile range), and further where the values at the range's ends lie
// beyond it: half a least reach past them, at most four times the least reach.
//
// Reading it evaluates the function a few hundred times, so a graph reads it (with its branches,
// below) only where it needs it: where a branch runs towards a pole or an unbounded edge.

#include <vector>

#include "graphs/GraphPoles.h"

// Intervals between the abscissae the window is read at.
inline constexpr int kGraphWindowIntervals = 256;
// The least |value| at which a sample can lie on a pole up to rounding (tan of the double next
// to pi/2 is 1.6e16).
inline constexpr double kGraphPoleValue = 1e15;
// How many of the window's spacings beyond an end of a range a pole may lie for the range to stop
// just short of it (tan x on (0, 1.57), 1/x from 0.01 over (0.01, 5), 1/(x - 2)^2 up to 1.99).
inline constexpr double kPoleBeyondEndSpacings = 8;
// The farthest (document points) the turn of a branch drawn as a cap may lie from the rest of the
// graph: the height of a page.
inline constexpr double kFarthestCapPt = 842;

// A band of values [low, high] (graph units) about `middle`, reaching leastReach at least.
struct GraphWindow {
    double low = 0.0;
    double high = 0.0;
    double middle = 0.0;
    double leastReach = 0.0;

    // Whether y is finite and within the band.
    bool Holds(double y) const { return y >= low && y <= high; }
};

// The abscissae the window of a range is read at: kGraphWindowIntervals + 1 of them, evenly
// spaced from the smaller end of m and n to the larger (one when they are equal), the ends read
// to 2^-30 of the width so that ranges differing in their last digits give the same abscissae.
std::vector<double> GraphWindowAbscissae(double m, double n);

// The spacing of the window's abscissae over the range between m and n (0 where there is only one).
double GraphWindowSpacing(double m, double n);

// Whether the value at an end of a range counts as a pole: infinite, or running into a pole
// within `spacing` (the range's GraphWindowSpacing), whether it lies on one up to rounding (tan x
// at the double nearest pi/2 is 1.6e16) or just short of one (tan x at 1.5707963, 2.7e-8 short
// of pi/2, is 3.7e7). The window leaves such an end out, and the branch that runs to it ends
// where it leaves the window, as at a pole.
bool IsPoleAtRangeEnd(const FunctionValue& v, double spacing);

// Whether the value at an end of a range runs into a pole that lies beyond the end (outward: 1 at
// the larger end, -1 at the smaller), within kPoleBeyondEndSpacings times `spacing`: |f| grows
// outwards, ln |f| is convex and its pole estimate along f / f' lies that near (tan x at 1.57,
// 8e-4 short of pi/2). A function merely large at the end (e^x, x^2) shows no such pole.
bool RunsIntoPoleBeyondEnd(const FunctionValue& v, double spacing, int outward);

// Whether the end of a range whose graph has the given window runs off as at a pole: it counts as
// one (IsPoleAtRangeEnd), or it runs into a pole beyond it (RunsIntoPoleBeyondEnd) and its value
// lies outside the window, whose band reaches past the values at the range's ends as far as it
// may. Such an end is left out of the window like a pole, and the branch that runs to it ends
// where it leaves the window, as the same graph drawn to the pole does; a range that stops short
// of a pole where the value is still within reach (1/x from 0.1 over (0.1, 5)) is drawn whole.
bool EndRunsOffAsAtPole(const FunctionValue& v, double spacing, int outward,
                        const GraphWindow& window);

// The window of values that are already those to read (finite; undefined and pole values left
// out), for a range of the given width. Middle 0 and reach `width` when there are none. With
// `ends` (the values at the range's ends, where they are read), the band also reaches half a
// least reach past each, within the same bounds, so that a branch that begins at an end of the
// range is drawn some way towards its pole.
GraphWindow GraphWindowOfValues(std::vector<double> values, double width,
                                const std::vector<double>& ends = {});

// The window of function f over the range between m and n (either way), read as told above.
// f's sampled arrays are not read: f is evaluated at the window's own abscissae with At.
GraphWindow ComputeGraphWindow(double m, double n, const SampledFunction& f);

// The branches of a function graph, read on the window's abscissae (GraphWindowAbscissae), so
// that a graph draws the same branches and ends them at the same points whatever its precision.
// A branch is a stretch of consecutive abscissae where the function is defined, with no pole
// between two of them; it is bounded by the range's ends, poles (an infinite value, a value on a
// pole, a pole between two abscissae) and edges of the domain (where the function becomes
// undefined, found by bisection).
// - Window: a branch is drawn within the graph's window, except a branch that runs towards a
//   pole and whose values all lie outside the window (the middle branch of 1/((x-1)(x-2)) over
//   (0, 3)): it gets a window of its own, as tall as the graph's, reaching from its value
//   nearest the graph's window (found by golden-section search about the abscissa nearest it)
//   away from it, so that it shows as a cap through its turning value. Only a cap whose turn
//   lies within kFarthestCapPt (a page's height, at the graph's unit) of the rest of the graph
//   is drawn: of the other branches as drawn (their values between their ends) and the caps
//   nearer to them. A branch that turns farther out (1/(x(x - 0.25)) over (-2, 2), turning at
//   -64, at 20 points a unit) is left out: it has neither a cap nor ends, its samples all lie
//   outside the window, and its stretch between its poles is listed as far.
// - Ends: towards a pole, or an edge of the domain where the value lies beyond the branch's
//   window or does not settle (ln x at 0 over (0, 1000) stays within a window a thousand units
//   tall down to the last digit, and changes alike however near the edge it is read), a branch is
//   drawn up to where the function last comes within the branch's window, walking from the pole
//   outwards: the first abscissa within it, bisected against the one before (or the pole). From
//   there the branch is drawn whole, so an oscillating approach (sin 10x / (x - 1)) ends at one
//   point and draws the same arcs at every precision.
struct GraphBranchEnd {
    double edge = 0.0;  // the pole or the edge of the domain
    int side = 0;       // the branch lies on this side of it: -1 left, 1 right
    double end = 0.0;   // where the branch is drawn to
};

struct GraphBranchCap {
    double lo = 0.0;
    double hi = 0.0;
    double turn = 0.0;  // where its value comes nearest the graph's window (a sample of the graph)
    GraphWindow window;
};

// The stretch of a branch left out because it turns too far from the rest of the graph: its
// poles (or edges of the domain), lo < hi.
struct GraphFarBranch {
    double lo = 0.0;
    double hi = 0.0;
};

struct GraphBranches {
    GraphWindow window;
    std::vector<GraphBranchEnd> ends;
    std::vector<GraphBranchCap> caps;
    std::vector<GraphFarBranch> far;  // in rising order

    // The window of the branch at x: a cap's own, else the graph's.
    const GraphWindow& WindowAt(double x) const;
};

// The branches of f over the range between m and n (either way), read as told above, for a graph
// drawn at `unit` document points a graph unit.
GraphBranches ComputeGraphBranches(double m, double n, const SampledFunction& f, double unit);

// Whether a finite sample lies on a pole up to rounding: |value| is at least kGraphPoleValue
// and its neighbours race apart (IsAtPole over the spacing to them). Such a sample is drawn as
// an infinite one: it ends the entry and never counts as a value.
bool IsPoleSample(double value, double slope, double second, double spacing);
