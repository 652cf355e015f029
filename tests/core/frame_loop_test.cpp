#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/internals.h"
#include "core/main_state.h"
#include "media/surface.h"
#include "support/engine_test.h"
#include "support/game_actions.h"
#include "support/overlay_test.h"

namespace qlm::test {
namespace {

using ::testing::FieldsAre;

class FrameLoop : public EngineTest {
 protected:
  struct Frames {
    int render = 0;
    int logic = 0;
  };

  FrameLoop() {
    Quillmar.config.resolutionx = Quillmar.config.resolutiony = 8;
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    flips = 0;
    driver_.flip = [](SDL_Surface* screen) { return flips += screen == Quillmar.screen; };
    for (SDL_Event pending; SDL_PollEvent(&pending);) continue;
  }

  static void StartClock(unsigned render_rate, unsigned logic_rate) {
    ITimeSystem->Init(0);
    ITimeSystem->SetRate(render_rate, logic_rate);
  }

  /// Lets time pass in steps, with as many calls of Update after each as a game would make.
  static Frames Play(Uint32 milliseconds, Uint32 step = 1) {
    Frames frames;
    flips = 0;
    for (Uint32 played = 0; played < milliseconds; played += step) {
      ticks += step;
      ITimeSystem->Update();
      while (Quillmar.Update() == 0) ++frames.logic;
    }
    frames.render = flips;
    return frames;
  }

  /// One letter a call: L for the result 0, else R if it rendered, else a full stop.
  static std::string Trace(int calls) {
    std::string trace;
    for (int call = 0; call < calls; ++call) {
      flips = 0;
      const int result = Quillmar.Update();
      trace += result == 0 ? "L" : "";
      trace += flips ? "R" : result == 1 ? "." : "";
    }
    return trace;
  }

  static inline int flips;

 private:
  DriverOverride driver_;
};

TEST_F(FrameLoop, RunsBothFramesInEveryCallWithoutRates) {
  EXPECT_EQ(Trace(2), "LRLR");
  StartClock(0, 0);
  EXPECT_EQ(Trace(2), "LRLR");
  StartClock(0, 20);
  EXPECT_EQ(Trace(2), "RR");
  StartClock(60, 0);
  EXPECT_EQ(Trace(2), "LL");
}

TEST_F(FrameLoop, KeepsItsRatesHoweverOftenItIsCalled) {
  StartClock(60, 20);
  EXPECT_THAT(Play(3000, 1), FieldsAre(180, 60));
  EXPECT_THAT(Play(3000, 15), FieldsAre(180, 60));
  EXPECT_THAT(Play(3000, 125), FieldsAre(24, 60));
}

TEST_F(FrameLoop, CatchesUpOnLogicFramesButNotOnRenderFrames) {
  StartClock(60, 20);
  ticks += 210;
  // The first call only moves the clock, at its end.
  EXPECT_EQ(Trace(8), ".LLLLR..");
  EXPECT_FLOAT_EQ(Quillmar.GetLogicAccumulator(), 4.2F);
}

TEST_F(FrameLoop, TakesNoTimeFromAClockThatReadsOneAndThenZero) {
  StartClock(120, 200);
  EXPECT_EQ(Trace(3), "...");
  EXPECT_THAT(Play(1000), FieldsAre(120, 200));
}

TEST_F(FrameLoop, KeepsItsPhaseExactThroughMonthsAndTheWrapOfTheClock) {
  constexpr Uint32 kHour = 3'600'000;
  constexpr int kHours = 60 * 24;
  StartClock(60, 1);
  EXPECT_EQ(Play(kHours / 2 * kHour, kHour).logic + Play(kHours / 2 * kHour, kHour).logic,
            kHours * 3600);

  ITimeSystem->SetRate(60, 20);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));
  Play(7);
  EXPECT_EQ(Internals::Of(Quillmar).pacer.LogicFraction(), 140);
}

TEST_F(FrameLoop, TakesUpARenderRateAfterWeeksWithoutOne) {
  constexpr Uint32 kDay = 86'400'000;
  StartClock(0, 1);
  Play(25 * kDay, kDay);
  ITimeSystem->SetRate(60, 20);
  Play(50);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));
}

TEST_F(FrameLoop, GoesOnAtOnceAfterEveryKindOfRestart) {
  StartClock(60, 20);
  Play(60'000, 50);
  ticks += 5000;  // A level loads.
  ITimeSystem->Init(1);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));

  ticks += 500;
  ASSERT_EQ(Trace(3), ".LL");  // Eight more are due.
  ITimeSystem->Init(1);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));

  Quillmar.Quit();
  Start();
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  StartClock(60, 20);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));
}

