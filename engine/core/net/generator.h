#pragma once

#include <array>
#include <cstdint>

namespace qlm {

/// The 32-bit Mersenne Twister, MT19937, whose state the network layer keeps for each peer. All
/// zeros, as it starts, it draws nothing but 0 until it is seeded.
struct Mt19937 {
  static constexpr std::int32_t kWords = 624;
  static constexpr std::int32_t kUnseeded = kWords + 1;  ///< Seed by default at the next draw.
  static constexpr std::uint32_t kDefaultSeed = 5489;

  std::array<std::uint32_t, kWords> words{};
  std::int32_t index = 0;  ///< The word that is drawn next; from kWords on, all are used up.

  void Seed(std::uint32_t seed);
  std::uint32_t Next();

 private:
  void Twist();
};

}  // namespace qlm
