#pragma once

#include "support/media_test.h"

namespace qlm::test {

class ButtonTest : public MediaTest {
 protected:
  ButtonTest() { Internals::Of(Quillmar).keys = SDL_GetKeyState(nullptr); }

  /// Stores plain tiles: the normal one red, press green, off blue and select cyan.
  void AddTiles(const std::string& name, int width, int height, int press_width = 0) {
    for (const std::string tile : {"nR", "pG", "oB", "sC"}) {
      const int own_width = tile[0] == 'p' && press_width ? press_width : width;
      const Rows rows(static_cast<std::size_t>(height),
                      std::string(static_cast<std::size_t>(own_width), tile[1]));
      Add(name + "_" + tile[0], "TILB2", demo::EncodeTile(*Paint(rows, 24)));
    }
  }

  /// A button with tiles of 4x3, unless `name` has others already.
  int Make(const sButtonDesc& description, char master = 0, const char* name = "a") {
    AddTiles(name, 4, 3);
    TakeLog();
    return IButton->Create(&description, name, master, handle);
  }

  static sButtonDesc Described(Uint8 type, Uint16 range = 0, int value = 0) {
    return {0, 0, type, 0, 0, 0, range, value};
  }

  /// One logic frame and one render frame, with the mouse there. @return What Draw gave.
  static int Frame(int x, int y, Uint8 buttons = 0) {
    Quillmar.mousex = x;
    Quillmar.mousey = y;
    Quillmar.mouseoldbuttons = std::exchange(Quillmar.mousebuttons, buttons);
    IButton->Update();
    const int fired = IButton->Draw();
    Redraw& redraw = Internals::Of(Quillmar).redraw;
    if (redraw == Redraw::kOnce) redraw = Redraw::kNever;
    return fired;
  }

  static int Click(int x, int y) { return Frame(x, y, SDL_BUTTON_LMASK), Frame(x, y); }
};

}  // namespace qlm::test
