#pragma once

#include <array>
#include <cstdint>

namespace setup {

/// How often each piece of work was done in a second; 0 where it lacked the memory.
struct BenchmarkCounts {
  std::uint64_t first_clock_readings = 0;
  std::uint64_t checksums = 0;
  std::uint64_t second_clock_readings = 0;
  std::array<std::uint64_t, 5> blits{};  ///< Of squares of 16, 32, 64, 128 and 256 pixels.
};

int BenchmarkPoints(const BenchmarkCounts& counts);

/// Measures the machine, which takes eight seconds, and shows the points on the general tab.
void Benchmark();

}  // namespace setup
