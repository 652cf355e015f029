/*
 * Moves an animation on by one frame; the type decides what happens at the ends of its range.
 */
#include "media/animation.h"

#include <algorithm>

namespace qlm {

void Animation::Step() {
  const int last = end - 1;
  switch (type) {
    case Type::kLoop:
      current = current < last ? current + 1 : first;
      break;
    case Type::kPingPong:
      // The direction changes only at the ends: with `first` 0 and `end` 3 the frames run 0, 1, 2,
      // 1, 0. A lone frame is both ends at once, and the clamp below holds it.
      if (current == first || current == last) backwards = current == last;
      current = std::clamp(backwards ? current - 1 : current + 1, first, last);
      break;
    case Type::kStopAtEnd:
      current = std::min(current + 1, last);
      break;
  }
}

}  // namespace qlm
