/*
 * Checks the memory copy routines against memmove on the same random bytes. The test parameter is
 * a code path number; SelectCodePath sets OptMemCopy to that path's routine, which then copies
 * every size in kSizes at several offsets. On x86-64 this repeats under three settings of two
 * globals that steer the copy.
 */
#include "core/cpu/copy.h"

#include <Quillmar/Cpu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace qlm::test {
namespace {

constexpr std::size_t kKiB = 1024;

/// Both sides of every block size and threshold.
constexpr std::size_t kSizes[] = {0,
                                  1,
                                  15,
                                  16,
                                  17,
                                  63,
                                  64,
                                  65,
                                  257,
                                  513,
                                  1024,
                                  1025,
                                  20 * kKiB,
                                  40 * kKiB,
                                  64 * kKiB,
                                  64 * kKiB + 19,
                                  512 * kKiB,
                                  600 * kKiB + 5,
                                  2048 * kKiB + 1};

class CopyRoutine : public ::testing::TestWithParam<int> {
 protected:
  /// Copies within one buffer, all of which must end up as memmove would leave it.
  static bool CopiesRight(std::size_t to, std::size_t from, std::size_t size) {
    static const std::vector<char> noise = [] {
      // Must hold the longest case: 2097153 bytes with the source at size + 128 use 2 * 2097153 +
      // 192 = 4194498 bytes of these 4300800. A longer entry in kSizes may need more.
      std::vector<char> bytes(4200 * kKiB);
      std::ranges::generate(bytes, std::mt19937());
      return bytes;
    }();
    // The 64 bytes after the farther block show a write past its end, and keep the indexing valid
    // when size is 0.
    const auto used = static_cast<std::ptrdiff_t>(std::max(to, from) + size + 64);
    std::vector<char> actual(noise.begin(), noise.begin() + used);
    std::vector<char> expected = actual;
    std::memmove(&expected[to], &expected[from], size);
    return OptMemCopy(&actual[to], &actual[from], size) == &actual[to] && actual == expected;
  }
};

TEST_P(CopyRoutine, CopiesExactlyAtAnyAlignmentAndDownOverItself) {
  ASSERT_TRUE(SelectCodePath(GetParam()));
#if defined(__x86_64__)
  // Through each kind of register that this processor has, and as if its cache were too small
  // to hold any of these copies.
  const bool widest = copy_through_avx;
  const std::size_t cached = largest_cached_copy;
  // Where `widest` is false, the second pass repeats the first.
  for (const auto& [avx, stays_cached] :
       {std::pair{false, cached}, {widest, cached}, {widest, 0}}) {
    copy_through_avx = avx;
    largest_cached_copy = stays_cached;
    SCOPED_TRACE(testing::Message()
                 << (avx ? "AVX" : "SSE2") << ", " << stays_cached << " bytes stay cached");
#endif
    for (const std::size_t size : kSizes) {
      SCOPED_TRACE(size);
      EXPECT_TRUE(CopiesRight(size + 67, 5, size));
      EXPECT_TRUE(CopiesRight(64, size + 128, size));
      // The target lies below the source and overlaps it whenever size exceeds the distance, so a
      // routine must read bytes before it overwrites them.
      for (const std::size_t distance : {1U, 4U, 15U, 33U, 3200U}) {
        EXPECT_TRUE(CopiesRight(7, 7 + distance, size)) << distance << " bytes down";
      }
    }
#if defined(__x86_64__)
  }
  // These outlive the test: left changed, they would steer the copies of the tests that follow.
  copy_through_avx = widest;
  largest_cached_copy = cached;
#endif
}

// One code path for each routine.
INSTANTIATE_TEST_SUITE_P(CodePath, CopyRoutine,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 16, 17));

}  // namespace
}  // namespace qlm::test
