#pragma once

#include <Quillmar/ILogSystem.h>

#include <cstdarg>
#include <cstdint>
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

/// The operation and arguments that stand in brackets at the start of a line, for an operation that
/// has several lines to write.
class LogSource {
 public:
  explicit LogSource(const char* format, ...) QUILLMAR_PRINTF(2, 3);

  /// Each writes a line whose text is made as by printf.
  /// @return False, for the operation to fail with.
  bool Error(const char* format, ...) const QUILLMAR_PRINTF(2, 3);
  bool Warning(const char* format, ...) const QUILLMAR_PRINTF(2, 3);
  void Info(const char* format, ...) const QUILLMAR_PRINTF(2, 3);

  const char* c_str() const { return source_.c_str(); }

 private:
  void Write(signed char level, const char* kind, const char* format, std::va_list arguments) const
      QUILLMAR_PRINTF(4, 0);

  std::string source_;
};

/// A text argument for a line, which shows a null one as empty.
inline const char* Shown(const char* text) { return text ? text : ""; }

/// A pointer argument for a line, to be formatted with "0x%jx".
inline std::uintmax_t Shown(const void* address) {
  return reinterpret_cast<std::uintptr_t>(address);
}

/// Ends a public operation that caught std::bad_alloc: logs it under `source`.
/// @return False, for the operation to fail with.
bool LogOutOfMemory(const char* source);

}  // namespace qlm
