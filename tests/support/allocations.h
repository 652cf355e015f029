#pragma once

// Watches operator new, in the programs that link allocations.cpp.

#include <cstddef>
#include <functional>

namespace qlm::test {

struct Allocations {
  std::size_t count = 0;
  std::size_t bytes = 0;
};

Allocations CountAllocations(const std::function<void()>& action);

/// Runs `action` with memory running out after `allowed` allocations.
/// @return Whether it wanted more than that.
bool RunsOutOfMemory(std::size_t allowed, const std::function<void()>& action);

/// What is allocated while this lives is no leak to LeakSanitizer.
struct LeaksIgnored {
  LeaksIgnored();
  ~LeaksIgnored();
  LeaksIgnored(const LeaksIgnored&) = delete;
  LeaksIgnored& operator=(const LeaksIgnored&) = delete;
};

}  // namespace qlm::test
