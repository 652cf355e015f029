// A game that knows only the installed engine. It prints what check.sh expects.

#include <Quillmar/Quillmar.h>

#include <cstdio>

namespace {

/// Uses the engine's globals before and after main.
struct Global {
  Global() { ILogSystem.Init("outside.log", LOG_NEWFILE, 2, "Outside"); }
  ~Global() {
    ILogSystem.Init(nullptr, LOG_STDOUT, 0, nullptr);
    ILogSystem.Msg(0, "fonts %d, redraw %d\n", Quillmar.numfonts, Quillmar.GetOverlayRedraw());
  }

  Quillmar_CFont font;
} global;

std::size_t copied = 0;

void* CountBytes(void* to, const void*, std::size_t size) {
  copied += size;
  return to;
}

}  // namespace

int main(int, char**) {
  if (Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0 || !Quillmar.SetVideoMode()) return 1;
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 100);
  for (int frame = 0; frame < 3; ++frame) {
    while (Quillmar.Update()) continue;
  }

  OptMemCopy = CountBytes;
  SDL_Surface* backdrop = SDL_DisplayFormat(Quillmar.screen);
  SDL_BlitSurface(backdrop, nullptr, Quillmar.screen, nullptr);
  std::printf("copied %d rows\n", static_cast<int>(copied / backdrop->pitch));
  SDL_FreeSurface(backdrop);

  Quillmar.SetOverlayRedraw(2);
  Quillmar.Quit();
  return 0;
}
