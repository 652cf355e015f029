#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

class Quillmar_CFont;

namespace qlm {
struct ButtonTable;
}

/// The types of button. Each has the tiles NAME_n (normal), NAME_p (press) and NAME_o (off).
enum {
  BT_NORMAL = 1,        ///< Gets an outline under the mouse.
  BT_ICON = 2,          ///< The same; deprecated.
  BT_COMPLEX = 4,       ///< Shows a fourth tile, NAME_s, under the mouse.
  BT_SLIDER = 8,        ///< The normal tile is its track, with 25 spare pixels at each end.
  BT_PROGRESSBAR = 16,  ///< A row of cells: normal tiles up to its value, then press tiles.
  BT_CHECK = 32,        ///< Shows the press tile while it is checked.
  BT_INPUTBOX = 64      ///< Takes up to 31 characters while the mouse is over it.
};

/// The states of a button.
enum {
  BS_NORMAL = 1,
  BS_SELECTED = 2,  ///< The mouse is over it.
  BS_PRESSED = 4,
  BS_ACTION = 8,  ///< It has fired in this logic frame.
  BS_DISABLED = 16
};

/// A button as a "BUT" block describes it.
struct sButtonDesc {
  Uint32 callback;     ///< Reserved.
  Uint16 key;          ///< An SDLK_ code that fires the button when it is held, or 0.
  Uint8 type;          ///< A BT_ code.
  Uint32 selectcolor;  ///< The outline as 0xRRGGBB, or 0 for none.
  Uint16 x;
  Uint16 y;
  Uint16 range;  ///< A slider's steps, a bar's cells, or an input box's margin above and below.
  Sint32 value;  ///< Their first value, or an input box's margin left and right.
};

/// Buttons, in 8 layers of 32 with the identifiers 100 * layer + 1 and up; and 100 masters from
/// 1000 up, which are not shown but cloned. An unknown identifier is ignored, or gives -1 or null.
///
/// A button is drawn over itself, so each of its tiles has to cover the others. No setter here
/// asks for a redraw; Quillmar_Main::SetOverlayRedraw does.
class QUILLMAR_API Quillmar_IButton {
 public:
  Quillmar_IButton();
  ~Quillmar_IButton();
  Quillmar_IButton(const Quillmar_IButton&) = delete;
  Quillmar_IButton& operator=(const Quillmar_IButton&) = delete;

  // ---- Making and removing. Any button but a master goes into the working layer ----

  /// Makes a button from the "BUT" block `name` and its tiles. @return Its identifier, or -1.
  int Load(int dpf, const char* name, Uint8 master);

  /// The same, by the package's path; 0 when that does not open.
  int Load(const char* dpf_path, const char* name, Uint8 master);

  /// The same from a description. `name` has at most 24 characters.
  int Create(const sButtonDesc* description, const char* name, char master, int dpf);

  /// Makes a copy of a master that shares its tiles. @return Its identifier, or -1.
  int Clone(int master_id);

  void Remove();     ///< The buttons of the working layer.
  void RemoveAll();  ///< Those of every layer and the masters; then layer 0 is the working one.

  /// The masters and buttons that exist, a clone counting twice. With `dump`, logs them all.
  int Info(char dump);

  // ---- Each logic frame ----

  /// Follows the mouse and the keys. Quillmar_Main::Update calls it.
  void Update();

  /// Draws the visible layers, while a redraw is requested. The game calls it.
  /// @return The last button that has fired, or -1.
  int Draw();

  void ForceDraw();  ///< Has no effect.

  // ---- Layers and single buttons ----

  void SetLayer(signed char layer);  ///< Makes it the working layer and the only visible one.
  void SetLayerVisibility(signed char layer, signed char visible);

  /// Only BS_DISABLED outlasts the next Update.
  ///
  /// A check button is checked by BS_PRESSED and unchecked by BS_NORMAL. While it is disabled,
  /// either of them brings it back as it was; disabled twice in a row, it stays so for good.
  void SetState(int id, signed char state);
  int GetState(int id) const;  ///< Of a check button: BS_PRESSED, BS_NORMAL or BS_DISABLED.

  void SetValue(int id, int value);  ///< Of a slider or a progress bar, from 0 to its range.
  int GetValue(int id) const;

  void SetPosition(int id, int x, int y);
  SDL_Surface* GetSurface(int id, int state) const;  ///< The tile for that state, or null.

  /// Has Draw call `callback` (null: nothing) with the two values when a click fires the button.
  void SetCallback(int id, void (*callback)(int, int), int first, int second);

  /// An input box shows and takes no text without a font, which must exist while it is drawn.
  void SetFont(int id, Quillmar_CFont* font);

 private:
  std::shared_ptr<qlm::ButtonTable> state_;
};

extern QUILLMAR_API Quillmar_IButton* IButton;
