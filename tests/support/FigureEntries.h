#pragma once
// Reads path entries of a figure list back into plain values, so that tests can compare the
// points, words and colours a tool or command left there.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "figures/FigureList.h"
#include "graphs/MidpointCubic.h"

namespace figuretest {

// One path entry of the figure list: anchors and handles in point order, and its words and
// colours.
struct Entry {
    std::vector<PlaneVector> anchors;
    std::vector<PlaneVector> in;
    std::vector<PlaneVector> out;
    StyleWord style = 0;
    ContainerWord container = 0;
    RgbColor stroke;
    RgbColor fill;
};

// Entry i of the list.
inline Entry ReadEntry(const FigureList& list, int32_t i)
{
    const auto k = static_cast<std::size_t>(i);
    Entry e;
    for (int32_t j = 0; j < list.pointCounts[k]; ++j) {
        const auto read = [&](const double* a) { return PlaneVector{a[2 * j], a[2 * j + 1]}; };
        e.anchors.push_back(read(list.anchors[k]));
        e.in.push_back(read(list.inHandles[k]));
        e.out.push_back(read(list.outHandles[k]));
    }
    e.style = list.styleWords[k];
    e.container = list.containerWords[k];
    e.stroke = list.strokeColors[k];
    e.fill = list.fillColors[k];
    return e;
}

// Every coordinate of every path entry of the list is finite.
inline bool ListIsFinite(const FigureList& list)
{
    for (int32_t e = 0; e < list.PathCount(); ++e) {
        const auto i = static_cast<std::size_t>(e);
        for (const double* array : {list.anchors[i], list.inHandles[i], list.outHandles[i]})
            for (int32_t k = 0; array != nullptr && k < 2 * list.pointCounts[i]; ++k)
                if (!std::isfinite(array[k])) return false;
    }
    return true;
}

}  // namespace figuretest
