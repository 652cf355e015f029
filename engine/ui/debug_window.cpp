// cDebugWO: the watches, how they are drawn, and "debug".

#include "ui/debug_window.h"

#include <Quillmar/DebugWO.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "core/never_destroyed.h"
#include "ui/window_commands.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

/// The one that "debug" works: the last constructed with a console.
cDebugWO* current_window = nullptr;

/// All that were constructed with a console, which each forget when it goes. The main object
/// deletes its window at exit, after the time when this file's globals would have been destroyed.
constinit NeverDestroyed<std::vector<cDebugWO*>> bound_windows;

constexpr Uint32 kPeriodMilliseconds = 500;
constexpr int kLineGap = 10;  ///< Between two lines on a row.
constexpr std::size_t kLineBytes = 128;

constexpr const char* kUsage[] = {
    " usage: debug <parameter> [value]",
    "  <alpha> [64 to 255] - Adjust the alpha value of the debug window",
    "  <color> R G B - Set the debug window background color",
    "  <enable> [0]|[1] - Enable or disable the debug window",
    "  <hide> - Hide the debug window",
    "  <list> - List all watches and its values",
    "  <move> x y - Move the debug window to (x,y). Negative value to preserve current value",
    "  <remove> watch - Remove a watch",
    "  <resize> w h - Resize the debug window to (w,h). Negative value to preserve current value",
    "  <show> - Show the debug window",
};

const char* EnabledWord(const cSimpleWin& window) {
  return window.IsEnabled() ? "enabled" : "disabled";
}

Sint32 Enable(const WindowCall& call) {
  if (call.words.size() < 3) {
    call.Answer(" Debug window is %s", EnabledWord(call.window));
    return 1;
  }
  if (call.Number(2) > 0) {
    call.window.Enable();
  } else {
    call.window.Disable();
  }
  call.Answer(" Debug window %s", EnabledWord(call.window));
  return 1;
}

Sint32 Show(const WindowCall& call) {
  call.window.Show(1);
  return 1;
}

Sint32 List(const WindowCall& call) {
  for (const sDebugWatch& watch : Internals::Of(static_cast<cDebugWO&>(call.window)).watches) {
    call.Answer(" %s", WatchLine(watch).c_str());
  }
  return 1;
}

Sint32 Remove(const WindowCall& call) {
  if (call.words.size() < 3) return 0;
  const char* name = call.words[2].c_str();
  call.Answer(static_cast<cDebugWO&>(call.window).RemoveWatch(name) ? " Watch '%s' removed"
                                                                    : " Watch '%s' not found",
              name);
  return 1;
}

constexpr WindowParameter kParameters[] = {
    {"alpha", AlphaParameter},
    {"color", ColorParameter},
    {"enable", Enable},
    {"hide", HideParameter},
    {"list", List},
    {"move", MoveParameter},
    {"remove", Remove},
    {"resize", ResizeParameter},
    {"show", Show},
};

}  // namespace

std::string WatchLine(const sDebugWatch& watch) {
  char line[kLineBytes];
  if (watch.integer && watch.number) {
    std::snprintf(line, sizeof line, "%s %d %.4f", watch.name, *watch.integer, *watch.number);
  } else if (watch.integer) {
    std::snprintf(line, sizeof line, "%s %d", watch.name, *watch.integer);
  } else if (watch.number) {
    std::snprintf(line, sizeof line, "%s %.4f", watch.name, *watch.number);
  } else {
    std::snprintf(line, sizeof line, "%s", watch.name);
  }
  return line;
}

void ForgetConsole(const cConsole& console) {
  for (cDebugWO* window : *bound_windows) {
    cConsole*& bound = Internals::Of(*window).console;
    if (bound == &console) bound = nullptr;
  }
}

}  // namespace qlm

using namespace qlm;

