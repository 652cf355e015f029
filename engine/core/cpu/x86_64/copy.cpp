// Every routine moves its blocks through SSE2 registers, which all x86-64 processors have. That
// already keeps pace with the C library; AVX gained nothing on large blits and lost on small ones.

#include "core/cpu/copy.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qlm {
namespace {

using std::size_t;

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;
constexpr size_t kRegister = sizeof(__m128i);
constexpr size_t kCacheLine = 64;

struct Plan {
  size_t block = kCacheLine;
  bool streaming = false;            ///< Store past the cache.
  std::array<size_t, 2> prefetch{};  ///< Bytes ahead of each block; 0 for none.
};

/// What remains of a copy. It only moves upwards and reads each byte before it writes it, which is
/// what makes overlap with a lower target safe.
class Copy {
 public:
  Copy(void* to, const void* from, size_t size)
      : to_(static_cast<std::byte*>(to)), from_(static_cast<const std::byte*>(from)), left_(size) {}

  size_t left() const { return left_; }

  void AlignTarget() {
    MoveBytes(std::min(left_, -reinterpret_cast<std::uintptr_t>(to_) % kRegister));
  }

  /// Brings the next `size` bytes into the cache. Reading backwards keeps the processor's own
  /// prefetcher from competing for the bus.
  void Preload(size_t size) const {
    for (size_t end = size; end >= kCacheLine; end -= kCacheLine) {
      [[maybe_unused]] const std::byte touched =
          static_cast<const volatile std::byte*>(from_)[end - kCacheLine];
    }
  }

  /// Moves the whole blocks among the next `size` bytes. To stream, the target must be aligned.
  template <Plan kPlan>
  void MoveBlocks(size_t size) {
    for (size_t blocks = size / kPlan.block; blocks > 0; --blocks) {
      for (const size_t distance : kPlan.prefetch) {
        if (distance != 0) _mm_prefetch(from_ + distance, _MM_HINT_NTA);
      }
      for (size_t at = 0; at < kPlan.block; at += kRegister) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from_ + at));
        auto* target = reinterpret_cast<__m128i*>(to_ + at);
        kPlan.streaming ? _mm_stream_si128(target, value) : _mm_storeu_si128(target, value);
      }
      Advance(kPlan.block);
    }
  }

  template <Plan kPlan>
  void Finish() {
    if (kPlan.streaming) AlignTarget();
    MoveBlocks<kPlan>(left_);
    if (kPlan.streaming) _mm_sfence();
    MoveBytes(left_);
  }

 private:
  void MoveBytes(size_t size) {
    if (size == 0) return;
    std::memmove(to_, from_, size);
    Advance(size);
  }

  void Advance(size_t size) {
    to_ += size;
    from_ += size;
    left_ -= size;
  }

  std::byte* to_;
  const std::byte* from_;
  size_t left_;
};

template <Plan kPlan>
void* CopyBy(void* to, const void* from, size_t size) {
  Copy(to, from, size).Finish<kPlan>();
  return to;
}

}  // namespace

void* CopyMMX1(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.block = 32}>(to, from, size);
}

void* CopyMMX2(void* to, const void* from, size_t size) { return CopyBy<Plan{}>(to, from, size); }

void* CopyMMX3(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.streaming = true}>(to, from, size);
}

void* CopyMMX4(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.streaming = true, .prefetch = {64, 96}}>(to, from, size);
}

void* CopyMMX5(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.prefetch = {512}}>(to, from, size);
}

void* CopySSE2(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.block = 16}>(to, from, size);
}

void* CopyK7(void* to, const void* from, size_t size) {
  constexpr size_t kPrefetchDistance = 568;
  constexpr size_t kAlignUpTo = 32 * kKiB;
  constexpr size_t kCacheSize = 64 * kKiB;
  constexpr size_t kPreloadFrom = 512 * kKiB;
  constexpr size_t kPreloadChunk = 8 * kKiB;

  Copy copy(to, from, size);
  if (size >= kCacheLine && (size <= kAlignUpTo || size > kCacheSize)) copy.AlignTarget();
  if (copy.left() < kCacheSize) {
    copy.Finish<Plan{.prefetch = {kPrefetchDistance}}>();
    return to;
  }
  if (copy.left() >= kPreloadFrom) {
    while (copy.left() >= kPreloadChunk) {
      copy.Preload(kPreloadChunk);
      copy.MoveBlocks<Plan{.streaming = true}>(kPreloadChunk);
    }
  }
  copy.Finish<Plan{.streaming = true, .prefetch = {kPrefetchDistance}}>();
  return to;
}

void* CopyBanias(void* to, const void* from, size_t size) {
  return size >= 1 * kMiB ? CopyK7(to, from, size) : CopyMMX5(to, from, size);
}

void* CopyDothan(void* to, const void* from, size_t size) {
  return size >= 2 * kMiB ? CopyK7(to, from, size) : CopyMMX5(to, from, size);
}

void* CopyAthlon(void* to, const void* from, size_t size) {
  return size > 1024 ? CopyK7(to, from, size) : CopyMMX2(to, from, size);
}

void* CopyP4Northwood(void* to, const void* from, size_t size) {
  return size > 512 ? CopyK7(to, from, size) : CopyMMX2(to, from, size);
}

void* CopyP4Prescott(void* to, const void* from, size_t size) {
  return size > 256 ? CopyK7(to, from, size) : CopyMMX2(to, from, size);
}

}  // namespace qlm
