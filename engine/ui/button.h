#pragma once

#include <Quillmar/CTile.h>
#include <Quillmar/IButton.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/text_field.h"

namespace qlm {

/// The part at each end of a slider's track that neither the knob nor the mouse uses.
constexpr int kSliderMargin = 25;

struct ButtonTiles {
  Quillmar_CTile normal;
  Quillmar_CTile press;
  Quillmar_CTile off;
  std::optional<Quillmar_CTile> select;
};

struct Button {
  struct Box {
    int left, top, right, bottom;

    /// The edges do not count.
    bool Holds(int px, int py) const { return px > left && px < right && py > top && py < bottom; }
  };

  std::string name;
  int type = BT_NORMAL;
  std::shared_ptr<ButtonTiles> tiles;  ///< A clone's are its master's.
  std::optional<int> master_id;        ///< Of a clone.
  int key = 0;
  Uint32 outline = 0;  ///< A pixel value; 0 for none.

  int x = 0;
  int y = 0;
  Box hit_box{};

  int state = BS_NORMAL;
  int last_state = BS_NORMAL;
  bool clicked = false;      ///< By the mouse, and not yet acted on by Draw.
  bool in_callback = false;  ///< While Draw runs its callback.
  std::optional<Uint32> key_down_since;

  // Of a slider or a progress bar.
  int range = 0;
  int value = 0;

  // Of a check button: BS_PRESSED for checked, BS_NORMAL or BS_DISABLED.
  int checked = BS_NORMAL;
  int checked_before_disabling = 0;

  TextField field;  ///< Of an input box.

  void (*callback)(int, int) = nullptr;
  int callback_arguments[2] = {};

  bool HasValue() const { return type == BT_SLIDER || type == BT_PROGRESSBAR; }

  void MoveTo(int new_x, int new_y);
  void SetState(int new_state);

  /// Takes its state from the mouse and, unless the player is `typing`, its key.
  void Update(bool typing);
};

}  // namespace qlm
