#include "setup/options.h"

namespace setup {
namespace {

template <class Field>
const Choice& ChoiceOrLast(Choices choices, Field Choice::*field, Field wanted) {
  const Choice* choice = FindChoice(choices, field, wanted);
  return choice ? *choice : choices.back();
}

void Press(Choices choices, int value) {
  Audio(ChoiceOrLast(choices, &Choice::value, value).entry).Set(BS_PRESSED);
}

/// Presses one button of a group and releases the others. @return Its value.
int Choose(Choices choices, std::size_t entry) {
  const Choice& chosen = ChoiceOrLast(choices, &Choice::entry, entry);
  for (const Choice& choice : choices) {
    Audio(choice.entry).Set(&choice == &chosen ? BS_PRESSED : BS_NORMAL);
  }
  return chosen.value;
}

void DisableFrom(AudioEntry first) {
  for (std::size_t entry = first; entry < kEntries; ++entry) Audio(entry).Set(BS_DISABLED);
}

}  // namespace

void ApplyConfigAudio() {
  if (Audio(kTabButton).Is(BS_DISABLED)) return;
  if (Audio(kAudioEnabled).Is(BS_DISABLED)) return DisableFrom(kAudioEnabled);

  ResetTab(kAudioTab);
  if (!Config.enable) return DisableFrom(kFormat8);

  Audio(kAudioEnabled).Set(BS_PRESSED);
  Press(kFormats, Config.format);
  Press(kFrequencies, Config.frequency);
  Press(kChannels, Config.mode);
  IButton->SetValue(Audio(kMusicVolume).id, Config.musicvol);
  IButton->SetValue(Audio(kSoundVolume).id, Config.soundvol);
  GUI.volumes_shown = true;
}

void ClickOnEnableAudio() {
  Config.enable = Audio(kAudioEnabled).Is(BS_PRESSED);
  ApplyConfigAudio();
}

void ClickOnFormat(std::size_t entry) { Config.format = Choose(kFormats, entry); }

void ClickOnFreq(std::size_t entry) { Config.frequency = Choose(kFrequencies, entry); }

void ClickOnAudioMode(std::size_t entry) { Config.mode = Choose(kChannels, entry); }

bool IsAudioShownAsChosen() {
  if (!Config.enable || Audio(kTabButton).Is(BS_DISABLED) || Audio(kAudioEnabled).Is(BS_DISABLED)) {
    return true;
  }
  return IsShownAsChosen(kAudioTab, kFormats, Config.format) &&
         IsShownAsChosen(kAudioTab, kFrequencies, Config.frequency) &&
         IsShownAsChosen(kAudioTab, kChannels, Config.mode);
}

}  // namespace setup
