/*
 * Generates MT19937 random numbers: Seed fills the state, Twist renews all 624 words at once when
 * they are used up, and Next hands them out tempered, one by one.
 */
#include "core/net/generator.h"

#include <cstddef>

namespace qlm {
namespace {

constexpr std::size_t kSize = Mt19937::kWords;
constexpr std::size_t kShift = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DF;
constexpr std::uint32_t kUpperBit = 0x80000000;
constexpr std::uint32_t kSeedFactor = 1812433253;

std::uint32_t Temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680;
  y ^= (y << 15) & 0xEFC60000;
  return y ^ (y >> 18);
}

}  // namespace

void Mt19937::Seed(std::uint32_t seed) {
  words[0] = seed;
  for (std::size_t i = 1; i < kSize; ++i) {
    words[i] = kSeedFactor * (words[i - 1] ^ (words[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  index = kWords;
}

void Mt19937::Twist() {
  for (std::size_t i = 0; i < kSize; ++i) {
    const std::uint32_t y = (words[i] & kUpperBit) | (words[(i + 1) % kSize] & ~kUpperBit);
    // Works in place, so from i = 227 on, where (227 + 397) % 624 is 0, it reads words already
    // renewed in this pass.
    words[i] = words[(i + kShift) % kSize] ^ (y >> 1) ^ (y & 1 ? kMatrix : 0);
  }
  index = 0;
}

std::uint32_t Mt19937::Next() {
  // An index below 0 is no word either, and is taken as used up rather than read out of bounds.
  if (index < 0 || index >= kWords) {
    // An index of 624 only twists; 625 seeds first.
    if (index == kUnseeded) Seed(kDefaultSeed);
    Twist();
  }
  return Temper(words[static_cast<std::size_t>(index++)]);
}

}  // namespace qlm
