#pragma once
// Message boxes. Nothing is shown: each box is recorded in order and answered by the next
// scripted answer (platform/Control.h), or, when none is queued, by the first button of its
// button set (OK for the OK and OK/Cancel boxes).

#include "platform/Types.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Flags: one button set, optionally combined with one icon (the values Windows uses).
inline constexpr std::uint32_t kMessageBoxOk = 0x0;
inline constexpr std::uint32_t kMessageBoxOkCancel = 0x1;
inline constexpr std::uint32_t kMessageBoxAbortRetryIgnore = 0x2;
inline constexpr std::uint32_t kMessageBoxYesNoCancel = 0x3;
inline constexpr std::uint32_t kMessageBoxYesNo = 0x4;
inline constexpr std::uint32_t kMessageBoxRetryCancel = 0x5;
inline constexpr std::uint32_t kMessageBoxButtonMask = 0xF;
inline constexpr std::uint32_t kMessageBoxIconError = 0x10;
inline constexpr std::uint32_t kMessageBoxIconQuestion = 0x20;
inline constexpr std::uint32_t kMessageBoxIconWarning = 0x30;
inline constexpr std::uint32_t kMessageBoxIconInformation = 0x40;

// Answers (the ids of the pressed button).
inline constexpr std::int32_t kAnswerOk = 1;
inline constexpr std::int32_t kAnswerCancel = 2;
inline constexpr std::int32_t kAnswerAbort = 3;
inline constexpr std::int32_t kAnswerRetry = 4;
inline constexpr std::int32_t kAnswerIgnore = 5;
inline constexpr std::int32_t kAnswerYes = 6;
inline constexpr std::int32_t kAnswerNo = 7;

// Shows a modal message box (text and caption in UTF-8) owned by the window (null for none)
// and returns the id of the button that closed it.
std::int32_t ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            std::uint32_t flags);

}  // namespace platform
