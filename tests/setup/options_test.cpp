/*
 * Clicks through the tabs of the opened program and checks which buttons are pressed or disabled,
 * what reaches Config, and when Save and Play can be used. Open() clears Config before it loads
 * the options, so values seen after a second Open() come from the stored file or the defaults, not
 * from the clicks before it. Tests that change the layout do so before Open(), which parses it.
 */
#include "setup_test.h"
#include "support/host.h"

namespace setup {
namespace {

class Options : public SetupTest {
 protected:
  static void Save() {
    EXPECT_TRUE(IsEnabled(kSave));
    ClickOn(GUI.mainbuttons[kSave]);
  }

  /// Starts with a stored configuration that `change` has made out of the defaults.
  void OpenWith(void (*change)()) {
    ApplyDefaultConfig();
    change();
    // Config is only the way into the file here: Open() clears it, so the test meets what was
    // stored and loaded again.
    ASSERT_EQ(Quillmar.SaveConfig("config.dpf", "config.xml", &Config), 1);
    Open();
  }
};

TEST_F(Options, EachRendererRulesOutWhatItCannotDo) {
  struct Case {
    Uint8 renderer, window, accel;
    const char* shown;  ///< Depths, accelerations and window modes.
  };
  // In the first row OpenGL takes no software acceleration, so the choice moves on to hardware
  // smooth, "-*o", and the window mode stays, "*oo". The depths are open in full screen only: X11
  // has no full screen here, falls back to a window and so shows "---" as well.
  const Case cases[] = {
      {RENDER_OPENGL, WINDOW_NORMAL, ACCEL_SOFTWARE, "--- -*o *oo"},
      {RENDER_OPENGL, WINDOW_FULLSCREEN, ACCEL_HARDSPEED, "o*o -o* o*o"},
      {RENDER_WINDIB, WINDOW_FULLSCREEN, ACCEL_HARDSPEED, "o*o *-- o*o"},
      {RENDER_QUARTZ, WINDOW_NOFRAME, ACCEL_HARDSMOOTH, "--- *-- oo*"},
      {RENDER_DIRECTX, WINDOW_NOFRAME, ACCEL_HARDSPEED, "--- *-- oo*"},
      {RENDER_DIRECTX, WINDOW_FULLSCREEN, ACCEL_HARDSPEED, "o*o oo* o*o"},
      {RENDER_X11, WINDOW_FULLSCREEN, ACCEL_HARDSPEED, "--- *-- *-o"},
      {RENDER_FBCON, WINDOW_NORMAL, ACCEL_SOFTWARE, IsMacOs() ? "o*o *oo -*o" : "o*o -*o -*-"}};
  Open();
  for (const Case& each : cases) {
    // Set anew for each row, because the click on the renderer before may have moved these
    // choices.
    Config.window = each.window;
    Config.accel = each.accel;
    Config.colordepth = 16;
    ClickOnRenderer(each.renderer);
    EXPECT_EQ(States(kVideoTab, kDepth8, kDepth32) + " " +
                  States(kVideoTab, kSoftware, kHardSpeed) + " " +
                  States(kVideoTab, kWindow, kNoFrame),
              each.shown)
        << int{each.renderer};
  }
}

TEST_F(Options, SaveWaitsForARendererOfThisBuildAndInFullScreenForADepth) {
  Open();
  ClickOnRenderer(IsMacOs() ? RENDER_DIRECTX : RENDER_X11);
  ClickOn(kVideoTab, {});
  EXPECT_FALSE(IsEnabled(kSave));
  ClickOn(kVideoTab, {kOpenGl});
  EXPECT_TRUE(IsEnabled(kSave));
  ClickOn(kVideoTab, {kFullScreen});
  EXPECT_FALSE(IsEnabled(kSave));
  ClickOn(kVideoTab, {kDepth16, kDepth16});  // A second click must not release a radio button.
  Save();
  Open();
  EXPECT_EQ(States(kVideoTab, kDepth8, kNoFrame), "o*o-*oo*o");
}

TEST_F(Options, ResolutionsAreToldApartByBothSides) {
  Edit("width=.(800)", "640");
  // A height of 400 belongs to none of the four entries, so none is pressed, yet Save stays
  // enabled. The click on the second entry then sets a height of 600 and presses that one alone.
  OpenWith([] { Config.resolutiony = 400; });
  ClickOn(kVideoTab, {});
  EXPECT_EQ(States(kVideoTab, kFirstResolution, kFirstResolution + 3), "oooo");
  EXPECT_TRUE(IsEnabled(kSave));
  ClickOn(kVideoTab, {kFirstResolution + 1});
  EXPECT_EQ(States(kVideoTab, kFirstResolution, kFirstResolution + 3), "o*oo");
  EXPECT_EQ(Config.resolutiony, 600);
  EXPECT_TRUE(IsEnabled(kSave));
}

TEST_F(Options, AChoiceThatTheLayoutDisablesStaysDisabled) {
  for (const char* element : {"vidresolution1", "vidaccelhardsmooth", "butfreq11", "mtfriendly"}) {
    Disable(element);
  }
  Open();
  ClickOn(kVideoTab, {kOpenGl, kFirstResolution, kHardSmooth});
  // Switching the sound off and on again disables and enables the whole group, which must not
  // bring back the 11 kHz button that the layout rules out.
  ClickOn(kAudioTab, {kFreq22, kFreq11, kAudioEnabled, kAudioEnabled, kFreq11});
  ClickOn(kGeneralTab, {kMtFriendly});
  EXPECT_EQ(States(kVideoTab, kFirstResolution, kFirstResolution + 1), "-o");
  EXPECT_EQ(States(kVideoTab, kSoftware, kHardSpeed), "--o");
  EXPECT_EQ(States(kAudioTab, kFreq44, kFreq11), "o*-");
  EXPECT_EQ(States(kGeneralTab, kMtFriendly, kMtFriendly), "-");

  // Acceleration and resolution are both without a choice now, and Save has to wait for the second
  // of the two clicks. The "+ 0" turns the enumerator into an integer, as both items of the list
  // need one type.
  for (const std::size_t entry : {kHardSpeed + 0, kFirstResolution + 1}) {
    EXPECT_FALSE(IsEnabled(kSave));
    ClickOn(kVideoTab, {entry});
  }
  EXPECT_TRUE(IsEnabled(kSave));
}

TEST_F(Options, TheAudioChoicesComeBackAfterSoundWasOffAndAfterARestart) {
  Open();
  // The click on kMono comes while the sound is off and must leave no trace: the choices made
  // before it are the ones that return.
  ClickOn(kAudioTab, {kFormat16, kFormat8, kFreq44, kMultichannel, kAudioEnabled, kMono});
  EXPECT_EQ(States(kAudioTab, kAudioEnabled, kSoundVolume), "o----------");
  ClickOn(kAudioTab, {kAudioEnabled});
  EXPECT_EQ(States(kAudioTab, kAudioEnabled, kSoundVolume), "**o*oooo*oo");
  Save();
  Open();
  EXPECT_EQ(States(kAudioTab, kAudioEnabled, kSoundVolume), "**o*oooo*oo");
}

TEST_F(Options, TheVolumesSurviveASaveWhileTheSlidersAreOutOfUse) {
  const std::string original = layout;
  for (const std::string disabled : {"", "audio", "butaudioenabled"}) {
    layout = original;
    if (!disabled.empty()) Disable(disabled);
    // With the sound off the sliders are disabled, and a save that took the volumes from them
    // could lose 33 and 244.
    OpenWith([] { Config.enable = 0, Config.musicvol = 33, Config.soundvol = 244; });
    Save();
    Open();
    EXPECT_EQ(Config.musicvol, 33) << disabled;
    EXPECT_EQ(Config.soundvol, 244) << disabled;
  }
}

TEST_F(Options, TabsThatTheLayoutDisablesNeitherOpenNorBlockSave) {
  Disable("video");
  Disable("audio");
  Open();
  for (const Tab tab : {kVideoTab, kAudioTab}) ClickOn(tab, {});
  ClickOn(kGeneralTab, {kMtFriendly});
  EXPECT_EQ(GUI.tab, kGeneralTab);
  EXPECT_TRUE(IsEnabled(kSave));
}

TEST_F(Options, MtFriendlyIsCheckedWithTheStoredValueOrElseWithOne) {
  OpenWith([] { Config.mtfriendly = 7; });
  // The first click clears the box and the second checks it again, which has to bring back the
  // stored 7 and not a plain 1. Once 0 has been saved, there is no such value left, and checking
  // gives 1.
  ClickOn(kGeneralTab, {kMtFriendly, kMtFriendly});
  EXPECT_EQ(Config.mtfriendly, 7);
  ClickOn(kGeneralTab, {kMtFriendly});
  Save();
  Open();
  EXPECT_EQ(Config.mtfriendly, 0);
  ClickOn(kGeneralTab, {kMtFriendly});
  EXPECT_EQ(Config.mtfriendly, 1);
}

TEST_F(Options, ALayoutThatRulesOutTheChoiceStartsWithSaveDisabledUntilAnotherIsMade) {
  struct Case {
    std::string element;  ///< Of the choice that the layout rules out.
    Tab tab;
    std::size_t other;  ///< What the player can choose instead.
  };
  // Each element is the choice that the defaults make. For the software acceleration the way out
  // is another renderer: OpenGL moves the choice to an acceleration that is still allowed.
  const Case cases[] = {
      {IsMacOs() ? "vidrenderer_quartz" : "vidrenderer_windib", kVideoTab, kOpenGl},
      {"vidresolution1", kVideoTab, kFirstResolution + 1},
      {"vidaccelsoftware", kVideoTab, kOpenGl},
      {"vidmodewindow", kVideoTab, kNoFrame},
      {"butformat8", kAudioTab, kFormat16},
      {"butfreq11", kAudioTab, kFreq44},
      {"butmono", kAudioTab, kMultichannel}};
  const std::string original = layout;
  Open();
  EXPECT_TRUE(IsEnabled(kSave));
  for (const auto& [element, tab, other] : cases) {
    layout = original;
    Disable(element);
    Open();
    EXPECT_FALSE(IsEnabled(kSave)) << element;
    ClickOn(GUI.mainbuttons[kSave]);
    // No case clicks on an enabled Save, so the file can't be left over from an earlier one.
    EXPECT_FALSE(std::filesystem::exists("config.dpf")) << element;
    ClickOn(tab, {other});
    EXPECT_TRUE(IsEnabled(kSave)) << element;
  }
}

TEST_F(Options, ASaveThatIsDisabledAtStartIsShownSo) {
  Disable("vidresolution1");
  Open();
  ClickOn(GUI.mainbuttons[kSave]);
  const std::string shown = PixelBytes(*Quillmar.screen);
  // Forces a full redraw, which must change nothing: the disabled look was already on the screen
  // before it.
  Quillmar.SetOverlayRedraw(1);
  IButton->Draw();
  EXPECT_FALSE(IsEnabled(kSave));
  EXPECT_TRUE(PixelBytes(*Quillmar.screen) == shown);
}

TEST_F(Options, PlayWaitsForASaveThatWorked) {
  Edit("(config.dpf)", "");  // A plain file.
  Open();
  {
    // Lives for this one save, which fails at 100 bytes. The limit has to be gone again before the
    // second Save, which is to succeed.
    const FullDisk full(100);
    Save();
  }
  EXPECT_FALSE(IsEnabled(kPlay));
  Save();
  EXPECT_TRUE(IsEnabled(kPlay));
  Open();
  EXPECT_TRUE(IsEnabled(kPlay));
}

}  // namespace
}  // namespace setup
