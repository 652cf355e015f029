// Quillmar_IButton's layers, and its operations on single buttons.

#include <Quillmar/Main.h>

#include <algorithm>
#include <bit>

#include "core/log.h"
#include "ui/button_table.h"

using namespace qlm;

Quillmar_IButton* IButton = nullptr;

Quillmar_IButton::Quillmar_IButton() : state_(std::make_shared<ButtonTable>()) {
  // Layers start out hidden, so without this nothing would be updated or drawn.
  SetLayer(0);
  Quillmar.SetOverlayRedraw(1);
  ILogSystem.Msg(kLogInfo, " . [IButton] Interfaz created.\n");
}

Quillmar_IButton::~Quillmar_IButton() {
  // The first call only counts. The full report has to come before RemoveAll, which empties the
  // slots it lists.
  if (const int left = Info(0)) {
    ILogSystem.Msg(kLogWarning,
                   " . [IButton] Warning! your application has left %d buttons without deleting.\n",
                   left);
    Info(1);
  }
  RemoveAll();
  ILogSystem.Msg(kLogInfo, " . [IButton] Interfaz deleted.\n");
}

// Empties the working layer only; masters stay. A callback may call this in the middle of Draw:
// Serve then finds its slot empty and leaves it alone.
void Quillmar_IButton::Remove() {
  int removed = 0;
  for (ButtonSlot& slot : state_->layers[state_->working_layer].slots) {
    if (slot) ++removed;
    slot.reset();
  }
  ILogSystem.Msg(kLogInfo, " . [IButton->Remove()] Info: %d buttons of layer %zu were deleted.\n",
                 removed, state_->working_layer);
}

void Quillmar_IButton::RemoveAll() {
  for (std::size_t layer = 0; layer < state_->layers.size(); ++layer) {
    // Remove works on the working layer, so each layer is made that in turn. SetLayer then goes
    // back to layer 0 and hides the others.
    state_->working_layer = layer;
    Remove();
  }
  SetLayer(0);
  for (ButtonSlot& master : state_->masters) {
    if (!master) continue;
    master.reset();
    ILogSystem.Msg(kLogInfo, " . [IButton->FreeMaster(-1)] Info: master button deleted.\n");
  }
}

void Quillmar_IButton::Update() {
  // `typing` dates from the last Draw, so an input box that gains the mouse blocks the keys only
  // after it has been drawn.
  state_->ForEachVisible([this](ButtonSlot& button, int) { button->Update(state_->typing); });
}

void Quillmar_IButton::ForceDraw() {}

// Makes one layer both the working one and the only visible one. A negative number turns into 128
// or more and fails the range test, which comes first so that a bad number hides nothing.
void Quillmar_IButton::SetLayer(signed char layer) {
  const std::size_t index = static_cast<unsigned char>(layer);
  if (index >= state_->layers.size()) return;
  for (ButtonLayer& each : state_->layers) each.visible = false;
  state_->layers[index].visible = true;
  state_->working_layer = index;
}

// Leaves the working layer as it is, so several layers can show at once and buttons can be added
// to a hidden one. Negative values hide, as 0 does.
void Quillmar_IButton::SetLayerVisibility(signed char layer, signed char visible) {
  const std::size_t index = static_cast<unsigned char>(layer);
  if (index < state_->layers.size()) state_->layers[index].visible = visible > 0;
}

void Quillmar_IButton::SetState(int id, signed char state) {
  const auto code = static_cast<unsigned char>(state);
  Button* button = state_->Find(id);
  // Keeps each state a single known bit, on which StateName relies: 0, 3 and anything above
  // BS_DISABLED are ignored.
  if (button && std::has_single_bit(code) && code <= BS_DISABLED) button->SetState(code);
}

int Quillmar_IButton::GetState(int id) const {
  const Button* button = state_->Find(id);
  if (!button) return -1;
  return button->type == BT_CHECK ? button->checked : button->state;
}

void Quillmar_IButton::SetValue(int id, int value) {
  Button* button = state_->Find(id);
  if (!button || !button->HasValue()) return;
  // With a range of 10, 15 becomes 10 and -3 becomes 0. std::clamp is no substitute, because a
  // range can be negative and its bounds would then be out of order, which is undefined.
  button->value = value > button->range ? button->range : std::max(value, 0);
}

int Quillmar_IButton::GetValue(int id) const {
  const Button* button = state_->Find(id);
  // -1 stands both for an unknown identifier and for a type without a value.
  return button && button->HasValue() ? button->value : -1;
}

void Quillmar_IButton::SetPosition(int id, int x, int y) {
  if (Button* button = state_->Find(id)) button->MoveTo(x, y);
}

SDL_Surface* Quillmar_IButton::GetSurface(int id, int state) const {
  const Button* button = state_->Find(id);
  if (!button) return nullptr;
  // A master and its clones use the same tiles, so they give the same surfaces.
  const ButtonTiles& tiles = *button->tiles;
  switch (state) {
    case BS_NORMAL:
      return tiles.normal.GetSurface();
    case BS_SELECTED:
      return tiles.select ? tiles.select->GetSurface() : nullptr;
    case BS_PRESSED:
      return tiles.press.GetSurface();
    case BS_DISABLED:
      return tiles.off.GetSurface();
    default:
      return nullptr;
  }
}

void Quillmar_IButton::SetCallback(int id, void (*callback)(int, int), int first, int second) {
  Button* button = state_->Find(id);
  if (!button) return;
  // Null takes the callback away, as Serve tests for it. On a progress bar or an input box it is
  // kept but not run, since those types do not fire.
  button->callback = callback;
  button->callback_arguments[0] = first;
  button->callback_arguments[1] = second;
}

void Quillmar_IButton::SetFont(int id, Quillmar_CFont* font) {
  if (Button* button = state_->Find(id)) button->field.SetFont(font);
}
