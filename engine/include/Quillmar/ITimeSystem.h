#pragma once

#include <Quillmar/Api.h>

#include <memory>

namespace qlm {
struct TimeState;
}

/// The clock and the two rates by which Quillmar_Main::Update paces a game.
/// Until Init has succeeded the getters give -1 and nothing is paced.
class QUILLMAR_API Quillmar_ITimeSystem {
 public:
  Quillmar_ITimeSystem();
  ~Quillmar_ITimeSystem();
  Quillmar_ITimeSystem(const Quillmar_ITimeSystem&) = delete;
  Quillmar_ITimeSystem& operator=(const Quillmar_ITimeSystem&) = delete;

  /// Mode 0 starts the clock with both rates at 0; mode 1 restarts it and keeps the rates.
  /// Logic frames that were still due are dropped. Needs SDL_INIT_TIMER.
  void Init(int mode);

  /// Sets the render frames (at most 120) and logic frames (at most 200) per second.
  /// A rate of 0 means one frame in every Quillmar_Main::Update, and none owed for that time.
  void SetRate(unsigned int rfr, unsigned int lfr);

  int GetRFR() const;   ///< The render rate.
  int GetLFR() const;   ///< The logic rate.
  int GetTime() const;  ///< Milliseconds from Init to the last Update.

  // Quillmar_Main::Update calls these three.
  void Update();          ///< Moves the clock to the present.
  void AddRenderFrame();  ///< Counts a render frame.
  void AddLogicFrame();   ///< Counts a logic frame.

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::TimeState> state_;
};

/// Null outside Quillmar_Main::Init and Quit, like every service.
extern QUILLMAR_API Quillmar_ITimeSystem* ITimeSystem;
