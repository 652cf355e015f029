#include "core/game_settings.h"

#include <algorithm>

#include "core/event_queue.h"

namespace qlm {
namespace {

/// Events that tell of the old window, which is gone: the new one sends its own. A window
/// manager's message points into the old video's memory.
bool TellsOfTheOldWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_ACTIVEEVENT:
    case SDL_VIDEORESIZE:
    case SDL_VIDEOEXPOSE:
    case SDL_SYSWMEVENT:
      return true;
    default:
      return false;
  }
}

}  // namespace

GameSettings GameSettings::Take() {
  GameSettings settings;
  SDL_GetKeyRepeat(&settings.repeat_delay_, &settings.repeat_interval_);
  settings.unicode_ = SDL_EnableUNICODE(-1);
  settings.filter_ = SDL_GetEventFilter();
  for (std::size_t type = 0; type < settings.event_states_.size(); ++type) {
    settings.event_states_.at(type) = SDL_EventState(static_cast<Uint8>(type), SDL_QUERY);
  }
  settings.pointer_shown_ = SDL_ShowCursor(SDL_QUERY);
  settings.grab_ = SDL_WM_GrabInput(SDL_GRAB_QUERY);
  settings.events_ = TakeQueuedEvents();
  std::erase_if(settings.events_, TellsOfTheOldWindow);
  return settings;
}

void GameSettings::RestoreInput() {
  SDL_EnableKeyRepeat(repeat_delay_, repeat_interval_);
  SDL_EnableUNICODE(unicode_);
  SDL_SetEventFilter(filter_);
  // Before the events are queued again: ignoring a type drops those of it that are queued.
  for (std::size_t type = 0; type < event_states_.size(); ++type) {
    const auto code = static_cast<Uint8>(type);
    if (SDL_EventState(code, SDL_QUERY) != event_states_.at(type)) {
      SDL_EventState(code, event_states_.at(type));
    }
  }
  QueueEvents(events_);
  events_.clear();
}

void GameSettings::RestoreWindow(const SDL_Surface* screen) const {
  SDL_ShowCursor(pointer_shown_);
  if (screen && grab_ != SDL_WM_GrabInput(SDL_GRAB_QUERY)) SDL_WM_GrabInput(grab_);
}

}  // namespace qlm
