/*
 * Tests Quillmar.SetVideoMode() through two fixtures. VideoMode answers SDL's video calls itself,
 * so a test can pick the desktop's depth, the flags granted or a refusal, and then compare the
 * result, the log, the screen and what was written back to the configuration. ModeChange opens
 * modes on SDL's dummy driver, sets SDL up as a game would, changes the mode and checks that
 * settings and queued events outlast it. Both work on the one global Quillmar, so within a test
 * each call starts from what the last one left.
 */
#include <string>
#include <utility>
#include <vector>

#include "support/engine_test.h"

// Last, because the X11 headers that it brings take names that GoogleTest uses.
#include <SDL_syswm.h>

namespace qlm::test {
namespace {

std::string Warning(const std::string& text) {
  return " . [Quillmar.SetVideoMode()] Warning: " + text + "\n";
}

/// Plays a 16-bit desktop that grants what is asked of it, but for the flags in `altered`.
class VideoMode : public EngineTest {
 protected:
  // The lambdas capture nothing and reach `desktop` and `altered` as static members. Static values
  // outlast a test, so both are set again here; otherwise a test could inherit the 24bpp desktop
  // or the altered flags of another.
  VideoMode() {
    altered = 0;
    desktop.BitsPerPixel = 16;
    driver.info = [] {
      static SDL_VideoInfo info;
      info.vfmt = &desktop;
      return &std::as_const(info);
    };
    driver.set_mode = [](int, int, int depth, Uint32 flags) {
      static SDL_PixelFormat format;
      static SDL_Surface screen;
      // A depth of 0 asks for the desktop's own: 0 opens at 16 here, 32 opens at 32.
      format.BitsPerPixel = depth ? static_cast<Uint8>(depth) : desktop.BitsPerPixel;
      screen.format = &format;
      // The XOR drops an altered flag that was asked for and adds one that was not: with
      // SDL_FULLSCREEN altered, a window request comes back as full screen, and the reverse.
      screen.flags = flags ^ altered;
      return &screen;
    };
  }

  /// Sets the mode and gives what that logged.
  std::string Open() {
    // GoogleTest's ASSERT macros need a function that returns void, so a refused mode is reported
    // here and the test goes on.
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    return TakeLog();
  }

