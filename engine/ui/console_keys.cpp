// cConsole::Update: the cursor's blink and the keyboard, read from the key state of the last logic
// frame. A key acts once per press, and a held editing key again every kRepeatMilliseconds.

#include <Quillmar/Console.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <new>
#include <optional>

#include "core/log.h"
#include "ui/console_state.h"
#include "ui/text_field.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

constexpr Uint32 kRepeatMilliseconds = 120;
constexpr Uint32 kBlinkPeriod = 1000;
constexpr Uint32 kBlinkShown = 500;  ///< The cursor shows up to this far into each period.

constexpr int kFirstCharacterKey = '!';
constexpr int kLastCharacterKey = 'z';

/// The console reads keys, not characters: these give none.
bool TypesNothing(int key) { return (key >= 'A' && key <= 'Z') || key == SDLK_BACKQUOTE; }

struct Keyboard {
  ConsoleState& console;
  Uint32 now;

  bool IsDown(int key) const { return Quillmar.GetKeystate(key) != 0; }

  std::optional<Uint32>& Time(int key) const {
    return console.key_times.at(static_cast<std::size_t>(key));
  }

  /// A key that has not been seen down yet is due at once, however soon after SDL's start.
  bool IsDue(int key) const { return !Time(key) || *Time(key) + kRepeatMilliseconds < now; }

  /// Whether the key is down and due, which makes it seen.
  bool Acts(int key) {
    if (!IsDown(key) || !IsDue(key)) return false;
    Time(key) = now;
    return true;
  }

  /// Whether the key is down; it counts as seen either way, and `due` says whether it may act.
  bool Seen(int key, bool& due) {
    if (!IsDown(key)) return false;
    due = IsDue(key);
    Time(key) = now;
    return true;
  }
};

int Length(const ConsoleState& console) { return static_cast<int>(console.input.size()); }

void Insert(ConsoleState& console, char character) {
  console.input.insert(static_cast<std::size_t>(console.cursor), 1, character);
  ++console.cursor;
}

/// Puts the history line that lies `browse` places back after the prompt, as far as it fits.
void ShowBrowsed(cConsole& owner, ConsoleState& console) {
  owner.ResetInput();
  if (console.browse > 0) {
    const std::string& line =
        console.history.at(console.history.size() - static_cast<std::size_t>(console.browse));
    console.input.append(line, 0, static_cast<std::size_t>(std::max(console.capacity - 1, 0)));
  }
  console.cursor = Length(console);
}

/// What an editing key does. @return Whether the line changed.
using Edit = bool (*)(cConsole& owner, ConsoleState& console);

struct EditingKey {
  int key;
  Edit edit;
};

constexpr EditingKey kEditingKeys[] = {
    {SDLK_DELETE,
     [](cConsole&, ConsoleState& console) {
       if (Length(console) <= 1 || console.cursor >= Length(console)) return false;
       console.input.erase(static_cast<std::size_t>(console.cursor), 1);
       --console.capacity;
       return true;
     }},
    {SDLK_BACKSPACE,
     [](cConsole&, ConsoleState& console) {
       if (Length(console) <= 1 || console.cursor <= 1) return false;
       console.input.erase(static_cast<std::size_t>(--console.cursor), 1);
       --console.capacity;
       return true;
     }},
    {SDLK_LEFT,
     [](cConsole&, ConsoleState& console) {
       if (Length(console) <= 1 || console.cursor <= 1) return false;
       --console.cursor;
       return true;
     }},
    {SDLK_RIGHT,
     [](cConsole&, ConsoleState& console) {
       if (console.cursor >= Length(console)) return false;
       ++console.cursor;
       return true;
     }},
    {SDLK_HOME,
     [](cConsole&, ConsoleState& console) {
       console.cursor = 1;
       return true;
     }},
    {SDLK_END,
     [](cConsole&, ConsoleState& console) {
       console.cursor = Length(console);
       return true;
     }},
    {SDLK_UP,
     [](cConsole& owner, ConsoleState& console) {
       if (console.browse >= static_cast<int>(console.history.size())) return false;
       ++console.browse;
       ShowBrowsed(owner, console);
       return true;
     }},
    {SDLK_DOWN,
     [](cConsole& owner, ConsoleState& console) {
       if (console.browse <= 0) return false;
       --console.browse;
       ShowBrowsed(owner, console);
       return true;
     }},
};

/// Whether the line has room for one more character; the capacity grows with the room measured.
bool HasRoom(const WindowState& window, ConsoleState& console) {
  if (Length(console) < console.capacity) return true;
  const int letter = LetterWidth(window);
  const int room = window.rect.w - (window.font->GetStringWidth(console.input.c_str()) +
                                    2 * letter + 2 * kTextMargin);
  if (letter > 0 && room > letter) console.capacity += room / letter;
  return false;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

bool cConsole::Update() try {
  if (!cSimpleWin::Update()) return false;
  const WindowState& window = Window();
  if (window.features & WINFEAT_NOINPUT) return true;
  ConsoleState& console = *state_;
  Keyboard keys{.console = console, .now = SDL_GetTicks()};

  if (const bool blink = keys.now % kBlinkPeriod <= kBlinkShown; blink != console.blink) {
    console.blink = blink;
    Quillmar.SetOverlayRedraw(1);
  }

  for (const EditingKey& editing : kEditingKeys) {
    if (keys.Acts(editing.key) && editing.edit(*this, console)) Quillmar.SetOverlayRedraw(1);
  }

  if (bool due = false; keys.Seen(SDLK_RETURN, due) && due && Length(console) > 1) {
    const std::string line = console.input.substr(1);
    Printf("%s", line.c_str());
    AddHistory(line.c_str());
    const WindowWatch watch(*this);
    try {
      Execute(line.c_str());
    } catch (...) {
      // The game's command threw: its exception is the game's, but the line was entered.
      if (!watch.Gone()) ResetInput();
      throw;
    }
    if (watch.Gone()) return false;
    ResetInput();
  }

  if (!HasRoom(window, console)) return true;

  if (bool due = false; keys.Seen(SDLK_SPACE, due)) {
    if (due) {
      Insert(console, ' ');
      Quillmar.SetOverlayRedraw(1);
    }
    return true;
  }

  for (int key = kFirstCharacterKey; key <= kLastCharacterKey; ++key) {
    if (bool due = false; !TypesNothing(key) && keys.Seen(key, due) && due) {
      Insert(console, KeyCharacter(key));
      Quillmar.SetOverlayRedraw(1);
      break;
    }
  }
  return true;
} catch (const std::bad_alloc&) {
  return !LogOutOfMemory("Console.Update()");
}
