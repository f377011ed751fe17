/*
 * Collects the repaint requests that window code reports through detail::RecordInvalidateRequest,
 * in order, including ones the window refused. control::InvalidateRequests returns a copy, and
 * ClearInvalidateRequests empties the list. One mutex guards the list.
 */
#include "platform/Repaint.h"

#include "Internal.h"

#include <mutex>

namespace platform {
namespace {

struct RepaintState {
    std::mutex mutex;
    std::vector<control::InvalidateRecord> requests;
};

RepaintState& State()
{
    // Never destroyed, so requests recorded late in the program's life still find it.
    static RepaintState& state = *new RepaintState;
    return state;
}

}  // namespace

void detail::RecordInvalidateRequest(WindowHandle window, const Rect* rect, bool erase, bool valid)
{
    RepaintState& state = State();
    std::lock_guard lock(state.mutex);
    control::InvalidateRecord record;
    record.window = window;
    // A null rect leaves the record's rect as default-constructed.
    if (rect != nullptr) record.rect = *rect;
    record.erase = erase;
    record.accepted = valid;
    state.requests.push_back(record);
}

namespace control {

std::vector<InvalidateRecord> InvalidateRequests()
{
    RepaintState& state = State();
    std::lock_guard lock(state.mutex);
    return state.requests;
}

void ClearInvalidateRequests()
{
    RepaintState& state = State();
    std::lock_guard lock(state.mutex);
    state.requests.clear();
}

}  // namespace control
}  // namespace platform
