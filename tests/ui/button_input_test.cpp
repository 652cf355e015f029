/*
 * Drives buttons by mouse, keyboard and clock and checks what they show, report and fire.
 * ButtonInput sets SDL's key state by hand and runs single frames with Frame, which gives the id
 * of the button that fired or -1. ButtonLoop pushes events into SDL's queue instead and lets
 * Quillmar.Update run the logic frame before Draw. The tests move time by changing ticks, so key
 * repeats come at known frames. Many buttons lie at the same place, so the order in which they are
 * made matters.
 */
#include "support/button_test.h"

namespace qlm::test {
namespace {

class ButtonInput : public ButtonTest {
 protected:
  static void Hold(SDLKey key, bool down) { SDL_GetKeyState(nullptr)[key] = down; }

  /// Taps each key while the mouse is there.
  static void Type(const std::string& keys, int x, int y) {
    for (const char key : keys) {
      // No frame runs while the key is up, so two taps of one letter look like a held key and the
      // clock has to part them. A key held for 150 ticks still types once in the input box test
      // below; 151 is enough to type it again.
      ticks += 151;
      Hold(static_cast<SDLKey>(key), true);
      Frame(x, y);
      Hold(static_cast<SDLKey>(key), false);
    }
  }

  /// The text of the first input box.
  std::string Typed() {
    // Info(1) writes its report to the log. The 8 is the length of the searched text, whose quote
    // passes over buttons that have a plain number as their value. An input box has to exist for
    // the search to succeed.
    IButton->Info(1);
    const std::string report = TakeLog();
    const std::size_t start = report.find("Value: '") + 8;
    return report.substr(start, report.find("'\n", start) - start);
  }
};

TEST_F(ButtonInput, EachTypeShowsEachState) {
  // The second row of the screen when idle, under the mouse, pressed, fired and disabled.
  const std::pair<sButtonDesc, Rows> cases[] = {
      {Described(BT_NORMAL), {"RRRR.", "RRRR.", "GGGG.", "RRRR.", "BBBB."}},
      {{0, 0, BT_ICON, 0xFFFF00, 0, 0, 0, 0}, {"RRRR.", "YRRY.", "GGGG.", "RRRR.", "BBBB."}},
      {Described(BT_COMPLEX), {"RRRR.", "CCCC.", "GGGG.", "RRRR.", "BBBB."}},
      {Described(BT_CHECK), {"RRRR.", "RRRR.", "RRRR.", "RRRR.", "BBBB."}},
      {Described(BT_INPUTBOX), {"RRRR.", "GGGG.", "GGGG.", "GGGG.", "BBBB."}},
      {Described(BT_PROGRESSBAR, 2, 1), {"RRRRG", "RRRRG", "RRRRG", "RRRRG", "BBBBB"}},
  };
  for (const auto& [description, expected] : cases) {
    Clear('.');
    Quillmar.SetOverlayRedraw(1);
    const int id = Make(description);
    Rows seen;
    // Keeps row 1 of each frame, so that seen grows to the five rows of the case: away, over,
    // pressed, released and disabled.
    const auto frame = [&](int x, Uint8 buttons) {
      const int fired = Frame(x, 1, buttons);
      seen.push_back(Corner(5, 2)[1]);
      return fired;
    };
    EXPECT_THAT((std::array{frame(9, 0), frame(1, 0), frame(1, SDL_BUTTON_LMASK)}),
                ::testing::Each(-1));
    // The release fires the button, except for an input box or a progress bar; the mask tests for
    // both at once.
    EXPECT_EQ(frame(1, 0), description.type & (BT_INPUTBOX | BT_PROGRESSBAR) ? -1 : id);
    IButton->SetState(id, BS_DISABLED);
    Quillmar.SetOverlayRedraw(1);
    frame(1, SDL_BUTTON_LMASK);
    // The left button was down over the disabled button in the frame before, and its release must
    // fire nothing.
    EXPECT_EQ(Frame(1, 1), -1);
    EXPECT_EQ(seen, expected) << int{description.type};
    IButton->Remove();
  }
}

TEST_F(ButtonInput, TheMouseCountsStrictlyInsideTheHitBox) {
  AddTiles("a", 56, 3);
  const struct {
    Uint8 type;
    int first, last, bottom;
  } cases[] = {{BT_NORMAL, 3, 56, 6}, {BT_CHECK, 3, 57, 7}, {BT_SLIDER, 28, 32, 7}};
  // At (2, 5) the 56 by 3 tile covers columns 2 to 57 and rows 5 to 7. The normal button leaves
  // out the edge on each side, which gives columns 3 to 56 and row 6. The check button reaches one
  // column and one row further, and the slider takes just columns 28 to 32.
  for (const auto& [type, first, last, bottom] : cases) {
    const int id = Make(Described(type));
    IButton->SetPosition(id, 2, 5);
    EXPECT_THAT((std::array{Click(first, 6), Click(last, bottom)}), ::testing::Each(id));
    EXPECT_THAT((std::array{Click(first - 1, 6), Click(last + 1, 6), Click(first, 5),
                            Click(first, bottom + 1)}),
                ::testing::Each(-1));
    IButton->Remove();
  }
}

TEST_F(ButtonInput, AReleaseOfTheLeftButtonFiresTheLastVisibleButtonUnderIt) {
  const int lower = Make(Described(BT_NORMAL));
  IButton->SetLayer(3);
  Make(Described(BT_NORMAL));
  const int upper = Make(Described(BT_NORMAL));
  IButton->SetLayerVisibility(0, 7);

  // The place of the press does not matter: pressed outside and released inside fires, the reverse
  // does not. Of the two buttons in layer 3 the later one wins.
  Frame(9, 9, SDL_BUTTON_LMASK);
  EXPECT_EQ(Frame(1, 1), upper);
  Frame(1, 1, SDL_BUTTON_LMASK);
  EXPECT_EQ(Frame(9, 9), -1);
  Frame(1, 1, SDL_BUTTON_RMASK);
  EXPECT_EQ(Frame(1, 1), -1);
  IButton->SetLayerVisibility(3, -1);
  // With layer 3 hidden, the click reaches the button of layer 0 that lay beneath.
  EXPECT_EQ(Click(1, 1), lower);
  EXPECT_EQ(IButton->Draw(), -1);  // It is still in action, but no redraw is asked for.
}

TEST_F(ButtonInput, TheFrameLoopUpdatesButtonsAndDrawNeedsAScreen) {
  const int id = Make(Described(BT_NORMAL));
  SDL_WarpMouse(1, 1);
  Quillmar.Update();
  EXPECT_EQ(IButton->GetState(id), BS_SELECTED);
  Quillmar.Quit();
  Start();
  EXPECT_EQ(IButton->Draw(), -1);
  EXPECT_EQ(TakeLog(), " . [IButton->Draw()] Error: Quillmar.screen was not initialized.\n");
}

TEST_F(ButtonInput, ACheckButtonKeepsItsValueWhileDisabledUnlessDisabledTwice) {
  const int id = Make(Described(BT_CHECK));
  for (const int checked : {BS_PRESSED, BS_NORMAL, BS_PRESSED}) {
    Click(1, 1);
    EXPECT_EQ(IButton->GetState(id), checked);
  }
  Frame(1, 1);
  EXPECT_THAT(Corner(1, 1), ElementsAre("G"));

  // The steps run on one button, left checked by the clicks above, so their order counts. After a
  // single 16, setting 1 brings back 4, the value from before, and a later 1 is taken as it is.
  // After 16 twice, neither 1 nor 4 changes what is reported.
  const std::pair<signed char, int> steps[] = {{16, 16}, {1, 4},   {3, 4},  {1, 1},
                                               {16, 16}, {16, 16}, {1, 16}, {4, 16}};
  for (const auto& [state, reported] : steps) {
    IButton->SetState(id, state);
    EXPECT_EQ(IButton->GetState(id), reported);
  }
  EXPECT_EQ(Click(1, 1), -1);
}

TEST_F(ButtonInput, AHeldKeyFiresAgainAndAgainButIsNoClick) {
  const int id = Make({0, SDLK_F1, BT_CHECK, 0, 0, 0, 0, 0});
  IButton->SetCallback(
      id, [](int, int) { ADD_FAILURE(); }, 0, 0);
  std::string fired;
  // Frames lie 60 ticks apart. The first hold spans 120 ticks and fires nothing. The second starts
  // at index 4, fires at index 7 after 180 ticks and again at index 11.
  for (const char down : std::string("111011111111")) {
    Hold(SDLK_F1, down == '1');
    fired += Frame(9, 9) == id ? '!' : '.';
    ticks += 60;
  }
  EXPECT_EQ(fired, ".......!...!");
  EXPECT_EQ(IButton->GetState(id), BS_NORMAL);
}

TEST_F(ButtonInput, ACallbackGetsItsValuesAndMayRemoveTheButtons) {
  // The callback captures nothing and reaches the list through static storage, which outlives the
  // test and so is cleared first.
  static std::vector<int> calls;
  calls.clear();
  const int master = Make(Described(BT_CHECK), 1);
  IButton->SetCallback(
      master, [](int a, int b) { calls.push_back(a * b), IButton->RemoveAll(); }, 6, 7);
  const int first = IButton->Clone(master);
  IButton->Clone(master);
  // Both clones lie under the mouse. The first one's callback removes everything, so the second
  // adds no other 42, and the click still reports the first id although that button is gone.
  EXPECT_EQ(Click(1, 1), first);
  EXPECT_THAT(calls, ElementsAre(42));
}

TEST_F(ButtonInput, ACheckButtonPutInThePlaceOfTheOneClickedStaysUnchecked) {
  static int master = 0;
  static int replacement = 0;
  master = Make(Described(BT_CHECK), 1);
  IButton->SetCallback(
      master, [](int, int) { IButton->Remove(), replacement = IButton->Clone(master); }, 0, 0);
  const int clicked = IButton->Clone(master);
  // The callback empties the slot and fills it with a fresh clone, which gets the same id. A check
  // mark set by id after the callback would land on the newcomer.
  EXPECT_EQ(Click(1, 1), clicked);
  EXPECT_EQ(replacement, clicked);
  EXPECT_EQ(IButton->GetState(replacement), BS_NORMAL);
}

TEST_F(ButtonInput, ACallbackMayDisableItsButtonOrEndTheEngine) {
  const int id = Make(Described(BT_CHECK));
  IButton->SetCallback(
      id, [](int own, int) { IButton->SetState(own, BS_DISABLED); }, id, 0);
  Click(1, 1);
  // The callback disabled the button in the middle of its click. Enabling it again shows that the
  // click had checked it all the same.
  IButton->SetState(id, BS_NORMAL);
  EXPECT_EQ(IButton->GetState(id), BS_PRESSED);

  // That reports the buttons that are left, here one whose font is gone.
  auto font = std::make_unique<Quillmar_CFont>();
  font->Create(FontPicture(32).get());
  font->SetName("gone");
  const int box = Make(Described(BT_INPUTBOX));
  IButton->SetState(box, BS_DISABLED);
  IButton->SetFont(box, font.get());
  // The font goes before the box that uses it, yet the report at Quit has to name it, so the name
  // must not depend on the font object still being there.
  font.reset();
  IButton->SetCallback(
      id, [](int, int) { Quillmar.Quit(); }, 0, 0);
  EXPECT_EQ(Click(1, 1), id);
  EXPECT_THAT(TakeLog(), HasSubstr("Font: 'gone'"));
}

TEST_F(ButtonInput, ASliderFollowsTheMouseToTheNearestValue) {
  AddTiles("a", 62, 3, 2);
  const int id = Make(Described(BT_SLIDER, 3, 1));
  const auto knob = [] { return Corner(64, 1)[0].find('G'); };
  Frame(0, 0);
  EXPECT_EQ(knob(), 28);
  // Each entry holds the mouse column, the value and the knob's column. The knob travels 10
  // columns from 25 on, so value 2 of 3 puts it at 25 + 2 * 10 / 3 = 31, rounded down.
  const int values_and_knobs[][3] = {{26, 0, 25}, {27, 1, 28}, {34, 2, 31}, {36, 3, 35}};
  for (const auto& [x, value, place] : values_and_knobs) {
    EXPECT_EQ(Frame(x, 1, SDL_BUTTON_LMASK), -1);
    EXPECT_EQ(IButton->GetValue(id), value);
    EXPECT_EQ(knob(), place);
  }
  // Dragging reported -1 throughout; the release is what fires.
  EXPECT_EQ(Frame(36, 1), id);
  IButton->SetValue(id, -5);
  EXPECT_EQ(IButton->GetValue(id), 0);
  EXPECT_EQ(IButton->GetValue(Make(Described(BT_NORMAL, 3, 1))), -1);
}

TEST_F(ButtonInput, ASliderWithoutRangeOrLengthStaysAsItIs) {
  AddTiles("long", 60, 3);
  AddTiles("short", 50, 3);
  // One slider has no range, the other a tile of 50 columns instead of 60. Both are put into the
  // pressed state by hand, and Draw must leave the 7 alone, even above a range of 0.
  for (const int id : {Make(Described(BT_SLIDER, 0, 7), 0, "long"),
                       Make(Described(BT_SLIDER, 9, 7), 0, "short")}) {
    IButton->SetState(id, BS_PRESSED);
    IButton->Draw();
    EXPECT_EQ(IButton->GetValue(id), 7);
  }
}

TEST_F(ButtonInput, AnInputBoxTakesKeysWhileTheyFitAndKeepsThemFromTheButtons) {
  Quillmar_CFont font;
  font.Create(FontPicture(32).get());
  AddTiles("box", 16, 4);
  const int box = Make(Described(BT_INPUTBOX, 1, 1), 0, "box");
  IButton->SetPosition(Make(Described(BT_INPUTBOX), 0, "box"), 0, 20);  // An idle one after it.
  const int button = Make({0, SDLK_b, BT_NORMAL, 0, 40, 40, 0, 0});
  Type("a", 1, 1);
  EXPECT_EQ(Typed(), "");

  IButton->SetFont(box, &font);
  // The first backspace meets an empty box. The delete and backspace keys after the first b take
  // the text back to a, and the last b makes it ab. The button whose key is b stays normal, as the
  // box keeps the key from it.
  Type("\ba 1b\x7F\bb", 1, 1);
  EXPECT_EQ(Typed(), "ab");
  EXPECT_EQ(IButton->GetState(button), BS_NORMAL);

  Hold(SDLK_1, true);
  // The frames see the key down at 0, 50, 100 and 150 ticks, too short a time for a second 1.
  for (int frame = 0; frame < 4; ++frame, ticks += 50) Frame(1, 1);
  Hold(SDLK_1, false);
  EXPECT_EQ(Typed(), "ab1");

  for (const Uint32 time : {9500U, 9501U}) {
    // The rows differ in column 11 alone, B at 9500 and G one tick later: the mark behind the text
    // depends on the clock.
    ticks = time;
    Frame(1, 1);
    EXPECT_EQ(Corner(14, 2)[1], time == 9500 ? "GGRRGGGGGWGBGG" : "GGRRGGGGGWGGGG");
  }
  Frame(30, 30);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  AddTiles("wide", 200, 4);
  IButton->Remove();
  IButton->SetFont(Make(Described(BT_INPUTBOX), 0, "wide"), &font);
  Type(std::string(40, 'x'), 1, 1);
  EXPECT_EQ(Typed(), std::string(31, 'x'));
  IButton->Remove();
}

/// Buttons as a game's loop drives them at 20 logic frames a second: Update until a logic frame
/// has run, then Draw. The mouse lies over the first button; SDL's dummy drivers take no part in
/// the events that a test pushes, so each press and release came together, as in a tap.
class ButtonLoop : public ButtonInput {
 protected:
  ButtonLoop() {
    SDL_WarpMouse(1, 1);
    ITimeSystem->Init(0);
    // At 20 logic frames a second one lasts 50 ticks, the step that Fired takes.
    ITimeSystem->SetRate(60, 20);
  }

