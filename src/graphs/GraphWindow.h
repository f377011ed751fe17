#pragma once

// The window of a function graph: the band of values a branch running towards a pole or towards
// an edge of its domain where the function grows without bound is drawn within. It depends on
// the function and its range only, not on the precision the graph is drawn at, so such a branch
// ends at one height whatever the precision.
//
// It is read from the function's values at a fixed set of abscissae (kGraphWindowIntervals + 1,
// evenly spaced over the range), leaving out undefined values, values on a pole and the values
// next to a pole (an infinite value, a value on a pole, an end of the range within a spacing of
// a pole, or an interval that holds a pole). About
// the median of the others, the band reaches the least reach (the larger of the range's width and
// half the values' interquartile range), and further where the values at the range's ends lie
// beyond it: half a least reach past them, at most four times the least reach.
//
// Reading it evaluates the function a few hundred times, so a graph reads it only where it
// needs it: where a branch runs towards a pole or an unbounded edge.

#include <vector>

#include "graphs/GraphPoles.h"

// Intervals between the abscissae the window is read at.
inline constexpr int kGraphWindowIntervals = 256;
// The least |value| at which a sample can lie on a pole up to rounding (tan of the double next
// to pi/2 is 1.6e16).
inline constexpr double kGraphPoleValue = 1e15;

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

// Whether a finite sample lies on a pole up to rounding: |value| is at least kGraphPoleValue
// and its neighbours race apart (IsAtPole over the spacing to them). Such a sample is drawn as
// an infinite one: it ends the entry and never counts as a value.
bool IsPoleSample(double value, double slope, double second, double spacing);
