#pragma once

// Watches operator new, in the programs that link allocations.cpp.

#include <cstddef>
#include <functional>

namespace qlm::test {

/// How often `action` allocates.
std::size_t CountAllocations(const std::function<void()>& action);

/// Runs `action` with memory running out after `allowed` allocations.
/// @return Whether it wanted more than that.
bool RunsOutOfMemory(std::size_t allowed, const std::function<void()>& action);

}  // namespace qlm::test
