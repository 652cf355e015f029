/*
 * Replaces the global operator new and delete with versions on malloc and free that count each
 * request and can refuse it. CountAllocations starts the count at zero, and RunsOutOfMemory sets
 * the budget that the same count is held against.
 */
#include "support/allocations.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

qlm::test::Allocations requests;
std::size_t budget = SIZE_MAX;

void* Allocate(std::size_t size) {
  requests.bytes += size;
  // Compares the count before this request: with a budget of 2 the third one gets null, yet it is
  // counted, so 3 > 2 tells RunsOutOfMemory that one was refused.
  return requests.count++ < budget ? std::malloc(size) : nullptr;
}

}  // namespace

namespace qlm::test {

Allocations CountAllocations(const std::function<void()>& action) {
  requests = {};
  action();
  return requests;
}

bool RunsOutOfMemory(std::size_t allowed, const std::function<void()>& action) {
  // A destructor lifts the limit even when `action` lets std::bad_alloc through.
  struct Restore {
    ~Restore() { budget = SIZE_MAX; }
  } const restore;
  budget = allowed;
  return CountAllocations(action).count > allowed;
}

#ifdef __SANITIZE_ADDRESS__
LeaksIgnored::LeaksIgnored() { __lsan_disable(); }
LeaksIgnored::~LeaksIgnored() { __lsan_enable(); }
#else
LeaksIgnored::LeaksIgnored() = default;
LeaksIgnored::~LeaksIgnored() = default;
#endif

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
