/*
 * Decides how one button reacts to the mouse and its key. Update first takes a state from the
 * pointer, then lets a held key replace it, and asks for an overlay redraw when the state has
 * changed. The hit box tested against the pointer is worked out by MoveTo, so a button must be
 * placed through it rather than by writing x and y.
 */
#include "ui/button.h"

#include <Quillmar/Main.h>

namespace qlm {
namespace {

constexpr Uint32 kKeyHoldTime = 120;

int StateByMouse(const Button& button) {
  if (!button.hit_box.Holds(Quillmar.mousex, Quillmar.mousey)) return BS_NORMAL;
  if (button.type == BT_INPUTBOX) return BS_SELECTED;
  if (Quillmar.mousebuttons & SDL_BUTTON_LMASK) return BS_PRESSED;
  // A release inside the box is the click, wherever the press began.
  return Quillmar.mouseoldbuttons & SDL_BUTTON_LMASK ? BS_ACTION : BS_SELECTED;
}

bool IsKeyDown(const Button& button) {
  constexpr int kTypesWithKeys = BT_NORMAL | BT_ICON | BT_COMPLEX | BT_CHECK;
  return button.key != 0 && button.type & kTypesWithKeys && Quillmar.GetKeystate(button.key);
}

}  // namespace

void Button::MoveTo(int new_x, int new_y) {
  x = static_cast<Sint16>(new_x);
  y = static_cast<Sint16>(new_y);
  const int margin = type == BT_SLIDER ? kSliderMargin : 0;
  const int short_by = type & (BT_NORMAL | BT_ICON | BT_PROGRESSBAR) ? 1 : 0;
  // A slider at x 10 with a track 200 wide gets a box from 35 to 185.
  hit_box = {x + margin, y, x + tiles->normal.GetWidth() - margin - short_by,
             y + tiles->normal.GetHeight() - short_by};
}

void Button::SetState(int new_state) {
  if (type != BT_CHECK) {
    state = new_state;
  } else if (new_state == BS_DISABLED) {
    // The mark is kept aside because BS_DISABLED takes its place in `checked`, which GetState
    // reads for this type.
    checked_before_disabling = checked;
    state = checked = BS_DISABLED;
  } else if (state == BS_DISABLED) {
    state = checked = checked_before_disabling;
  } else {
    checked = new_state;
  }
}

void Button::Update(bool typing) {
  if (state == BS_DISABLED) return;
  last_state = state;
  state = StateByMouse(*this);
  // Set before the key is looked at, so that BS_ACTION from a key runs no callback in Draw.
  if (state == BS_ACTION) clicked = true;

  if (typing || !IsKeyDown(*this)) {
    key_down_since.reset();
  } else {
    const Uint32 now = SDL_GetTicks();
    if (!key_down_since) key_down_since = now;
    // Held since tick 1000, the key shows BS_PRESSED up to 1120 and fires at 1121. The reset then
    // starts a new wait, so a key kept down fires again and again.
    state = now - *key_down_since > kKeyHoldTime ? BS_ACTION : BS_PRESSED;
    if (state == BS_ACTION) key_down_since.reset();
  }

  const bool dragged = type == BT_SLIDER && state == BS_PRESSED;
  if (state != last_state || dragged) Quillmar.SetOverlayRedraw(1);
}

}  // namespace qlm
