#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace qlm {

/// Takes every event out of SDL's queue, oldest first.
std::vector<SDL_Event> TakeQueuedEvents();

/// Queues `events` again behind whatever SDL's queue holds now. Those that find it full are lost.
void QueueEvents(std::span<SDL_Event> events);

}  // namespace qlm
