// The scaling loops in AVX2 registers, for the processors that have them. Only the functions marked
// for AVX2 are compiled for it: the rest of this file runs on any x86-64 processor.
//
// Where the result is at least about as large as the source, the pixels that a register's worth of
// the result is made of lie close together in the source: one load of a register's width fetches
// them all, and one permutation puts each into its place. The plan of the columns tells where.

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>

#include "media/effects/kernel.h"
#include "media/effects/x86_64/vector_rows.h"

namespace qlm {
namespace {

constexpr int kLanes = sizeof(__m256i) / sizeof(Uint32);
constexpr int kBytes = sizeof(__m128i);  ///< Of the register that the 8-bit pick permutes.
constexpr std::size_t kWords = sizeof(__m256i) / sizeof(std::int16_t);

[[gnu::target("avx2")]] __m256i Load(const void* from) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

[[gnu::target("avx2")]] void Store(void* to, __m256i value) {
  _mm256_storeu_si256(static_cast<__m256i*>(to), value);
}

/// The number of columns in a group that shares a window.
int GroupSize(int pixel_size) { return pixel_size == 1 ? kBytes : kLanes; }

void Prepare(ColumnPlan& plan, int width, int pixel_size) {
  const int size = GroupSize(pixel_size);
  // The windows of the columns and of their neighbours must both lie within the row.
  const int end = width - std::max(plan.neighbour, 0);
  const std::size_t groups = width >= size + std::abs(plan.neighbour)
                                 ? plan.columns.size() / static_cast<std::size_t>(size)
                                 : 0;
  plan.windows.assign(groups, -1);
  plan.places.assign(groups * static_cast<std::size_t>(size), 0);
  for (std::size_t group = 0; group < groups; ++group) {
    const std::size_t first = group * static_cast<std::size_t>(size);
    const auto columns = std::span(plan.columns).subspan(first, static_cast<std::size_t>(size));
    const auto [lowest, highest] = std::ranges::minmax(columns);
    if (highest - lowest >= size) continue;
    const int start = std::min(lowest, end - size);
    plan.windows[group] = start;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      plan.places[first + i] = static_cast<Uint8>(columns[i] - start);
    }
  }
  // Without windows, as where the result is smaller than the source, the SSE2 loops are faster.
  if (std::ranges::count(plan.windows, -1) == std::ssize(plan.windows)) {
    plan.windows.clear();
    plan.places.clear();
  }
}

[[gnu::target("avx2")]] __m128i PixelIn(const Uint32* row, int x) {
  return _mm_cvtsi32_si128(static_cast<int>(row[x]));
}

/// row[columns[i] + offset] for 2 columns, in the lower half.
[[gnu::target("avx2")]] __m128i PairIn(const Uint32* row, const int* columns, int offset) {
  return _mm_unpacklo_epi32(PixelIn(row, columns[0] + offset), PixelIn(row, columns[1] + offset));
}

/// row[columns[i] + offset] for 8 columns, fetched one by one.
[[gnu::target("avx2")]] __m256i Gathered(const Uint32* row, const int* columns, int offset = 0) {
  const __m128i low =
      _mm_unpacklo_epi64(PairIn(row, columns, offset), PairIn(row, columns + 2, offset));
  const __m128i high =
      _mm_unpacklo_epi64(PairIn(row, columns + 4, offset), PairIn(row, columns + 6, offset));
  return _mm256_set_m128i(high, low);
}

/// window[places[i]] for 8 places.
[[gnu::target("avx2")]] __m256i Permuted(const Uint32* window, const Uint8* places) {
  const __m256i lanes =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(places)));
  return _mm256_permutevar8x32_epi32(Load(window), lanes);
}

[[gnu::target("avx2")]] void Pick32(std::span<const Uint32> pixels, const ColumnPlan& plan,
                                    Uint32* result) {
  if (plan.windows.empty()) return kSse2ZoomRows.pick32(pixels, plan, result);
  const Uint32* row = pixels.data();
  const int* x = plan.columns.data();
  std::size_t i = 0;
  for (const int start : plan.windows) {
    Store(result + i, start < 0 ? Gathered(row, x + i) : Permuted(row + start, &plan.places[i]));
    i += kLanes;
  }
  for (; i < plan.columns.size(); ++i) result[i] = row[x[i]];
}

[[gnu::target("avx2")]] void Pick8(std::span<const Uint8> pixels, const ColumnPlan& plan,
                                   Uint8* result) {
  if (plan.windows.empty()) return kSse2ZoomRows.pick8(pixels, plan, result);
  const Uint8* row = pixels.data();
  const int* x = plan.columns.data();
  std::size_t i = 0;
  for (const int start : plan.windows) {
    if (start < 0) {
      for (std::size_t k = i; k < i + kBytes; ++k) result[k] = row[x[k]];
    } else {
      const auto* window = reinterpret_cast<const __m128i*>(row + start);
      const auto* places = reinterpret_cast<const __m128i*>(&plan.places[i]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(result + i),
                       _mm_shuffle_epi8(_mm_loadu_si128(window), _mm_loadu_si128(places)));
    }
    i += kBytes;
  }
  for (; i < plan.columns.size(); ++i) result[i] = row[x[i]];
}