TEST_F(FrameLoop, OwesNoLogicFramesForTimeThatRanUnpaced) {
  StartClock(60, 0);
  ticks += 10'000;
  ASSERT_EQ(Trace(2), "LLR");
  ITimeSystem->SetRate(60, 20);
  EXPECT_THAT(Play(1000), FieldsAre(60, 20));
}

TEST_F(FrameLoop, PacesWithoutAScreen) {
  Quillmar.Quit();
  Start();
  StartClock(0, 20);
  EXPECT_THAT(Play(1000), FieldsAre(0, 20));
}

TEST_F(FrameLoop, HandsAnEventOverAndDoesNothingElse) {
  Quillmar.config.mtfriendly = 5;
  const Uint32 before = ticks;
  SDL_Event event{.user = {SDL_USEREVENT, 42, nullptr, nullptr}};
  SDL_PushEvent(&event);
  SDL_PushEvent(&event);

  event = {};
  EXPECT_EQ(Quillmar.Update(&event), 1);
  EXPECT_EQ(event.user.code, 42);
  EXPECT_EQ(flips, 0);
  EXPECT_EQ(ticks, before);

  EXPECT_EQ(Trace(1), "LR");  // Without a record, the event is consumed in passing.
  EXPECT_EQ(SDL_PollEvent(&event), 0);
}

TEST_F(FrameLoop, TellsInTheRecordWhetherItRendered) {
  StartClock(60, 20);
  ticks += 17;
  for (const int rendered : {0, 1, 0}) {
    SDL_Event event{.user = {SDL_QUIT, 42, nullptr, nullptr}};
    EXPECT_EQ(Quillmar.Update(&event), 1);
    EXPECT_EQ(event.type, 30);
    EXPECT_EQ(event.user.code, rendered);
  }
}

TEST_F(FrameLoop, SleepsExceptAfterAPacedLogicFrame) {
  StartClock(0, 100);
  const Uint32 start = ticks;
  Quillmar.config.mtfriendly = -3;
  Trace(1);
  EXPECT_EQ(ticks - start, 0);
  Quillmar.config.mtfriendly = 20;
  EXPECT_EQ(Trace(4), "RRLL");
  EXPECT_EQ(ticks - start, 40);
}

TEST_F(FrameLoop, ReadsKeysFromTheFirstLogicFrameOn) {
  SDL_GetKeyState(nullptr)[SDLK_a] = SDL_PRESSED;
  EXPECT_EQ(Quillmar.GetKeystate(SDLK_a), 0);
  Quillmar.Update();
  EXPECT_EQ(Quillmar.GetKeystate(SDLK_a), 1);
  for (const int key : {int{SDLK_b}, -1, int{SDLK_LAST}, 1 << 30}) {
    EXPECT_EQ(Quillmar.GetKeystate(key), 0) << key;
  }
}

/// A mouse button or a key, as SDL reports it: with events, and with its state. SDL's dummy
/// drivers take no part in the events that a test pushes, so their state is that of a press and
/// a release that came together, unless the test holds the input.
struct Input {
  const char* name;
  SDL_Event press, release;
  void (*hold)(bool down);
  bool (*seen)();  ///< Whether the last logic frame saw it down.
};

SDL_Event ButtonEvent(Uint8 type) {
  SDL_Event event{};
  event.button = {.type = type,
                  .which = 0,
                  .button = SDL_BUTTON_LEFT,
                  .state = type == SDL_MOUSEBUTTONDOWN ? Uint8{SDL_PRESSED} : Uint8{SDL_RELEASED},
                  .x = 2,
                  .y = 3};
  return event;
}

SDL_Event KeyEvent(Uint8 type) {
  SDL_Event event{};
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = SDLK_a;
  return event;
}

const Input kInputs[] = {
    {"the left button", ButtonEvent(SDL_MOUSEBUTTONDOWN), ButtonEvent(SDL_MOUSEBUTTONUP),
     [](bool down) { held_buttons = down ? SDL_BUTTON_LMASK : 0; },
     [] { return (Quillmar.mousebuttons & SDL_BUTTON_LMASK) != 0; }},
    {"the A key", KeyEvent(SDL_KEYDOWN), KeyEvent(SDL_KEYUP),
     [](bool down) { SDL_GetKeyState(nullptr)[SDLK_a] = down ? SDL_PRESSED : SDL_RELEASED; },
     [] { return Quillmar.GetKeystate(SDLK_a) != 0; }},
};

