#pragma once

#include <array>
#include <optional>

#include "ui/button.h"

namespace qlm {

constexpr int kNoButton = -1;

using ButtonSlot = std::optional<Button>;

struct ButtonLayer {
  bool visible = false;
  std::array<ButtonSlot, 32> slots;
};

struct ButtonTable {
  static constexpr int kFirstMasterId = 1000;
  static constexpr int kIdsPerLayer = 100;

  std::array<ButtonLayer, 8> layers;
  std::array<ButtonSlot, 100> masters;
  std::size_t working_layer = 0;

  bool typing = false;  ///< The last Draw found an input box being edited.
  KeyRepeat keys;

  static int IdOf(std::size_t layer, std::size_t slot) {
    return static_cast<int>(layer * kIdsPerLayer + slot + 1);
  }

  /// Null for an identifier that is not in use.
  Button* Find(int id) {
    if (id < 1) return nullptr;
    const auto number = static_cast<std::size_t>(id);
    if (id >= kFirstMasterId) return At(masters, number - kFirstMasterId);
    const std::size_t layer = number / kIdsPerLayer;
    return layer < layers.size() ? At(layers[layer].slots, number % kIdsPerLayer - 1) : nullptr;
  }

  /// Calls `visit` with the slot and the identifier of each button of the visible layers, in order.
  template <class Visit>
  void ForEachVisible(Visit visit) {
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
      if (!layers[layer].visible) continue;
      for (std::size_t slot = 0; slot < layers[layer].slots.size(); ++slot) {
        if (layers[layer].slots[slot]) visit(layers[layer].slots[slot], IdOf(layer, slot));
      }
    }
  }

 private:
  template <class Slots>
  static Button* At(Slots& slots, std::size_t index) {
    return index < slots.size() && slots[index] ? &*slots[index] : nullptr;
  }
};

}  // namespace qlm
