#include "support/allocations.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t requests = 0;
std::size_t budget = SIZE_MAX;

void* Allocate(std::size_t size) { return requests++ < budget ? std::malloc(size) : nullptr; }

}  // namespace

namespace qlm::test {

std::size_t CountAllocations(const std::function<void()>& action) {
  requests = 0;
  action();
  return requests;
}

bool RunsOutOfMemory(std::size_t allowed, const std::function<void()>& action) {
  struct Restore {
    ~Restore() { budget = SIZE_MAX; }
  } const restore;
  budget = allowed;
  return CountAllocations(action) > allowed;
}

}  // namespace qlm::test

void* operator new(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
