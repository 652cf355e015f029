// Every routine moves its blocks through AVX registers where the processor and the system have
// them, and through SSE2's, which all x86-64 processors have, elsewhere. Through SSE2's alone they
// fall behind the C library's copy, which stores 32 bytes at a time.

#include "core/cpu/copy.h"

#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qlm {
namespace {

using std::size_t;

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;
constexpr size_t kCacheLine = 64;

struct Plan {
  size_t block = kCacheLine;
  bool streaming = false;            ///< Store past the cache.
  std::array<size_t, 2> prefetch{};  ///< Bytes ahead of each block; 0 for none.
};

struct CpuidAnswer {
  unsigned eax, ebx, ecx, edx;
};

bool SystemHasAvx() {
  CpuidAnswer features{};
  if (__get_cpuid(1, &features.eax, &features.ebx, &features.ecx, &features.edx) == 0) return false;
  constexpr unsigned kSystemSavesRegisters = 1U << 27;
  constexpr unsigned kAvx = 1U << 28;
  if ((features.ecx & (kSystemSavesRegisters | kAvx)) != (kSystemSavesRegisters | kAvx))
    return false;
  unsigned saved = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
  constexpr unsigned kSseAndAvxState = 0b110;  // Which registers the system saves.
  return (saved & kSseAndAvxState) == kSseAndAvxState;
}

template <Plan kPlan>
void Prefetch(const std::byte* from) {
  for (const size_t distance : kPlan.prefetch) {
    if (distance != 0) _mm_prefetch(from + distance, _MM_HINT_NTA);
  }
}

template <Plan kPlan>
void MoveThroughSse2(std::byte* to, const std::byte* from, size_t blocks) {
  for (; blocks > 0; --blocks, to += kPlan.block, from += kPlan.block) {
    Prefetch<kPlan>(from);
    for (size_t at = 0; at < kPlan.block; at += sizeof(__m128i)) {
      const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      auto* target = reinterpret_cast<__m128i*>(to + at);
      kPlan.streaming ? _mm_stream_si128(target, value) : _mm_storeu_si128(target, value);
    }
  }
}

template <Plan kPlan>
[[gnu::target("avx")]] void MoveThroughAvx(std::byte* to, const std::byte* from, size_t blocks) {
  for (; blocks > 0; --blocks, to += kPlan.block, from += kPlan.block) {
    Prefetch<kPlan>(from);
    for (size_t at = 0; at < kPlan.block; at += sizeof(__m256i)) {
      const __m256i value = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + at));
      auto* target = reinterpret_cast<__m256i*>(to + at);
      kPlan.streaming ? _mm256_stream_si256(target, value) : _mm256_storeu_si256(target, value);
    }
  }
}

// The wrappers' plans for small copies.
constexpr Plan kBlocks{};
constexpr Plan kPrefetchFarAhead{.prefetch = {512}};

enum class Registers { kSse2, kAvx };

/// What remains of a copy. It only moves upwards and reads each byte before it writes it, which is
/// what makes overlap with a lower target safe.
template <Registers kRegisters>
class Copy {
 public:
  Copy(void* to, const void* from, size_t size)
      : to_(static_cast<std::byte*>(to)), from_(static_cast<const std::byte*>(from)), left_(size) {}

  size_t left() const { return left_; }

