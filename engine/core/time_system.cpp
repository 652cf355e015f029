/*
 * Keeps a clock in SDL ticks and measures how many render and logic frames pass on it. Init starts
 * a run, SetRate then sets the wanted rates, and the frame counts gathered in between are turned
 * into figures by Update. The time read moves on only with Update, so all callers between two
 * updates see the same one. Until the clock has started, rates and frames are ignored and the
 * getters return -1.
 */
#include <Quillmar/ITimeSystem.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/main_state.h"
#include "core/time_state.h"

namespace qlm {
namespace {

constexpr int kStartAnew = 0;
constexpr int kKeepRates = 1;
constexpr int kNotStarted = -1;

constexpr Uint32 kMaxRenderRate = 120;
constexpr Uint32 kMaxLogicRate = 200;

constexpr Uint32 kSecond = 1000;
constexpr Uint32 kAveragePeriod = 250;

void Expect(FrameCount& count, Uint32 rate) {
  count.last_second = rate;
  count.average = static_cast<float>(rate);
}

void Add(FrameCount& count) {
  ++count.total;
  ++count.this_second;
}

// The differences are unsigned, so they stay right when SDL's tick count wraps past 32 bits. A
// period ends only once it is exceeded: with a mark at 1000, the average is renewed at 1251, not
// at 1250.
void UpdateStatistics(TimeState::Run& run) {
  if (run.now - run.average_mark > kAveragePeriod) {
    run.average_mark = run.now;
    // The average covers the whole run: 30 frames in 500 ticks give 60. An Update can fall in the
    // very tick of the start, and the minimum of 1 then avoids a division by zero.
    const double seconds = std::max<Uint32>(run.now - run.start, 1) / double{kSecond};
    for (FrameCount* count : {&run.render, &run.logic}) {
      count->average = static_cast<float>(count->total / seconds);
    }
  }
  if (run.now - run.second_mark > kSecond) {
    run.second_mark = run.now;
    for (FrameCount* count : {&run.render, &run.logic}) {
      count->last_second = std::exchange(count->this_second, 0);
    }
  }
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_ITimeSystem* ITimeSystem = nullptr;

Quillmar_ITimeSystem::Quillmar_ITimeSystem() : state_(std::make_unique<TimeState>()) {
  ILogSystem.Msg(kLogInfo, " . [ITimeSystem] Interfaz created.\n");
}

Quillmar_ITimeSystem::~Quillmar_ITimeSystem() {
  ILogSystem.Msg(kLogInfo, " . [ITimeSystem] Interfaz deleted.\n");
}

// Starting anew clears the rates, so SetRate has to follow it; keeping them works only on a clock
// that already runs. Any other mode changes nothing.
void Quillmar_ITimeSystem::Init(int mode) {
  TimeState& time = *state_;
  if (mode == kStartAnew) {
    time.render_rate = time.logic_rate = 0;
  } else if (mode != kKeepRates || !time.started) {
    return;
  }
  time.run = {};
  time.restarted = true;

  if (!SDL_WasInit(SDL_INIT_TIMER)) {
    ILogSystem.Msg(kLogWarning,
                   " . [ITimeSystem->Init()] Warning: SDL_INIT_TIMER was not initialized.\n");
    return;
  }
  time.run.start = SDL_GetTicks();
  time.run.now = time.run.start + 1;
  time.started = true;
}

void Quillmar_ITimeSystem::SetRate(unsigned int rfr, unsigned int lfr) {
  TimeState& time = *state_;
  if (!time.started) return;
  // A rate above its limit is lowered without a message, 500 render frames to 120 for instance; 0
  // stays 0.
  time.render_rate = std::min(rfr, kMaxRenderRate);
  time.logic_rate = std::min(lfr, kMaxLogicRate);
  Expect(time.run.render, time.render_rate);
  Expect(time.run.logic, time.logic_rate);

  if (rfr != 0 && IsDoubleBuffered(Quillmar.screen)) {
    ILogSystem.Msg(kLogWarning,
                   " . [ITimeSystem->SetRate(%d,%d)] Warning: doublebuffer screen detected. "
                   "Use 0 for RFR to get the smoothest animation.\n",
                   GetRFR(), static_cast<int>(lfr));
  }
}

int Quillmar_ITimeSystem::GetRFR() const {
  return state_->started ? static_cast<int>(state_->render_rate) : kNotStarted;
}

int Quillmar_ITimeSystem::GetLFR() const {
  return state_->started ? static_cast<int>(state_->logic_rate) : kNotStarted;
}

int Quillmar_ITimeSystem::GetTime() const {
  return state_->started ? static_cast<int>(state_->run.now - state_->run.start) : kNotStarted;
}

// The warning is given once per object, since nothing here resets its flag.
void Quillmar_ITimeSystem::Update() {
  if (state_->started) {
    state_->run.now = SDL_GetTicks();
    UpdateStatistics(state_->run);
  } else if (!std::exchange(state_->warned, true)) {
    ILogSystem.Msg(kLogWarning,
                   " . [ITimeSystem->Update()] Warning: ITimeSystem was not initialized.\n");
  }
}

// The frame shows in the average and the per-second figure only after an Update that ends their
// period.
void Quillmar_ITimeSystem::AddRenderFrame() {
  if (state_->started) Add(state_->run.render);
}

void Quillmar_ITimeSystem::AddLogicFrame() {
  if (state_->started) Add(state_->run.logic);
}
