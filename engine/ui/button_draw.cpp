// Quillmar_IButton::Draw, which also acts on what Update has found.

#include <Quillmar/IPrimitives.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/log.h"
#include "ui/button_table.h"

namespace qlm {
namespace {

// Callers compute x in 64 bits, since a cell or knob offset is a product of numbers that may be
// large. It is then held within 16 bits, the width in which a button keeps its position: 40000
// becomes 32767 instead of wrapping to a negative place.
void Put(Quillmar_CTile& tile, std::int64_t x, int y) {
  tile.SetPosition(static_cast<int>(std::clamp<std::int64_t>(x, INT16_MIN, INT16_MAX)), y);
  tile.Draw();
}

void Put(Quillmar_CTile& tile, const Button& button) { Put(tile, button.x, button.y); }

// BS_ACTION has no picture of its own and shows the normal tile. A select tile, where there is
// one, replaces the outline.
void DrawPushButton(const Button& button) {
  ButtonTiles& tiles = *button.tiles;
  const bool selected = button.state == BS_SELECTED;
  if (button.state == BS_PRESSED) return Put(tiles.press, button);
  if (selected && tiles.select) return Put(*tiles.select, button);
  Put(tiles.normal, button);
  if (selected && button.outline != 0) {
    const auto [left, top, right, bottom] = button.hit_box;
    IPrimitives->Rectangle(Quillmar.screen, left, top, right, bottom, button.outline);
  }
}

void DrawSlider(Button& button) {
  Quillmar_CTile& track = button.tiles->normal;
  Quillmar_CTile& knob = button.tiles->press;
  const std::int64_t length = track.GetWidth() - 2 * kSliderMargin;
  // Both divisors are tested here, since a track of exactly two margins has length 0 and a range
  // may be 0 too.
  if (button.state == BS_PRESSED && length != 0 && button.range != 0) {
    // Half a step further, so that the nearest value is taken.
    const std::int64_t offset = std::int64_t{Quillmar.mousex} - button.hit_box.left;
    // With a length of 200 and a range of 10 a step is 20. The mouse at offset 95 gives (190 + 20)
    // / 2 = 105, and 105 * 10 / 200 is 5, the value nearest to 4.75.
    const std::int64_t along = (2 * offset + length / button.range) / 2;
    button.value = static_cast<int>(along * button.range / length);
  }

  // The knob's left edge moves over the length less its own width, so it ends flush with the
  // usable track. With a length of 200 and a knob of 20, value 5 of 10 puts it at 90.
  const std::int64_t travel = length - knob.GetWidth();
  const std::int64_t offset = button.range != 0 ? travel * button.value / button.range : 0;
  Put(track, button);
  Put(knob, button.x + kSliderMargin + offset,
      button.y + track.GetHeight() / 2 - knob.GetHeight() / 2);
}

// Cells of both kinds are spaced by the width of the filled tile. The loop ends at the range, so a
// larger value just fills them all.
void DrawCells(const Button& button, Quillmar_CTile& filled, Quillmar_CTile& empty) {
  for (std::int64_t cell = 0; cell < button.range; ++cell) {
    Put(cell < button.value ? filled : empty, button.x + cell * filled.GetWidth(), button.y);
  }
}

void DrawProgressBar(const Button& button) {
  ButtonTiles& tiles = *button.tiles;
  if (button.state == BS_NORMAL) DrawCells(button, tiles.normal, tiles.press);
  if (button.state == BS_SELECTED) Put(tiles.normal, button);
  if (button.state == BS_DISABLED) DrawCells(button, tiles.off, tiles.off);
}

void DrawInputBox(Button& button, ButtonTable& table) {
  const bool editing = button.state == BS_SELECTED;
  if (editing) {
    // Editing happens while drawing, so keys reach the text only in a pass that draws the box.
    button.field.Edit(table.keys);
    table.typing = true;
    Quillmar.SetOverlayRedraw(2);  // For the cursor to blink.
  } else if (button.state != BS_NORMAL) {
    return;
  } else if (!table.typing) {
    // A box at rest withdraws the redraw request only if no box served earlier in this pass is
    // being edited, as that one needs it for its cursor.
    Quillmar.SetOverlayRedraw(0);
  }
  Put(editing ? button.tiles->press : button.tiles->normal, button);
  button.field.Draw(button.x, button.y, editing);
}

void DrawButton(Button& button, ButtonTable& table) {
  ButtonTiles& tiles = *button.tiles;
  // Comes before the test for BS_DISABLED because a disabled bar repeats its off tile for each
  // cell.
  if (button.type == BT_PROGRESSBAR) return DrawProgressBar(button);
  if (button.state == BS_DISABLED) return Put(tiles.off, button);
  switch (button.type) {
    case BT_SLIDER:
      return DrawSlider(button);
    case BT_CHECK:
      return Put(button.checked == BS_NORMAL ? tiles.normal : tiles.press, button);
    case BT_INPUTBOX:
      return DrawInputBox(button, table);
    default:
      return DrawPushButton(button);
  }
}

/// Draws a button and acts on a click. @return Whether it has fired.
bool Serve(ButtonSlot& button, ButtonTable& table) {
  const bool fired = button->state == BS_ACTION && !(button->type & (BT_PROGRESSBAR | BT_INPUTBOX));
  // A key also fires a button but does not set `clicked`, so it runs no callback and flips no
  // check mark. Clearing the flag keeps a second Draw in the same state from acting on the click
  // again.
  const bool clicked = fired && std::exchange(button->clicked, false);
  // Taken before the callback, so the click gives the opposite of the earlier mark even if the
  // callback changes it.
  const int toggled = button->checked == BS_NORMAL ? BS_PRESSED : BS_NORMAL;
  if (clicked && button->callback) {
    button->in_callback = true;
    button->callback(button->callback_arguments[0], button->callback_arguments[1]);
    // The callback may have removed it, and even put another button in its slot.
    if (!button || !std::exchange(button->in_callback, false)) return fired;
  }

  // Drawn before the mark flips below. The new mark shows in the next pass, which Update requests
  // once the state leaves BS_ACTION.
  DrawButton(*button, table);
  if (clicked && button->type == BT_CHECK) {
    // If the callback disabled the button, the new mark goes where SetState will look for it on
    // enabling.
    const bool disabled_by_callback = button->checked == BS_DISABLED;
    (disabled_by_callback ? button->checked_before_disabling : button->checked) = toggled;
  }
  return fired;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

// Returns the identifier of the button that fired; when several did in one pass, the last one in
// layer and slot order wins.
int Quillmar_IButton::Draw() {
  if (!Quillmar.screen) {
    ILogSystem.Msg(kLogError, " . [IButton->Draw()] Error: Quillmar.screen was not initialized.\n");
    return kNoButton;
  }
  if (!Quillmar.GetOverlayRedraw()) return kNoButton;

  const std::shared_ptr<ButtonTable> table = state_;  // A callback may even end the engine.
  // Starts each pass as false and is set by an input box being edited. The next Update reads it to
  // ignore button keys meanwhile.
  table->typing = false;
  int fired = kNoButton;
  table->ForEachVisible([&](ButtonSlot& button, int id) {
    if (Serve(button, *table)) fired = id;
  });
  return fired;
}
