/*
 * Finds, reuses and numbers the slots that hold packages; a closed slot keeps its package until
 * Vacant hands it out again.
 */
#include "core/package/slots.h"

namespace qlm {

PackageSlot* PackageSlots::WithHandle(int handle) {
  for (PackageSlot& slot : slots_) {
    // Closed slots have handle 0, so a caller's 0 must not match them.
    if (handle > 0 && slot.handle == handle) return &slot;
  }
  return nullptr;
}

PackageSlot* PackageSlots::Knowing(std::string_view path, std::uint64_t length) {
  for (PackageSlot& slot : slots_) {
    if (slot.package && slot.package->Is(path, length)) return &slot;
  }
  return nullptr;
}

PackageSlot* PackageSlots::Changing(std::string_view path) {
  for (PackageSlot& slot : slots_) {
    if (slot.handle != 0 && slot.package->path() == path && slot.package->HoldsChanges()) {
      return &slot;
    }
  }
  return nullptr;
}

PackageSlot* PackageSlots::Vacant() {
  for (PackageSlot& slot : slots_) {
    if (!slot.package) return &slot;
  }
  // With both slots closed and turn_ at 0, slot 0 is given first and slot 1 next time.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    PackageSlot& slot = slots_[(turn_ + i) % slots_.size()];
    if (slot.handle != 0) continue;
    ++turn_;
    return &slot;
  }
  return nullptr;
}

int PackageSlots::Retain(PackageSlot& slot) {
  // Only the first reference draws a new handle; later ones share it.
  if (slot.references++ == 0) slot.handle = next_handle_++;
  return slot.handle;
}

}  // namespace qlm
