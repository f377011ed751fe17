#pragma once
// Movable global memory blocks and the system clipboard, which owns the blocks put on it.
// A block is addressed by its handle; its bytes are reached between GlobalLock and
// GlobalUnlock. The clipboard is opened (by one caller at a time), emptied, given data in a
// format and closed again. The stand-in can make opening or setting fail (platform/Control.h).

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

namespace platform {

using GlobalHandle = struct GlobalMemoryObject*;

inline constexpr std::uint32_t kGlobalMoveable = 0x0002;
inline constexpr std::uint32_t kGlobalZeroInit = 0x0040;

// A block of the size (zero-filled with kGlobalZeroInit); null when memory runs out.
GlobalHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes);
// The block's bytes until the matching unlock; null for an unknown handle.
void* GlobalLock(GlobalHandle memory);
bool GlobalUnlock(GlobalHandle memory);
// Frees the block: null on success, the handle again when it could not be freed (unknown or
// owned by the clipboard).
GlobalHandle GlobalFree(GlobalHandle memory);
std::size_t GlobalSize(GlobalHandle memory);

// The clipboard format of a file-drop list: a header of 20 bytes (the offset of the list,
// a point, two flags: the second set for UTF-16 names), then the names, each ending in a zero,
// and one more zero.
inline constexpr std::uint32_t kClipboardFormatFileDrop = 15;

// Opens the clipboard for the owner window (null: no owner); false when it is open already.
bool OpenClipboard(WindowHandle owner);
// Takes everything off the clipboard; it must be open.
bool EmptyClipboard();
// Puts the block on the open clipboard in the format; the clipboard owns it from then on.
// False, the block staying the caller's, when the clipboard is not open or refuses it.
bool SetClipboardData(std::uint32_t format, GlobalHandle memory);
bool CloseClipboard();

}  // namespace platform
