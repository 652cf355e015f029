/*
 * Formats messages and sends them to the outputs that the mode bits choose: standard output, a
 * file and the console. Msg drops what lies above the current level and passes the rest to Write,
 * which opens the file anew for each message. LogSource puts its bracketed source before a text
 * and goes through ILogSystem.Msg. Until Init sets the shared LogState, its mode is 0 and nothing
 * is written.
 */
#include "core/log.h"

#include <Quillmar/Main.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "core/handles.h"
#include "core/local_time.h"
#include "core/platform/files.h"

namespace qlm {
namespace {

constexpr int kFileModes = LOG_NEWFILE | LOG_APPEND;
constexpr std::size_t kMaxPathLength = 256;
constexpr char kFallbackPath[] = "ILogSysError.txt";
constexpr char kWebAddress[] = "https://quillmar.example";

/// Creates or empties the log file, or else its fallback, and tells which.
std::optional<std::string> StartFile(const char* wanted, int mode) {
  for (const char* candidate : {wanted, kFallbackPath}) {
    // A null or overlong name leaves the fallback as the next candidate; 256 characters still
    // pass, 257 do not.
    if (!candidate || std::strlen(candidate) > kMaxPathLength) continue;
    std::string path = platform::NativePath(candidate);
    // Only whether it opens counts here, as Write opens the path again for each message. With both
    // bits set, LOG_NEWFILE wins and the file is emptied.
    if (StreamPtr(std::fopen(path.c_str(), mode & LOG_NEWFILE ? "w" : "a"))) return path;
  }
  return std::nullopt;
}

void WriteBanner(Quillmar_ILogSystem& log) {
  constexpr char kRule[] = "+----------------------------------------------------------+\n";
  log.Msg(kLogError, kRule);
  // The padding is fixed, so the right border lines up only while the version has 37 characters: 9
  // + 37 + 12 fill the rule's 58 columns.
  log.Msg(kLogError, "\xA6         %s            \xA6\n", Quillmar.GetVersion());
  log.Msg(kLogError, "\xA6               %s                 \xA6\n", Quillmar.GetMakerText());
  log.Msg(kLogError, "\xA6            %-46s\xA6\n", kWebAddress);
  log.Msg(kLogError, kRule);
}

void WriteIntroduction(Quillmar_ILogSystem& log, const char* title, const char* text1,
                       const char* text2, const char* text3) {
  log.Msg(kLogError, "\n . %s\n", Shown(title));
  if (text1) {
    log.Msg(kLogError, " . %s", text1);
    if (text2) log.Msg(kLogError, " - %s", text2);
    log.Msg(kLogError, "\n");
  }
  if (text3) log.Msg(kLogError, " . %s\n", text3);
  log.Msg(kLogError, "\n . Executing at %s\n", LocalTimeText().data());
}

/// Prints from a copy of `arguments`, which so stay whole for the next output.
QUILLMAR_PRINTF(2, 0) void Print(std::FILE* stream, const char* format, std::va_list arguments) {
  std::va_list copy;
  va_copy(copy, arguments);
  std::vfprintf(stream, format, copy);
  va_end(copy);
  std::fflush(stream);
}

QUILLMAR_PRINTF(2, 0) void Write(const LogState& log, const char* format, std::va_list arguments) {
  if (log.mode & LOG_STDOUT) Print(stdout, format, arguments);
  if (log.mode & kFileModes) {
    // Append mode even for LOG_NEWFILE, or each message would wipe the ones before it.
    const StreamPtr file(std::fopen(log.path.c_str(), "a"));
    if (!file) return;
    if (log.time_stamps) {
      std::fprintf(file.get(), "{%.3fs}", (SDL_GetTicks() - Quillmar.initticks) / 1000.0);
    }
    Print(file.get(), format, arguments);
  }
  // Last, because it gets the list itself rather than a copy and may use it up.
  if (log.mode & LOG_CONSOLE) Quillmar.ConsolePrintf(format, arguments);
}

}  // namespace

// Formats twice: the first pass only measures, the second fills a string of that length. Each
// needs its own va_start, because vsnprintf uses the list up.
LogSource::LogSource(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);

  // A formatting error gives a negative length, and so an empty source.
  source_.resize(static_cast<std::size_t>(std::max(length, 0)));
  va_start(arguments, format);
  std::vsnprintf(source_.data(), source_.size() + 1, format, arguments);
  va_end(arguments);
}

bool LogSource::Error(const char* format, ...) const {
  std::va_list arguments;
  va_start(arguments, format);
  Write(kLogError, "Error", format, arguments);
  va_end(arguments);
  return false;
}

bool LogSource::Warning(const char* format, ...) const {
  std::va_list arguments;
  va_start(arguments, format);
  Write(kLogWarning, "Warning", format, arguments);
  va_end(arguments);
  return false;
}

void LogSource::Info(const char* format, ...) const {
  std::va_list arguments;
  va_start(arguments, format);
  Write(kLogInfo, "Info", format, arguments);
  va_end(arguments);
}

void LogSource::Write(signed char level, const char* kind, const char* format,
                      std::va_list arguments) const {
  char text[2048];  // Twice the longest that goes into one, which is SDL's error text.
  std::vsnprintf(text, sizeof text, format, arguments);
  // The text goes in as an argument, so that a percent sign in it is not read as a format.
  ILogSystem.Msg(level, " . [%s] %s: %s\n", c_str(), kind, text);
}

bool LogOutOfMemory(const char* source) {
  ILogSystem.Msg(kLogError, " . [%s] Error: out of memory.\n", source);
  return false;
}

}  // namespace qlm

using namespace qlm;

Quillmar_ILogSystem::Quillmar_ILogSystem() : state_(std::make_unique<LogState>()) {}

Quillmar_ILogSystem::~Quillmar_ILogSystem() = default;

void Quillmar_ILogSystem::Init(const char* file, signed char mode, signed char level,
                               const char* title, const char* text1, const char* text2,
                               const char* text3) try {
  LogState& log = *state_;
  const int outputs = std::max<int>(mode, 0);
  // A level of 9 becomes 5 and -1 becomes 0, so error lines, at 0, still pass Msg.
  log.level = std::clamp<int>(level, kLogError, kLogInfo);
  // Set before a file is tried, so that standard output works even when none can be started.
  if (outputs == 0 || outputs & LOG_STDOUT) {
    log.path.clear();
    log.mode = outputs;
  }
  if (!(outputs & kFileModes)) return;

  std::optional<std::string> path = StartFile(file, outputs);
  if (!path) {
    log.path = kFallbackPath;  // Each message tries it again.
    return;
  }
  log.path = std::move(*path);

  log.mode = LOG_NEWFILE;  // The header is for the file alone.
  WriteBanner(*this);
  WriteIntroduction(*this, title, text1, text2, text3);
  if (log.path == kFallbackPath) {
    Msg(kLogError, " . Warning: it was not possible to create your log file.\n");
  }
  log.mode = outputs;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("ILogSystem.Init()");
}

void Quillmar_ILogSystem::Msg(signed char level, const char* format, ...) {
  // With the level at 2, errors (0) and warnings (2) pass and infos (5) are dropped.
  if (level > state_->level || !format) return;
  std::va_list arguments;
  va_start(arguments, format);
  Write(*state_, format, arguments);
  va_end(arguments);
}
