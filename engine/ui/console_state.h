#pragma once

#include <Quillmar/Console.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qlm {

/// The input line starts with it.
constexpr char kPrompt = '>';

struct ConsoleState {
  /// Characters that the input line may hold, prompt included, before the room is measured again.
  int capacity = 0;
  int input_x = 0;
  int input_y = 0;
  bool blink = false;  ///< Whether the cursor shows.
  /// When each key last acted or was seen down; empty until then.
  std::array<std::optional<Uint32>, SDLK_LAST> key_times{};
  std::string input{kPrompt};
  std::deque<std::string> history;  ///< Oldest first.
  std::vector<sConsoleCommand> commands;
  int cursor = 1;  ///< Where the next character goes in `input`.
  int browse = 0;  ///< How many lines back from the newest the player has browsed.
};

/// Writes `lines` in place of what the file `path` held, each followed by a line end.
/// @return Whether all of them were written.
bool SaveLines(const std::deque<std::string>& lines, const char* path);

}  // namespace qlm
