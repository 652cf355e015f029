#pragma once

#include <cstdint>
#include <optional>

namespace qlm {

constexpr int kMilliframesPerFrame = 1000;

/// Decides, from a clock in milliseconds, when logic frames and render frames are due.
/// It counts in integers, so it is as exact after a month as in the first second.
class FramePacer {
 public:
  /// Whether a logic frame is due. Frames that fell due together are given out one per call,
  /// without another look at the clock, and followed by one false.
  bool TakeLogicFrame(std::uint32_t now, int rate);

  /// Lets the time up to `now` pass without any logic frame being owed for it.
  void SkipLogicTo(std::uint32_t now);

  /// Whether a render frame is due. Those that were missed are not made up.
  bool TakeRenderFrame(std::uint32_t now, int rate);

  /// Follows a clock that has gone back to 0.
  void Restart();

  /// The logic frames so far, with the fraction of the next.
  double LogicFrames() const;

  /// That fraction alone, in thousandths: where moving things stand between two logic frames.
  int LogicFraction() const;

 private:
  /// How far one kind of frame has come at some time.
  struct Phase {
    std::uint32_t time = 0;
    std::int64_t milliframes = 0;  ///< Milliseconds times frames per second.

    Phase At(std::uint32_t now, int rate) const;
    std::int64_t FramesSince(const Phase& earlier) const;
  };

  /// Logic frames that fell due together, and the phase once they have run.
  struct Backlog {
    std::int64_t frames;
    Phase end;
  };

  void CloseBacklog();

  Phase logic_;
  Phase render_;
  std::optional<Backlog> backlog_;
};

}  // namespace qlm
