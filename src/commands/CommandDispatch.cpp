/*
 * Runs a figure command's body by looking up a (category, index) pair in a fixed table of Sorvane
 * member functions, with a process-wide map of overrides checked first. RunCommandBody tries the
 * override map, then the table. ScopedCommandBodyOverride writes a pair's map entry when built and
 * puts back or erases it when destroyed. Overrides of one pair therefore unwind correctly only
 * when they end in the reverse order they began.
 */
#include "commands/CommandDispatch.h"

#include <algorithm>
#include <map>
#include <utility>

#include "plugin/Sorvane.h"

namespace {

// A row naming its body once: the name and the member come from the same token.
#define SORVANE_COMMAND_ROW(category, index, body) \
    {                                              \
        category, index, #body, &Sorvane::body     \
    }

// Lookup is a linear scan that stops at the first match, so a second row with the same pair would
// never run.
constexpr CommandDispatchRow kCommandDispatch[] = {
    SORVANE_COMMAND_ROW(0, 0, RunToBlack),
    SORVANE_COMMAND_ROW(0, 1, RunOutline),
    // The legacy formula is placed only while dialog 101 has one ready.
    {0, 2, "PlaceTypesetFormula", &Sorvane::RunPendingTypesetFormula},
    SORVANE_COMMAND_ROW(0, 3, RunTransform),
    SORVANE_COMMAND_ROW(0, 4, RunToColor),
    SORVANE_COMMAND_ROW(0, 5, RunExportSelectionAsPNG),
    SORVANE_COMMAND_ROW(0, 6, RunWrapWithWhiteBox),
    SORVANE_COMMAND_ROW(1, 0, RunLength),
    SORVANE_COMMAND_ROW(1, 1, RunAngle),
    SORVANE_COMMAND_ROW(1, 2, RunLengthSame),
    SORVANE_COMMAND_ROW(1, 3, RunParallel),
    SORVANE_COMMAND_ROW(1, 4, RunTriangle),
    SORVANE_COMMAND_ROW(1, 5, RunCornerDot),
    SORVANE_COMMAND_ROW(1, 6, RunCircleByLine),
    SORVANE_COMMAND_ROW(1, 7, RunFractal),
    SORVANE_COMMAND_ROW(1, 8, RunCutByRect),
    SORVANE_COMMAND_ROW(1, 9, RunDotAtIntersect),
    SORVANE_COMMAND_ROW(2, 0, Run2DAxis),
    SORVANE_COMMAND_ROW(2, 1, RunDotByCoordinate2D),
    SORVANE_COMMAND_ROW(2, 2, RunGraph2D),
    SORVANE_COMMAND_ROW(2, 3, RunParameterCurve2D),
    SORVANE_COMMAND_ROW(2, 4, RunCircByCoordinate),
    SORVANE_COMMAND_ROW(2, 5, RunDotAtMinMax),
    SORVANE_COMMAND_ROW(2, 6, RunIntegralCurve2D),
    SORVANE_COMMAND_ROW(2, 7, RunDifferentialCurve2D),
    SORVANE_COMMAND_ROW(2, 8, RunCurveArithmetic),
    SORVANE_COMMAND_ROW(2, 9, RunVolumeIntegral),
    SORVANE_COMMAND_ROW(3, 0, Run3DAxis),
    SORVANE_COMMAND_ROW(3, 1, RunDotByCoordinate3D),
    SORVANE_COMMAND_ROW(3, 2, RunParameterCurve3D),
    SORVANE_COMMAND_ROW(3, 3, RunCirc3D),
};

#undef SORVANE_COMMAND_ROW

// The overrides in place, by (category, index): process-wide, like the table.
std::map<std::pair<int32_t, int32_t>, CommandBodyFunction> gCommandBodyOverrides;

}  // namespace

std::span<const CommandDispatchRow> CommandDispatchTable() { return kCommandDispatch; }

const CommandDispatchRow* FindCommandDispatchRow(int32_t category, int32_t index)
{
    const auto row = std::find_if(
        std::begin(kCommandDispatch), std::end(kCommandDispatch),
        [&](const CommandDispatchRow& r) { return r.category == category && r.index == index; });
    // The pointer refers into the static table, so it stays valid for the life of the program.
    return row != std::end(kCommandDispatch) ? &*row : nullptr;
}

// The dispatch pair only chooses the body; category, index and commit are passed to it unchanged.
bool RunCommandBody(Sorvane& plugin, int32_t dispatchCategory, int32_t dispatchIndex,
                    int32_t category, int32_t index, int32_t commit)
{
    // Skips the map lookup entirely while no override is in place.
    if (!gCommandBodyOverrides.empty()) {
        const auto found = gCommandBodyOverrides.find({dispatchCategory, dispatchIndex});
        // An entry holding an empty function is not called; the pair falls back to its table body.
        if (found != gCommandBodyOverrides.end() && found->second) {
            found->second(plugin, category, index, commit);
            return true;
        }
    }
    const CommandDispatchRow* row = FindCommandDispatchRow(dispatchCategory, dispatchIndex);
    if (row == nullptr) return false;
    (plugin.*(row->body))(category, index, commit);
    return true;
}

ScopedCommandBodyOverride::ScopedCommandBodyOverride(int32_t category, int32_t index,
                                                     CommandBodyFunction body)
    : category_(category), index_(index)
{
    // operator[] default-constructs an empty slot for a pair with no override yet, so previous_
    // stays empty and the destructor erases the entry.
    CommandBodyFunction& slot = gCommandBodyOverrides[{category, index}];
    previous_ = std::move(slot);
    slot = std::move(body);
}

ScopedCommandBodyOverride::~ScopedCommandBodyOverride()
{
    // A saved override is written back under the pair's key; with none saved the key is removed,
    // leaving the table body in effect again.
    if (previous_) {
        gCommandBodyOverrides[{category_, index_}] = std::move(previous_);
    } else {
        gCommandBodyOverrides.erase({category_, index_});
    }
}