  static inline SDL_PixelFormat desktop;
  static inline Uint32 altered;
  Quillmar_Main::sConfig& config = Quillmar.config;
  DriverOverride driver;
};

TEST_F(VideoMode, OpensTheConfiguredWindow) {
  UseVideoDriver(kSoftwareDriver);
  config.resolutionx = 430;
  config.resolutiony = 400;
  config.title = "A game";
  // SDL 1.2's dummy screen has 8 bits, which the overlay windows' font cannot be made for.
  const std::string no_font =
      " . [CFont::Create()] Warning: 8bits surface loaded is not supported to create a font.\n";
  const std::string log = Open();
  ASSERT_NE(Quillmar.screen, nullptr);
  EXPECT_EQ(log, Quillmar.screen->format->BitsPerPixel == 8 ? no_font + no_font : "");
  ASSERT_EQ(Quillmar.screen, SDL_GetVideoSurface());
  EXPECT_EQ(Quillmar.screen->w, 430);
  EXPECT_EQ(Quillmar.screen->h, 400);
  EXPECT_EQ(config.renderer, RENDER_DEFAULT);  // The dummy driver has no code.
  char* caption = nullptr;
  SDL_WM_GetCaption(&caption, nullptr);
  EXPECT_STREQ(caption, "A game");
}

TEST_F(VideoMode, AsksForTheFlagsOfItsAccelerationAndWindow) {
  const struct {
    Uint8 accel, window;
    Uint32 flags;
  } cases[] = {
      {ACCEL_SOFTWARE, WINDOW_NORMAL, SDL_SWSURFACE},
      {9, 9, SDL_SWSURFACE},
      {ACCEL_HARDSPEED, WINDOW_NOFRAME, SDL_HWSURFACE | SDL_NOFRAME},
      {ACCEL_HARDSMOOTH, WINDOW_FULLSCREEN, SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN},
  };
  for (const auto& [accel, window, flags] : cases) {
    config.accel = accel;
    config.window = window;
    EXPECT_EQ(Open(), "");
    // Redraw is switched off by hand and read back below: on the double-buffered screen it still
    // reads as on, on the others it stays off.
    Quillmar.SetOverlayRedraw(0);
    EXPECT_EQ(Quillmar.screen->flags, flags);
    EXPECT_EQ(Quillmar.GetOverlayRedraw(), accel == ACCEL_HARDSMOOTH);
  }
}

// `stored` is what the configuration holds afterwards, `opened` the screen's depth. On this 16-bit
// desktop a window asked for 0 keeps 0 and opens at 16, while full screen turns 0 into 32. A
// wanted 24 becomes 32 with a warning in both; in a window, 32 then differs from the desktop's 16,
// which adds the second warning.
TEST_F(VideoMode, SettlesTheColorDepth) {
  const std::string changed =
      Warning("failed attempt to set a 24bpp video mode.\n   It was changed to 32bpp.");
  const std::string slow = Warning(
      "running on window mode using different color depth of your desktop will slow down the "
      "application.");
  const struct {
    Uint8 window, wanted, stored, opened;
    std::string log;
  } cases[] = {
      {WINDOW_NORMAL, 0, 0, 16, ""},
      {WINDOW_NORMAL, 16, 16, 16, ""},
      {WINDOW_NOFRAME, 8, 8, 8, slow},
      {WINDOW_NORMAL, 24, 32, 32, changed + slow},
      {WINDOW_FULLSCREEN, 0, 32, 32, ""},
      {WINDOW_FULLSCREEN, 8, 8, 8, ""},
      {WINDOW_FULLSCREEN, 24, 32, 32, changed},
  };
  for (const auto& [window, wanted, stored, opened, log] : cases) {
    config.window = window;
    // Set anew for each row, because a mode may rewrite it: after a wanted 24 the record holds 32.
    config.colordepth = wanted;
    EXPECT_EQ(Open(), log);
    EXPECT_EQ(config.colordepth, stored);
    EXPECT_EQ(Quillmar.screen->format->BitsPerPixel, opened);
  }
}

TEST_F(VideoMode, WarnsOfWhatItDidNotGet) {
  desktop.BitsPerPixel = 24;
  // Hardware and a double buffer in a window are asked for. Flipping these three bits leaves full
  // screen alone, so each of the three draws its warning, after the one about the 24bpp desktop.
  altered = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
  config.accel = ACCEL_HARDSMOOTH;
  EXPECT_EQ(Open(),
            Warning("your desktop is using 24bpp.\n   This color depth mode is very slow and could "
                    "cause problems. Try to change it or to run at fullscreen.") +
                Warning("running on software mode instead of your requested hardware mode.") +
                Warning("using a single-buffer instead of your requested double-buffer.") +
                Warning("running on a full screen instead of your requested window mode."));
  // Redraw can be switched off although ACCEL_HARDSMOOTH is configured: what counts is the double
  // buffer granted, and there is none.
  Quillmar.SetOverlayRedraw(0);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  // Software at full screen comes back as a hardware, double-buffered window. Getting more
  // acceleration than asked for draws no warning, nor does the 24bpp desktop once full screen is
  // requested.
  config.accel = ACCEL_SOFTWARE;
  config.window = WINDOW_FULLSCREEN;
  EXPECT_EQ(Open(), Warning("running on a window mode instead of your requested full screen."));
}

TEST_F(VideoMode, FollowsTheRendererFromOneModeToTheNext) {
  const auto setting = [](const std::string& name) {
    return " . [Quillmar.SetVideoMode()] Info: setting '" + name + "' backend for Win32\n";
  };
  // `lostsurface` is 1 just for DirectX with hardware acceleration: the same renderer in software
  // gives 0, and so does windib in hardware.
  const struct {
    Uint8 renderer, accel, depth;
    int lostsurface, opengl;
    std::string log;
  } cases[] = {
      {RENDER_DIRECTX, ACCEL_HARDSPEED, 16, 1, 0, setting("directx")},
      {RENDER_DIRECTX, ACCEL_SOFTWARE, 16, 0, 0, setting("directx")},
      {RENDER_WINDIB, ACCEL_HARDSPEED, 16, 0, 0, setting("windib")},
      {RENDER_QUARTZ, ACCEL_SOFTWARE, 16, 0, 0, ""},
  };
  config.window = WINDOW_FULLSCREEN;
  for (const auto& [renderer, accel, depth, lostsurface, opengl, log] : cases) {
    config.renderer = renderer;
    config.accel = accel;
    config.colordepth = 16;
    EXPECT_EQ(Open(), log);
    EXPECT_EQ(config.colordepth, depth);
    EXPECT_EQ(Quillmar.lostsurface, lostsurface);
    EXPECT_EQ(Quillmar.IsOpenGL(), opengl);
    // The variable reads the same after each mode, whichever backend the log named, so the choice
    // does not leak into SDL's next start.
    EXPECT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "dummy");
  }
}

TEST_F(VideoMode, RecordsTheRunningDriverWithoutRestartingIt) {
  driver.name = [](char* name, int size) {
    std::snprintf(name, static_cast<std::size_t>(size), "directx");
    return name;
  };
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=nonesuch"));  // A restart would fail.
  config.accel = ACCEL_HARDSPEED;
  EXPECT_EQ(Open(), "");
  // The code comes from the running driver's name, and `lostsurface` follows from it as if DirectX
  // had been configured.
  EXPECT_EQ(config.renderer, RENDER_DIRECTX);
  EXPECT_EQ(Quillmar.lostsurface, 1);
}

TEST_F(VideoMode, LeavesNoScreenAfterARefusedMode) {
  // A mode is open first, so the null screen below shows that the refusal cleared the old pointer.
  Open();
  driver.set_mode = [](int, int, int, Uint32) -> SDL_Surface* {
    SDL_SetError("No such mode");
    return nullptr;
  };
  config.colordepth = 16;
  EXPECT_EQ(Quillmar.SetVideoMode(), 0);
  EXPECT_EQ(Quillmar.screen, nullptr);
  EXPECT_EQ(TakeLog(),
            " . [Quillmar.SetVideoMode()] Error: Couldn't set video mode 640x480 with 16bpp: "
            "No such mode\n");
}

TEST_F(VideoMode, LeavesNoScreenAndNoVideoAfterAFailedRestart) {
  Open();
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=nonesuch"));
  config.renderer = RENDER_X11;
  EXPECT_EQ(Quillmar.SetVideoMode(), 0);
  EXPECT_EQ(Quillmar.screen, nullptr);
  EXPECT_EQ(TakeLog(),
            " . [Quillmar.SetVideoMode()] Error: could not initialize SDL video system (8) (" +
                std::string(SDL_GetError()) + ").\n");
  EXPECT_EQ(Quillmar.Update(), 0);

  // Drops whatever the logic frame logged. The next SetVideoMode() must fail too: it does not
  // start SDL's video by itself after a failed restart.
  TakeLog();
  EXPECT_EQ(Quillmar.SetVideoMode(), 0);
  EXPECT_THAT(TakeLog(), HasSubstr("SDL_INIT_VIDEO was not initialized"));
}

/// The game's own event filter.
int SDLCALL GameFilter(const SDL_Event* event) { return event->type != SDL_JOYBALLMOTION; }

/// A window on SDL's own dummy driver, opened with a code for which SDL's video starts again, as
/// the running driver's code is, which the first mode records in place of 1.
class ModeChange : public EngineTest {
 protected:
  ModeChange() {
    config.renderer = RENDER_X11;
    config.resolutionx = config.resolutiony = 8;
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    // Opening the window may queue events of its own; they are taken out so that TakeEvents()
    // finds what a test pushes.
    for (SDL_Event pending; SDL_PollEvent(&pending);) continue;
  }

