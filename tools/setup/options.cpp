/*
 * Moves the player's settings between the game's document, Config and the buttons. Loading puts
 * the defaults down first, reads the document over them, and then lets the rules of the tabs
 * correct Config and press the matching buttons. Validate compares Config with the buttons, so it
 * has to run after both are up to date.
 */
#include "setup/options.h"

#include "setup/build.h"

namespace setup {

void LoadOptions() {
  ApplyDefaultConfig();
  if (!Quillmar.LoadConfig(GUI.setupdpf.c_str(), GUI.setupxml.c_str(), &Config)) {
    GUI.mainbuttons[kPlay].Set(BS_DISABLED);
  }
  // Keeps the document's value for ClickOnMT: with 3, clearing the check box stores 0 and setting
  // it again brings back 3. A document with 0 gives 1, so the box can still switch the option on.
  GUI.mtvalue = std::max<Sint8>(Config.mtfriendly, 1);
  ApplyConfigGeneral();
  ApplyConfigVideo();
  ApplyConfigAudio();
  Validate();  // A layout can rule out what the document or the defaults chose.
}

void SaveOptions() {
  if (GUI.volumes_shown) {
    Config.musicvol = static_cast<Uint8>(IButton->GetValue(Audio(kMusicVolume).id));
    Config.soundvol = static_cast<Uint8>(IButton->GetValue(Audio(kSoundVolume).id));
  }
  // ApplyConfigVideo does this too, but not when the layout disables the Video tab; the default
  // depth of 32 would then be saved for a window.
  if (Config.window != WINDOW_FULLSCREEN) Config.colordepth = 0;
  if (Quillmar.SaveConfig(GUI.setupdpf.c_str(), GUI.setupxml.c_str(), &Config)) {
    GUI.mainbuttons[kPlay].Set(BS_NORMAL);
  }
}

void Validate() {
  const bool allowed = IsVideoShownAsChosen() && IsAudioShownAsChosen();
  GUI.mainbuttons[kSave].Set(allowed ? BS_NORMAL : BS_DISABLED);
}

void ResetTab(Tab tab) {
  for (const sSetupButton& button : std::span(GUI.buttons[tab]).subspan(kTabButton + 1)) {
    button.Set(button.state);
  }
}

bool IsShownAsChosen(Tab tab, Choices choices, int value) {
  const Choice* choice = FindChoice(choices, &Choice::value, value);
  // A value without a choice has no button that could show it, so it counts as shown.
  return !choice || GUI.buttons[tab][choice->entry].Is(BS_PRESSED);
}

void ApplyDefaultConfig() {
  Config = {.title = Config.title,
            .icon = Config.icon,
            .mtfriendly = 1,
            .renderer = kBuild.renderer,
            .accel = ACCEL_SOFTWARE,
            .window = WINDOW_NORMAL,
            .colordepth = 32,
            .resolutionx = 640,
            .resolutiony = 480,
            .enable = 1,
            .format = AUDIO_S8,
            .frequency = 11025,
            .mode = 1,
            .buffer = 4096,
            .musicvol = 128,
            .soundvol = 128};
}

void ApplyConfigGeneral() {
  ResetTab(kGeneralTab);
  if (Config.mtfriendly != 0) General(kMtFriendly).Set(BS_PRESSED);
}

void ClickOnMT() {
  Config.mtfriendly = General(kMtFriendly).Is(BS_PRESSED) ? GUI.mtvalue : Sint8{0};
}

}  // namespace setup
