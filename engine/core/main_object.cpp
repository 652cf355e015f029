/*
 * Sets up the engine's main object with its default configuration, answers small queries from its
 * MainState, and drops the screen when SDL is about to free it or has stopped the video.
 * ForgetScreen deletes the overlay windows and then calls DropScreen, which leaves them alone. The
 * console calls do nothing while there is no console.
 */
#include <Quillmar/Console.h>
#include <Quillmar/Main.h>

#include "core/crc32.h"
#include "core/internals.h"
#include "core/main_state.h"

namespace qlm {

bool IsRunning() { return Internals::Of(Quillmar).running; }

void DeleteOverlayWindows(MainState& state) {
  state.console.reset();
  state.debug_window.reset();
  state.drag_anchor.reset();
}

void DropScreen(Quillmar_Main& engine) {
  MainState& state = Internals::Of(engine);
  // Cleared, not freed: the surface belongs to SDL.
  engine.screen = nullptr;
  engine.lostsurface = 0;
  state.opengl = false;
  state.drag_anchor.reset();
  ++state.screens_gone;
}

void ForgetScreen(Quillmar_Main& engine) {
  DeleteOverlayWindows(Internals::Of(engine));
  DropScreen(engine);
}

bool IsDoubleBuffered(const SDL_Surface* screen) { return screen && screen->flags & SDL_DOUBLEBUF; }

bool IsInVideoMemory(const SDL_Surface* screen) { return screen && screen->flags & SDL_HWSURFACE; }

}  // namespace qlm

using namespace qlm;

// Designated initialisers must keep the order in which `config` declares its members.
Quillmar_Main::Quillmar_Main()
    : config{.title = "Quillmar SDK Application",
             .icon = nullptr,
             .mtfriendly = 0,
             .renderer = RENDER_DEFAULT,
             .accel = ACCEL_SOFTWARE,
             .window = WINDOW_NORMAL,
             .colordepth = 0,
             .resolutionx = 640,
             .resolutiony = 480,
             .enable = 0,
             .format = AUDIO_S8,
             .frequency = 11025,
             .mode = 1,
             .buffer = 4096,
             .musicvol = 128,
             .soundvol = 128},
      state_(std::make_unique<MainState>()) {}

Quillmar_Main::~Quillmar_Main() = default;

const char* Quillmar_Main::GetVersion() const { return "Quillmar SDK Win32 v5.10 (build 3173)"; }

const char* Quillmar_Main::GetMakerText() const { return "Quillmar Developers (2026)"; }

int Quillmar_Main::IsOpenGL() const { return state_->opengl; }

int Quillmar_Main::CRC32(const char* data, int length) const {
  // Stops a negative length before the cast to std::size_t, which would turn -1 into a huge span.
  if (!data || length <= 0) return 0;
  // A checksum with its top bit set comes out negative: 0xFFFFFFFF returns -1.
  return static_cast<int>(Crc32(std::as_bytes(std::span(data, static_cast<std::size_t>(length)))));
}

// The engine keeps ownership; the pointer dangles once DeleteOverlayWindows has run.
cConsole* Quillmar_Main::GetConsole() const { return state_->console.get(); }

cDebugWO* Quillmar_Main::GetDebugWindow() const { return state_->debug_window.get(); }

void Quillmar_Main::ShowConsole(bool show) {
  if (state_->console) state_->console->Show(show ? 1 : 0);
}

bool Quillmar_Main::IsConsoleVisible() const {
  return state_->console && state_->console->GetVisibility() != WIN_HIDDEN;
}

void Quillmar_Main::ConsolePrintf(const char* format, std::va_list arguments) {
  if (state_->console) state_->console->VPrintf(format, arguments);
}
