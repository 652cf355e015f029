// cConsole: its lines, its commands and how it is drawn.

#include <Quillmar/Console.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/draft_file.h"
#include "core/log.h"
#include "ui/console_state.h"
#include "ui/debug_window.h"
#include "ui/window_commands.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

/// The one that "help" and "con" answer for: the console constructed last.
cConsole* current_console = nullptr;

// Any run of white space parts the words, so "  con   x " gives "con" and "x". Null and blank
// lines give no words, which callers must expect before they look at the first one.
Words SplitWords(const char* line) {
  std::istringstream stream(line ? line : "");
  Words words;
  for (std::string word; stream >> word;) words.push_back(std::move(word));
  return words;
}

}  // namespace

bool SaveLines(const std::deque<std::string>& lines, const char* path) {
  // A text stream, so that each line ends as the host's text files do.
  platform::TextCapture capture;
  std::FILE* stream = capture.stream();
  if (!stream) return false;
  for (const std::string& line : lines) {
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
  }
  // The file is touched only once the whole text has been captured, so a failure up to here leaves
  // an existing one unchanged.
  const std::optional<std::string> text = capture.Finish();
  return text && SaveFile(path, AsBytes(*text));
}

}  // namespace qlm

using namespace qlm;

cConsole::cConsole(const char* title) : state_(std::make_unique<ConsoleState>()) {
  // A handler is a plain function pointer, so the lambda can capture nothing and must find its
  // console through `current_console`. A result of 0 makes Execute print its error line.
  RegisterCommand("help", "List all registered commands", [](const Words& words) {
    return current_console ? current_console->HelpCommand(words) : 0;
  });
  RegisterCommand("con", "Console control commands", [](const Words& words) {
    return current_console ? current_console->ConCommand(words) : 0;
  });
  // Without a screen the window gets no size and no layout. With one it takes the full width and a
  // third of the height: 640x600 gives 640x200. Layout comes after the size because it works from
  // it.
  if (const SDL_Surface* screen = Quillmar.screen) {
    Window().rect.w = static_cast<Uint16>(screen->w);
    Window().rect.h = static_cast<Uint16>(screen->h / 3);
    PaintNewBackground(*this, 0, 0, 192);
    Layout();
  }
  Window().title = title ? title : " Console for Quillmar SDK initialized";
  current_console = this;
}

cConsole::~cConsole() {
  // A console made earlier does not take over again; "help" and "con" then return 0 until another
  // is constructed.
  if (current_console == this) current_console = nullptr;
  ForgetConsole(*this);
}

void cConsole::Enable() try {
  cSimpleWin::Enable();
  // The base class may leave the window disabled, and then the heading is not added.
  if (!IsEnabled()) return;
  Window().AddLine(Window().title);
  Window().AddLine("");
} catch (const std::bad_alloc&) {
  LogOutOfMemory("Console.Enable()");
}

void cConsole::Layout() {
  WindowState& window = Window();
  const int letter = LetterWidth(window);
  // A width of 0 would divide by zero below.
  if (letter <= 0 || window.rect.w == 0) return;
  ConsoleState& console = *state_;
  console.capacity = (window.rect.w - 2 * letter - 2 * kTextMargin) / letter;
  console.input_x = window.rect.x + kTextMargin;
  console.input_y = window.rect.y + window.rect.h - window.font->GetHeight() - kTextMargin;
  // Laying out again also discards what was being typed, since the prompt becomes the whole input.
  console.input.assign(1, kPrompt);
  console.cursor = 1;
}

void cConsole::Draw() {
  const WindowState& window = Window();
  if (!window.enabled || window.visibility == WIN_HIDDEN || !window.font) return;
  DrawBackground(window);
  const ConsoleState& console = *state_;
  const int height = window.font->GetHeight();
  const int rows = height > 0 ? window.rect.h / height : 0;
  // Row 0 is the input line, so text starts one row above it and runs upwards, newest first. A
  // window 200 high with a font of 20 has 10 rows and shows at most 9 lines.
  int row = 1;
  for (const std::string& line : NewestFirst(window.lines)) {
    if (row >= rows) break;
    window.font->PutString(Quillmar.screen, console.input_x,
                           console.input_y - row * height - kTextMargin, line.c_str(),
                           &window.rect);
    ++row;
  }
  if (window.features & WINFEAT_NOINPUT) return;
  window.font->PutStringCursor(Quillmar.screen, console.input_x, console.input_y,
                               console.input.c_str(), console.cursor, &window.rect,
                               static_cast<char>(console.blink));
}

