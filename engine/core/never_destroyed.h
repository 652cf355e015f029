#pragma once

#include <utility>

namespace qlm {

/// A global that is never destroyed. At exit the main object's destructor, and a game's globals
/// that call Quit, still delete overlay windows and free surfaces, whichever order the globals of
/// the engine's files are destroyed in; what they reach must still be there. What it holds stays
/// reachable to the end, so leak checkers keep quiet about it.
///
/// Declared `constinit`, it is whole before any code runs, so no order of construction matters.
template <class T>
class NeverDestroyed {
 public:
  template <class... Arguments>
  constexpr explicit NeverDestroyed(Arguments&&... arguments)
      : value_(std::forward<Arguments>(arguments)...) {}
  // NOLINTNEXTLINE(modernize-use-equals-default): it leaves the value alone on purpose.
  ~NeverDestroyed() {}
  NeverDestroyed(const NeverDestroyed&) = delete;
  NeverDestroyed& operator=(const NeverDestroyed&) = delete;

  constexpr T& operator*() { return value_; }
  constexpr T* operator->() { return &value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace qlm
