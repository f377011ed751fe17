/*
 * Keeps global memory blocks and the clipboard in one process-wide state behind a mutex.
 * GlobalAlloc creates zero-filled blocks keyed by their own address, and the Global* calls lock,
 * size and free them, while the clipboard calls hand blocks over by format. Once a block is passed
 * to SetClipboardData it belongs to the clipboard: GlobalFree refuses it, and it is destroyed only
 * when EmptyClipboard runs, another block replaces its format, or the state is reset. Clipboard
 * writes need OpenClipboard first and CloseClipboard after. The control functions let the harness
 * inject failures, read what was stored, count live blocks and decode file-drop blocks.
 */
#include "platform/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Internal.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Memory.h"

namespace platform {

namespace {

// A global memory block. locks counts GlobalLock calls not yet matched by GlobalUnlock, and
// ownedByClipboard marks a block handed to SetClipboardData.
struct Block {
    std::vector<std::uint8_t> bytes;
    int locks = 0;
    bool ownedByClipboard = false;
};

struct ClipboardState {
    std::mutex mutex;
    // Owns every live block. The key is the address of the Block itself, so a handle stays unique
    // while its block lives.
    std::map<GlobalHandle, std::unique_ptr<Block>> blocks;
    bool open = false;
    std::map<std::uint32_t, GlobalHandle> data;  // format -> block
    // Set by the harness to make OpenClipboard or SetClipboardData fail.
    control::ClipboardFault fault = control::ClipboardFault::None;
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

Block* Find(ClipboardState& state, GlobalHandle memory)
{
    auto it = state.blocks.find(memory);
    return it == state.blocks.end() ? nullptr : it->second.get();
}

// Destroys every block the clipboard owns and forgets all formats; blocks the program still holds
// are untouched.
void DropData(ClipboardState& state)
{
    for (const auto& entry : state.data) state.blocks.erase(entry.second);
    state.data.clear();
}

}  // namespace

GlobalHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes)
{
    if (AllocationFails()) return nullptr;
    (void)flags;  // the stand-in's blocks are always movable and zero-filled
    auto block = std::make_unique<Block>();
    block->bytes.assign(bytes, 0);
    // The handle is the block's own heap address, so it can be made before the lock is taken.
    auto* handle = reinterpret_cast<GlobalHandle>(block.get());
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    state.blocks[handle] = std::move(block);
    return handle;
}

void* GlobalLock(GlobalHandle memory)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    Block* block = Find(state, memory);
    if (block == nullptr) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

bool GlobalUnlock(GlobalHandle memory)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    Block* block = Find(state, memory);
    if (block == nullptr || block->locks == 0) return false;
    // Answers true while locks remain: after two GlobalLock calls, the first GlobalUnlock answers
    // true and the second false.
    return --block->locks > 0;
}

GlobalHandle GlobalFree(GlobalHandle memory)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    Block* block = Find(state, memory);
    // Answers the handle back to signal failure, for an unknown block or one the clipboard owns;
    // null means the block was freed.
    if (block == nullptr || block->ownedByClipboard) return memory;
    state.blocks.erase(memory);
    return nullptr;
}

std::size_t GlobalSize(GlobalHandle memory)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    Block* block = Find(state, memory);
    return block == nullptr ? 0 : block->bytes.size();
}

bool OpenClipboard(WindowHandle)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    // Only one opener at a time: a second OpenClipboard fails until CloseClipboard. The window
    // argument is ignored.
    if (state.open || state.fault == control::ClipboardFault::Open) return false;
    state.open = true;
    return true;
}

bool EmptyClipboard()
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) return false;
    DropData(state);
    return true;
}

bool SetClipboardData(std::uint32_t format, GlobalHandle memory)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    Block* block = Find(state, memory);
    // A block already owned, even under another format, cannot be set again, so each block belongs
    // to at most one format.
    if (!state.open || block == nullptr || block->ownedByClipboard ||
        state.fault == control::ClipboardFault::Set) {
        return false;
    }
    // The block that held this format before is destroyed, not returned to the program.
    if (auto it = state.data.find(format); it != state.data.end()) state.blocks.erase(it->second);
    block->ownedByClipboard = true;
    state.data[format] = memory;
    return true;
}

bool CloseClipboard()
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.open) return false;
    state.open = false;
    return true;
}

namespace control {

void SetClipboardFault(ClipboardFault fault)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    state.fault = fault;
}

std::optional<std::string> ClipboardData(std::uint32_t format)
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.data.find(format);
    if (it == state.data.end()) return std::nullopt;
    const Block* block = Find(state, it->second);
    // Copies the raw bytes, embedded zero bytes included.
    return std::string(block->bytes.begin(), block->bytes.end());
}

bool ClipboardIsOpen()
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    return state.open;
}

std::size_t LiveGlobalMemoryCount()
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    return state.blocks.size();
}

std::vector<std::string> DecodeFileDropList(std::string_view block)
{
    std::vector<std::string> paths;
    // A DROPFILES header takes 20 bytes, with the offset of the first path at byte 0 and the
    // wide-character flag at byte 16. The offset must point past the header and not beyond the
    // block.
    if (block.size() < 20) return paths;
    std::uint32_t offset = 0, wide = 0;
    std::memcpy(&offset, block.data(), 4);
    std::memcpy(&wide, block.data() + 16, 4);
    if (offset < 20 || offset > block.size()) return paths;
    std::size_t at = offset;
    // In the ANSI list, paths are separated by one zero byte and the list ends with an empty one.
    // With offset 20 and "a\0b\0\0" after the header, the result is "a", "b". A last path with no
    // terminator runs to the block end.
    if (wide == 0) {
        while (at < block.size() && block[at] != '\0') {
            const std::size_t end = std::min(block.find('\0', at), block.size());
            paths.push_back(AnsiCodePageToUtf8(block.substr(at, end - at)));
            at = end + 1;
        }
        return paths;
    }
    // Reads one UTF-16 unit little-endian from two bytes, whatever the host byte order.
    auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<std::uint8_t>(block[i]) |
                                     static_cast<std::uint8_t>(block[i + 1]) << 8);
    };
    // The wide list has the same layout in two-byte units; a trailing odd byte is ignored.
    while (at + 1 < block.size() && unit(at) != 0) {
        std::u16string name;
        while (at + 1 < block.size() && unit(at) != 0) {
            name.push_back(unit(at));
            at += 2;
        }
        paths.push_back(Utf16ToUtf8(name));
        at += 2;
    }
    return paths;
}

}  // namespace control

namespace detail {

void ResetClipboard()
{
    ClipboardState& state = State();
    std::lock_guard lock(state.mutex);
    state.data.clear();
    state.blocks.clear();
    state.open = false;
    state.fault = control::ClipboardFault::None;
    // Clears the UTF-8 conversion fault as well, so one reset returns both clipboard and
    // conversion to their defaults.
    control::SetUtf8ConversionFault(0, 0);
}

}  // namespace detail
}  // namespace platform
