#pragma once

#include <Quillmar/Main.h>

#include <memory>
#include <optional>

#include "core/frame_pacer.h"
#include "core/game_settings.h"
#include "core/input_latch.h"
#include "core/xml/documents.h"

class cConsole;
class cDebugWO;

namespace qlm {

/// Quillmar_Main::initticks until the engine has been started once.
constexpr Uint32 kNeverStarted = 0xFFFFFFFF;

/// How often buttons and overlay windows are to be drawn.
enum class Redraw { kNever, kOnce, kAlways };

struct MousePoint {
  Sint32 x;
  Sint32 y;
};

/// Deletes an overlay window. Defined with the main object's start and stop, so that the rest of
/// the core need not know the windows.
struct OverlayWindowDeleter {
  void operator()(cConsole* console) const;
  void operator()(cDebugWO* window) const;
};

struct MainState {
  bool running = false;  ///< Between Init and Quit: the services exist.
  /// How often Quit has run: a call that runs the game's code learns from it whether the engine
  /// was stopped meanwhile, even if it was started again.
  unsigned stops = 0;
  bool opengl = false;
  unsigned screens_gone = 0;    ///< Tells one screen from the next, which may have its address.
  const Uint8* keys = nullptr;  ///< The key states of the last logic frame, from the first on.
  InputLatch input;
  Redraw redraw = Redraw::kNever;
  FramePacer pacer;
  XmlDocuments xml;
  std::unique_ptr<cConsole, OverlayWindowDeleter> console;
  std::unique_ptr<cDebugWO, OverlayWindowDeleter> debug_window;
  std::optional<MousePoint> drag_anchor;  ///< While the debug window follows the mouse.
  /// What the game had set up in SDL before a restart of the video that has not yet worked.
  std::optional<GameSettings> game_settings;
};

/// Deletes the console, then the debug window.
void DeleteOverlayWindows(MainState& state);

/// Whether the services exist.
bool IsRunning();

/// Drops `screen` and all that was known about it, the overlay windows included, because SDL is
/// about to free it.
void ForgetScreen(Quillmar_Main& engine);

/// The same, but the overlay windows stay until the next video mode or Quit: SDL's video was
/// stopped by a call that may come from inside one of them, such as a console command.
void DropScreen(Quillmar_Main& engine);

/// Whether there is a screen and it is double-buffered.
bool IsDoubleBuffered(const SDL_Surface* screen);

/// Whether there is a screen and it lies in video memory.
bool IsInVideoMemory(const SDL_Surface* screen);

}  // namespace qlm
