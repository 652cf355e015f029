#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

namespace qlm {
struct WindowState;
}

/// What an overlay window shows.
enum { WIN_HIDDEN = 0, WIN_SHOWN = 1, WIN_FADEIN = 33, WIN_FADEOUT = 223 };

/// How an overlay window behaves; the bits combine.
enum {
  WINFEAT_NOTOGGLE = 1,  ///< The back-quote key leaves the console alone.
  WINFEAT_NOINPUT = 2,   ///< The console has no input line and reads no keys.
  WINFEAT_NOFADE = 4     ///< Show acts at once.
};

// The overlay windows keep the virtual operations that they have always had, and no virtual
// destructor: an owner deletes a window through its own class, so the base's is protected.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

/// A panel that the engine draws over the game: a background of one colour, its translucency, a
/// font and the lines of text that a derived window fills. It fades in and out in a second.
///
/// A window starts disabled and hidden at (0, 0), 150x100, with alpha 128, the built-in font and
/// no background. Until Enable passes, Update, Show, Move, Resize, SetColor, SetBackground and
/// SetAlpha do nothing. An owner deletes a window through its own class.
class QUILLMAR_API cSimpleWin {
 public:
  cSimpleWin();
  cSimpleWin(const cSimpleWin&) = delete;
  cSimpleWin& operator=(const cSimpleWin&) = delete;

  /// Steps the fade; once per logic frame. @return False while the window is disabled or hidden.
  virtual bool Update();

  /// Enables a window of at least 150x100 that has a background and a font; otherwise logs what
  /// it lacks. Without a screen it does nothing.
  virtual void Enable();

  /// Draws the window onto the screen; once per render frame while a redraw is requested.
  virtual void Draw() = 0;

  /// Places the derived window's text again after a move or a resize.
  virtual void Layout() = 0;

  void Disable();  ///< Freezes the window as it is: no fade, no drawing.
  bool IsEnabled() const;
  Uint8 GetVisibility() const;  ///< A WIN_ code.

  /// Above 0 fades the window in, else out; a fade that runs is not interrupted.
  void Show(Sint8 show);

  /// Keeps the window on the screen's right and bottom edges. A negative value keeps that one.
  void Move(Sint16 x, Sint16 y);

  /// A width below 150 or a height below 100 keeps that one. The window ends at the screen's edge.
  void Resize(Sint16 w, Sint16 h);

  const SDL_Rect& GetRect() const;

  void SetColor(Uint8 r, Uint8 g, Uint8 b);  ///< The background's colour.
  void SetBackground(Uint32 pixel);          ///< The same, as a pixel value of the screen.
  Uint32 GetColor() const;                   ///< As a pixel value of the screen.

  void SetAlpha(Uint8 alpha);  ///< 64 (and below) to 255, which is opaque.
  Uint8 GetAlpha() const;

  /// Gives the background and the font `alpha`, without keeping it; -1 is the window's own.
  void ApplyAlpha(int alpha = -1);

  /// Gives the window the font that the engine carries, unless it has one.
  /// @return 1 when the window has a font afterwards, else 0.
  int LoadBuiltinFont();

 protected:
  ~cSimpleWin();

  qlm::WindowState& Window() const { return *state_; }

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::WindowState> state_;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