/// Blend (kernel.h) of each lane.
[[gnu::target("avx2")]] __m256i Blend(__m256i from, __m256i to, __m256i fraction) {
  const __m256i difference = _mm256_sub_epi16(to, from);
  const __m256i back = _mm256_and_si256(_mm256_srai_epi16(fraction, 15), difference);
  return _mm256_add_epi16(_mm256_add_epi16(from, back), _mm256_mulhi_epi16(difference, fraction));
}

/// The channels of the four pixels in the lower (or upper) half, each widened to 16 bits.
[[gnu::target("avx2")]] __m256i LowerWidened(__m256i pixels) {
  return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(pixels));
}
[[gnu::target("avx2")]] __m256i UpperWidened(__m256i pixels) {
  return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(pixels, 1));
}

[[gnu::target("avx2")]] __m128i Widened(Uint32 pixel) {
  return _mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(pixel)));
}

/// One pixel of BlendAcross, for the few at the end of a row.
[[gnu::target("avx2")]] void BlendOne(Uint32 from, Uint32 to, const std::int16_t* fraction,
                                      std::int16_t* result) {
  const __m128i by = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fraction));
  const __m128i difference = _mm_sub_epi16(Widened(to), Widened(from));
  const __m128i back = _mm_and_si128(_mm_srai_epi16(by, 15), difference);
  const __m128i blended =
      _mm_add_epi16(_mm_add_epi16(Widened(from), back), _mm_mulhi_epi16(difference, by));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(result), blended);
}

[[gnu::target("avx2")]] void BlendAcross(std::span<const Uint32> pixels, const ColumnPlan& plan,
                                         const std::int16_t* fractions, std::int16_t* result) {
  if (plan.windows.empty()) return kSse2ZoomRows.blend_across(pixels, plan, fractions, result);
  const Uint32* row = pixels.data();
  const int neighbour = plan.neighbour;
  const int* x = plan.columns.data();
  std::size_t i = 0;
  for (const int start : plan.windows) {
    const bool apart = start < 0;
    const __m256i from = apart ? Gathered(row, x + i) : Permuted(row + start, &plan.places[i]);
    const __m256i to = apart ? Gathered(row, x + i, neighbour)
                             : Permuted(row + start + neighbour, &plan.places[i]);
    Store(result, Blend(LowerWidened(from), LowerWidened(to), Load(fractions)));
    Store(result + kWords, Blend(UpperWidened(from), UpperWidened(to), Load(fractions + kWords)));
    i += kLanes, fractions += 2 * kWords, result += 2 * kWords;
  }
  for (; i < plan.columns.size(); ++i, fractions += kChannels, result += kChannels) {
    BlendOne(row[x[i]], row[x[i] + neighbour], fractions, result);
  }
}

template <bool kBack>
[[gnu::target("avx2")]] __m256i BlendFour(const std::int16_t* upper, const std::int16_t* lower,
                                          __m256i fraction) {
  const __m256i from = Load(upper);
  const __m256i to = Load(lower);
  return _mm256_add_epi16(kBack ? to : from,
                          _mm256_mulhi_epi16(_mm256_sub_epi16(to, from), fraction));
}

/// BlendDown for fractions of one sign: those of the lower half measure from the upper row, the
/// others back from the lower one.
template <bool kBack>
[[gnu::target("avx2")]] void BlendRows(const std::int16_t* upper, const std::int16_t* lower,
                                       std::int16_t fraction, std::size_t pixels, Uint32* result) {
  const __m256i by = _mm256_set1_epi16(fraction);
  std::size_t i = 0;
  for (; i + kLanes <= pixels; i += kLanes) {
    const std::size_t at = i * kChannels;
    // Packing works within each half of the register, which leaves the quarters out of order.
    const __m256i packed =
        _mm256_packus_epi16(BlendFour<kBack>(upper + at, lower + at, by),
                            BlendFour<kBack>(upper + at + kWords, lower + at + kWords, by));
    Store(result + i, _mm256_permute4x64_epi64(packed, 0xD8));
  }
  for (; i < pixels; ++i) {
    const std::size_t at = i * kChannels;
    const __m128i from = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + at));
    const __m128i to = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + at));
    const __m128i one = _mm_add_epi16(
        kBack ? to : from, _mm_mulhi_epi16(_mm_sub_epi16(to, from), _mm256_castsi256_si128(by)));
    result[i] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
  }
}

[[gnu::target("avx2")]] void BlendDown(const std::int16_t* upper, const std::int16_t* lower,
                                       std::int16_t fraction, std::size_t pixels, Uint32* result) {
  if (fraction < 0) return BlendRows<true>(upper, lower, fraction, pixels, result);
  BlendRows<false>(upper, lower, fraction, pixels, result);
}

}  // namespace

constinit const ZoomRows kAvx2ZoomRows = {
    .prepare = Prepare,
    .pick8 = Pick8,
    .pick32 = Pick32,
    .blend_across = BlendAcross,
    .blend_down = BlendDown,
};

}  // namespace qlm