/// The time keeper is not started, so that each call of Update runs one logic frame.
class FrameLoopInput : public FrameLoop {
 protected:
  static void Queue(std::initializer_list<SDL_Event> events) {
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  /// Has Update hand each event over to the game's record, with no logic frame between.
  static void HandOver(std::initializer_list<SDL_Event> events) {
    Queue(events);
    for (const SDL_Event& event : events) {
      SDL_Event record{};
      EXPECT_EQ(Quillmar.Update(&record), 1);
      EXPECT_EQ(record.type, event.type);
    }
  }

  /// Runs logic frames: x for each that saw the input down, - for each that did not.
  static std::string Frames(const Input& input, int count) {
    std::string seen;
    for (int frame = 0; frame < count; ++frame) {
      EXPECT_EQ(Quillmar.Update(), 0);
      seen += input.seen() ? 'x' : '-';
    }
    return seen;
  }
};

TEST_F(FrameLoopInput, APressLetGoBeforeALogicFrameIsDownInItAndUpInTheNext) {
  const SDL_Event other{.user = {SDL_USEREVENT, 1, nullptr, nullptr}};
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    EXPECT_EQ(Frames(input, 1), "-");
    // Update takes the press and the release, one a call.
    Queue({input.press, input.release});
    EXPECT_EQ(Frames(input, 3), "x--");
    // A game that reads its own events through Update takes both before the logic frame.
    HandOver({input.press, input.release});
    EXPECT_EQ(Frames(input, 2), "x-");
    // Both still wait in SDL's queue at the logic frame, and the game then takes them itself.
    Queue({other, input.press, input.release});
    EXPECT_EQ(Frames(input, 1), "x");
    for (const SDL_Event& expected : {input.press, input.release}) {
      SDL_Event event{};
      ASSERT_EQ(SDL_PollEvent(&event), 1);
      EXPECT_EQ(event.type, expected.type);
    }
    // A tap that Update takes after those is a press of its own.
    HandOver({other});
    HandOver({input.press, input.release});
    EXPECT_EQ(Frames(input, 2), "x-");
    // They wait through two logic frames, and Update takes them afterwards.
    Queue({other, other, input.press, input.release});
    EXPECT_EQ(Frames(input, 5), "x----");
  }
}

TEST_F(FrameLoopInput, AHeldInputStaysDownAndATapAfterItsReleaseStillCounts) {
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    input.hold(true);
    HandOver({input.press});
    EXPECT_EQ(Frames(input, 3), "xxx");
    // Let go and pressed again between two frames, it is held all along.
    HandOver({input.release, input.press});
    EXPECT_EQ(Frames(input, 2), "xx");
    // Let go and tapped: the tap is one frame more.
    input.hold(false);
    HandOver({input.release, input.press, input.release});
    EXPECT_EQ(Frames(input, 2), "x-");
  }
}

TEST_F(FrameLoopInput, EachPressCountsOnceWhoeverTakesItFromTheQueue) {
  const SDL_Event other{.user = {SDL_USEREVENT, 1, nullptr, nullptr}};
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    // A logic frame sees the tap in the queue, and the game takes it itself.
    Queue({other, input.press, input.release});
    EXPECT_EQ(Frames(input, 1), "x");
    for (SDL_Event event; SDL_PollEvent(&event);) continue;
    // The next tap, which Update takes, is a press of its own.
    HandOver({input.press, input.release});
    EXPECT_EQ(Frames(input, 2), "x-");
    // A counted press that the game takes and queues again is still the one that counted.
    Queue({other, input.press, input.release});
    EXPECT_EQ(Frames(input, 1), "x");
    SDL_Event taken{};
    ASSERT_EQ(SDL_PollEvent(&taken), 1);
    Queue({taken});
    EXPECT_EQ(Frames(input, 3), "---");
  }
}

TEST_F(FrameLoopInput, PressesThatWaitThroughARestartOfTheVideoCountOnce) {
  const SDL_Event other{.user = {SDL_USEREVENT, 1, nullptr, nullptr}};
  Quillmar.config.renderer = RENDER_X11;  // SDL's video starts again for it.
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    Queue({other, input.press, input.release});
    EXPECT_EQ(Frames(input, 1), "x");
    Queue({input.press, input.release});
    ASSERT_EQ(Quillmar.SetVideoMode(), 1);
    // The first tap counted before the restart, the second counts after it.
    EXPECT_EQ(Frames(input, 5), "x----");
  }
}