void cConsole::Printf(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  VPrintf(format, arguments);
  va_end(arguments);
}

void cConsole::VPrintf(const char* format, std::va_list arguments) {
  // Text printed while the console is disabled is dropped, not kept for later.
  if (!IsEnabled() || !format) return;
  try {
    std::va_list measured;
    // Measuring uses up an argument list, and the list is needed again for the real formatting,
    // hence the copy.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    // A negative length means that the format could not be applied; no line is added then.
    if (length >= 0) {
      std::string line(static_cast<std::size_t>(length), '\0');
      // The extra byte is for the terminating zero, which lands on the one that the string itself
      // keeps behind its text.
      std::vsnprintf(line.data(), line.size() + 1, format, arguments);
      Window().AddLine(std::move(line));
    }
  } catch (const std::bad_alloc&) {
    // The line is lost; the picture is drawn again all the same.
  }
  Quillmar.SetOverlayRedraw(1);
}

int cConsole::RegisterCommand(const char* name, const char* description,
                              Sint32 (*handler)(const Words& words)) try {
  if (!name || !description || !handler) return 0;
  std::vector<sConsoleCommand>& commands = state_->commands;
  // Compares the text, not the pointers. A name already taken is refused, so "help" and "con",
  // registered by the constructor, cannot be replaced.
  if (std::ranges::find(commands, std::string_view(name), &sConsoleCommand::name) !=
      commands.end()) {
    return 0;
  }
  // Only the pointers are stored, so both strings must live as long as the console; string
  // literals do.
  commands.push_back({.name = name, .description = description, .handler = handler});
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Console.RegisterCommand()");
}

void cConsole::Execute(const char* line) try {
  const Words words = SplitWords(line);
  const std::vector<sConsoleCommand>& commands = state_->commands;
  // A blank line has no first word to look up. It counts as not found and so gets the error line.
  const auto found = words.empty() ? commands.end()
                                   : std::ranges::find(commands, std::string_view(words[0]),
                                                       &sConsoleCommand::name);
  // Must be set up before the handler runs, because afterwards `this` may no longer exist and no
  // member may be touched until the watch has been asked.
  const WindowWatch watch(*this);
  const bool done = found != commands.end() && found->handler(words) != 0;
  // The command has stopped the engine or set a new video mode, and this console went with it.
  if (watch.Gone()) return;
  if (!done) Printf(" Syntax error or command not found");
  // Adds an empty line to part this command's output from the next.
  Printf("%s", "");
} catch (const std::bad_alloc&) {
  LogOutOfMemory("Console.Execute()");
}

void cConsole::AddHistory(const char* line) try {
  // Null is stored as an empty entry, and a repeated line is stored again.
  state_->history.emplace_back(line ? line : "");
  state_->browse = 0;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("Console.AddHistory()");
}

void cConsole::ResetInput() {
  if (!IsEnabled()) return;
  state_->input.assign(1, kPrompt);
  // The prompt is character 0 of the input, so 1 is the first place where text can go.
  state_->cursor = 1;
  Quillmar.SetOverlayRedraw(1);
}

Sint32 cConsole::HelpCommand(const Words&) {
  // Each printed line pushes the earlier ones up, so the newest command stands at the top and
  // "help", registered first, at the bottom.
  for (const sConsoleCommand& command : NewestFirst(state_->commands)) {
    Printf(" %s - %s", command.name, command.description);
  }
  return 1;
}

// Writes the binary digits without leading zeros; a negative value gives just its lowest bit. The
// buffer needs 32 bytes, for up to 31 digits and the terminating zero.
char* IntToBinaryString(Sint32 value, char* buffer) {
  if (!buffer) return buffer;
  auto bits = static_cast<Uint32>(value < 0 ? value & 1 : value);
  char* end = buffer;
  // Digits come out lowest first, so 6 is written as "011" and then reversed to "110". The test
  // stands at the end so that 0 still yields one digit.
  do {
    *end++ = static_cast<char>('0' + (bits & 1));
    bits >>= 1;
  } while (bits != 0);
  *end = '\0';
  std::reverse(buffer, end);
  return buffer;
}
