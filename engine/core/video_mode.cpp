// Quillmar_Main::SetVideoMode.

#include <Quillmar/Console.h>
#include <Quillmar/DebugWO.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "core/game_settings.h"
#include "core/log.h"
#include "core/main_state.h"
#include "core/platform/window_driver.h"
#include "media/gl/driver.h"

namespace qlm {
namespace {

using Config = Quillmar_Main::sConfig;

// Ties a renderer's code to SDL's name for the driver. The table is read both ways:
// RunningRenderer goes from name to code, RestartVideo from code to name.
struct Renderer {
  Uint8 code;
  const char* driver;
  bool requested_by_name;  ///< Otherwise the code means whichever driver SDL starts.
};

constexpr Renderer kRenderers[] = {
    {RENDER_WINDIB, "windib", true}, {RENDER_DIRECTX, "directx", true},
    {RENDER_OPENGL, "qlmGL", true},  {RENDER_X11, "x11", false},
    {RENDER_FBCON, "fbcon", false},  {RENDER_QUARTZ, "quartz", false},
};

void Warn(const char* text) {
  ILogSystem.Msg(kLogWarning, " . [Quillmar.SetVideoMode()] Warning: %s\n", text);
}

Uint8 RunningRenderer() {
  // Starts empty, so that without a running driver the search finds nothing and the answer is
  // RENDER_DEFAULT.
  char name[20] = "";
  SDL_VideoDriverName(name, sizeof name);
  // The string_view makes the search compare characters; two bare pointers would be compared by
  // address.
  const auto* found = std::ranges::find(kRenderers, std::string_view(name), &Renderer::driver);
  return found != std::end(kRenderers) ? found->code : Uint8{RENDER_DEFAULT};
}

bool RestartVideo(Uint8 code) {
  // SDL chooses its driver when the video starts, so the old one has to stop before a request for
  // another can have an effect.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const auto* renderer = std::ranges::find(kRenderers, code, &Renderer::code);
  if (renderer != std::end(kRenderers) && renderer->requested_by_name) {
    platform::RequestWindowDriver(renderer->driver);
    ILogSystem.Msg(kLogInfo, " . [Quillmar.SetVideoMode()] Info: setting '%s' backend for Win32\n",
                   renderer->driver);
  }
  // The order matters: the GL driver is started only for RENDER_OPENGL and only once SDL's video
  // is up. If either start fails, the error below is logged.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && (code != RENDER_OPENGL || gl::StartDriver())) {
    return true;
  }
  ILogSystem.Msg(
      kLogError,
      " . [Quillmar.SetVideoMode()] Error: could not initialize SDL video system (%d) (%s).\n",
      code, SDL_GetError());
  return false;
}

Uint32 SurfaceFlags(const Config& config) {
  Uint32 flags = SDL_SWSURFACE;
  // Smooth asks for two buffers in hardware, speed for hardware alone. ACCEL_HARDSPEED with
  // WINDOW_NOFRAME, for example, gives SDL_HWSURFACE | SDL_NOFRAME.
  if (config.accel == ACCEL_HARDSMOOTH) flags |= SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (config.accel == ACCEL_HARDSPEED) flags |= SDL_HWSURFACE;
  if (config.window == WINDOW_FULLSCREEN) flags |= SDL_FULLSCREEN;
  if (config.window == WINDOW_NOFRAME) flags |= SDL_NOFRAME;
  return flags;
}

Uint8 ChooseColorDepth(const Config& config) {
  constexpr Uint8 kDesktop = 0;
  // Under OpenGL the configured depth is not looked at.
  if (config.renderer == RENDER_OPENGL) return kDesktop;

  Uint8 depth = config.colordepth;
  if (depth == 24) {
    Warn("failed attempt to set a 24bpp video mode.\n   It was changed to 32bpp.");
    depth = 32;
  }
  // 0 stands for the desktop's depth, which only a window takes over. On a full screen 0 becomes
  // 32, while 16 stays 16.
  if (config.window == WINDOW_FULLSCREEN) return depth == kDesktop ? 32 : depth;
  // This only warns; the window still gets the depth that was asked for.
  if (depth != kDesktop && depth != SDL_GetVideoInfo()->vfmt->BitsPerPixel) {
    Warn(
        "running on window mode using different color depth of your desktop will slow down the "
        "application.");
  }
  return depth;
}

void WarnOfShortcomings(const SDL_Surface& screen, Uint32 requested) {
  if (screen.format->BitsPerPixel == 24) {
    Warn(
        "your desktop is using 24bpp.\n   This color depth mode is very slow and could cause "
        "problems. Try to change it or to run at fullscreen.");
  }
  // Compares what was asked for with what SDL gave. A full screen that became a window leaves
  // SDL_FULLSCREEN in `denied`; a window that became a full screen leaves it in `imposed`.
  const Uint32 denied = requested & ~screen.flags;
  const Uint32 imposed = screen.flags & ~requested;
  if (denied & SDL_HWSURFACE) {
    Warn("running on software mode instead of your requested hardware mode.");
  }
  if (denied & SDL_DOUBLEBUF) {
    Warn("using a single-buffer instead of your requested double-buffer.");
  }
  if (imposed & SDL_FULLSCREEN) {
    Warn("running on a full screen instead of your requested window mode.");
  }
  if (denied & SDL_FULLSCREEN) {
    Warn("running on a window mode instead of your requested full screen.");
  }
}

/// Those of an earlier mode went with its screen.
void CreateOverlayWindows(MainState& state) try {
  // The console has to exist first, since the debug window is built with a pointer to it.
  state.console.reset(new cConsole());
  state.debug_window.reset(new cDebugWO(state.console.get()));
} catch (const std::bad_alloc&) {
  // Reached also when the console was made and the debug window was not, so that no half of the
  // pair is used. SetVideoMode still returns 1, as the game can run without them.
  DeleteOverlayWindows(state);
  LogOutOfMemory("Quillmar.SetVideoMode()");
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::SetVideoMode() {
  if (!state_->running || !SDL_WasInit(SDL_INIT_VIDEO)) {
    ILogSystem.Msg(kLogError,
                   " . [Quillmar.SetVideoMode()] Error: SDL_INIT_VIDEO was not initialized.\n");
    return 0;
  }
  // Must come before the restart: SDL frees the screen with its video, and a pointer kept beyond
  // that would dangle.
  ForgetScreen(*this);
  // Whatever the game set up in SDL, and the events that wait, outlive a restart of the video;
  // one that fails keeps them for the next, rather than take SDL's defaults for the game's.
  std::optional<GameSettings>& kept = state_->game_settings;
  if (config.renderer == RENDER_DEFAULT) {
    // The default leaves the running video alone and only notes which driver it is. The checks
    // below then see the real renderer, for instance RENDER_OPENGL.
    config.renderer = RunningRenderer();
  } else {
    if (kept) {
      kept->TakeQueuedEvents();
    } else {
      kept = GameSettings::Take();
    }
    if (!RestartVideo(config.renderer)) return 0;
    kept->RestoreInput();
  }

  if (config.renderer == RENDER_OPENGL && config.accel == ACCEL_SOFTWARE) {
    Warn("using OpenGL on software mode is quite slow.");
  }
  // SDL wants the icon before the first SDL_SetVideoMode, so both calls stand ahead of it.
  if (config.icon) SDL_WM_SetIcon(config.icon, nullptr);
  if (config.title) SDL_WM_SetCaption(config.title, nullptr);
  // Written back, so that the configuration shows the depth really requested: a 24 reads 32
  // afterwards.
  config.colordepth = ChooseColorDepth(config);

  const Uint32 flags = SurfaceFlags(config);
  screen = SDL_SetVideoMode(config.resolutionx, config.resolutiony, config.colordepth, flags);
  // The input settings came back right after the restart, but these belong to the window and have
  // to wait for the mode. `screen` can still be null here, as it is checked only below.
  if (kept) kept->RestoreWindow(screen);
  kept.reset();
  if (!screen) {
    ILogSystem.Msg(
        kLogError,
        " . [Quillmar.SetVideoMode()] Error: Couldn't set video mode %dx%d with %dbpp: %s\n",
        config.resolutionx, config.resolutiony, config.colordepth, SDL_GetError());
    return 0;
  }
  WarnOfShortcomings(*screen, flags);

  lostsurface = config.renderer == RENDER_DIRECTX && config.accel != ACCEL_SOFTWARE;
  state_->opengl = config.renderer == RENDER_OPENGL;
  CreateOverlayWindows(*state_);
  // After a flip the back buffer does not hold the frame just shown, so drawing only what changed
  // would leave stale parts.
  if (IsDoubleBuffered(screen)) state_->redraw = Redraw::kAlways;
  return 1;
}