TEST_F(FrameLoopInput, AGamesOwnClickCodeSeesATap) {
  HandOver({kInputs[0].press, kInputs[0].release});
  Quillmar.Update();
  EXPECT_EQ(std::pair(Quillmar.mousebuttons, Quillmar.mouseoldbuttons),
            std::pair(Uint8{SDL_BUTTON_LMASK}, Uint8{0}));
  Quillmar.Update();
  EXPECT_EQ(std::pair(Quillmar.mousebuttons, Quillmar.mouseoldbuttons),
            std::pair(Uint8{0}, Uint8{SDL_BUTTON_LMASK}));
}

TEST_F(FrameLoop, ARenderFrameUsesUpASingleRedrawRequest) {
  const struct {
    std::vector<int> requests;
    bool before, after;
  } cases[] = {{{1}, true, false},   {{1, 0}, false, false},  {{2}, true, true},
               {{9, 1}, true, true}, {{2, -1}, false, false}, {{1, 2}, true, true}};
  for (const auto& [requests, before, after] : cases) {
    SCOPED_TRACE(::testing::PrintToString(requests));
    for (const int request : requests) Quillmar.SetOverlayRedraw(request);
    EXPECT_EQ(Quillmar.GetOverlayRedraw(), before);
    Quillmar.Update();
    EXPECT_EQ(Quillmar.GetOverlayRedraw(), after);
    Quillmar.SetOverlayRedraw(0);
  }
}

TEST_F(FrameLoop, ARedrawRequestStandsOnADoubleBufferedScreenOrNone) {
  OpenDoubleBufferedWindow();
  Quillmar.SetOverlayRedraw(0);
  Quillmar.screen->flags &= ~Uint32{SDL_DOUBLEBUF};  // Or SDL would believe it.
  Quillmar.Update();
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());

  Quillmar.Quit();
  Quillmar.SetOverlayRedraw(0);
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());
}

/// The engine's console and debug window on a 640x480 screen, both enabled.
class OverlayWindows : public OverlayTest {
 protected:
  OverlayWindows() {
    for (SDL_Event pending; SDL_PollEvent(&pending);) continue;
    Console().Enable();
    DebugWindow().Enable();
  }

  /// Has the frame loop take the event, and nothing else.
  static void Deliver(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    SDL_Event record;
    EXPECT_EQ(Quillmar.Update(&record), 1);
    EXPECT_EQ(record.type, event.type);
  }

  static void Key(Uint8 type, SDLKey key) {
    SDL_Event event{};
    event.key.type = type;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    Deliver(event);
  }

  /// A button or motion event at (300, 300), which the frame loop is not to look at.
  static void Mouse(Uint8 type) {
    SDL_Event event{};
    if (type == SDL_MOUSEMOTION) {
      event.motion = {
          .type = type, .which = 0, .state = 0, .x = 300, .y = 300, .xrel = 9, .yrel = 9};
    } else {
      event.button = {
          .type = type, .which = 0, .button = SDL_BUTTON_LEFT, .state = 0, .x = 300, .y = 300};
    }
    Deliver(event);
  }

  /// Where the last logic frame found the mouse.
  static void MouseAt(int x, int y) {
    Quillmar.mousex = x;
    Quillmar.mousey = y;
  }

  static bool Dragging() { return Internals::Of(Quillmar).drag_anchor.has_value(); }
};

TEST_F(OverlayWindows, ShowAndHideTheConsoleWithTheBackQuoteKey) {
  WindowOf(Console()).features = WINFEAT_NOFADE;
  const struct {
    Uint8 type;
    SDLKey key;
    bool visible;
  } presses[] = {{SDL_KEYDOWN, SDLK_BACKQUOTE, true},
                 {SDL_KEYUP, SDLK_BACKQUOTE, true},
                 {SDL_KEYDOWN, SDLK_QUOTE, true},
                 {SDL_KEYDOWN, SDLK_BACKQUOTE, false},
                 {SDL_KEYDOWN, SDLK_BACKQUOTE, true}};
  for (const auto& press : presses) {
    Key(press.type, press.key);
    EXPECT_EQ(Quillmar.IsConsoleVisible(), press.visible) << int{press.type} << " " << press.key;
  }
  WindowOf(Console()).features = WINFEAT_NOFADE | WINFEAT_NOTOGGLE;
  Key(SDL_KEYDOWN, SDLK_BACKQUOTE);
  EXPECT_TRUE(Quillmar.IsConsoleVisible());
}

