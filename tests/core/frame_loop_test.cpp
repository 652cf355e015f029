#include "core/internals.h"
#include "core/main_state.h"
#include "support/engine_test.h"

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

}  // namespace
}  // namespace qlm::test