  /// What waits in SDL's queue, which this takes: a word for each event, and what it holds.
  static std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    for (SDL_Event event; SDL_PollEvent(&event);) {
      switch (event.type) {
        case SDL_KEYDOWN:
          events.push_back(std::string("key ") + SDL_GetKeyName(event.key.keysym.sym));
          break;
        case SDL_MOUSEBUTTONDOWN:
          events.push_back("button " + std::to_string(event.button.button));
          break;
        case SDL_USEREVENT:
          events.push_back("user " + std::to_string(event.user.code));
          break;
        case SDL_QUIT:
          events.emplace_back("quit");
          break;
        default:
          events.push_back("type " + std::to_string(event.type));
          break;
      }
    }
    return events;
  }

  /// Sets up SDL and queues events as a game may. @return The grab that SDL's driver allows.
  static SDL_GrabMode SetUpAsAGame() {
    // SDL starts with key repeat and Unicode translation off and the cursor visible, so a setting
    // lost in a restart reads differently afterwards.
    SDL_EnableKeyRepeat(300, 40);
    SDL_EnableUNICODE(1);
    SDL_SetEventFilter(GameFilter);
    SDL_EventState(SDL_JOYBALLMOTION, SDL_IGNORE);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    const SDL_GrabMode grab = SDL_WM_GrabInput(SDL_GRAB_QUERY);  // SDL 1.2's dummy cannot grab.
    SDL_Event events[6] = {};
    events[0].key = {.type = SDL_KEYDOWN, .which = 0, .state = SDL_PRESSED, .keysym = {}};
    events[0].key.keysym.sym = SDLK_q;
    events[1].button = {
        .type = SDL_MOUSEBUTTONDOWN, .which = 0, .button = 3, .state = 0, .x = 1, .y = 2};
    events[2].user = {.type = SDL_USEREVENT, .code = 7, .data1 = nullptr, .data2 = nullptr};
    events[3].active = {.type = SDL_ACTIVEEVENT, .gain = 0, .state = SDL_APPINPUTFOCUS};
    // It points into the old video's memory.
    static SDL_SysWMmsg message{};
    events[4].syswm = {.type = SDL_SYSWMEVENT, .msg = &message};
    events[5].type = SDL_QUIT;
    for (SDL_Event& event : events) EXPECT_EQ(SDL_PushEvent(&event), 0);
    return grab;
  }

