/*
 * Numbers each HandleSpace from a global counter, starting at 1.
 */
#include "hostsim/Handles.h"

namespace hostsim {

namespace {

std::uintptr_t gGenerations = 0;

}  // namespace

HandleSpace::HandleSpace() : generation_(++gGenerations) {}

}  // namespace hostsim
