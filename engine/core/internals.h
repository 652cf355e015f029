#pragma once

#include <Quillmar/Api.h>

namespace qlm {

/// Opens the private state of a public class to the rest of the engine and to its tests.
struct Internals {
  template <class Owner>
  static auto& Of(Owner& owner) {
    return *owner.state_;
  }
};

}  // namespace qlm
