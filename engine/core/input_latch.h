#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstddef>

namespace qlm {

/// The mouse buttons and keys as a logic frame is to see them. SDL tells only what is held at
/// the moment, so a press that is let go before the next logic frame would go unseen; here it
/// counts as down in that frame all the same, and as up in the one after unless it is held.
///
/// Each press event counts once, whoever takes it from SDL's queue: one that the latch has
/// counted carries a mark in bytes of its record that no press event uses, so that it is known
/// again however the queue changed meanwhile.
class InputLatch {
 public:
  static constexpr int kButtons = 8;  ///< All that an SDL_BUTTON mask holds.

  struct Frame {
    Uint8 buttons;      ///< SDL_BUTTON mask.
    const Uint8* keys;  ///< SDLK_LAST states, by key code.
  };

  /// SDL_PollEvent, which also counts a press in the event that it takes, unless it was counted.
  int Poll(SDL_Event& event);

  /// What a logic frame sees: what SDL holds down now, after it has pumped its events, with all
  /// that was pressed since the last logic frame. Presses that still wait in SDL's queue count
  /// too, and stay there, in their order, for whoever takes them. `keys` may be empty.
  /// @return Keys that stay valid until the next call.
  Frame AtLogicFrame(Uint8 buttons, const Uint8* keys, int key_count);

 private:
  static constexpr std::size_t kInputs = std::size_t{SDLK_LAST} + kButtons;

  /// Counts the press in `event`, if it is one that has not been counted, and marks it.
  void Count(SDL_Event& event);

  /// Counts the presses that wait in SDL's queue.
  void CountQueued();

  std::bitset<kInputs> pressed_;  ///< Since the last logic frame, keys first and then buttons.
  std::array<Uint8, SDLK_LAST> keys_{};
};

}  // namespace qlm
