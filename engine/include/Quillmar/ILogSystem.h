#pragma once

#include <Quillmar/Api.h>

#include <memory>

namespace qlm {
struct LogState;
}

/// Where the log writes; the bits combine.
enum {
  LOG_NEWFILE = 2,  ///< To a file, emptied first.
  LOG_APPEND = 4,   ///< To a file, after what it holds.
  LOG_STDOUT = 8,   ///< To standard output.
  LOG_CONSOLE = 16  ///< To the in-game console as well; nothing by itself.
};

/// The log. It is silent until Init, which may come before the engine's own.
///
/// Levels run from 0 to 5: the engine writes errors at 0, warnings at 2 and information at 5.
class QUILLMAR_API Quillmar_ILogSystem {
 public:
  Quillmar_ILogSystem();
  ~Quillmar_ILogSystem();
  Quillmar_ILogSystem(const Quillmar_ILogSystem&) = delete;
  Quillmar_ILogSystem& operator=(const Quillmar_ILogSystem&) = delete;

  /// Chooses the outputs (`mode` 0 turns the log off) and the highest level that is written.
  /// A file starts with a header that shows `title` and the texts given. When `file` cannot be
  /// created, or has more than 256 characters, "ILogSysError.txt" takes its place.
  void Init(const char* file, signed char mode, signed char level, const char* title,
            const char* text1 = nullptr, const char* text2 = nullptr, const char* text3 = nullptr);

  /// Writes a message as printf would, adding no line break. The file is complete after each one.
  void Msg(signed char level, const char* format, ...) QUILLMAR_PRINTF(3, 4);

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::LogState> state_;
};

/// Constructed before, and destroyed after, the main object and every global of the game.
extern QUILLMAR_API Quillmar_ILogSystem ILogSystem;
