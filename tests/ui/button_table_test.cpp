/*
 * Checks how buttons are loaded, created, cloned, removed and reported, by the ids returned and
 * the exact text of the log. An id tells where a button lives: the layer times 100 plus a place
 * from 1 to 32, or 1000 to 1099 for a master. TakeLog hands over the log and empties it, so a call
 * just before an action limits the next check to that action. Quillmar.numtiles and Info(0) show
 * whether failed or removed buttons leave anything behind.
 */
#include "support/button_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;

using Buttons = ButtonTest;

TEST_F(Buttons, AreLoadedFromABlockLaidOutByHand) {
  AddTiles("a", 54, 3, 2);
  // The block proper is 24 bytes, low bytes first, and the letters in it must not matter. The 2
  // and 1 at offset 12 are the position, which puts the R in column 2 of row 1; the 10 at offset
  // 16 is the range. The s suffix keeps the zeros, as a plain literal would end at the first one
  // when added to a string.
  Add("a", "BUT", "junk\xFF\xFF\x08j" + Le32(0) + "\2\0\1\0\x0A\0jj"s + Le32(99) + "surplus");
  IButton->SetLayer(2);
  ASSERT_EQ(IButton->Load(kPath, "a", 0), 201);
  EXPECT_THAT(TakeLog(),
              EndsWith(",'a',0,'game.dpf')] Info: created new button(201).\n"
                       " . [IButton->Load('a','game.dpf',0)] Info: added new button(201).\n"));
  // Loading keeps 99 although the range is 10; SetValue cuts the same number down to 10.
  EXPECT_EQ(IButton->GetValue(201), 99);
  IButton->SetValue(201, 99);
  EXPECT_EQ(IButton->GetValue(201), 10);
  IButton->Draw();
  EXPECT_THAT(Corner(3, 2), ElementsAre("...", "..R"));

  // With 7 instead of 0 the button becomes a master. Its id is 1000, while the message counts it
  // as 0.
  EXPECT_EQ(IButton->Load(handle, "a", 7), 1000);
  EXPECT_THAT(TakeLog(), HasSubstr(",'a',7,'game.dpf')] Info: created new button(0).\n"));
}

TEST_F(Buttons, WhatCannotBeLoadedSaysWhy) {
  // One byte less than the 24 that a block needs.
  Add("short", "BUT", std::string(23, 0));
  EXPECT_EQ(IButton->Load(handle, "missing", 0), -1);
  EXPECT_EQ(IButton->Load(handle, "short", 1), -1);
  // A null name fails without a message, so the log holds two lines for three calls.
  EXPECT_EQ(IButton->Load(handle, nullptr, 0), -1);
  EXPECT_EQ(TakeLog(),
            " . [IButton->Load('missing','game.dpf',0)] Error: button not found.\n"
            " . [IButton->Load('short','game.dpf',1)] Error: load 'BUT' block of DPF failed!.\n");
  // A file that is not there gives 0, not -1.
  EXPECT_EQ(IButton->Load("missing.dpf", "a", 0), 0);
}

TEST_F(Buttons, WhatCannotBeCreatedSaysWhyAndTakesNoSlot) {
  const std::string longest(24, 'n');
  AddTiles("partial", 1, 1);
  // A complex button needs this tile as well, so Create has to fail although the others are there.
  Delete("partial_s", "TILB2");
  const struct {
    sButtonDesc description;
    std::string name, error;
  } cases[] = {
      {Described(3), "a", "wrong parameters."},
      {Described(128), "a", "wrong parameters."},
      {{0, 0, BT_NORMAL, 0xFFFFFFFF, 0, 0, 0, 0}, "a", "wrong parameters."},
      {Described(BT_NORMAL), "", "wrong parameters."},
      {Described(BT_NORMAL), longest + "n", "button name too long, limit on 25 characters."},
      {Described(BT_COMPLEX), "partial", "we could not find valid tiles for this kind of button."},
  };
  for (const auto& [description, name, error] : cases) {
    EXPECT_EQ(IButton->Create(&description, name.c_str(), 0, handle), -1);
    EXPECT_THAT(TakeLog(), EndsWith(",'" + name + "',0,'game.dpf')] Error: " + error + "\n"));
  }
  EXPECT_EQ(IButton->Create(nullptr, "a", 0, handle), -1);
  // The failures leave no tile loaded, and the next button gets id 1, so they used up no slot. Its
  // name of 24 characters is the longest accepted, as 25 were refused above.
  EXPECT_EQ(Quillmar.numtiles, 0);
  EXPECT_EQ(Make(Described(BT_NORMAL), 0, longest.c_str()), 1);
}

