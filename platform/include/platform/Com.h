#pragma once
// COM initialisation, counted per thread. Only apartment-threaded initialisation exists.

#include <cstdint>

namespace platform {

// Results of InitializeCom.
inline constexpr std::int32_t kComOk = 0;           // first initialisation on this thread
inline constexpr std::int32_t kComAlreadyDone = 1;  // already initialised; counted again

// Initialises COM for the calling thread as a single-threaded apartment and counts the call.
// Returns kComOk the first time on a thread, kComAlreadyDone afterwards; every call must be
// matched by one UninitializeCom.
std::int32_t InitializeCom();

// Undoes one InitializeCom of the calling thread; does nothing when the count is 0.
void UninitializeCom();

}  // namespace platform
