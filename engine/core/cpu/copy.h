#pragma once

// The routines that OptMemCopy can point at, named after the processors and instruction sets they
// were first tuned for. Each works like memcpy, but allows overlap when `to` lies below `from`,
// and its stores are visible to other threads when it returns.

#include <cstddef>

namespace qlm {

using CopyRoutine = void*(void* to, const void* from, std::size_t size);

CopyRoutine CopyMMX1;  ///< Blocks of 32 bytes.
CopyRoutine CopyMMX2;  ///< Blocks of 64 bytes.
CopyRoutine CopyMMX3;  ///< The same, stored past the cache.
CopyRoutine CopyMMX4;  ///< The same, stored past the cache and prefetched just ahead.
CopyRoutine CopyMMX5;  ///< The same, prefetched far ahead.
CopyRoutine CopySSE2;  ///< Blocks of 16 bytes.
CopyRoutine CopyK7;    ///< Chooses by the size whether and how to use the cache.

// These hand large copies to CopyK7 and differ in what they take for large.
CopyRoutine CopyBanias;
CopyRoutine CopyDothan;
CopyRoutine CopyAthlon;
CopyRoutine CopyP4Northwood;
CopyRoutine CopyP4Prescott;

#if defined(__x86_64__)
/// Whether the routines move their blocks through AVX registers rather than SSE2's. It is true
/// where the processor and the system have them.
extern bool copy_through_avx;

/// The largest copy whose source and target stay in the cache beside the rest of the program: a
/// quarter of the largest cache that the processor describes, so that both take at most half, or
/// 0 when it describes none. Storing past the cache only pays above it.
extern std::size_t largest_cached_copy;
#endif

}  // namespace qlm
