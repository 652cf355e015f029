/*
 * Adds milliseconds times rate to a running sum, in which each 1000 is one frame. Logic frames
 * pass through a backlog that is handed out call by call, while render frames compare two phases
 * and drop any surplus.
 */
#include "core/frame_pacer.h"

namespace qlm {

FramePacer::Phase FramePacer::Phase::At(std::uint32_t now, int rate) const {
  if (now + 1 == time) return *this;         // Just after a start, the clock may read 1 and then 0.
  const std::uint32_t elapsed = now - time;  // Right also when the clock has wrapped.
  // At rate 60, 50 ms add 3000, which is three frames.
  return {now, milliframes + std::int64_t{elapsed} * rate};
}

std::int64_t FramePacer::Phase::FramesSince(const Phase& earlier) const {
  return milliframes / kMilliframesPerFrame - earlier.milliframes / kMilliframesPerFrame;
}

bool FramePacer::TakeLogicFrame(std::uint32_t now, int rate) {
  if (!backlog_) {
    const Phase end = logic_.At(now, rate);
    backlog_ = {end.FramesSince(logic_), end};
  }
  if (backlog_->frames-- > 0) return true;
  CloseBacklog();
  return false;
}

void FramePacer::SkipLogicTo(std::uint32_t now) {
  CloseBacklog();
  logic_.time = now;
}

bool FramePacer::TakeRenderFrame(std::uint32_t now, int rate) {
  const Phase next = render_.At(now, rate);
  if (next.FramesSince(render_) == 0) return false;
  render_ = next;
  return true;
}

void FramePacer::Restart() {
  SkipLogicTo(0);
  render_.time = 0;
}

double FramePacer::LogicFrames() const {
  return static_cast<double>(logic_.milliframes) / kMilliframesPerFrame;
}

int FramePacer::LogicFraction() const {
  return static_cast<int>(logic_.milliframes % kMilliframesPerFrame);
}

// Until this runs, logic_ keeps the old phase, so LogicFrames() stands still while a backlog is
// handed out.
void FramePacer::CloseBacklog() {
  if (backlog_) logic_ = backlog_->end;
  backlog_.reset();
}

}  // namespace qlm
