#pragma once

// What the console's "con" and the debug window's "debug" do alike.

#include <Quillmar/Console.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace qlm {

using Words = std::vector<std::string>;

/// One command line for a window: the words, the window, and where the answers go.
struct WindowCall {
  cSimpleWin& window;
  const Words& words;
  cConsole* answers;  ///< Null: the answers are lost.
  const char* noun;   ///< Names the window in the answers that report its place and size.

  void Answer(const char* format, ...) const QUILLMAR_PRINTF(2, 3);

  /// Word `index` as atoi reads it.
  int Number(std::size_t index) const;
};

/// A parameter of a window's command, such as "alpha" in "con alpha 200".
struct WindowParameter {
  const char* name;
  Sint32 (*run)(const WindowCall& call);  ///< @return 0 for a syntax error.
};

/// The parameters that both windows take.
Sint32 AlphaParameter(const WindowCall& call);
Sint32 ColorParameter(const WindowCall& call);
Sint32 HideParameter(const WindowCall& call);
Sint32 MoveParameter(const WindowCall& call);
Sint32 ResizeParameter(const WindowCall& call);

/// Runs the command: with no parameter it answers `usage`, a line each; otherwise the parameter
/// that word 1 names. @return 0 for an unknown parameter or a syntax error.
Sint32 RunWindowCommand(const WindowCall& call, std::span<const char* const> usage,
                        std::span<const WindowParameter> parameters);

}  // namespace qlm