TEST_F(OverlayWindows, DragTheDebugWindowFromWhereTheLastLogicFrameSawTheMouse) {
  const struct {
    int x, y;
    bool inside;
  } presses[] = {{213, 240, true},  {426, 400, true},  {300, 300, true},  {212, 300, false},
                 {427, 300, false}, {300, 239, false}, {300, 401, false}, {0, 0, false}};
  for (const auto& press : presses) {
    SCOPED_TRACE(::testing::Message() << press.x << "," << press.y);
    MouseAt(press.x, press.y);
    Mouse(SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(Dragging(), press.inside);
    MouseAt(0, 0);  // Released anywhere.
    Mouse(SDL_MOUSEBUTTONUP);
    EXPECT_FALSE(Dragging());
  }

  const SDL_Rect& rect = DebugWindow().GetRect();
  MouseAt(220, 250);
  Mouse(SDL_MOUSEBUTTONDOWN);
  MouseAt(230, 245);
  Mouse(SDL_MOUSEMOTION);
  EXPECT_THAT(rect, FieldsAre(223, 235, 213, 160));
  Mouse(SDL_MOUSEMOTION);
  EXPECT_THAT(rect, FieldsAre(223, 235, 213, 160));

  // Another button does not take hold of the window anew.
  MouseAt(330, 245);
  Mouse(SDL_MOUSEBUTTONDOWN);
  Mouse(SDL_MOUSEMOTION);
  EXPECT_THAT(rect, FieldsAre(323, 235, 213, 160));

  Mouse(SDL_MOUSEBUTTONUP);
  MouseAt(400, 200);
  Mouse(SDL_MOUSEMOTION);
  EXPECT_THAT(rect, FieldsAre(323, 235, 213, 160));

  DebugWindow().Disable();
  MouseAt(330, 245);
  Mouse(SDL_MOUSEBUTTONDOWN);
  EXPECT_FALSE(Dragging());
}

TEST_F(OverlayWindows, AreDrawnWhileARedrawIsRequestedTheDebugWindowOverTheConsole) {
  WindowOf(Console()).features = WINFEAT_NOINPUT;  // So that no blinking cursor asks for more.
  DebugWindow().AddWatch("ready", nullptr, nullptr);
  for (cSimpleWin* window :
       {static_cast<cSimpleWin*>(&Console()), static_cast<cSimpleWin*>(&DebugWindow())}) {
    window->SetAlpha(255);
    window->Show(1);
  }
  DebugWindow().Move(0, 0);
  // The logic frames fade both in, and the debug window reads its watches.
  Quillmar.Update();
  ticks += 1001;
  Quillmar.Update();
  EXPECT_EQ(Console().GetVisibility(), WIN_SHOWN);
  EXPECT_EQ(DebugWindow().GetVisibility(), WIN_SHOWN);
  EXPECT_THAT(WindowOf(DebugWindow()).lines, ElementsAre("ready"));

  const SDL_Surface& screen = *Quillmar.screen;
  const auto pixels = [&screen] {
    // Where both are, the console alone and neither; in their margins.
    return std::vector{ReadPixel(screen, 1, 100), ReadPixel(screen, 600, 100),
                       ReadPixel(screen, 600, 300)};
  };
  const Uint32 white = Color(screen, 'W');
  const std::vector drawn{SDL_MapRGB(screen.format, 0, 192, 0),
                          SDL_MapRGB(screen.format, 0, 0, 192), white};
  const struct {
    std::optional<int> request;
    bool drawn;
  } frames[] = {{0, false}, {1, true}, {{}, false}, {2, true}, {{}, true}, {0, false}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.request.value_or(-1));
    Clear('W');
    if (frame.request) Quillmar.SetOverlayRedraw(*frame.request);
    Quillmar.Update();
    EXPECT_EQ(pixels(), frame.drawn ? drawn : std::vector(3, white));
  }
}

