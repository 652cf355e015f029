// "con", the console's command for itself.

#include <Quillmar/Console.h>

#include <array>
#include <new>

#include "core/log.h"
#include "ui/console_state.h"
#include "ui/window_commands.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

constexpr std::size_t kBinaryDigits = 32;

constexpr const char* kUsage[] = {
    " usage: con <parameter> [value]",
    "  <alpha> [64 to 255] - Adjust the alpha value of the console",
    "  <clear> - Clear the console",
    "  <color> R G B - Set the console background color",
    "  <features> [value] - Get current features or set new ones",
    "  <hide> - Hide the console",
    "  <history> clear|save [filename] - Clear the command history or save them to the filename",
    "  <move> x y - Move the console to (x,y). Negative value to preserve current value",
    "  <resize> w h - Resize the console to (w,h). Negative value to preserve current value",
    "  <save> filename - Save the console text to the filename",
};

cConsole& ConsoleOf(const WindowCall& call) { return *call.answers; }
ConsoleState& StateOf(const WindowCall& call) { return Internals::Of(ConsoleOf(call)); }

Sint32 Clear(const WindowCall& call) {
  WindowState& window = WindowOf(call.window);
  window.lines.clear();
  call.Answer("%s", window.title.c_str());
  return 1;
}

Sint32 Features(const WindowCall& call) {
  Uint32& features = WindowOf(call.window).features;
  const bool setting = call.words.size() >= 3;
  if (setting) features = static_cast<Uint32>(call.Number(2));
  std::array<char, kBinaryDigits> digits{};
  IntToBinaryString(static_cast<Sint32>(features), digits.data());
  call.Answer(setting ? " New features %s set" : " Current features: %s", digits.data());
  return 1;
}

Sint32 History(const WindowCall& call) {
  const Words& words = call.words;
  ConsoleState& console = StateOf(call);
  if (words.size() >= 3 && words[2] == "clear") {
    console.history.clear();
    console.browse = 0;
    call.Answer(" Console history cleared");
    return 1;
  }
  if (words.size() >= 4 && words[2] == "save") {
    const char* file = words[3].c_str();
    call.Answer(SaveLines(console.history, file) ? " Save history to '%s' file"
                                                 : " Couldn't save history to '%s' file",
                file);
    return 1;
  }
  return 0;
}

Sint32 Save(const WindowCall& call) {
  if (call.words.size() < 3) return 0;
  const char* file = call.words[2].c_str();
  // Written before the answer, which is therefore not in the file.
  const bool saved = SaveLines(WindowOf(call.window).lines, file);
  call.Answer(
      saved ? " Save console text to '%s' file" : " Couldn't save console text to '%s' file", file);
  return 1;
}

constexpr WindowParameter kParameters[] = {
    {"alpha", AlphaParameter},
    {"clear", Clear},
    {"color", ColorParameter},
    {"features", Features},
    {"hide", HideParameter},
    {"history", History},
    {"move", MoveParameter},
    {"resize", ResizeParameter},
    {"save", Save},
};

}  // namespace
}  // namespace qlm

using namespace qlm;

Sint32 cConsole::ConCommand(const Words& words) try {
  return RunWindowCommand({.window = *this, .words = words, .answers = this, .noun = "console"},
                          kUsage, kParameters);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Console.ConCommand()");
}
