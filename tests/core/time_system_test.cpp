/*
 * Moves the test clock `ticks` by hand and checks the rates and the time that ITimeSystem derives
 * from it. Init(0) has to come first; SetRate then sets the rates, and Update is the call that
 * takes in the clock and the frames counted since.
 */
#include "core/internals.h"
#include "core/time_state.h"
#include "support/engine_test.h"

namespace qlm::test {
namespace {

using TimeSystem = EngineTest;

/// The render rate, the logic rate and the time.
std::vector<int> Readings() {
  return {ITimeSystem->GetRFR(), ITimeSystem->GetLFR(), ITimeSystem->GetTime()};
}

TEST_F(TimeSystem, DoesNothingButWarnOnceBeforeItsInit) {
  // An Init with another number than 0 only restarts a running system, so these two leave it
  // uninitialized.
  ITimeSystem->Init(1);
  ITimeSystem->Init(2);
  ITimeSystem->SetRate(60, 20);
  ITimeSystem->Update();
  ITimeSystem->Update();
  EXPECT_THAT(Readings(), ElementsAre(-1, -1, -1));
  EXPECT_EQ(TakeLog(), " . [ITimeSystem->Update()] Warning: ITimeSystem was not initialized.\n");
}

TEST_F(TimeSystem, NeedsSdlsTimer) {
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  ITimeSystem->Init(0);
  EXPECT_THAT(Readings(), ElementsAre(-1, -1, -1));
  EXPECT_EQ(TakeLog(), " . [ITimeSystem->Init()] Warning: SDL_INIT_TIMER was not initialized.\n");
}

TEST_F(TimeSystem, MovesOnlyInUpdateAndRestartsWithOrWithoutItsRates) {
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(500, 1000);
  ticks += 40;
  // The getters give at most 120 and 200. The time still reads 1, although the clock moved by 40,
  // because no Update has run.
  EXPECT_THAT(Readings(), ElementsAre(120, 200, 1));
  ITimeSystem->Update();
  // Init(7) changes nothing, Init(1) restarts the time and keeps the rates, and Init(0) clears
  // both.
  ITimeSystem->Init(7);
  EXPECT_THAT(Readings(), ElementsAre(120, 200, 40));
  ITimeSystem->Init(1);
  EXPECT_THAT(Readings(), ElementsAre(120, 200, 1));
  ITimeSystem->Init(0);
  EXPECT_THAT(Readings(), ElementsAre(0, 0, 1));
}

TEST_F(TimeSystem, WarnsOfARenderRateOnADoubleBufferedScreen) {
  OpenDoubleBufferedWindow();
  TakeLog();
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(0, 20);
  EXPECT_EQ(TakeLog(), "");
  ITimeSystem->SetRate(500, 1000);
  EXPECT_EQ(TakeLog(),
            " . [ITimeSystem->SetRate(120,1000)] Warning: doublebuffer screen detected. Use 0 for "
            "RFR to get the smoothest animation.\n");
}

TEST_F(TimeSystem, KeepsAveragesEveryQuarterSecondAndCountsEverySecond) {
  const TimeState::Run& run = Internals::Of(*ITimeSystem).run;
  const auto pass = [](Uint32 milliseconds, int logic_frames) {
    for (int i = 0; i < logic_frames; ++i) ITimeSystem->AddLogicFrame();
    ITimeSystem->AddRenderFrame();
    ticks += milliseconds;
    ITimeSystem->Update();
  };
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 20);
  // SetRate fills the statistics with the wanted rates until there is something to measure.
  EXPECT_EQ(run.render.last_second, 60);
  EXPECT_EQ(run.logic.average, 20);

  pass(500, 5);
  EXPECT_EQ(run.logic.average, 10);
  pass(250, 3);
  EXPECT_EQ(run.logic.average, 10);
  pass(750, 22);
  // 30 logic frames in 1500 ms make 20 a second: the average covers the whole run, as the last 22
  // in 750 ms alone would give 29.
  EXPECT_EQ(run.logic.average, 20);
  EXPECT_EQ(run.logic.last_second, 5);
  pass(1, 1);
  // Only 1000 ms had passed since the first pass, which was not enough; 1001 are. The count is 3 +
  // 22 + 1 = 26 logic frames, with one render frame for each of the three passes.
  EXPECT_EQ(run.logic.last_second, 26);
  EXPECT_EQ(run.render.last_second, 3);
}

}  // namespace
}  // namespace qlm::test
