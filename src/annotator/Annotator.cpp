/*
 * Builds the Annotator's hyperbola table at construction and frees its owned cached geometry at
 * destruction; the reset methods clear a tool's working style row or its picks. FreeCachedGeometry
 * is the one place that deletes the geometry, and it nulls the pointer.
 */
#include "annotator/Annotator.h"

#include <cmath>

#include "geometry/PathGeometry.h"

void InitHyperbolaTable(std::vector<double>& table)
{
    table.assign(2 * kHyperbolaTableSteps, 0.0);
    for (int k = 0; k < kHyperbolaTableSteps; ++k) {
        // 17 / 2 is 8 in integer division, so t runs from -2 (k = 0) to 2 (k = 16) in steps of
        // 0.25.
        const double t = static_cast<double>(k - kHyperbolaTableSteps / 2) / 4.0;
        table[2 * k] = std::cosh(t);
        table[2 * k + 1] = std::sinh(t);
    }
}

Annotator::Annotator() { InitHyperbolaTable(hyperbolaTable); }

Annotator::~Annotator() { FreeCachedGeometry(); }

void Annotator::ResetToolStyleRow(int32_t group, int32_t index)
{
    if (group < 0 || group >= kStyleRowGroups || index < 0 || index >= kStyleRowTools) return;
    for (int slot = 0; slot < kStyleRowSlots; ++slot) {
        workingStyles[group][index][slot] =
            (masterStyles[group][index][slot] & 0x3f) | kStyleNoSlots;
    }
}

void Annotator::ResetPickedPoints()
{
    for (double& pick : picks) pick = 0.0;
    for (auto& row : toolScratch.polyInverse) {
        for (double& value : row) value = 0.0;
    }
    for (auto& row : toolScratch.polyInverseNext) {
        for (double& value : row) value = 0.0;
    }
    for (ArtHandle& art : toolScratch.pickedArts) art = nullptr;
    FreeCachedGeometry();
}

void Annotator::FreeCachedGeometry()
{
    delete toolScratch.cachedGeometry;
    // Deleting a null pointer does nothing, so a later reset or the destructor can call this again
    // without harm.
    toolScratch.cachedGeometry = nullptr;
}
