// Needs an X server, on which xdotool plays the user.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "support/engine_test.h"

namespace qlm::test {
namespace {

class Window : public FreshEngineTest {
 protected:
  Window() {
    unsetenv("SDL_VIDEODRIVER");
    Start();
    Quillmar.config.title = "Window under test";
    Quillmar.config.resolutionx = 320;
    Quillmar.config.resolutiony = 200;
  }

  /// Runs xdotool's `commands` with our window as %1, and gives what they print.
  static std::string Xdotool(const std::string& commands) {
    const std::string line =
        "xdotool search --sync --onlyvisible --name '^Window under test$' " + commands;
    EXPECT_EQ(std::system((line + " >xdotool.txt").c_str()), 0) << line;
    return ReadFile("xdotool.txt");
  }

  /// Runs logic frames until `condition` holds.
  static bool Eventually(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 10'000; ++frame) {
      Quillmar.Update();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(Window, EveryRendererOpensOnTheHostsDriverAndLeavesTheEnvironmentClean) {
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  EXPECT_EQ(Quillmar.config.renderer, RENDER_X11);

  for (const Uint8 renderer : {RENDER_WINDIB, RENDER_DIRECTX, RENDER_X11, RENDER_QUARTZ}) {
    Quillmar.config.renderer = renderer;
    ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
    EXPECT_THAT(Xdotool("getwindowgeometry"), HasSubstr("320x200"));
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
  }
}

TEST_F(Window, LogicFramesFollowTheMouseAndTheKeys) {
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  // Today's SDL maps its window a while after it is made, and drops what came before: the press
  // waits until the motion has arrived.
  Xdotool("mousemove --window %1 30 40");
  ASSERT_TRUE(Eventually([] { return Quillmar.mousex == 30 && Quillmar.mousey == 40; }));
  Xdotool("mousedown 1");
  ASSERT_TRUE(Eventually([] { return Quillmar.mousebuttons == SDL_BUTTON_LMASK; }));
  EXPECT_EQ(Quillmar.mouseoldbuttons, 0);

  Xdotool("mouseup 1");
  ASSERT_TRUE(Eventually([] { return Quillmar.mousebuttons == 0; }));
  EXPECT_EQ(Quillmar.mouseoldbuttons, SDL_BUTTON_LMASK);

  Xdotool("keydown --window 0 Escape");
  EXPECT_TRUE(Eventually([] { return Quillmar.GetKeystate(SDLK_ESCAPE) == 1; }));
  Xdotool("keyup --window 0 Escape");
  EXPECT_TRUE(Eventually([] { return Quillmar.GetKeystate(SDLK_ESCAPE) == 0; }));
}

TEST_F(Window, ANewModeOnTheSameRecordKeepsTheEnginesCursorAndTheGrab) {
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  ICursor->Init();
  SDL_WM_GrabInput(SDL_GRAB_ON);
  SDL_EnableKeyRepeat(250, 30);
  Xdotool("mousemove --window %1 30 40");
  // The record now names the running driver, for which SDL's video starts again.
  for (const Uint16 width : {Uint16{320}, Uint16{400}}) {
    Quillmar.config.resolutionx = width;
    ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
    EXPECT_THAT(Xdotool("getwindowgeometry"), HasSubstr(std::to_string(width) + "x200"));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
    int delay = 0;
    int interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(std::pair(delay, interval), std::pair(250, 30));
  }
}

}  // namespace
}  // namespace qlm::test