TEST_F(Buttons, MastersAndLayersAreLimited) {
  const sButtonDesc button = Described(BT_NORMAL);
  for (int id = 1000; id < 1100; ++id) ASSERT_EQ(Make(button, 1), id);
  EXPECT_EQ(Make(button, 1), -1);
  EXPECT_THAT(TakeLog(),
              EndsWith("Warning: we have reached the maximum master buttons limit(100).\n"));

  IButton->SetLayer(7);
  // Places count from 1, so 32 buttons end at 732. The message counts clones from 0 and ends at
  // 31.
  for (int id = 701; id <= 732; ++id) ASSERT_EQ(IButton->Clone(1099), id);
  EXPECT_THAT(TakeLog(), EndsWith(" . [IButton->Clone(1099)] Info: added new clone button(31).\n"));
  // Begins at the bracket so that it fits behind the heads of both messages, the one for creating
  // and the one for cloning.
  const std::string full =
      "] Warning: we have reached maximum buttons number(32) in this layer(7).\n";
  EXPECT_EQ(Make(button), -1);
  EXPECT_EQ(IButton->Clone(1000), -1);
  EXPECT_THAT(TakeLog(), EndsWith(full + " . [IButton->Clone(1000)" + full));

  IButton->SetLayer(0);
  // Layers run from 0 to 7. If 8 or -1 were taken, the next button would not get id 1.
  for (const int ignored : {8, -1}) IButton->SetLayer(static_cast<signed char>(ignored));
  EXPECT_EQ(Make(button), 1);
  // Ids just outside what exists: 0 and 33 around layer 0, 700 and 733 around layer 7, 999 and
  // 1100 around the masters. Place 2 is within range but empty.
  for (const int unknown : {-1, 0, 2, 33, 100, 700, 733, 801, 999, 1100}) {
    EXPECT_EQ(IButton->GetState(unknown), -1) << unknown;
    EXPECT_EQ(IButton->GetSurface(unknown, BS_NORMAL), nullptr);
    EXPECT_EQ(IButton->Clone(unknown), -1);
  }
  TakeLog();
  // Button 1 exists but is no master.
  EXPECT_EQ(IButton->Clone(1), -1);
  EXPECT_EQ(TakeLog(), " . [IButton->Clone(1)] Error: master button not found\n");
}

TEST_F(Buttons, ClonesShareTheirMastersTilesAndRemoveTakesOneLayer) {
  const int master = Make(Described(BT_COMPLEX), 1);
  const int own = Make(Described(BT_NORMAL));
  IButton->SetLayer(1);
  const int clone = IButton->Clone(master);
  // Four tiles for the complex master and three for the normal button; the clone adds none.
  EXPECT_EQ(Quillmar.numtiles, 7);
  // The count adds masters, clones and working buttons, and a clone belongs to the last two: 1 + 1
  // + 2 = 4.
  EXPECT_EQ(IButton->Info(0), 4);
  EXPECT_EQ(IButton->GetSurface(clone, BS_SELECTED), IButton->GetSurface(master, BS_SELECTED));
  EXPECT_THAT(Look(IButton->GetSurface(clone, BS_DISABLED)), ::testing::Each("BBBB"));
  EXPECT_FALSE(IButton->GetSurface(own, BS_SELECTED) || IButton->GetSurface(own, BS_ACTION));

  TakeLog();
  IButton->Remove();
  EXPECT_EQ(TakeLog(), " . [IButton->Remove()] Info: 1 buttons of layer 1 were deleted.\n");
  // The master outlives Remove, and the new clone takes the freed place and with it the old id.
  EXPECT_EQ(IButton->Clone(master), clone);
  IButton->RemoveAll();
  EXPECT_THAT(TakeLog(), EndsWith(" . [IButton->FreeMaster(-1)] Info: master button deleted.\n"));
  EXPECT_EQ(IButton->Info(0) + Quillmar.numtiles, 0);
}

