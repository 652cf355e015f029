/*
 * Checks three ways of computing a CRC-32 against a slow reference that works bit by bit. Each
 * test runs once per Routine and calls it through Sum, on random bytes from Noise whose alignment
 * is known. The tests cover short runs at each alignment, long runs, and sums continued from an
 * earlier result.
 */
#include "core/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace qlm::test {
namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::size_t kLongest = (1 << 20) + 13;

/// A bit at a time, as the CRC is defined.
std::uint32_t BitwiseCrc32(std::span<const std::byte> bytes, std::uint32_t crc) {
  // Undoes the complement at the end of an earlier call, so that its result can be passed in to go
  // on. An empty run therefore returns `crc` itself.
  crc = ~crc;
  for (const std::byte byte : bytes) {
    crc ^= std::to_integer<std::uint32_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return ~crc;
}

/// Random bytes, the first of them at a multiple of kAlignment in memory.
std::span<const std::byte> Noise() {
  static const std::vector<std::byte> bytes = [] {
    // Room for up to 15 bytes skipped to reach the alignment, and for the 16 by which a test may
    // shift its start.
    std::vector<std::byte> noise(kLongest + 2 * kAlignment);
    std::ranges::generate(
        noise, [random = std::mt19937()]() mutable { return static_cast<std::byte>(random()); });
    return noise;
  }();
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(bytes.data()) % kAlignment;
  // At a misalignment of 5 this skips 11 bytes; the outer modulo turns 16 into 0 when the data is
  // aligned already.
  return std::span(bytes).subspan((kAlignment - misalignment) % kAlignment, kLongest + kAlignment);
}

struct Routine {
  const char* name;
  std::uint32_t (*sum)(std::span<const std::byte>, std::uint32_t);
  bool (*available)();
};

// GoogleTest finds this by its name and signature, and uses it to show the parameter.
void PrintTo(const Routine& routine, std::ostream* out) { *out << routine.name; }

bool Always() { return true; }

class Crc32Routine : public ::testing::TestWithParam<Routine> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so the routine is not called.
    if (!GetParam().available()) GTEST_SKIP() << "This processor has no carry-less multiply.";
  }

  static std::uint32_t Sum(std::span<const std::byte> bytes, std::uint32_t crc = 0) {
    return GetParam().sum(bytes, crc);
  }
};

TEST_P(Crc32Routine, HasThePublishedCheckValue) {
  EXPECT_EQ(Sum(std::as_bytes(std::span(std::string_view("123456789")))), 0xCBF43926);
  EXPECT_EQ(Sum({}), 0);
  EXPECT_EQ(Sum({}, 0x1234ABCD), 0x1234ABCD);
}

TEST_P(Crc32Routine, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment) {
  const std::span noise = Noise();
  for (const std::uint32_t start : {0U, 0xFFFFFFFFU, 0x89ABCDEFU}) {
    for (std::size_t alignment = 0; alignment < kAlignment; ++alignment) {
      const std::span bytes = noise.subspan(alignment, 600);
      std::uint32_t expected = start;
      for (std::size_t length = 0; length <= bytes.size(); ++length) {
        ASSERT_EQ(Sum(bytes.first(length), start), expected)
            << length << " bytes at " << alignment << " from " << start;
        // Extends the reference by one byte for the next length, instead of summing up to 600
        // bytes anew each time.
        if (length < bytes.size()) expected = BitwiseCrc32(bytes.subspan(length, 1), expected);
      }
    }
  }
}

TEST_P(Crc32Routine, AgreesWithTheBitwiseDefinitionOverLongRuns) {
  for (const std::size_t length : {std::size_t{4095}, std::size_t{65536 + 48}, kLongest}) {
    // The offsets come out as 0, 1 and 3, within the 16 spare bytes that Noise provides.
    const std::span bytes = Noise().subspan(length % 7, length);
    EXPECT_EQ(Sum(bytes, 0x5EED), BitwiseCrc32(bytes, 0x5EED)) << length;
  }
}

TEST_P(Crc32Routine, GoesOnFromAnyCut) {
  const std::span bytes = Noise().subspan(3, 1500);
  const std::uint32_t whole = BitwiseCrc32(bytes, 0);
  // Both ends are included, so at 0 and at 1500 one of the two parts is empty.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    ASSERT_EQ(Sum(bytes.subspan(cut), Sum(bytes.first(cut))), whole) << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crc32, Crc32Routine,
    ::testing::Values(Routine{"Chosen", Crc32, Always}, Routine{"Table", Crc32ByTable, Always},
                      Routine{"Folding", Crc32ByFolding, HasCarrylessMultiply}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace qlm::test
