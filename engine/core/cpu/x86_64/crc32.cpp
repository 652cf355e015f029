// CRC-32 by carry-less multiplication. Only the functions that multiply are compiled for PCLMULQDQ;
// the rest of the engine keeps to the x86-64 baseline.
//
// A CRC is the remainder of the message, as a polynomial over GF(2), times x^32 modulo P. Here 16
// bytes in a register are a block: a polynomial of degree below 128 whose highest coefficient is
// bit 0 of the first byte, as the CRC reads its bytes. Four blocks are kept, each congruent modulo
// P to all the bytes that have been folded into it. A step moves each of them 512 bits on
// (multiplies it by x^512) and adds the next 64 bytes. At the end the four become one, which takes
// any whole blocks left, and the table reduces it and reads the last few bytes.

#include "core/crc32.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <wmmintrin.h>

#include <array>

namespace qlm {
namespace {

constexpr std::size_t kBlock = sizeof(__m128i);
constexpr std::size_t kBlocks = 4;
constexpr std::size_t kStep = kBlocks * kBlock;

/// Runs shorter than this go to the table. Folding cannot take less than one step, and from there
/// on it is the quicker: at 64 bytes it takes 20 ns to the table's 22, at 128 bytes 23 to 41.
constexpr std::size_t kFoldFrom = kStep;

/// x^n mod P, bit-reflected as the CRC register is: bit 31 - i holds the coefficient of x^i.
constexpr std::uint32_t PowerOfX(int n) {
  std::uint32_t power = 0x80000000;
  for (; n > 0; --n) power = (power >> 1) ^ (power & 1 ? kCrc32Polynomial : 0);  // Times x.
  return power;
}

/// What multiplies a half block by x^(m + 1), mod P. A half's bit 63 - i holds its coefficient of
/// x^i, and a block's bit 127 - i; for their carry-less product to land as a block, the
/// multiplier's bit 64 - i holds its x^i. Its bits 63..32 are then x^1..x^32: x times x^m mod P.
constexpr std::uint64_t Multiplier(int m) { return std::uint64_t{PowerOfX(m)} << 32; }

/// What moves a block n bits on, to be added to the block that starts n bits later. Its first half
/// (bytes 0 to 7) holds x^127..x^64 and so is multiplied by x^(n + 64); its second by x^n.
struct Shift {
  std::uint64_t first, second;
};

constexpr Shift ShiftBy(int n) { return {Multiplier(n + 64 - 1), Multiplier(n - 1)}; }

constexpr Shift kPastStep = ShiftBy(8 * kStep);    // x^576 and x^512 mod P
constexpr Shift kPastBlock = ShiftBy(8 * kBlock);  // x^192 and x^128 mod P

__m128i Multipliers(Shift shift) {
  return _mm_set_epi64x(static_cast<long long>(shift.second), static_cast<long long>(shift.first));
}

__m128i Load(std::span<const std::byte> bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

/// `block` moved on, plus the block it reaches.
[[gnu::target("pclmul")]] __m128i Fold(__m128i block, __m128i shift, __m128i next) {
  const __m128i first = _mm_clmulepi64_si128(block, shift, 0x00);
  const __m128i second = _mm_clmulepi64_si128(block, shift, 0x11);
  return _mm_xor_si128(_mm_xor_si128(first, second), next);
}

}  // namespace

bool HasCarrylessMultiply() {
  constexpr unsigned kFeatureLeaf = 1;
  struct {
    unsigned eax, ebx, ecx, edx;
  } features{};
  return __get_cpuid(kFeatureLeaf, &features.eax, &features.ebx, &features.ecx, &features.edx) &&
         (features.ecx & bit_PCLMUL) != 0;
}

[[gnu::target("pclmul")]] std::uint32_t Crc32ByFolding(std::span<const std::byte> bytes,
                                                       std::uint32_t crc) {
  if (bytes.size() < kFoldFrom) return Crc32ByTable(bytes, crc);

  __m128i blocks[kBlocks];
  for (std::size_t i = 0; i < kBlocks; ++i) blocks[i] = Load(bytes.subspan(i * kBlock));
  // The register's value stands for the first 32 bits of the message.
  blocks[0] = _mm_xor_si128(blocks[0], _mm_cvtsi32_si128(static_cast<int>(~crc)));
  bytes = bytes.subspan(kStep);

  const __m128i past_step = Multipliers(kPastStep);
  for (; bytes.size() >= kStep; bytes = bytes.subspan(kStep)) {
    for (std::size_t i = 0; i < kBlocks; ++i) {
      blocks[i] = Fold(blocks[i], past_step, Load(bytes.subspan(i * kBlock)));
    }
  }

  const __m128i past_block = Multipliers(kPastBlock);
  __m128i block = blocks[0];
  for (std::size_t i = 1; i < kBlocks; ++i) block = Fold(block, past_block, blocks[i]);
  for (; bytes.size() >= kBlock; bytes = bytes.subspan(kBlock)) {
    block = Fold(block, past_block, Load(bytes));
  }

  // From a register of 0 (a running CRC of ~0) the table takes the block to the block times x^32
  // mod P: the register after all the bytes folded so far.
  std::array<std::byte, kBlock> remainder{};
  _mm_storeu_si128(reinterpret_cast<__m128i*>(remainder.data()), block);
  return Crc32ByTable(bytes, Crc32ByTable(remainder, ~std::uint32_t{0}));
}

}  // namespace qlm
