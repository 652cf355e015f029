/*
 * Opens the program's window with resources taken out of the skin or exchanged, and checks what
 * LoadGUI reports, what is drawn, and how long the benchmark runs and what it scores. Time comes
 * from the test clock `ticks`, so no test waits for real seconds.
 */
#include "setup/benchmark.h"
#include "setup_test.h"

namespace setup {
namespace {

using Window = SetupTest;

TEST_F(Window, TheFirstResourceThatIsMissingIsNamed) {
  const std::string logo = IsMacOs() ? "quill_logo_mac" : "quill_logo_win";
  // Last to first, and each stays missing.
  const std::pair<std::string, std::string> blocks[] = {
      {"quill_slider", "BUT"}, {"quill_readme", "BUT"},  {"quill_radio", "BUT"},
      {"quill_music", "MUS"},  {"quill_exit", "BUT"},    {"quill_font", "FONT2"},
      {logo, "SPR2"},          {"quill_bgvideo", "IMG"}, {"quill_cursor", "IMG"}};
  // The music is asked for only with an open sound device; without this, deleting quill_music
  // would go unnoticed.
  ASSERT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 2, 256), 1);
  for (const auto& [name, type] : blocks) {
    ASSERT_EQ(Parse(), 0);
    Delete(name, type);
    EXPECT_STREQ(LoadGUI(), name.c_str());
  }
  Close();
  // The last LoadGUI stopped partway, and Close() has to clear up after that too.
  EXPECT_EQ(IButton->Info(0), 0);
}

TEST_F(Window, WithoutASoundDeviceNoSoundsAreNeeded) {
  Delete("quill_click", "SND");
  Delete("quill_music", "MUS");
  Open();
  EXPECT_EQ(HandleClick(GUI.mainbuttons[kExit].id), Next::kQuit);
}

TEST_F(Window, AnotherSkinGetsItsLabelsBesideItsButtonsAndATabLeavesNothingBehind) {
  const auto plain = [](char letter) {
    return demo::EncodeImage(*Paint(Rows(400, std::string(430, letter)), 8));
  };
  Replace("quill_bgvideo", "IMG", plain('Y'));
  Replace("quill_bgaudio", "IMG", plain('.'));
  Replace("quill_font", "FONT2", demo::EncodeFont(*FontPicture(24)));
  // AddTiles does not replace a tile that exists, so the skin's own have to go first.
  for (const char* tile : {"quill_radio_n", "quill_radio_p", "quill_radio_o"})
    Delete(tile, "TILB2");
  AddTiles("quill_radio", 2, 4);
  Open();

  ClickOn(kVideoTab, {});
  const std::string first_visit = PixelBytes(*Quillmar.screen);
  EXPECT_EQ(Look(Quillmar.screen, {13, 9, 1, 1}), Rows{"Y"});  // Under the logo.
  ClickOn(kAudioTab, {});
  const sSetupButton& button = Audio(kFormat8);
  // "GG" is the pressed tile, 2 wide and 4 high, and the label follows to its right on the plain
  // background.
  EXPECT_EQ(
      Look(Quillmar.screen, {static_cast<Sint16>(button.x), static_cast<Sint16>(button.y), 20, 4}),
      (Rows{"GG..................",  //
            "GG..................",  //
            "GG......W.GGG.W.W.W.",  // "8bits", whose first cell begins with a gap.
            "GG......W.GGG.W.W.W."}));
  ClickOn(kVideoTab, {});
  EXPECT_TRUE(PixelBytes(*Quillmar.screen) == first_visit);
}

TEST_F(Window, TheBenchmarkTakesEightSecondsAndShowsItsPoints) {
  Open();
  const std::string before = PixelBytes(*Quillmar.screen);
  const Uint32 start = ticks;
  ticks_per_reading = 250;
  Benchmark();
  // Each of the eight parts runs for a second and may overshoot by one reading of 250, which makes
  // 10000 in all.
  EXPECT_NEAR(ticks - start, 8 * (1000 + 250), 1000);
  EXPECT_EQ(GUI.points, 32);  // A quarter of four checksums of 32 megabytes.
  EXPECT_FALSE(PixelBytes(*Quillmar.screen) == before);
}

TEST(BenchmarkPoints, AreWeighedSumsThatDoNotOverflow) {
  EXPECT_EQ(BenchmarkPoints({}), 0);
  EXPECT_EQ(BenchmarkPoints({4'039'999, 10, 8'000'000, {}}), 20 + 80 + 40);
  EXPECT_EQ(BenchmarkPoints({.blits = {250'000, 125'000, 62'500, 31'250, 16'000}}), 175);
  // 2'500'000'000 is beyond a signed 32-bit integer, and doubling it would already overflow an
  // unsigned one, so the weighing needs a wider type.
  EXPECT_EQ(BenchmarkPoints({.blits = {0, 0, 0, 0, 2'500'000'000}}), 5'600'000);
}

}  // namespace
}  // namespace setup
