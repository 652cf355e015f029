// Quillmar_Main::Update, and the state that it keeps for the game to read.

#include <Quillmar/Console.h>
#include <Quillmar/DebugWO.h>
#include <Quillmar/IButton.h>
#include <Quillmar/ICursor.h>
#include <Quillmar/ITimeSystem.h>
#include <Quillmar/Main.h>

#include <optional>
#include <utility>

#include "core/internals.h"
#include "core/main_state.h"
#include "core/time_state.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

// Also the answer when the engine is not running, or when a console command has stopped it.
constexpr int kGameLogicIsDue = 0;
constexpr int kCallAgain = 1;

// Marks a record that holds no input; its user.code then tells whether the call drew a frame.
constexpr Uint8 kNoEvent = SDL_USEREVENT + 6;
constexpr int kNotRendered = 0;
constexpr int kRendered = 1;

// The far edges count as inside: an area with x 10 and w 20 holds x 30.
bool Holds(const SDL_Rect& area, int x, int y) {
  return x >= area.x && x <= area.x + area.w && y >= area.y && y <= area.y + area.h;
}

/// The back-quote key toggles the console; a mouse button drags the debug window, which follows
/// the mouse positions of the logic frames.
void WorkOverlayWindows(Quillmar_Main& engine, const SDL_Event& event) {
  MainState& state = Internals::Of(engine);
  cDebugWO* debug_window = state.debug_window.get();
  std::optional<MousePoint>& anchor = state.drag_anchor;
  // RunLogicFrame() refreshes these, not the event, so further motion events before the next logic
  // frame move the window by 0.
  const MousePoint mouse{.x = engine.mousex, .y = engine.mousey};
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_BACKQUOTE && state.console &&
          !(WindowOf(*state.console).features & WINFEAT_NOTOGGLE)) {
        engine.ShowConsole(!engine.IsConsoleVisible());
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (debug_window && debug_window->IsEnabled() && !anchor &&
          Holds(debug_window->GetRect(), mouse.x, mouse.y)) {
        anchor = mouse;
      }
      break;
    case SDL_MOUSEMOTION:
      if (debug_window && debug_window->IsEnabled() && anchor) {
        const SDL_Rect& area = debug_window->GetRect();
        debug_window->Move(static_cast<Sint16>(area.x + mouse.x - anchor->x),
                           static_cast<Sint16>(area.y + mouse.y - anchor->y));
        // The anchor follows, so each move adds only the newest step: from anchor 40 to mouse 45,
        // a window at 100 goes to 105.
        anchor = mouse;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      anchor.reset();
      break;
    default:
      break;
  }
}

/// @return False when a command typed into the console has stopped the engine, even if it started
/// it again: the call that ran the frame is then to end at once.
bool RunLogicFrame(Quillmar_Main& engine) {
  ITimeSystem->AddLogicFrame();
  SDL_PumpEvents();
  // Copied before the new state is read, or old and new buttons would be equal and no change would
  // show.
  engine.mouseoldbuttons = engine.mousebuttons;
  ICursor->SetLastPosition(engine.mousex, engine.mousey);
  MainState& state = Internals::Of(engine);
  const Uint8 buttons = SDL_GetMouseState(&engine.mousex, &engine.mousey);
  int key_count = 0;
  const Uint8* keys = SDL_GetKeyState(&key_count);
  const InputLatch::Frame input = state.input.AtLogicFrame(buttons, keys, key_count);
  engine.mousebuttons = input.buttons;
  state.keys = input.keys;
  IButton->Update();
  // Quit() raises this count. The running flag would not do, as it is true again after a Quit()
  // and Init() in one command.
  const unsigned stops = state.stops;
  if (state.console) state.console->Update();
  if (state.stops != stops) return false;
  // Should the command have set a new video mode, this is the new mode's debug window.
  if (state.debug_window) state.debug_window->Update();
  return true;
}

void RunRenderFrame(Quillmar_Main& engine) {
  MainState& state = Internals::Of(engine);
  if (state.redraw != Redraw::kNever) {
    if (state.console) state.console->Draw();
    if (state.debug_window) state.debug_window->Draw();
  }
  ICursor->Draw();
  SDL_Flip(engine.screen);
  ITimeSystem->AddRenderFrame();
  if (state.redraw == Redraw::kOnce) state.redraw = Redraw::kNever;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

// Takes at most one event. A caller that passes a record gets it back before any frame runs, so
// frames wait until the queue is empty. With a null pointer the event serves only the overlay
// windows, and the call goes on to the frames.
int Quillmar_Main::Update(SDL_Event* event) {
  SDL_Event own_record;
  SDL_Event& record = event ? *event : own_record;
  if (state_->running && state_->input.Poll(record)) {
    WorkOverlayWindows(*this, record);
    if (event) return kCallAgain;
  } else {
    record.type = kNoEvent;
    record.user.code = kNotRendered;
  }
  if (!state_->running) return kGameLogicIsDue;

  FramePacer& pacer = state_->pacer;
  // Against a clock set back to 0, the unsigned time difference would be huge and owe a flood of
  // frames. The exchange clears the flag, so it acts once.
  if (std::exchange(Internals::Of(*ITimeSystem).restarted, false)) pacer.Restart();
  const auto now = static_cast<Uint32>(ITimeSystem->GetTime());

  if (const int rate = ITimeSystem->GetLFR(); rate <= 0) {
    // Without a rate every call runs one logic frame, and no time is left to be owed once a rate
    // is set.
    pacer.SkipLogicTo(now);
    if (!RunLogicFrame(*this)) return kGameLogicIsDue;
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
  // With a rate, no logic frame ran on this path; without one, it ran above.
  return ITimeSystem->GetLFR() > 0 ? kCallAgain : kGameLogicIsDue;
}

int Quillmar_Main::GetKeystate(int key) const {
  // Quit() sets keys to null, so every key then reads as up.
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
    // With a double-buffered screen or none, a request to stop is ignored.
    redraw = Redraw::kNever;
  }
}

bool Quillmar_Main::GetOverlayRedraw() const { return state_->redraw != Redraw::kNever; }
