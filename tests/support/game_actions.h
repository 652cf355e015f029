#pragma once

// What a game's own code may do to the engine from inside one of the engine's calls, as a game's
// "quit" or "vid_restart" command does, and a check of the engine afterwards.

#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/engine_test.h"
#include "ui/console_state.h"
#include "ui/window_state.h"

namespace qlm::test {

enum class GameAction {
  kQuit,
  kSameRenderer,   ///< A new video mode.
  kOtherRenderer,  ///< A new video mode with a renderer for which SDL's video starts again.
  kQuitAndInit,
};

inline void PrintTo(GameAction action, std::ostream* out) {
  constexpr const char* kNames[] = {"Quit", "SameRenderer", "OtherRenderer", "QuitAndInit"};
  *out << kNames[static_cast<int>(action)];
}

#define FOR_EVERY_GAME_ACTION(suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(                                                                       \
      Action, suite,                                                                              \
      ::testing::Values(GameAction::kQuit, GameAction::kSameRenderer, GameAction::kOtherRenderer, \
                        GameAction::kQuitAndInit),                                                \
      ::testing::PrintToStringParamName())

/// What ActCommand does.
inline GameAction chosen_action = GameAction::kQuit;

/// Does `action`. A new mode opens its new console at once, as a game that keeps its console up
/// does, so that what reaches that console, and whether the frame draws it, shows.
inline void Act(GameAction action) {
  switch (action) {
    case GameAction::kQuit:
      return Quillmar.Quit();
    case GameAction::kQuitAndInit:
      Quillmar.Quit();
      EXPECT_EQ(Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 1);
      return;
    case GameAction::kOtherRenderer:
      Quillmar.config.renderer = RENDER_X11;
      [[fallthrough]];
    case GameAction::kSameRenderer:
      ASSERT_EQ(Quillmar.SetVideoMode(), 1);
      if (cConsole* console = Quillmar.GetConsole()) {
        console->Enable();
        WindowOf(*console).features = WINFEAT_NOFADE;
        console->Show(1);
      }
      return;
  }
}

/// The game's console command "act".
inline Sint32 ActCommand(const std::vector<std::string>&) {
  Act(chosen_action);
  return 1;
}

inline bool IsNewMode(GameAction action) {
  return action == GameAction::kSameRenderer || action == GameAction::kOtherRenderer;
}

/// Checks the engine after `action`, and `log`, what was logged since just before it.
inline void ExpectEngineAfter(GameAction action, const std::string& log) {
  const bool running = action != GameAction::kQuit;
  EXPECT_EQ(IButton != nullptr, running);
  EXPECT_EQ(Quillmar.screen != nullptr, IsNewMode(action));
  EXPECT_EQ(Quillmar.GetDebugWindow() != nullptr, IsNewMode(action));
  if (IsNewMode(action)) {
    // Nothing of the old console's answer has reached the new one.
    ASSERT_TRUE(Quillmar.GetConsole());
    const std::deque<std::string>& lines = WindowOf(*Quillmar.GetConsole()).lines;
    EXPECT_THAT(std::vector(lines.begin(), lines.end()),
                ElementsAre(" Console for Quillmar SDK initialized", ""));
  } else {
    EXPECT_FALSE(Quillmar.GetConsole());
    // And nothing after the action's own last line.
    EXPECT_THAT(log, EndsWith(running ? "\n . Quillmar successfully initiated.\n"
                                      : "\n . Quillmar successfully closed.\n\n"));
  }
}

/// Types `line` into the console, a key per call of Update, through SDL's key state, which the
/// frame loop reads.
inline void TypeInConsole(std::string_view line) {
  Uint8* keys = SDL_GetKeyState(nullptr);
  for (const char character : line) {
    keys[static_cast<unsigned char>(character)] = SDL_PRESSED;
    Quillmar.Update();
    keys[static_cast<unsigned char>(character)] = SDL_RELEASED;
  }
}

/// Holds Return for one call of Update, which runs the console's line. @return What Update gave.
inline int ReturnInConsole() {
  Uint8* keys = SDL_GetKeyState(nullptr);
  keys[SDLK_RETURN] = SDL_PRESSED;
  const int result = Quillmar.Update();
  keys[SDLK_RETURN] = SDL_RELEASED;
  return result;
}

}  // namespace qlm::test