TEST_F(Buttons, ThoseLeftAtQuitAreReportedInFull) {
  // At 4 bytes a pixel this tile takes 16 * 32 * 4 = 2048 bytes, the 2 Kb of the report. With 4
  // bytes for the 1x1 tile and 48 for each of the two 4x3 ones that makes 2148, reported as 2.1
  // Kbytes.
  const SurfacePtr faint = Keyed(Blank(16, 32, 24));
  SDL_SetAlpha(faint.get(), SDL_SRCALPHA, 9);
  Add("m_n", "TILB2", demo::EncodeTile(*faint));
  Add("m_p", "TILB2", demo::EncodeTile(*Blank(1, 1, kRgba)));
  const int master = Make({0, SDLK_F1, BT_COMPLEX, 0x0000FF, 3, 4, 0, 0}, 1, "m");
  IButton->SetLayer(1);
  for (int i = 0; i < 2; ++i) IButton->Clone(master);
  IButton->SetState(102, BS_DISABLED);
  Make(Described(BT_INPUTBOX));
  TakeLog();
  // Nothing was removed, so Quit finds 1 master, 2 clones and 3 working buttons. The clones count
  // twice, which gives the 6 of the warning.
  Quillmar.Quit();

  const std::string plain = "Alpha blending: disabled - Colorkey: disabled\n";
  // A clone is reported with its master's id and no tiles, since those are listed under the
  // master.
  const auto clone = [](const std::string& id, const std::string& state) {
    return "\n        > Button name 'm' - ID '" + id +
           "':\n"
           "          + Type: 'Complex button' - Visible: 'yes' - Position: (3,4) - SelectBox: "
           "255\n"
           "          + State: '" +
           state +
           "' - Last state: 'Normal' - Range: 0 - Value: 0\n"
           "          + Associated key: 'f1' - Mouse sensibility: ' left ' buttons.\n"
           "          + Cloned button. MasterID '1000'.\n";
  };
  // The input box has tiles of its own, listed under it and indented two columns deeper than a
  // master's.
  const auto tile = [&](const std::string& state) {
    return "          + " + state +
           " state button of 0 Kb located at system memory\n"
           "            Size: 4x3 - Color depth: 32bits\n            " +
           plain;
  };
  EXPECT_THAT(
      TakeLog(),
      HasSubstr(
          " . [IButton] Warning! your application has left 6 buttons without deleting.\n"
          "\n . IButton information:\n"
          "\n   - Masterbuttons: 1 - Cloned buttons: 2 - Total working buttons: 3 - Current layer "
          "1.\n"
          "\n   - Dumping Master button list:\n"
          "\n     -> Button name 'm' - MasterID '1000':\n"
          "        + Cloned buttons: 2 - Saved memory: 2.1 Kbytes\n"
          "        + Type: 'Complex button' - Visible: 'yes' - Position: (3,4) - SelectBox: 255\n"
          "        + State: 'Normal' - Last state: 'Normal' - Range: 0 - Value: 0\n"
          "        + Associated key: 'f1' - Mouse sensibility: ' left ' buttons.\n"
          "        + Normal state button of 2 Kb located at system memory\n"
          "          Size: 16x32 - Color depth: 32bits\n"
          "          Alpha blending: per-surface (9) - Colorkey: RGB(255,0,255)\n"
          "        + Press state button of 0 Kb located at system memory\n"
          "          Size: 1x1 - Color depth: 32bits\n"
          "          Alpha blending: per-pixel - Colorkey: disabled\n"
          "        + Select state button of 0 Kb located at system memory\n"
          "            Size: 4x3 - Color depth: 32bits\n          " +
          plain +
          "        + Off state button of 0 Kb located at system memory\n"
          "          Size: 4x3 - Color depth: 32bits\n          " +
          plain +
          "\n     -> Total saved memory: 2.1 KBytes\n"
          "\n   - Dumping Working layer list:\n"
          "\n     -> Layer 0 - Hidden state\n"
          "\n     -> Layer 1 - Visible state\n" +
          clone("101", "Normal") + clone("102", "Disabled") +
          "\n        > Button name 'a' - ID '103':\n"
          "          + Type: 'Input box' - Visible: 'yes' - Position: (0,0) - SelectBox: 0\n"
          "          + State: 'Normal' - Last state: 'Normal' - Font: 'none' - Value: ''\n"
          "          + Associated key: 'none' - Mouse sensibility: ' left ' buttons.\n" +
          tile("Normal") + tile("Press") + tile("Off") + "\n     -> Layer 2 - Hidden state\n"));
  // Quit frees the tiles even of buttons that were left behind.
  EXPECT_EQ(Quillmar.numtiles, 0);
}

}  // namespace
}  // namespace qlm::test
