#include "core/input_latch.h"

#include <algorithm>
#include <numeric>

namespace qlm {
namespace {

/// As many events as SDL's queue holds.
constexpr int kQueueSize = 128;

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

}  // namespace

InputLatch::Counts InputLatch::Queued() {
  std::array<SDL_Event, kQueueSize> events;
  const int found = SDL_PeepEvents(events.data(), kQueueSize, SDL_PEEKEVENT,
                                   SDL_KEYDOWNMASK | SDL_MOUSEBUTTONDOWNMASK);
  Counts queued{};
  for (int event = 0; event < found; ++event) {
    const int input = PressedBy(events.at(static_cast<std::size_t>(event)));
    if (input != kNoInput) ++queued.at(static_cast<std::size_t>(input));
  }
  return queued;
}

void InputLatch::ForgetTaken(const Counts& queued) {
  std::transform(counted_.begin(), counted_.end(), queued.begin(), counted_.begin(),
                 [](int counted, int waiting) { return std::min(counted, waiting); });
  counted_total_ = std::reduce(counted_.begin(), counted_.end());
}

int InputLatch::Poll(SDL_Event& event) {
  // Presses leave SDL's queue in order, so those that a logic frame saw come first.
  if (counted_total_ > 0) ForgetTaken(Queued());
  if (!SDL_PollEvent(&event)) return 0;
  if (const int input = PressedBy(event); input != kNoInput) {
    int& counted = counted_.at(static_cast<std::size_t>(input));
    if (counted > 0) {
      --counted;
      --counted_total_;
    } else {
      pressed_.set(static_cast<std::size_t>(input));
    }
  }
  return 1;
}

InputLatch::Frame InputLatch::AtLogicFrame(Uint8 buttons, const Uint8* keys, int key_count) {
  const Counts queued = Queued();
  for (std::size_t input = 0; input < kInputs; ++input) {
    if (queued.at(input) > counted_.at(input)) pressed_.set(input);
  }
  counted_ = queued;
  counted_total_ = std::reduce(counted_.begin(), counted_.end());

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
