/*
 * Switches between the tabs and paints the window for the one shown. SetTab updates the tab
 * buttons and layers first, then paints the background, the buttons and finally the texts. The
 * texts go straight to the screen, once per switch, so the new background has to cover the old
 * ones before others are written.
 */
#include "setup/tabs.h"

#include "setup/build.h"

namespace setup {
namespace {

void Write(int x, int y, const std::string& text) {
  GUI.font->PutString(Quillmar.screen, x, y, text.c_str());
}

/// The top of a label that stands beside `tile`.
int LabelY(const sSetupButton& button, const SDL_Surface& tile) {
  // Centres the text on the tile, counting the font as 3 pixels lower than its surface. With a
  // tile 20 high and a font surface of 15, the label starts (20 - 12) / 2 = 4 below the button's
  // top.
  return button.y + (tile.h - (GUI.font->GetSurface()->h - 3)) / 2;
}

/// To the right of a check or radio button, if this build has that.
void LabelOption(const sSetupButton& button, const std::string& text) {
  const SDL_Surface* tile = IButton->GetSurface(button.id, BS_NORMAL);
  if (tile) Write(button.x + tile->w + 5, LabelY(button, *tile), text);
}

void LabelOptions(Tab tab, std::initializer_list<Choices> groups) {
  for (const Choices group : groups) {
    for (const Choice& choice : group) LabelOption(GUI.buttons[tab][choice.entry], choice.label);
  }
}

void LabelSlider(const sSetupButton& slider, const char* text) {
  // Needs a surface, unlike LabelOption; LoadAudioTab loads both sliders, and Run is not reached
  // if one fails.
  Write(slider.x - 50, LabelY(slider, *IButton->GetSurface(slider.id, BS_NORMAL)), text);
}

void WriteGeneralTexts() {
  char processor[80];
  if (!Quillmar.GetCPUName(processor)) {
    GUI.mainbuttons[kPlay].Set(BS_DISABLED);
    GUI.mainbuttons[kSave].Set(BS_DISABLED);
  }
  const auto write = [](GeneralEntry entry, const std::string& text) {
    Write(General(entry).x, General(entry).y, text);
  };
  write(kCpuText, processor);
  write(kMemoryText, kBuild.decimal(kBuild.memory_megabytes()) + " Megabytes");
  write(kPointsText, kBuild.decimal(GUI.points) + " points");
}

void WriteVideoLabels() {
  LabelOptions(kVideoTab, {kRenderers, kDepths, kAccelerations, kWindowModes});
  for (std::size_t i = 0; i < GUI.resolution.size(); ++i) {
    LabelOption(Video(kFirstResolution + i),
                GUI.resolution[i].width + "x" + GUI.resolution[i].height);
  }
}

void WriteAudioLabels() {
  LabelOption(Audio(kAudioEnabled), "Enable music and sound");
  LabelOptions(kAudioTab, {kFormats, kFrequencies, kChannels});
  LabelSlider(Audio(kMusicVolume), "Music volume:");
  LabelSlider(Audio(kSoundVolume), "Sound volume:");
}

void PaintBackground(Tab tab) {
  // The logo leaves first, or it would put back a piece of the previous background.
  GUI.logo->SetPosition(INT16_MIN, INT16_MIN);
  GUI.logo->Draw();
  Quillmar.BlitWithCursor(GUI.background[tab].get(), nullptr, Quillmar.screen, nullptr);
  GUI.logo->SetPosition(GUI.logox, GUI.logoy);
  GUI.logo->Draw();
}

}  // namespace

void SetTab(Tab tab) {
  const sSetupButton& own_button = GUI.buttons[tab][kTabButton];
  if (own_button.Is(BS_DISABLED)) own_button.Set(BS_NORMAL);  // The first tab is always shown.
  // Comes before the early return, so a click on the button of the tab already shown leaves it
  // pressed.
  own_button.Set(BS_PRESSED);
  if (GUI.tab == tab) return;
  GUI.tab = tab;

  for (const Tab each : {kGeneralTab, kVideoTab, kAudioTab}) {
    IButton->SetLayerVisibility(LayerOf(each), each == tab ? 1 : 0);
    const sSetupButton& button = GUI.buttons[each][kTabButton];
    if (each != tab && !button.Is(BS_DISABLED)) button.Set(BS_NORMAL);
  }

  PaintBackground(tab);
  Quillmar.SetOverlayRedraw(1);
  // Draws the newly visible layer over the background before the texts are written; the id that
  // this call returns is not used.
  IButton->Draw();

  // Indexed by Tab, so the order must follow the values of kGeneralTab, kVideoTab and kAudioTab.
  constexpr std::array kWriters = {WriteGeneralTexts, WriteVideoLabels, WriteAudioLabels};
  kWriters[tab]();
}

}  // namespace setup
