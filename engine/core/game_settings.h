#pragma once

#include <SDL.h>

#include <array>
#include <vector>

namespace qlm {

/// What a game may have set up in SDL itself, and what waits in SDL's queue, all of which a
/// restart of SDL's video would undo: a new start of the video resets the keyboard, the event
/// filter, the event states and the pointer, and empties the queue. Every event is kept but a
/// window manager's message, which points into the old video's memory.
class GameSettings {
 public:
  /// Reads the settings and takes every event out of SDL's queue, while the video still runs.
  static GameSettings Take();

  /// Takes the events that have come since, after those taken before.
  void TakeQueuedEvents();

  /// Once the video runs again: sets what its start reset, and queues the events that still make
  /// sense again, ahead of those of the window that is to come.
  void RestoreInput();

  /// Once the new window is open, or failed to: the pointer's visibility and, on a window, the
  /// input grab.
  void RestoreWindow(const SDL_Surface* screen) const;

 private:
  GameSettings() = default;

  int repeat_delay_ = 0;
  int repeat_interval_ = 0;
  int unicode_ = 0;
  SDL_EventFilter filter_ = nullptr;
  std::array<Uint8, SDL_NUMEVENTS> event_states_{};
  int pointer_shown_ = SDL_ENABLE;
  SDL_GrabMode grab_ = SDL_GRAB_OFF;
  std::vector<SDL_Event> events_;
};

}  // namespace qlm