  static SDL_Event Event(Uint8 type, SDLKey key = SDLK_UNKNOWN) {
    SDL_Event event{};
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      event.key.type = type;
      event.key.keysym.sym = key;
    } else {
      event.button = {
          .type = type, .which = 0, .button = SDL_BUTTON_LEFT, .state = 0, .x = 1, .y = 1};
    }
    return event;
  }

  static void Queue(std::initializer_list<SDL_Event> events) {
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  /// Runs logic frames: ! for each after which Draw reported `id`, . for the others.
  static std::string Fired(int id, int frames) {
    std::string fired;
    for (int frame = 0; frame < frames; ++frame) {
      ticks += 50;
      ITimeSystem->Update();
      while (Quillmar.Update() != 0) continue;
      fired += IButton->Draw() == id ? '!' : '.';
    }
    return fired;
  }
};

TEST_F(ButtonLoop, AClickOfNoLengthFiresWhereverTheFrameLoopFindsIt) {
  const int id = Make(Described(BT_NORMAL));
  Fired(id, 1);
  const SDL_Event press = Event(SDL_MOUSEBUTTONDOWN);
  const SDL_Event release = Event(SDL_MOUSEBUTTONUP);
  const SDL_Event other{.user = {SDL_USEREVENT, 0, nullptr, nullptr}};
  const struct {
    const char* way;
    std::vector<SDL_Event> queued;
    int handed_over;  ///< Of those, to the game's record before the logic frame.
  } ways[] = {
      {"taken by Update", {press, release}, 0},
      {"handed to the game's record", {press, release}, 2},
      {"still in SDL's queue at the logic frame", {other, press, release}, 0},
  };
  for (const auto& [way, queued, handed_over] : ways) {
    SCOPED_TRACE(way);
    for (SDL_Event event : queued) ASSERT_EQ(SDL_PushEvent(&event), 0);
    for (int event = 0; event < handed_over; ++event) {
      SDL_Event record;
      EXPECT_EQ(Quillmar.Update(&record), 1);
    }
    // Press and release came together, yet each gets a frame of its own: the first shows the
    // press, the second fires and the third finds nothing left.
    EXPECT_EQ(Fired(id, 3), ".!.");
  }

  // A press that is held fires on its release, as ever.
  held_buttons = SDL_BUTTON_LMASK;
  Queue({press});
  EXPECT_EQ(Fired(id, 3), "...");
  EXPECT_EQ(IButton->GetState(id), BS_PRESSED);
  held_buttons = 0;
  // The press has had its frames already, so the release fires in the first one, not the second.
  Queue({release});
  EXPECT_EQ(Fired(id, 2), "!.");
}

TEST_F(ButtonLoop, AnInputBoxTypesEachKeyTapOfNoLengthOnce) {
  Quillmar_CFont font;
  font.Create(FontPicture(32).get());
  AddTiles("box", 40, 4);
  const int box = Make(Described(BT_INPUTBOX, 1, 1), 0, "box");
  IButton->SetFont(box, &font);
  for (const char key : std::string("ab1a")) {
    Queue(
        {Event(SDL_KEYDOWN, static_cast<SDLKey>(key)), Event(SDL_KEYUP, static_cast<SDLKey>(key))});
    // The tap must be neither lost nor repeated in the frames that follow it.
    Fired(box, 4);  // Long enough for the same key to type again.
  }
  EXPECT_EQ(Typed(), "ab1a");
}

}  // namespace
}  // namespace qlm::test
