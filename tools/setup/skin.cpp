/*
 * Loads the pictures, sounds and buttons that the layout names, and frees them again. LoadGUI
 * passes one Loader through all the steps; after the first failure it skips the remaining loads,
 * and LoadGUI returns the name that failed. The master check and radio buttons must be loaded
 * before the tabs, which clone them. Positions and states are set at the end, from the tables in
 * GUI.
 */
#include "setup/skin.h"

#include <span>
#include <utility>

#include "setup/build.h"

namespace setup {
namespace {

// Holds the main buttons and the tab buttons, which stay visible while SetTab switches the layers
// of the tabs.
constexpr signed char kFrameLayer = 0;

/// Loads resources until one fails, and keeps the name of that.
class Loader {
 public:
  const char* failure() const { return failure_; }

  /// @param load Takes the name, and tells whether it worked.
  template <class Load>
  void Try(const std::string& name, Load load) {
    // failure_ points into name, so the string must last until LoadSkin has logged it; the callers
    // here pass members of Skin and GUI.
    if (!failure_ && !load(name.c_str())) failure_ = name.c_str();
  }

  void Button(int& id, const std::string& block, bool master = false) {
    Try(block,
        [&](const char* name) { return (id = IButton->Load(kSkinPackage, name, master)) > 0; });
  }

  void Check(sSetupButton& button) { Clone(button, Skin.checkid, Skin.check); }
  void Radio(sSetupButton& button) { Clone(button, Skin.radioid, Skin.radio); }

  /// Loads the button of a tab, and goes on in that tab's layer.
  void BeginTab(Tab tab, const std::string& block) {
    // The tab's button goes into the frame layer, so that it can be clicked while its tab is
    // hidden. Loads that follow land in the tab's own layer, so this call must come first for each
    // tab.
    IButton->SetLayer(kFrameLayer);
    Button(GUI.buttons[tab][kTabButton].id, block);
    IButton->SetLayer(LayerOf(tab));
  }

 private:
  void Clone(sSetupButton& button, int master, const std::string& block) {
    // A failed clone is reported under the name of its master's block.
    Try(block, [&](const char*) { return (button.id = IButton->Clone(master)) > 0; });
  }

  const char* failure_ = nullptr;
};

void LoadPictures(Loader& load) {
  load.Try(Skin.cursor, [](const char* name) {
    return (GUI.cursor = ICursor->Load(kSkinPackage, name, 0)) != kNone;
  });
  const auto background = [&](Tab tab, const std::string& block) {
    load.Try(block, [tab](const char* name) {
      GUI.background[tab].reset(IImage->Load(kSkinPackage, name));
      return GUI.background[tab] != nullptr;
    });
  };
  background(kGeneralTab, Skin.bggeneral);
  background(kVideoTab, Skin.bgvideo);
  background(kAudioTab, Skin.bgaudio);

  GUI.logo = std::make_unique<Quillmar_CSprite>();
  load.Try(GUI.logoname,
           [](const char* name) { return GUI.logo->Load(kSkinPackage, name, "SPR2"); });
  // Runs even if the logo did not load, so the sprite has to be created outside Try.
  GUI.logo->SetPosition(GUI.logox, GUI.logoy);

  GUI.font = std::make_unique<Quillmar_CFont>();
  load.Try(Skin.font, [](const char* name) { return GUI.font->Load(kSkinPackage, name); });
}

void LoadSounds(Loader& load) {
  if (!ISoundFX->IsInit()) return;
  load.Try(Skin.click, [](const char* name) {
    return (GUI.click = ISoundFX->SoundLoad(kSkinPackage, name)) != kNone;
  });
  load.Try(Skin.music, [](const char* name) {
    return (GUI.music = ISoundFX->MusicLoad(kSkinPackage, name)) != kNone;
  });
}

void LoadGeneralTab(Loader& load) {
  load.BeginTab(kGeneralTab, Skin.tabgeneral);
  load.Check(General(kMtFriendly));
  load.Button(General(kBenchmark).id, Skin.benchmark);
  for (std::size_t i = 0; i < GUI.custom.size(); ++i) {
    // Slot i belongs to entry kFirstCustom + i even when earlier slots are empty and skipped.
    if (GUI.custom[i].type != kNone) load.Button(General(kFirstCustom + i).id, GUI.custom[i].name);
  }
}

void LoadVideoTab(Loader& load) {
  load.BeginTab(kVideoTab, Skin.tabvideo);
  // Just the renderers of this build get a button; LabelOption passes over the others, which have
  // no surface.
  for (const VideoEntry renderer : kBuild.renderers) load.Radio(Video(renderer));
  for (std::size_t i = 0; i < GUI.resolution.size(); ++i) load.Radio(Video(kFirstResolution + i));
  for (const Choices group : {Choices(kDepths), Choices(kWindowModes), Choices(kAccelerations)}) {
    for (const Choice& choice : group) load.Radio(Video(choice.entry));
  }
}

void LoadAudioTab(Loader& load) {
  load.BeginTab(kAudioTab, Skin.tabaudio);
  load.Check(Audio(kAudioEnabled));
  // Relies on the order of the entries: all from kFormat8 to kMultichannel, both included, become
  // radio buttons.
  for (std::size_t entry = kFormat8; entry <= kMultichannel; ++entry) load.Radio(Audio(entry));
  load.Button(Audio(kMusicVolume).id, Skin.slider);
  load.Button(Audio(kSoundVolume).id, Skin.slider);
}

void Place(std::span<const sSetupButton> buttons) {
  for (const sSetupButton& button : buttons) {
    IButton->SetPosition(button.id, button.x, button.y);
    // Sets the layout's state for the first time. ResetTab sets it again, and that second
    // disabling is what keeps a ruled-out option from being pressed later.
    button.Set(button.state);
  }
}

}  // namespace

const char* LoadGUI() {
  Loader load;
  LoadPictures(load);

  IButton->SetLayer(kFrameLayer);
  load.Button(GUI.mainbuttons[kExit].id, Skin.exit);
  load.Button(GUI.mainbuttons[kPlay].id, Skin.play);
  load.Button(GUI.mainbuttons[kSave].id, Skin.save);
  LoadSounds(load);

  load.Button(Skin.checkid, Skin.check, /*master=*/true);
  load.Button(Skin.radioid, Skin.radio, /*master=*/true);
  LoadGeneralTab(load);
  LoadVideoTab(load);
  LoadAudioTab(load);

  Place(GUI.mainbuttons);
  for (const ButtonTable& table : GUI.buttons) Place(table);
  IButton->SetLayerVisibility(kFrameLayer, 1);
  return load.failure();
}

void FreeGUI() {
  GUI.background = {};
  GUI.logo.reset();
  // The exchange stores kNone before the call, so GUI keeps no handle to something already freed.
  ICursor->Delete(std::exchange(GUI.cursor, kNone));
  ISoundFX->SoundFree(std::exchange(GUI.click, kNone));
  ISoundFX->MusicFree(std::exchange(GUI.music, kNone));
  IButton->RemoveAll();
  GUI.font.reset();
}

}  // namespace setup