  /// To the widest register, so that no store crosses a cache line.
  void AlignTarget() {
    MoveBytes(std::min(left_, -reinterpret_cast<std::uintptr_t>(to_) % sizeof(__m256i)));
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
    const size_t blocks = size / kPlan.block;
    if (blocks == 0) return;
    if constexpr (kRegisters == Registers::kAvx && kPlan.block >= sizeof(__m256i)) {
      MoveThroughAvx<kPlan>(to_, from_, blocks);
    } else {
      MoveThroughSse2<kPlan>(to_, from_, blocks);
    }
    Advance(blocks * kPlan.block);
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

/// The largest cache that the processor describes; 0 when it describes none.
size_t LargestCache() {
  size_t largest = 0;
  // Intel's deterministic cache parameters, and AMD's copy of them; both list one cache per index.
  for (const unsigned leaf : {4U, 0x8000001DU}) {
    if (static_cast<unsigned>(__get_cpuid_max(leaf & 0x80000000U, nullptr)) < leaf) continue;
    for (unsigned index = 0; index < 16; ++index) {
      CpuidAnswer cache{};
      __cpuid_count(leaf, index, cache.eax, cache.ebx, cache.ecx, cache.edx);
      constexpr unsigned kNoMore = 0;
      constexpr unsigned kInstructions = 2;
      const unsigned type = cache.eax & 0x1F;
      if (type == kNoMore) break;
      if (type == kInstructions) continue;
      const unsigned geometry = cache.ebx;
      const unsigned sets = cache.ecx;
      const size_t ways = (geometry >> 22) + 1;
      const size_t partitions = (geometry >> 12 & 0x3FF) + 1;
      const size_t line = (geometry & 0xFFF) + 1;
      largest = std::max(largest, ways * partitions * line * (size_t{sets} + 1));
    }
  }
  return largest;
}

/// Whether a copy of `size` bytes moves its blocks through AVX registers. Below four blocks the
/// call of a routine for another instruction set costs more than the wider stores save.
bool ThroughAvx(size_t block, size_t size) {
  return block >= sizeof(__m256i) && size >= 4 * block && copy_through_avx;
}

template <Plan kPlan>
[[gnu::noinline]] void* CopyThroughAvx(void* to, const void* from, size_t size) {
  Copy<Registers::kAvx>(to, from, size).template Finish<kPlan>();
  return to;
}

/// Inlined, so that a wrapper that knows a copy to be small unrolls it.
template <Plan kPlan>
[[gnu::always_inline]] inline void* CopyBy(void* to, const void* from, size_t size) {
  if (ThroughAvx(kPlan.block, size)) return CopyThroughAvx<kPlan>(to, from, size);
  Copy<Registers::kSse2>(to, from, size).template Finish<kPlan>();
  return to;
}

template <Registers kRegisters>
void* CopyK7Through(void* to, const void* from, size_t size) {
  constexpr size_t kPrefetchDistance = 568;
  constexpr size_t kAlignUpTo = 32 * kKiB;
  constexpr size_t kCacheSize = 64 * kKiB;
  constexpr size_t kPreloadFrom = 512 * kKiB;
  constexpr size_t kPreloadChunk = 8 * kKiB;

  Copy<kRegisters> copy(to, from, size);
  if (size >= kCacheLine && (size <= kAlignUpTo || size > kCacheSize)) copy.AlignTarget();
  // Storing past the cache only pays for a copy that would push other data out of it.
  if (copy.left() < kCacheSize || copy.left() <= largest_cached_copy) {
    copy.template Finish<Plan{.prefetch = {kPrefetchDistance}}>();
    return to;
  }
  if (copy.left() >= kPreloadFrom) {
    while (copy.left() >= kPreloadChunk) {
      copy.Preload(kPreloadChunk);
      copy.template MoveBlocks<Plan{.streaming = true}>(kPreloadChunk);
    }
  }
  copy.template Finish<Plan{.streaming = true, .prefetch = {kPrefetchDistance}}>();
  return to;
}

}  // namespace

bool copy_through_avx = SystemHasAvx();
size_t largest_cached_copy = LargestCache() / 4;

void* CopyMMX1(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.block = 32}>(to, from, size);
}

void* CopyMMX2(void* to, const void* from, size_t size) { return CopyBy<kBlocks>(to, from, size); }

void* CopyMMX3(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.streaming = true}>(to, from, size);
}

void* CopyMMX4(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.streaming = true, .prefetch = {64, 96}}>(to, from, size);
}

void* CopyMMX5(void* to, const void* from, size_t size) {
  return CopyBy<kPrefetchFarAhead>(to, from, size);
}

void* CopySSE2(void* to, const void* from, size_t size) {
  return CopyBy<Plan{.block = 16}>(to, from, size);
}

void* CopyK7(void* to, const void* from, size_t size) {
  if (ThroughAvx(kCacheLine, size)) return CopyK7Through<Registers::kAvx>(to, from, size);
  return CopyK7Through<Registers::kSse2>(to, from, size);
}

void* CopyBanias(void* to, const void* from, size_t size) {
  return size >= 1 * kMiB ? CopyK7(to, from, size) : CopyBy<kPrefetchFarAhead>(to, from, size);
}

void* CopyDothan(void* to, const void* from, size_t size) {
  return size >= 2 * kMiB ? CopyK7(to, from, size) : CopyBy<kPrefetchFarAhead>(to, from, size);
}

void* CopyAthlon(void* to, const void* from, size_t size) {
  return size > 1024 ? CopyK7(to, from, size) : CopyBy<kBlocks>(to, from, size);
}

void* CopyP4Northwood(void* to, const void* from, size_t size) {
  return size > 512 ? CopyK7(to, from, size) : CopyBy<kBlocks>(to, from, size);
}

void* CopyP4Prescott(void* to, const void* from, size_t size) {
  return size > 256 ? CopyK7(to, from, size) : CopyBy<kBlocks>(to, from, size);
}

}  // namespace qlm
