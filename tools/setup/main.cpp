// setup: lets the player choose how a game runs, saves that for the game, and starts it.

#include <cstdlib>

#include "setup/build.h"
#include "setup/dispatch.h"
#include "setup/layout.h"
#include "setup/options.h"
#include "setup/skin.h"
#include "setup/tabs.h"

namespace setup {
namespace {

bool StartEngine() {
  if (Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) > 0) return true;
  ILogSystem.Msg(kLogLevel, " \xB7 [Init Error] - Couldn\xB4t initialize Quillmar: %s\n",
                 SDL_GetError());
  return false;
}

bool ReadLayout() {
  const int code = ParseXMLLayout();
  if (code == 0) return true;
  ILogSystem.Msg(kLogLevel,
                 " \xB7 [Init Error] - Couldn\xB4t parse layout.xml file. Error code: %d\n", code);
  return false;
}

// Needs the layout, which supplies the title and the icon's name. On failure it shuts the library
// down itself, because main then returns at once.
bool OpenWindow() {
  Quillmar_Main::sConfig& window = Quillmar.config;
  window.title = GUI.title.c_str();
  window.icon = IImage->Load(kSkinPackage, Skin.icon.c_str());
  window.mtfriendly = 1;
  window.renderer = kBuild.renderer;
  window.window = WINDOW_NORMAL;
  window.resolutionx = 430;
  window.resolutiony = 400;
  if (Quillmar.SetVideoMode()) return true;

  const std::string reason = SDL_GetError();  // While SDL still has it.
  Quillmar.Quit();
  ILogSystem.Msg(kLogLevel, " \xB7 [Init Error] - Couldn\xB4t set video mode 430x400: %s\n",
                 reason.c_str());
  return false;
}

// Sound is optional: a failed Init is logged as a warning and setup goes on. LoadSounds asks
// IsInit before it loads anything.
void StartServices() {
  ICursor->Init();
  if (!ISoundFX->Init(44100, AUDIO_S16LSB, 2, 4096)) {
    ILogSystem.Msg(kLogLevel, " \xB7 [Init Warning] - Couldn\xB4t init sound system: %s\n",
                   SDL_GetError());
    ISoundFX->NoInit();
  }
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 20);
}

bool LoadSkin() {
  const char* missing = LoadGUI();
  if (!missing) return true;
  ILogSystem.Msg(kLogLevel, " \xB7 [Init Error] - Couldn't load graphic resource: '%s'.\n",
                 missing);
  return false;
}

// LoadOptions comes before SetTab because painting the General tab can disable Play and Save,
// which LoadOptions sets too. Each pass draws, handles at most one click and then calls Update
// until that returns false.
void Run() {
  ISoundFX->MusicPlay(GUI.music, 0);
  LoadOptions();
  ICursor->Select(GUI.cursor);
  ICursor->AutoRestore(1);
  SetTab(kGeneralTab);

  for (Next next = Next::kGoOn; next == Next::kGoOn;) {
    GUI.logo->Draw();
    if (const int id = IButton->Draw(); id != kNone) next = HandleClick(id);
    // Tested after the click, so Escape ends the loop whatever HandleClick returned in the same
    // pass.
    if (Quillmar.GetKeystate(SDLK_ESCAPE)) next = Next::kQuit;
    while (Quillmar.Update()) continue;
  }
}

}  // namespace
}  // namespace setup

// Where SDL has an entry point of its own, its header renames this one to SDL_main.
int main(int, char**) {
  using namespace setup;
  // Comes first, since the steps below write their failures to this log.
  ILogSystem.Init("Setup.log", LOG_NEWFILE, kLogLevel, "Quillmar SDK - Setup v1.1");
  // The order matters: ReadLayout fills the GUI and Skin fields that OpenWindow reads.
  if (!StartEngine() || !ReadLayout() || !OpenWindow()) return EXIT_FAILURE;
  StartServices();

  const bool has_skin = LoadSkin();
  if (has_skin) Run();
  // Also needed after a failed LoadSkin, since some resources may have loaded before the failure.
  FreeGUI();
  Quillmar.Quit();
  return has_skin ? EXIT_SUCCESS : EXIT_FAILURE;
}