cDebugWO::cDebugWO(cConsole* console, const char* title) : state_(std::make_unique<DebugState>()) {
  WindowState& window = Window();
  window.title = title ? title : "Quillmar Debug Window";
  if (const SDL_Surface* screen = Quillmar.screen) {
    window.rect = {.x = static_cast<Sint16>(screen->w / 3),
                   .y = static_cast<Sint16>(screen->h / 2),
                   .w = static_cast<Uint16>(screen->w / 3),
                   .h = static_cast<Uint16>(screen->h / 3)};
    PaintNewBackground(*this, 0, 192, 0);
    Layout();
  }
  if (console) {
    bound_windows->push_back(this);
    state_->console = console;
    console->RegisterCommand("debug", "Debug window control commands", [](const Words& words) {
      return current_window ? current_window->DebugCommand(words) : 0;
    });
    current_window = this;
  } else {
    ILogSystem.Msg(kLogWarning, " . [DebugWO] Warning: console hook not available.\n");
  }
}

cDebugWO::~cDebugWO() {
  if (current_window == this) current_window = nullptr;
  std::erase(*bound_windows, this);
}

void cDebugWO::Layout() {
  const WindowState& window = Window();
  if (LetterWidth(window) <= 0 || window.rect.w == 0) return;
  state_->origin_x = window.rect.x + kTextMargin;
  state_->origin_y = window.rect.y + window.font->GetHeight() + kTextMargin;
}

bool cDebugWO::Update() try {
  if (!cSimpleWin::Update()) return false;
  const Uint32 now = SDL_GetTicks();
  std::optional<Uint32>& start = state_->period_start;
  if (!start) start = now;
  if (now - *start < kPeriodMilliseconds) return false;
  start.reset();
  Quillmar.SetOverlayRedraw(1);
  WindowState& window = Window();
  window.lines.clear();
  for (const sDebugWatch& watch : state_->watches) window.AddLine(WatchLine(watch));
  return true;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("DebugWO.Update()");
}

void cDebugWO::Draw() {
  const WindowState& window = Window();
  if (!window.enabled || window.visibility == WIN_HIDDEN || !window.font) return;
  DrawBackground(window);
  Quillmar_CFont& font = *window.font;
  SDL_Surface* screen = Quillmar.screen;
  const SDL_Rect& rect = window.rect;
  const int height = font.GetHeight();
  font.PutString(screen, rect.x + (rect.w - font.GetStringWidth(window.title.c_str())) / 2,
                 rect.y + kTextMargin, window.title.c_str(), &rect);

  // Newest first, from left to right in rows.
  int row = kTextMargin;
  int column = kTextMargin;
  for (const std::string& line : NewestFirst(window.lines)) {
    if (row + height >= rect.h) break;
    const int width = font.GetStringWidth(line.c_str());
    if (width + column < rect.w) {
      font.PutString(screen, state_->origin_x + column, state_->origin_y + row, line.c_str(),
                     &rect);
      column += width + kLineGap;
    } else {
      row += height;
      font.PutString(screen, state_->origin_x + kTextMargin, state_->origin_y + row, line.c_str(),
                     &rect);
      column = width + kTextMargin + kLineGap;
    }
  }
}

int cDebugWO::AddWatch(const char* name, const Sint32* integer, const double* number) try {
  if (!name) return 0;
  state_->watches.push_back({.name = name, .integer = integer, .number = number});
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("DebugWO.AddWatch()");
}

int cDebugWO::RemoveWatch(const char* name) {
  if (!name) return 0;
  std::vector<sDebugWatch>& watches = state_->watches;
  const auto found = std::ranges::find(watches, std::string_view(name), &sDebugWatch::name);
  if (found == watches.end()) return 0;
  watches.erase(found);
  return 1;
}

Sint32 cDebugWO::DebugCommand(const Words& words) try {
  return RunWindowCommand(
      {.window = *this, .words = words, .answers = state_->console, .noun = "debug"}, kUsage,
      kParameters);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("DebugWO.DebugCommand()");
}