TEST_F(OverlayWindows, AreMadeAnewWithEachVideoModeAndGoWithTheScreen) {
  Sint32 value = 0;
  DebugWindow().AddWatch("value", &value, nullptr);
  DebugWindow().Show(1);
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  ASSERT_TRUE(Quillmar.GetConsole());
  ASSERT_TRUE(Quillmar.GetDebugWindow());
  EXPECT_FALSE(Console().IsEnabled());
  EXPECT_FALSE(DebugWindow().IsEnabled());
  EXPECT_EQ(DebugWindow().GetVisibility(), WIN_HIDDEN);
  Console().Enable();
  Console().Execute("debug list");
  Console().Execute("debug enable");
  EXPECT_THAT(WindowOf(Console()).lines,
              ElementsAre(HasSubstr("Console"), "", "", " Debug window is disabled", ""));

  {
    DriverOverride refusing;
    refusing.set_mode = [](int, int, int, Uint32) -> SDL_Surface* { return nullptr; };
    EXPECT_EQ(Quillmar.SetVideoMode(), 0);
  }
  EXPECT_FALSE(Quillmar.GetConsole());
  EXPECT_FALSE(Quillmar.GetDebugWindow());
  EXPECT_FALSE(Quillmar.IsConsoleVisible());
  Quillmar.ShowConsole(true);
  Key(SDL_KEYDOWN, SDLK_BACKQUOTE);
  Mouse(SDL_MOUSEBUTTONDOWN);
  Mouse(SDL_MOUSEMOTION);
  EXPECT_EQ(Quillmar.Update(), 0);

  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  Quillmar.Quit();
  EXPECT_FALSE(Quillmar.GetConsole());
  EXPECT_FALSE(Quillmar.GetDebugWindow());
}

TEST_F(OverlayWindows, ShowTheLogInAnEnabledConsole) {
  const std::deque<std::string>& lines = WindowOf(Console()).lines;
  const auto before = static_cast<std::ptrdiff_t>(lines.size());
  ILogSystem.Init("mirrored.log", LOG_NEWFILE | LOG_CONSOLE, 2, "Test");
  ILogSystem.Msg(2, " . [Test] Warning: %d %s\n", 7, "left");
  ILogSystem.Msg(5, " . [Test] Info: hidden\n");
  Console().Disable();
  ILogSystem.Msg(0, " . [Test] Error: lost\n");
  Console().Enable();
  EXPECT_THAT(std::vector(lines.begin() + before, lines.end()),
              ElementsAre(" . [Test] Warning: 7 left\n", HasSubstr("Console"), ""));
  EXPECT_THAT(ReadText("mirrored.log"),
              EndsWith(" . [Test] Warning: 7 left\n . [Test] Error: lost\n"));

  Quillmar.Quit();  // Without a console, the file alone has it.
  ILogSystem.Msg(0, " . [Test] Error: after\n");
  EXPECT_THAT(ReadText("mirrored.log"), EndsWith("\n . [Test] Error: after\n"));
}

/// A command of the game's typed into the engine's console, with the debug window shown beside it,
/// on a screen whose flips are counted.
class TypedGameCommand : public OverlayTest, public ::testing::WithParamInterface<GameAction> {
 protected:
  TypedGameCommand() {
    chosen_action = GetParam();
    for (SDL_Event pending; SDL_PollEvent(&pending);) continue;
    EXPECT_EQ(Console().RegisterCommand("act", "Acts on the engine", ActCommand), 1);
    DebugWindow().AddWatch("value", &value_, nullptr);
    for (cSimpleWin* window :
         {static_cast<cSimpleWin*>(&Console()), static_cast<cSimpleWin*>(&DebugWindow())}) {
      window->Enable();
      WindowOf(*window).features = WINFEAT_NOFADE;
      window->Show(1);
    }
    driver_.flip = [](SDL_Surface* screen) { return flips += screen == Quillmar.screen; };
  }

  static inline int flips;

 private:
  DriverOverride driver_;
  Sint32 value_ = 7;
};

TEST_P(TypedGameCommand, EndsTheCallOfAStoppedEngineOrGoesOnWithTheNewWindows) {
  const GameAction action = GetParam();
  TypeInConsole("act");
  ASSERT_EQ(Internals::Of(Console()).input, ">act");
  TakeLog();
  flips = 0;
  // Without a logic rate the call would go on to render.
  EXPECT_EQ(ReturnInConsole(), 0);
  ExpectEngineAfter(action, TakeLog());
  EXPECT_EQ(flips, IsNewMode(action) ? 1 : 0);
  if (IsNewMode(action)) {
    // The new console, drawn over the new black screen in that same call.
    Uint8 rgb[3];
    SDL_GetRGB(ReadPixel(*Quillmar.screen, 600, 5), Quillmar.screen->format, &rgb[0], &rgb[1],
               &rgb[2]);
    EXPECT_THAT(rgb, ElementsAre(0, 0, ::testing::Gt(0)));
  }
}

FOR_EVERY_GAME_ACTION(TypedGameCommand);

}  // namespace
}  // namespace qlm::test
