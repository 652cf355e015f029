/*
 * Gives each test a newly constructed engine and log, and puts wrappers between the program and
 * SDL's clock, mouse and processor checks. The globals `ticks`, `held_buttons` and `processor`
 * steer those wrappers, and the constructor resets them so that no test inherits them.
 */
#include "support/engine_test.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/host.h"

namespace qlm::test {

Uint32 ticks;
Uint32 ticks_per_reading;
Uint8 held_buttons;
std::optional<Processor> processor;

namespace {

template <class Global>
void Renew(Global& global) {
  // Rebuilds the object where it stands, so pointers and references to the global still lead to
  // it.
  std::destroy_at(&global);
  std::construct_at(&global);
}

}  // namespace

FreshEngineTest::FreshEngineTest(bool dummy_video) {
  ticks = 5000;
  ticks_per_reading = 0;
  held_buttons = 0;
  processor.reset();
  if (dummy_video) {
    SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
  } else {
    UnsetEnvironment("SDL_VIDEODRIVER");
  }
  SDL_putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
  Renew(ILogSystem);
  Renew(Quillmar);
  SelectCodePath(0);
  // Has to follow Renew(), which would throw away a log that was already open.
  ILogSystem.Init(log_path_.string().c_str(), LOG_NEWFILE, 5, "Test");
  permissions(log_path_, std::filesystem::perms::all);  // Some tests turn into another user.
  TakeLog();
}

FreshEngineTest::~FreshEngineTest() { Quillmar.Quit(); }

void FreshEngineTest::Start() {
  ASSERT_EQ(Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 1) << TakeLog();
  TakeLog();
}

std::string FreshEngineTest::TakeLog() {
  std::string text = ReadText(log_path_);
  // Emptied after reading, so the next call returns only what was logged since.
  WriteFile(log_path_, "");
  return text;
}

void FreshEngineTest::OpenDoubleBufferedWindow() {
  DriverOverride driver;
  driver.set_mode = [](int width, int height, int depth, Uint32 flags) {
    SDL_Surface* screen = kSoftwareDriver.set_mode(width, height, depth, flags);
    // The software driver still makes the surface; the flag alone presents it as double-buffered.
    screen->flags |= SDL_DOUBLEBUF;
    return screen;
  };
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
}

// The linker's --wrap fixes these names.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

int __real_SDL_HasMMX();
int __real_SDL_HasSSE();
int __real_CPU_haveCPUID();
int __real_CPU_GetString(char* vendor);
int __real_CPU_getCPUIDFamily();
Uint8 __real_SDL_GetMouseState(int* x, int* y);

// Moves the clock first: from 5000 with 250 a reading, the first call returns 5250. At 0 the time
// stands still between delays.
Uint32 __wrap_SDL_GetTicks() { return ticks += ticks_per_reading; }
void __wrap_SDL_Delay(Uint32 milliseconds) { ticks += milliseconds; }

Uint8 __wrap_SDL_GetMouseState(int* x, int* y) {
  return __real_SDL_GetMouseState(x, y) | held_buttons;
}

int __wrap_SDL_HasMMX() { return processor ? processor->mmx : __real_SDL_HasMMX(); }
int __wrap_SDL_HasSSE() { return processor ? processor->sse : __real_SDL_HasSSE(); }
int __wrap_CPU_haveCPUID() { return processor ? processor->cpuid : __real_CPU_haveCPUID(); }

int __wrap_CPU_getCPUIDFamily() {
  return processor ? processor->signature : __real_CPU_getCPUIDFamily();
}

int __wrap_CPU_GetString(char* vendor) {
  if (!processor) return __real_CPU_GetString(vendor);
  // Room for the twelve characters of a vendor name and the final zero. An empty name counts as a
  // failed query.
  std::snprintf(vendor, 13, "%s", processor->vendor);
  return vendor[0] != 0;
}
}
// NOLINTEND(bugprone-reserved-identifier)

}  // namespace qlm::test
