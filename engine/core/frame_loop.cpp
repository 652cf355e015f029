// Quillmar_Main::Update, and the state that it keeps for the game to read.

#include <Quillmar/IButton.h>
#include <Quillmar/ICursor.h>
#include <Quillmar/ITimeSystem.h>
#include <Quillmar/Main.h>

#include <utility>

#include "core/internals.h"
#include "core/main_state.h"
#include "core/time_state.h"

namespace qlm {
namespace {

constexpr int kGameLogicIsDue = 0;
constexpr int kCallAgain = 1;

constexpr Uint8 kNoEvent = SDL_USEREVENT + 6;
constexpr int kNotRendered = 0;
constexpr int kRendered = 1;

void RunLogicFrame(Quillmar_Main& engine) {
  ITimeSystem->AddLogicFrame();
  SDL_PumpEvents();
  engine.mouseoldbuttons = engine.mousebuttons;
  ICursor->SetLastPosition(engine.mousex, engine.mousey);
  engine.mousebuttons = SDL_GetMouseState(&engine.mousex, &engine.mousey);
  Internals::Of(engine).keys = SDL_GetKeyState(nullptr);
  IButton->Update();
}

void RunRenderFrame(Quillmar_Main& engine) {
  ICursor->Draw();
  SDL_Flip(engine.screen);
  ITimeSystem->AddRenderFrame();
  Redraw& redraw = Internals::Of(engine).redraw;
  if (redraw == Redraw::kOnce) redraw = Redraw::kNever;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::Update(SDL_Event* event) {
  SDL_Event own_record;
  SDL_Event& record = event ? *event : own_record;
  if (state_->running && SDL_PollEvent(&record)) {
    if (event) return kCallAgain;
  } else {
    record.type = kNoEvent;
    record.user.code = kNotRendered;
  }
  if (!state_->running) return kGameLogicIsDue;

  FramePacer& pacer = state_->pacer;
  if (std::exchange(Internals::Of(*ITimeSystem).restarted, false)) pacer.Restart();
  const auto now = static_cast<Uint32>(ITimeSystem->GetTime());

  if (const int rate = ITimeSystem->GetLFR(); rate <= 0) {
    pacer.SkipLogicTo(now);
    RunLogicFrame(*this);
  } else if (pacer.TakeLogicFrame(now, rate)) {
    RunLogicFrame(*this);
    return kGameLogicIsDue;
  }

  const int render_rate = ITimeSystem->GetRFR();
  if (screen && (render_rate <= 0 || pacer.TakeRenderFrame(now, render_rate))) {
    record.user.code = kRendered;
    RunRenderFrame(*this);
  }

  ITimeSystem->Update();
  if (config.mtfriendly > 0) SDL_Delay(static_cast<Uint32>(config.mtfriendly));
  return ITimeSystem->GetLFR() > 0 ? kCallAgain : kGameLogicIsDue;
}

int Quillmar_Main::GetKeystate(int key) const {
  return state_->keys && key >= 0 && key < SDLK_LAST && state_->keys[key];
}

float Quillmar_Main::GetLogicAccumulator() const {
  return static_cast<float>(state_->pacer.LogicFrames());
}

void Quillmar_Main::SetOverlayRedraw(int request) {
  Redraw& redraw = state_->redraw;
  if (request >= 2) {
    redraw = Redraw::kAlways;
  } else if (request == 1) {
    if (redraw == Redraw::kNever) redraw = Redraw::kOnce;
  } else if (screen && !IsDoubleBuffered(screen)) {
    redraw = Redraw::kNever;
  }
}

bool Quillmar_Main::GetOverlayRedraw() const { return state_->redraw != Redraw::kNever; }
