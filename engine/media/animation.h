#pragma once

#include <cstdint>
#include <vector>

namespace qlm {

/// One row of a sprite's sheet. It plays the frames from `first` up to, but without, `end`.
struct Animation {
  /// With any other value the frame never changes.
  enum class Type : std::int16_t { kLoop = 2, kPingPong = 4, kStopAtEnd = 8 };

  Type type{};
  std::vector<std::uint32_t> delays;  ///< How long each frame stays, in milliseconds.
  int first = 0;
  int current = 0;
  int end = 0;
  int anchor_x = 0;  ///< The point of a frame that lies on the sprite's position.
  int anchor_y = 0;
  bool backwards = false;

  /// Goes on to the next frame. `current` must be below `end`, and stays so.
  void Step();
};

}  // namespace qlm
