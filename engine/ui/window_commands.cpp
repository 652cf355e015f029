/*
 * Runs the text commands that report or change a window's settings. RunWindowCommand looks up word
 * 1 in a table and calls the function found there, which reads its values from word 2 on through
 * Number and replies through Answer. With too few words for its values, a function that takes
 * values reports the current setting and changes nothing.
 */
#include "ui/window_commands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <string_view>

#include "ui/window_state.h"

namespace qlm {
namespace {

constexpr std::size_t kSetsOneValue = 3;  // The command, the parameter and the value.
constexpr std::size_t kSetsTwoValues = 4;
constexpr std::size_t kSetsThreeValues = 5;

Uint8 ColorComponent(const WindowCall& call, std::size_t index) {
  return static_cast<Uint8>(std::clamp(call.Number(index), 0, 255));
}

}  // namespace

void WindowCall::Answer(const char* format, ...) const {
  if (!answers) return;
  std::va_list arguments;
  va_start(arguments, format);
  answers->VPrintf(format, arguments);
  va_end(arguments);
}

// atoi gives 0 for a word that does not start with a number, and at() throws when the word is
// missing, so callers check the count of words first.
int WindowCall::Number(std::size_t index) const { return std::atoi(words.at(index).c_str()); }

Sint32 AlphaParameter(const WindowCall& call) {
  if (call.words.size() >= kSetsOneValue) {
    // Clamped before the cast: 300 becomes 255 instead of wrapping to 44, and 10 becomes 64.
    call.window.SetAlpha(static_cast<Uint8>(std::clamp(call.Number(2), 64, 255)));
    call.Answer(" New alpha value %d set", call.window.GetAlpha());
  } else {
    call.Answer(" Current alpha value: %d", call.window.GetAlpha());
  }
  return 1;
}

Sint32 ColorParameter(const WindowCall& call) {
  // "con color 10 20" has four words, so it only reports the color.
  if (call.words.size() >= kSetsThreeValues) {
    const Uint8 r = ColorComponent(call, 2);
    const Uint8 g = ColorComponent(call, 3);
    const Uint8 b = ColorComponent(call, 4);
    call.window.SetColor(r, g, b);
    call.Answer(" New background color (%d,%d,%d) set", r, g, b);
  } else {
    call.Answer(" Current background color value (0x00%x)", call.window.GetColor());
  }
  return 1;
}

Sint32 HideParameter(const WindowCall& call) {
  call.window.Show(0);
  return 1;
}

Sint32 MoveParameter(const WindowCall& call) {
  const SDL_Rect& rect = call.window.GetRect();
  if (call.words.size() >= kSetsTwoValues) {
    // The cast keeps the low 16 bits, so 40000 arrives as -25536.
    call.window.Move(static_cast<Sint16>(call.Number(2)), static_cast<Sint16>(call.Number(3)));
    call.Answer(" New position (%d,%d) set", rect.x, rect.y);
  } else {
    call.Answer(" Current %s position (%d,%d)", call.noun, rect.x, rect.y);
  }
  return 1;
}

Sint32 ResizeParameter(const WindowCall& call) {
  const SDL_Rect& rect = call.window.GetRect();
  if (call.words.size() >= kSetsTwoValues) {
    call.window.Resize(static_cast<Sint16>(call.Number(2)), static_cast<Sint16>(call.Number(3)));
    call.Answer(" New size (%dx%d) set", rect.w, rect.h);
  } else {
    call.Answer(" Current %s size (%dx%d)", call.noun, rect.w, rect.h);
  }
  return 1;
}

Sint32 RunWindowCommand(const WindowCall& call, std::span<const char* const> usage,
                        std::span<const WindowParameter> parameters) {
  if (call.words.size() < 2) {
    for (const char* line : usage) call.Answer("%s", line);
    return 1;
  }
  // The whole name must match, in the same case.
  const auto found =
      std::ranges::find(parameters, std::string_view(call.words[1]), &WindowParameter::name);
  return found != parameters.end() ? found->run(call) : 0;
}

}  // namespace qlm
