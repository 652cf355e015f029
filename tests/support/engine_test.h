#pragma once

#include <Quillmar/Quillmar.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/video/driver.h"
#include "support/files.h"

namespace qlm::test {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

/// What the engine's clock reads. It stands still unless a test, or the engine's sleep, moves it.
extern Uint32 ticks;
extern Uint32 ticks_per_reading;  ///< 0 at first.

/// Mouse buttons that SDL is to report held as well, which its dummy driver cannot be made to do.
extern Uint8 held_buttons;

struct Processor {
  const char* vendor;  ///< Empty: CPUID has no leaf 1.
  int signature = 0;
  bool cpuid = true;
  bool mmx = true;
  bool sse = true;
};

/// When set, what the engine finds in place of the real processor.
extern std::optional<Processor> processor;

/// Puts a copy of the software driver under the video layer, for a test to change.
class DriverOverride : public VideoDriver {
 public:
  DriverOverride() : VideoDriver(kSoftwareDriver) { UseVideoDriver(*this); }
  ~DriverOverride() { UseVideoDriver(kSoftwareDriver); }
  DriverOverride(const DriverOverride&) = delete;
  DriverOverride& operator=(const DriverOverride&) = delete;
};

/// The engine as a game's main finds it, but in an empty working folder, on SDL's dummy drivers
/// and with everything logged.
class FreshEngineTest : public ::testing::Test {
 protected:
  /// Without `dummy_video`, on the video driver that SDL chooses. Today's SDL keeps to the driver
  /// of its first start in a program, so a program that opens real windows never asks for dummy.
  explicit FreshEngineTest(bool dummy_video = true);
  ~FreshEngineTest() override;

  /// Starts the engine with timer and video, and drops what that logged.
  void Start();

  /// What was logged since the last call.
  std::string TakeLog();

  /// Opens a window that claims to be double-buffered, which no driver here really is.
  static void OpenDoubleBufferedWindow();

 private:
  ScratchFolder log_folder_;
  std::filesystem::path log_path_ = std::filesystem::absolute("engine.log");
  ScratchFolder working_folder_;
};

/// The same, started.
class EngineTest : public FreshEngineTest {
 protected:
  explicit EngineTest(bool dummy_video = true) : FreshEngineTest(dummy_video) { Start(); }
};

}  // namespace qlm::test
