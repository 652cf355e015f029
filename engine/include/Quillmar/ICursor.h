#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

namespace qlm {
struct CursorState;
}

/// A mouse cursor that the engine draws into the screen, in place of the system's pointer.
/// A game calls Init, Load or Create, and Select; Quillmar_Main::Update does the rest.
class QUILLMAR_API Quillmar_ICursor {
 public:
  Quillmar_ICursor();
  ~Quillmar_ICursor();
  Quillmar_ICursor(const Quillmar_ICursor&) = delete;
  Quillmar_ICursor& operator=(const Quillmar_ICursor&) = delete;

  /// Hides the system's pointer and centres the mouse. Needs a screen.
  void Init();

  /// Copies `picture` into one of 32 slots. If it has no alpha channel and 0xFFFFFFFF as its
  /// `format->colorkey`, the colour of its top-left pixel becomes transparent.
  /// @param mode The hotspot: 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
  /// @return The slot, or -1.
  signed char Create(SDL_Surface* picture, signed char mode);

  /// The same for an "IMG" block.
  signed char Load(const char* dpf_path, const char* name, signed char mode);

  void Select(signed char id);  ///< Shows this cursor from the next render frame on.
  void Delete(signed char id);  ///< If it is the one shown, none is afterwards.
  void DeleteAll();             ///< Also undoes Init.

  /// Whether the cursor keeps what lies under it and puts that back when it moves. Init turns it on
  /// for a single-buffered screen; a game that repaints everything in each frame turns it off.
  /// What was drawn while it was off is the game's to paint over. It is never on with OpenGL.
  void AutoRestore(char on);

  /// To be called after painting over the cursor without regard for it.
  void Invalidate();

  /// To be called before drawing into `area` of the screen (null: anywhere) with plain SDL.
  /// @return 1 when that took the cursor off; SaveBackground must then follow the drawing.
  int RestoreBackground(const SDL_Rect* area);
  void SaveBackground();

  // Quillmar_Main::Update calls these two.
  void SetLastPosition(int x, int y);  ///< The mouse at the previous logic frame.
  void Draw();                         ///< Moves the cursor on its way from there, and draws it.

 private:
  std::unique_ptr<qlm::CursorState> state_;
};

extern QUILLMAR_API Quillmar_ICursor* ICursor;
