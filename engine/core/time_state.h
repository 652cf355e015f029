#pragma once

#include <SDL.h>

namespace qlm {

/// The frames of one kind, render or logic, since the clock was started.
struct FrameCount {
  Uint32 total = 0;
  Uint32 this_second = 0;
  Uint32 last_second = 0;  ///< In the last whole second; the rate itself until there was one.
  float average = 0;       ///< Per second; likewise.
};

struct TimeState {
  /// What starts afresh with the clock. Times are SDL's ticks.
  struct Run {
    Uint32 start = 0;
    Uint32 now = 0;
    Uint32 second_mark = 0;
    Uint32 average_mark = 0;
    FrameCount render;
    FrameCount logic;
  };

  bool started = false;
  bool warned = false;     ///< About an Update before the start.
  bool restarted = false;  ///< The clock went back to 0 and the frame loop has yet to follow.
  Uint32 render_rate = 0;
  Uint32 logic_rate = 0;
  Run run;
};

}  // namespace qlm
