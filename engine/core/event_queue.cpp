#include "core/event_queue.h"

#include <algorithm>
#include <array>

namespace qlm {
namespace {

/// As many events as SDL's queue holds, though one that holds more is taken in several goes.
constexpr int kChunk = 128;

}  // namespace

std::vector<SDL_Event> TakeQueuedEvents() {
  std::vector<SDL_Event> events;
  std::array<SDL_Event, kChunk> chunk;
  for (int taken = kChunk; taken == kChunk;) {
    taken = std::max(SDL_PeepEvents(chunk.data(), kChunk, SDL_GETEVENT, SDL_ALLEVENTS), 0);
    events.insert(events.end(), chunk.begin(), chunk.begin() + taken);
  }
  return events;
}

void QueueEvents(std::span<SDL_Event> events) {
  while (!events.empty()) {
    const int count = static_cast<int>(std::min(events.size(), std::size_t{kChunk}));
    const int queued = SDL_PeepEvents(events.data(), count, SDL_ADDEVENT, 0);
    if (queued <= 0) return;
    events = events.subspan(static_cast<std::size_t>(queued));
  }
}

}  // namespace qlm