  static void ExpectAsTheGameLeftIt(SDL_GrabMode grab) {
    int delay = 0;
    int interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(std::pair(delay, interval), std::pair(300, 40));
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
    EXPECT_EQ(SDL_GetEventFilter(), GameFilter);
    EXPECT_EQ(SDL_EventState(SDL_JOYBALLMOTION, SDL_QUERY), SDL_IGNORE);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), grab);
    // Six events went in and five come out, in order: the window-system event before the quit must
    // be dropped, as its message pointer would outlive what it points to. Reading the queue also
    // empties it for the next change.
    EXPECT_THAT(TakeEvents(), ElementsAre("key q", "button 3", "user 7",
                                          "type " + std::to_string(SDL_ACTIVEEVENT), "quit"));
  }

  Quillmar_Main::sConfig& config = Quillmar.config;
};

// The changes act on one record in turn and add up: the second widens 8 to 16, and the third keeps
// that width while it changes the renderer.
const struct {
  const char* name;
  void (*make)(Quillmar_Main::sConfig& config);
} kModeChanges[] = {
    {"the same record", [](Quillmar_Main::sConfig&) {}},
    {"a new size", [](Quillmar_Main::sConfig& config) { config.resolutionx += 8; }},
    {"another renderer", [](Quillmar_Main::sConfig& config) { config.renderer = RENDER_QUARTZ; }},
};

TEST_F(ModeChange, KeepsWhatTheGameSetUpInSDLAndTheEventsThatWait) {
  for (const auto& [name, make] : kModeChanges) {
    SCOPED_TRACE(name);
    const SDL_GrabMode grab = SetUpAsAGame();
    make(config);
    ASSERT_EQ(Quillmar.SetVideoMode(), 1);
    ExpectAsTheGameLeftIt(grab);
  }
}

TEST_F(ModeChange, ARestartThatFailsLeavesWhatTheGameSetUpForTheNextOne) {
  const SDL_GrabMode grab = SetUpAsAGame();
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=nonesuch"));
  // From here until the game's own start there is no video, so the settings and events have to be
  // held outside it.
  EXPECT_EQ(Quillmar.SetVideoMode(), 0);
  // The game starts SDL's video again itself.
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  // A return of 0 is not taken as proof that video runs, so SDL is asked as well.
  if (!SDL_WasInit(SDL_INIT_VIDEO))
    GTEST_SKIP() << "This SDL starts no video after a failed start.";
  ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
  ExpectAsTheGameLeftIt(grab);
}

TEST_F(ModeChange, TheEnginesCursorStillHidesThePointer) {
  ICursor->Init();
  for (const auto& [name, make] : kModeChanges) {
    SCOPED_TRACE(name);
    make(config);
    ASSERT_EQ(Quillmar.SetVideoMode(), 1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  }
}

}  // namespace
}  // namespace qlm::test
