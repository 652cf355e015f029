#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/package/package.h"

namespace qlm {

struct PackageSlot {
  std::optional<Package> package;  ///< Stays when it is closed, until the slot is needed.
  int handle = 0;                  ///< 0 while closed.
  int references = 0;
};

/// The places for open packages, which double as the memory of those that were checked.
class PackageSlots {
 public:
  static constexpr int kCount = 2;

  explicit PackageSlots(int first_handle) : next_handle_(first_handle) {}

  auto begin() { return slots_.begin(); }
  auto end() { return slots_.end(); }

  /// The open slot with this handle, or null.
  PackageSlot* WithHandle(int handle);

  /// The slot, open or closed, that knows this file; or null.
  PackageSlot* Knowing(std::string_view path, std::uint64_t length);

  /// The open slot of this path whose package has changes waiting to be sealed; or null.
  PackageSlot* Changing(std::string_view path);

  /// A slot for another package: one never used, else each closed one in turn. Null when all are
  /// open.
  PackageSlot* Vacant();

  /// Counts one more Open of `slot`. @return Its handle.
  int Retain(PackageSlot& slot);

 private:
  std::array<PackageSlot, kCount> slots_;
  std::size_t turn_ = 0;
  int next_handle_;
};

}  // namespace qlm
