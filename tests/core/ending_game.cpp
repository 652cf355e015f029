// A game that ends as its arguments say: RENDERER WORD... The renderer is "software" or "opengl".
// The words are done in their order:
//   second-mode   sets the video mode once more
//   own-windows   makes a console and a debug window of the game's own, kept in globals
//   guard         has a global's destructor call Quit, as a game may to be sure that it runs
//   sdl-quit      has SDL_Quit run at exit
// and the last one ends the game: "return" from main, "exit" from main, or "console-exit", a
// console command that calls exit. The game logs to "ending.log", into its console as well.

#include <Quillmar/Quillmar.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "support/loaded_libraries.h"

namespace {

enum ExitCode { kBadArguments = 2, kNoEngine, kNoScreen, kNotEnded };

/// Whether Quit, run in a destructor after main, left anything running.
void ReportWhatQuitLeft() {
  ILogSystem.Msg(0, "After Quit: SDL %s, services %s\n",
                 SDL_WasInit(SDL_INIT_EVERYTHING) ? "running" : "stopped",
                 IStuffDPF || ISoundFX ? "left" : "gone");
}

struct QuitGuard {
  bool armed = false;
  ~QuitGuard() {
    if (!armed) return;
    Quillmar.Quit();
    ReportWhatQuitLeft();
  }
};

QuitGuard guard;
std::optional<cConsole> own_console;
std::optional<cDebugWO> own_watch;

bool OpenScreen(Uint8 renderer) {
  Quillmar.config.renderer = renderer;
  Quillmar.config.accel = renderer == RENDER_OPENGL ? ACCEL_HARDSPEED : ACCEL_SOFTWARE;
  Quillmar.config.resolutionx = 480;
  Quillmar.config.resolutiony = 300;
  if (Quillmar.SetVideoMode() != 1) return false;
  qlm::test::KeepLibrariesLoaded();
  return true;
}

/// Draws the window, which so has textures in the OpenGL renderer.
void Draw(cSimpleWin& window) {
  window.Enable();
  window.Show(1);
  window.Draw();
}

/// Gives the overlay windows something to free.
void DrawWindows() {
  cConsole& console = *Quillmar.GetConsole();
  Draw(console);
  console.Printf("A line");
  Draw(*Quillmar.GetDebugWindow());
  if (own_console) Draw(*own_console);
  if (own_watch) Draw(*own_watch);
  SDL_Flip(Quillmar.screen);
}

Sint32 ExitCommand(const std::vector<std::string>&) { std::exit(0); }

/// Ends the game as `word` says. @return Whether that was a word that does.
bool End(std::string_view word) {
  if (word == "return") return true;
  if (word == "exit") std::exit(0);
  if (word != "console-exit") return false;
  cConsole& console = *Quillmar.GetConsole();
  console.RegisterCommand("bye", "Ends the game", ExitCommand);
  console.Execute("bye");
  std::exit(kNotEnded);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return kBadArguments;
  const std::vector<std::string_view> words(argv + 2, argv + argc);
  ILogSystem.Init("ending.log", LOG_NEWFILE | LOG_CONSOLE, 5, "Ending");
  if (Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 1) return kNoEngine;
  const Uint8 renderer = std::string_view(argv[1]) == "opengl" ? RENDER_OPENGL : RENDER_DEFAULT;
  if (!OpenScreen(renderer)) return kNoScreen;

  for (const std::string_view word : words) {
    if (word == "second-mode") {
      if (!OpenScreen(renderer)) return kNoScreen;
    } else if (word == "own-windows") {
      own_watch.emplace(&own_console.emplace(" The game's own console"), " The game's own watches");
    } else if (word == "guard") {
      guard.armed = true;
    } else if (word == "sdl-quit") {
      std::atexit(SDL_Quit);
    } else {
      DrawWindows();
      return End(word) ? 0 : kBadArguments;
    }
  }
  return kBadArguments;
}
