/*
 * Carries SDL's input settings and waiting events across a restart of its video. Take() reads the
 * settings through queries that change none of them, and empties the queue into a list that
 * TakeQueuedEvents() can extend. RestoreInput() uses that list up; RestoreWindow() only reads the
 * settings.
 */
#include "core/game_settings.h"

#include <algorithm>

#include "core/event_queue.h"

namespace qlm {
namespace {

/// A window manager's message points into the old video's memory.
bool PointsIntoTheOldVideo(const SDL_Event& event) { return event.type == SDL_SYSWMEVENT; }

}  // namespace

GameSettings GameSettings::Take() {
  GameSettings settings;
  SDL_GetKeyRepeat(&settings.repeat_delay_, &settings.repeat_interval_);
  // The -1 asks for the state without changing it.
  settings.unicode_ = SDL_EnableUNICODE(-1);
  settings.filter_ = SDL_GetEventFilter();
  for (std::size_t type = 0; type < settings.event_states_.size(); ++type) {
    settings.event_states_.at(type) = SDL_EventState(static_cast<Uint8>(type), SDL_QUERY);
  }
  settings.pointer_shown_ = SDL_ShowCursor(SDL_QUERY);
  settings.grab_ = SDL_WM_GrabInput(SDL_GRAB_QUERY);
  settings.TakeQueuedEvents();
  return settings;
}

void GameSettings::TakeQueuedEvents() {
  // Without the qualifier the name would find this method itself, which returns nothing.
  std::vector<SDL_Event> events = qlm::TakeQueuedEvents();
  std::erase_if(events, PointsIntoTheOldVideo);
  events_.insert(events_.end(), events.begin(), events.end());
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
  // Emptied so that a second call cannot queue the same events twice.
  events_.clear();
}

void GameSettings::RestoreWindow(const SDL_Surface* screen) const {
  SDL_ShowCursor(pointer_shown_);
  if (screen && grab_ != SDL_WM_GrabInput(SDL_GRAB_QUERY)) SDL_WM_GrabInput(grab_);
}

}  // namespace qlm
