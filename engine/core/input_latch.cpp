#include "core/input_latch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "core/event_queue.h"

namespace qlm {
namespace {

constexpr int kNoInput = -1;

/// What the event presses: a key code, or SDLK_LAST + the button's bit; else kNoInput.
int PressedBy(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    const int key = event.key.keysym.sym;
    return key > 0 && key < SDLK_LAST ? key : kNoInput;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    const int button = event.button.button;
    return button >= 1 && button <= InputLatch::kButtons ? SDLK_LAST + button - 1 : kNoInput;
  }
  return kNoInput;
}

// The mark lies past the largest press event. SDL copies whole records through its queue, and
// clears them when it makes one, so an event that SDL made never holds a mark by chance.
constexpr std::size_t kMarkOffset = sizeof(SDL_KeyboardEvent);
static_assert(sizeof(SDL_MouseButtonEvent) <= kMarkOffset);
static_assert(kMarkOffset + sizeof(Uint32) <= sizeof(SDL_Event),
              "SDL's event record has no room past its press events for the latch's mark");

/// A checksum of what the press says, so that an event that a game changes and queues again as a
/// press of its own is not taken for the one that was counted. Never 0, as cleared bytes are.
Uint32 MarkFor(const SDL_Event& event) {
  constexpr Uint32 kBasis = 2166136261U;
  constexpr Uint32 kPrime = 16777619U;
  Uint32 mark = kBasis;
  const auto mix = [&mark](Uint32 value) { mark = (mark ^ value) * kPrime; };
  mix(event.type);
  if (event.type == SDL_KEYDOWN) {
    const SDL_keysym& key = event.key.keysym;
    for (const Uint32 value :
         {Uint32{event.key.which}, Uint32{event.key.state}, Uint32{key.scancode},
          static_cast<Uint32>(key.sym), static_cast<Uint32>(key.mod), Uint32{key.unicode}}) {
      mix(value);
    }
  } else {
    const SDL_MouseButtonEvent& button = event.button;
    for (const Uint32 value : {Uint32{button.which}, Uint32{button.button}, Uint32{button.state},
                               Uint32{button.x}, Uint32{button.y}}) {
      mix(value);
    }
  }
  return std::max(mark, Uint32{1});
}

std::span<std::byte, sizeof(Uint32)> MarkBytes(SDL_Event& event) {
  return std::as_writable_bytes(std::span(&event, 1)).subspan<kMarkOffset, sizeof(Uint32)>();
}

bool IsMarked(SDL_Event event) {
  Uint32 mark = 0;
  std::memcpy(&mark, MarkBytes(event).data(), sizeof mark);
  return mark == MarkFor(event);
}

void Mark(SDL_Event& event) {
  const Uint32 mark = MarkFor(event);
  std::memcpy(MarkBytes(event).data(), &mark, sizeof mark);
}

}  // namespace

void InputLatch::Count(SDL_Event& event) {
  const int input = PressedBy(event);
  if (input == kNoInput || IsMarked(event)) return;
  pressed_.set(static_cast<std::size_t>(input));
  Mark(event);
}

void InputLatch::CountQueued() {
  constexpr int kLook = 128;
  std::array<SDL_Event, kLook> presses;
  const int found = SDL_PeepEvents(presses.data(), kLook, SDL_PEEKEVENT,
                                   SDL_KEYDOWNMASK | SDL_MOUSEBUTTONDOWNMASK);
  const auto seen = std::span(presses).first(static_cast<std::size_t>(std::max(found, 0)));
  const bool all_counted = std::ranges::all_of(
      seen, [](const SDL_Event& event) { return PressedBy(event) == kNoInput || IsMarked(event); });
  if (all_counted && found < kLook) return;

  // SDL changes no event in its queue, so the queue is taken out and put back in its order.
  std::vector<SDL_Event> queued = TakeQueuedEvents();
  for (SDL_Event& event : queued) Count(event);
  QueueEvents(queued);
}

int InputLatch::Poll(SDL_Event& event) {
  if (!SDL_PollEvent(&event)) return 0;
  // Marked also in the game's record, should the game queue it again.
  Count(event);
  return 1;
}

InputLatch::Frame InputLatch::AtLogicFrame(Uint8 buttons, const Uint8* keys, int key_count) {
  CountQueued();
  for (int button = 0; button < kButtons; ++button) {
    if (pressed_[std::size_t{SDLK_LAST} + static_cast<std::size_t>(button)]) {
      buttons |= static_cast<Uint8>(1U << static_cast<unsigned>(button));
    }
  }
  const auto held = static_cast<std::size_t>(keys ? std::clamp(key_count, 0, int{SDLK_LAST}) : 0);
  for (std::size_t key = 0; key < keys_.size(); ++key) {
    keys_.at(key) = (key < held && keys[key]) || pressed_[key] ? SDL_PRESSED : SDL_RELEASED;
  }
  pressed_.reset();
  return {buttons, keys_.data()};
}

}  // namespace qlm
