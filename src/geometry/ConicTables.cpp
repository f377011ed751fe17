#include "geometry/ConicTables.h"

#include <cmath>
#include <numbers>

namespace {

// The quarter turns are set exactly; the other entries keep the rounding of cos and sin at
// k pi / 6 (entry 1 of the sine table is 0.49999999999999994, not 0.5).
std::array<double, 12> MakeTable(bool sine)
{
    std::array<double, 12> table{};
    for (int k = 0; k < 12; ++k) {
        const double angle = k * std::numbers::pi / 6;
        table[static_cast<std::size_t>(k)] = sine ? std::sin(angle) : std::cos(angle);
    }
    const double quarterCos[4] = {1, 0, -1, 0};
    const double quarterSin[4] = {0, 1, 0, -1};
    for (int q = 0; q < 4; ++q)
        table[static_cast<std::size_t>(3 * q)] = sine ? quarterSin[q] : quarterCos[q];
    return table;
}

}  // namespace

const std::array<double, 12> ConicCosTable = MakeTable(false);
const std::array<double, 12> ConicSinTable = MakeTable(true);
