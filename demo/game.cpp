// A small game: it runs as the player chose in setup, and says so. Escape ends it, and so does
// closing its window, Ctrl-C or SIGTERM. The back-quote key opens the console, where
// "debug enable 1" and "debug show" bring up the watched values.

#include <Quillmar/Quillmar.h>

#include <cstdio>

/// Moves between 0 and `limit`. @return Whether it has just turned round.
bool Bounce(int& position, int& speed, int limit) {
  position += speed;
  const bool turns = speed < 0 ? position <= 0 : position >= limit;
  if (turns) {
    position = speed < 0 ? 0 : limit;  // At the edge, not past it.
    speed = -speed;
  }
  return turns;
}

/// Opens the audio device as the player chose; without it the game goes on, and logs why.
void StartSound(const Quillmar_Main::sConfig& config) {
  if (!config.enable) {
    ILogSystem.Msg(2, "Sound is off, as the player chose.\n");
    return;
  }
  const auto format = static_cast<Uint16>(config.format);
  if (!ISoundFX->Init(config.frequency, format, config.mode, config.buffer)) {
    ILogSystem.Msg(2, "Sound cannot start: %s\n", SDL_GetError());
  }
}

bool Play(const Quillmar_Main::sConfig& config) {
  // Made before there is a screen, a sprite keeps no background: this game repaints everything.
  Quillmar_CSprite ball;
  Quillmar_CFont font;
  if (!Quillmar.SetVideoMode()) return false;
  StartSound(config);

  SDL_Surface* screen = Quillmar.screen;
  char settings[128];
  std::snprintf(settings, sizeof settings,
                "Video %dx%d, %d bits, renderer %d. Sound %s: %d Hz, %d bits, %d channels.",
                screen->w, screen->h, screen->format->BitsPerPixel, config.renderer,
                ISoundFX->IsInit() ? "on" : "off", config.frequency, config.format & 0xFF,
                config.mode);
  ILogSystem.Msg(2, "%s\n", settings);

  if (!ball.Load("setup.dpf", "quill_logo_win", "ball")) return false;
  if (!font.Load("setup.dpf", "quill_font")) return false;
  const int knock = ISoundFX->SoundLoad("setup.dpf", "quill_click");

  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 60);  // Render and logic frames per second.
  int position[] = {100, 100};
  int speed[] = {3, 2};
  Sint32 frames = 0;
  double seconds = 0;

  cConsole* console = Quillmar.GetConsole();
  console->Enable();
  console->Printf(" %s", settings);
  cDebugWO* watches = Quillmar.GetDebugWindow();
  watches->AddWatch("frames", &frames, &seconds);
  watches->AddWatch("x", &position[0], nullptr);
  watches->AddWatch("y", &position[1], nullptr);
  // The game paints the whole screen in every frame, so the windows are drawn in every frame too.
  Quillmar.SetOverlayRedraw(2);

  SDL_Event event;
  bool playing = true;
  while (playing && !Quillmar.GetKeystate(SDLK_ESCAPE)) {
    ++frames;
    seconds = ITimeSystem->GetTime() / 1000.0;
    if (Bounce(position[0], speed[0], screen->w - 48)) ISoundFX->SoundPlay(-1, knock, 0);
    if (Bounce(position[1], speed[1], screen->h - 48)) ISoundFX->SoundPlay(-1, knock, 0);
    ball.SetPosition(position[0], position[1]);

    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 12, 16, 40));
    ball.Draw();
    font.PutString(screen, 16, 16, settings);
    font.PutString(screen, 16, 36, "Escape ends the game.");
    // Renders until the next logic frame is due, and hands over each event that comes.
    while (Quillmar.Update(&event)) {
      if (event.type == SDL_QUIT) playing = false;  // Closed, or Ctrl-C, or SIGTERM.
    }
  }
  ISoundFX->SoundFree(knock);
  return true;
}

int main(int, char**) {
  ILogSystem.Init("Game.log", LOG_NEWFILE, 2, "Quillmar sample game");
  if (Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) return 1;
  Quillmar.config.title = "Quillmar sample game";
  Quillmar.LoadConfig("config.dpf", "config.xml");  // Without it, the engine's defaults hold.
  const bool played = Play(Quillmar.config);
  Quillmar.Quit();
  return played ? 0 : 1;
}
