#pragma once

#include <Quillmar/ILogSystem.h>

#include <string>

namespace qlm {

constexpr signed char kLogError = 0;  ///< Also the lines that are always wanted: start, stop, CPU.
constexpr signed char kLogWarning = 2;
constexpr signed char kLogInfo = 5;

struct LogState {
  int mode = 0;  ///< LOG_ bits; 0 while the log is off.
  int level = 0;
  std::string path;
  bool time_stamps = false;  ///< Start each message in the file with the seconds since Init.
};

/// Ends a public operation that caught std::bad_alloc: logs it under `source`.
/// @return 0, which is what most operations fail with.
int LogOutOfMemory(const char* source);

}  // namespace qlm
