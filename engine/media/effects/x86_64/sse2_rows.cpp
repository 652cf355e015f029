// The scaling kernels' loops in SSE2 registers, which every x86-64 processor has. Each step makes
// as many pixels as a register holds.

#include <emmintrin.h>

#include <utility>

#include "media/effects/kernel.h"
#include "media/effects/x86_64/vector_rows.h"

namespace qlm {
namespace {

constexpr std::size_t kWords = sizeof(__m128i) / sizeof(std::int16_t);
constexpr std::size_t kPixels32 = sizeof(__m128i) / sizeof(Uint32);
constexpr std::size_t kPixels8 = sizeof(__m128i);

__m128i Load(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
void Store(void* to, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(to), value); }

__m128i PixelIn(const Uint32* row, int x) { return _mm_cvtsi32_si128(static_cast<int>(row[x])); }

/// The pixels row[a] and row[b], in this order, in the lower half.
__m128i PairIn(const Uint32* row, int a, int b) {
  return _mm_unpacklo_epi32(PixelIn(row, a), PixelIn(row, b));
}

/// Two bytes of the row, the first one low.
int BytePair(const Uint8* row, const int* columns) {
  return row[columns[0]] | row[columns[1]] << 8;
}

template <std::size_t... kWord>
__m128i Gathered(const Uint8* row, const int* columns, std::index_sequence<kWord...>) {
  __m128i bytes = _mm_setzero_si128();
  ((bytes = _mm_insert_epi16(bytes, BytePair(row, columns + 2 * kWord), kWord)), ...);
  return bytes;
}

void Pick8(std::span<const Uint8> pixels, const ColumnPlan& plan, Uint8* result) {
  const std::span<const int> columns = plan.columns;
  const Uint8* row = pixels.data();
  const int* x = columns.data();
  std::size_t i = 0;
  for (; i + kPixels8 <= columns.size(); i += kPixels8) {
    Store(result + i, Gathered(row, x + i, std::make_index_sequence<kWords>()));
  }
  for (; i < columns.size(); ++i) result[i] = row[x[i]];
}

void Pick32(std::span<const Uint32> pixels, const ColumnPlan& plan, Uint32* result) {
  const std::span<const int> columns = plan.columns;
  const Uint32* row = pixels.data();
  const int* x = columns.data();
  std::size_t i = 0;
  for (; i + kPixels32 <= columns.size(); i += kPixels32) {
    Store(result + i,
          _mm_unpacklo_epi64(PairIn(row, x[i], x[i + 1]), PairIn(row, x[i + 2], x[i + 3])));
  }
  for (; i < columns.size(); ++i) result[i] = row[x[i]];
}

/// The channels of the lower half's two pixels, each widened to 16 bits.
__m128i Widened(__m128i pixels) { return _mm_unpacklo_epi8(pixels, _mm_setzero_si128()); }

/// (difference * fraction) >> 16 in each lane, the part of Blend that the fraction measures.
__m128i PartOf(__m128i difference, __m128i fraction) {
  return _mm_mulhi_epi16(difference, fraction);
}

/// Blend (kernel.h) of each lane.
__m128i Blend(__m128i from, __m128i to, __m128i fraction) {
  const __m128i difference = _mm_sub_epi16(to, from);
  const __m128i back = _mm_and_si128(_mm_srai_epi16(fraction, 15), difference);
  return _mm_add_epi16(_mm_add_epi16(from, back), PartOf(difference, fraction));
}

__m128i LoadHalf(const void* from) { return _mm_loadl_epi64(static_cast<const __m128i*>(from)); }

/// The 8 bytes at `first` in the lower half and those at `second` in the upper one.
__m128i LoadHalves(const void* first, const void* second) {
  const __m128 lower = _mm_castsi128_ps(LoadHalf(first));
  return _mm_castps_si128(_mm_loadh_pi(lower, static_cast<const __m64*>(second)));
}

/// Where each pixel's neighbour is the pixel after it (or, `mirrored`, before it), one load
/// fetches both.
template <bool kMirrored>
void BlendNeighbours(const Uint32* row, std::span<const int> columns, const std::int16_t* fractions,
                     std::int16_t* result) {
  const int* x = columns.data();
  const auto pairs = [&](std::size_t i) { return row + (kMirrored ? x[i] - 1 : x[i]); };
  const auto blend = [&](std::size_t i, const std::int16_t* fraction) {
    // Two pairs of pixels, reordered as the first of each pair and then the second of each.
    const __m128i both =
        _mm_shuffle_epi32(LoadHalves(pairs(i), pairs(i + 1)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i earlier = _mm_unpacklo_epi8(both, _mm_setzero_si128());
    const __m128i later = _mm_unpackhi_epi8(both, _mm_setzero_si128());
    return kMirrored ? Blend(later, earlier, Load(fraction))
                     : Blend(earlier, later, Load(fraction));
  };
  std::size_t i = 0;
  for (; i + 4 <= columns.size(); i += 4, fractions += 2 * kWords, result += 2 * kWords) {
    Store(result, blend(i, fractions));
    Store(result + kWords, blend(i + 2, fractions + kWords));
  }
  if (i + 2 <= columns.size()) {
    Store(result, blend(i, fractions));
    i += 2, fractions += kWords, result += kWords;
  }
  if (i < columns.size()) {
    const __m128i both = Widened(LoadHalf(pairs(i)));
    const __m128i after = _mm_unpackhi_epi64(both, both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(result),
                     kMirrored ? Blend(after, both, LoadHalf(fractions))
                               : Blend(both, after, LoadHalf(fractions)));
  }
}

void BlendAcross(std::span<const Uint32> pixels, const ColumnPlan& plan,
                 const std::int16_t* fractions, std::int16_t* result) {
  const std::span<const int> columns = plan.columns;
  const int neighbour = plan.neighbour;
  const Uint32* row = pixels.data();
  if (neighbour == 1) return BlendNeighbours<false>(row, columns, fractions, result);
  if (neighbour == -1) return BlendNeighbours<true>(row, columns, fractions, result);
  // Blended with itself, a pixel stays as it is.
  const int* x = columns.data();
  std::size_t i = 0;
  for (; i + 2 <= columns.size(); i += 2, result += kWords) {
    Store(result, Widened(PairIn(row, x[i], x[i + 1])));
  }
  if (i < columns.size()) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(result), Widened(PixelIn(row, x[i])));
  }
}

/// BlendDown for fractions of one sign: those of the lower half measure from the upper row, the
/// others back from the lower one.
template <bool kBack>
void BlendRows(const std::int16_t* upper, const std::int16_t* lower, __m128i fraction,
               std::size_t pixels, Uint32* result) {
  const auto blend = [&](std::size_t at, auto load) {
    const __m128i from = load(upper + at);
    const __m128i to = load(lower + at);
    return _mm_add_epi16(kBack ? to : from, PartOf(_mm_sub_epi16(to, from), fraction));
  };
  const auto four = [&](std::size_t i) {
    const std::size_t at = i * kChannels;
    Store(result + i, _mm_packus_epi16(blend(at, Load), blend(at + kWords, Load)));
  };
  std::size_t i = 0;
  for (; i + 2 * kPixels32 <= pixels; i += 2 * kPixels32) {
    four(i);
    four(i + kPixels32);
  }
  for (; i + kPixels32 <= pixels; i += kPixels32) four(i);
  for (; i < pixels; ++i) {
    const __m128i one = blend(i * kChannels, LoadHalf);
    result[i] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
  }
}

void BlendDown(const std::int16_t* upper, const std::int16_t* lower, std::int16_t fraction,
               std::size_t pixels, Uint32* result) {
  const __m128i by = _mm_set1_epi16(fraction);
  if (fraction < 0) return BlendRows<true>(upper, lower, by, pixels, result);
  BlendRows<false>(upper, lower, by, pixels, result);
}

}  // namespace

constinit const ZoomRows kSse2ZoomRows = {
    .prepare = nullptr,
    .pick8 = Pick8,
    .pick32 = Pick32,
    .blend_across = BlendAcross,
    .blend_down = BlendDown,
};

}  // namespace qlm
