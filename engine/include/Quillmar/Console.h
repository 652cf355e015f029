#pragma once

#include <Quillmar/SimpleWin.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace qlm {
struct ConsoleState;
}

/// A command of the console. The console keeps the pointers, so the texts must outlive it.
struct sConsoleCommand {
  const char* name;
  const char* description;
  /// Gets the line's words, its own name first. @return Not 0 when done; 0 for a syntax error.
  /// It may stop the engine or set a new video mode, and so delete the console, which then adds
  /// no answer.
  Sint32 (*handler)(const std::vector<std::string>& words);
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // See SimpleWin.h.
#endif

/// The in-game console: an overlay window across the top of the screen that shows its lines,
/// newest at the bottom, above a line that the player types commands into. Return runs the
/// registered command that the first word names; Up and Down browse the lines entered before.
/// It knows "help" and "con" of its own.
///
/// It starts disabled and hidden, with the screen's width and a third of its height; Enable and
/// Show make it appear. It reads keys, not characters: letters come in lower case.
class QUILLMAR_API cConsole final : public cSimpleWin {
 public:
  /// `title` opens its text; without one it is " Console for Quillmar SDK initialized".
  explicit cConsole(const char* title = nullptr);
  ~cConsole();

  bool Update() override;  ///< Also blinks the cursor and reads the keyboard.
  void Enable() override;  ///< Also starts the text with the title and an empty line.
  void Draw() override;
  void Layout() override;

  /// While enabled, adds one line made as by printf. A line break in it stays in that line.
  void Printf(const char* format, ...) QUILLMAR_PRINTF(2, 3);
  void VPrintf(const char* format, std::va_list arguments) QUILLMAR_PRINTF(2, 0);

  /// @return 1; or 0 when an argument is null or a command has that name already.
  int RegisterCommand(const char* name, const char* description,
                      Sint32 (*handler)(const std::vector<std::string>& words));

  /// Runs the command that the line's first word names, and answers it in the console.
  void Execute(const char* line);

  void AddHistory(const char* line);  ///< Appends a copy and stops browsing.
  void ResetInput();                  ///< Empties the input line, while enabled.

  Sint32 HelpCommand(const std::vector<std::string>& words);  ///< "help": lists the commands.
  Sint32 ConCommand(const std::vector<std::string>& words);   ///< "con": works the console.

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::ConsoleState> state_;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

/// Writes `value`'s binary digits without leading zeros into `buffer`, which holds 32 bytes: "0"
/// for 0, and the lowest bit alone for a negative value. @return `buffer`.
QUILLMAR_API char* IntToBinaryString(Sint32 value, char* buffer);
