/*
 * Records each message box instead of showing it. Each box is answered with the next queued
 * answer, or with the first button of its button set when the queue is empty. Records and queued
 * answers share one mutex, and MessageBoxes returns a copy. ClearMessageBoxes drops records but
 * keeps queued answers; a reset drops both.
 */
#include "platform/MessageBox.h"
#include "platform/Control.h"

#include "Internal.h"

#include <deque>
#include <mutex>

namespace platform {
namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::vector<control::MessageBoxRecord> records;
    std::deque<std::int32_t> answers;
};

MessageBoxState& State()
{
    static MessageBoxState state;
    return state;
}

// The first button of the box's button set, the one a user confirming at once would press.
std::int32_t FirstButton(std::uint32_t flags)
{
    // Only the button bits are compared, so other flag bits do not change the choice. Any button
    // set not listed here answers kAnswerOk.
    switch (flags & kMessageBoxButtonMask) {
        case kMessageBoxAbortRetryIgnore:
            return kAnswerAbort;
        case kMessageBoxYesNoCancel:
        case kMessageBoxYesNo:
            return kAnswerYes;
        case kMessageBoxRetryCancel:
            return kAnswerRetry;
        default:
            return kAnswerOk;
    }
}

}  // namespace

std::int32_t ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            std::uint32_t flags)
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    std::int32_t answer = FirstButton(flags);
    // Queued answers are used first in, first out, whether or not they are buttons of this box.
    if (!state.answers.empty()) {
        answer = state.answers.front();
        state.answers.pop_front();
    }
    // The record keeps the answer actually returned, queued or default.
    state.records.push_back(
        control::MessageBoxRecord{owner, std::string(text), std::string(caption), flags, answer});
    return answer;
}

namespace control {

std::vector<MessageBoxRecord> MessageBoxes()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    return state.records;
}

void ClearMessageBoxes()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
}

void QueueMessageBoxAnswer(std::int32_t answer)
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    state.answers.push_back(answer);
}

}  // namespace control

namespace detail {

void ResetMessageBoxes()
{
    MessageBoxState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
    state.answers.clear();
}

}  // namespace detail
}  // namespace platform
