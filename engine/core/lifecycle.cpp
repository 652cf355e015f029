// Quillmar_Main::Init and Quit.

#include <Quillmar/Quillmar.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "core/log.h"
#include "core/main_state.h"
#include "core/package/storage.h"

namespace qlm {
namespace {

struct Service {
  void (*create)();
  void (*destroy)();
};

/// The service that lives behind the global pointer `kInstance`.
template <auto& kInstance>
constexpr Service ServiceAt() {
  using Class = std::remove_reference_t<decltype(*kInstance)>;
  return {.create = [] { kInstance = new Class; },
          .destroy =
              [] {
                delete kInstance;
                kInstance = nullptr;
              }};
}

/// In the order of their creation: each may use those before it for as long as it lives.
constexpr Service kServices[] = {
    ServiceAt<IStuffDPF>(),   ServiceAt<IImage>(),   ServiceAt<ICursor>(),
    ServiceAt<IPrimitives>(), ServiceAt<IButton>(),  ServiceAt<IScreenFX>(),
    ServiceAt<ITimeSystem>(), ServiceAt<INetwork>(), ServiceAt<IVideo>(),
    ServiceAt<ISoundFX>(),
};

void DestroyServices() {
  std::for_each(std::rbegin(kServices), std::rend(kServices),
                [](const Service& service) { service.destroy(); });
}

/// Creates all of the services, or none.
bool CreateServices() try {
  for (const Service& service : kServices) service.create();
  return true;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("Quillmar.Init()");
  DestroyServices();
  return false;
}

/// SDL_Init, where a missing audio device lets SDL start all the same, as SDL 1.2 does; the game
/// finds it missing when it opens the audio. Today's SDL would refuse to start at all.
int StartSdl(unsigned int flags) {
  if (SDL_Init(flags & ~Uint32{SDL_INIT_AUDIO}) < 0) return -1;
  if (flags & SDL_INIT_AUDIO) SDL_InitSubSystem(SDL_INIT_AUDIO);
  return 0;
}

void ReportLeak(const char* source, int count, const char* things) {
  if (count == 0) return;
  ILogSystem.Msg(kLogWarning,
                 "\n . [%s] Warning! your application have left %d %s without deleting.", source,
                 count, things);
}

}  // namespace

void OverlayWindowDeleter::operator()(cConsole* console) const { delete console; }
void OverlayWindowDeleter::operator()(cDebugWO* window) const { delete window; }

}  // namespace qlm

using namespace qlm;

int Quillmar_Main::Init(unsigned int flags) {
  if (state_->running) return 1;
  if (!GetCPUFeatures()) return -1;
  if (StartSdl(flags) < 0) {
    ILogSystem.Msg(kLogError, " . [Quillmar.Init()] Error: Couldn't initialize SDL 1.2: %s\n",
                   SDL_GetError());
    return -1;
  }
  if (!CreateServices()) {
    SDL_Quit();
    return -1;
  }
  if (!StartCompressor()) {
    ILogSystem.Msg(kLogError, " . [Quillmar.Init()] Error: UCL failed to initiate\n");
  }
  initticks = SDL_GetTicks();
  state_->running = true;
  ILogSystem.Msg(kLogError, "\n . Quillmar successfully initiated.\n");
  return 1;
}

void Quillmar_Main::Quit() {
  if (!state_->running) return;
  ++state_->stops;
  DeleteOverlayWindows(*state_);
  DestroyServices();
  SDL_FreeSurface(std::exchange(config.icon, nullptr));
  ForgetScreen(*this);
  state_->keys = nullptr;
  state_->input = {};
  state_->game_settings.reset();
  SDL_Quit();

  ReportLeak("CTiles", numtiles, "tiles");
  ReportLeak("CSprites", numsprites, "sprites");
  ReportLeak("CFonts", numfonts, "fonts");
  ILogSystem.Msg(kLogError, "\n . Quillmar successfully closed.\n\n");
  state_->running = false;
}
