/*
 * Turns the identifier of a clicked button into the work behind it. HandleClick compares it with
 * the three main buttons, then lets HandleTabs look it up in the tables of the tabs, where the
 * place of a button is the entry that the handlers compare. Whatever the click did, Validate and a
 * redraw follow before the caller learns whether to quit.
 */
#include "setup/dispatch.h"

#include <algorithm>

#include "setup/benchmark.h"
#include "setup/launch.h"
#include "setup/options.h"
#include "setup/tabs.h"

namespace setup {
namespace {

constexpr int kClickChannel = 1;

void HandleGeneral(std::size_t entry) {
  if (entry == kMtFriendly) ClickOnMT();
  if (entry == kBenchmark) Benchmark();
  if (entry >= kFirstCustom) OpenData(entry - kFirstCustom);
}

void HandleVideo(std::size_t entry) {
  const std::pair<Choices, void (*)(int)> groups[] = {{kRenderers, ClickOnRenderer},
                                                      {kDepths, ClickOnColorDepth},
                                                      {kAccelerations, ClickOnAccel},
                                                      {kWindowModes, ClickOnVideoMode}};
  for (const auto& [choices, handle] : groups) {
    const Choice* choice = FindChoice(choices, &Choice::entry, entry);
    if (choice) handle(choice->value);
  }
  // Unsigned, so one comparison checks both ends: entry 8 gives 1, while entry 3 wraps to a huge
  // number and is passed over.
  const std::size_t index = entry - kFirstResolution;
  if (index < GUI.resolution.size()) ClickOnResolution(index);
}

// Unlike the video handlers, those of the groups get the entry, not the value of the choice. The
// volume sliders match nothing here.
void HandleAudio(std::size_t entry) {
  const std::pair<Choices, void (*)(std::size_t)> groups[] = {
      {kFormats, ClickOnFormat}, {kFrequencies, ClickOnFreq}, {kChannels, ClickOnAudioMode}};
  if (entry == kAudioEnabled) ClickOnEnableAudio();
  for (const auto& [choices, handle] : groups) {
    if (FindChoice(choices, &Choice::entry, entry)) handle(entry);
  }
}

void HandleTabs(int id) {
  constexpr std::array kHandlers = {HandleGeneral, HandleVideo, HandleAudio};
  for (const Tab tab : {kGeneralTab, kVideoTab, kAudioTab}) {
    const ButtonTable& table = GUI.buttons[tab];
    // The size of the table, 20, when this tab lacks the button; the search then moves on to the
    // next tab.
    const auto entry =
        static_cast<std::size_t>(std::ranges::find(table, id, &sSetupButton::id) - table.begin());
    if (entry == kTabButton) return SetTab(tab);
    if (entry < table.size()) return kHandlers[tab](entry);
  }
}

}  // namespace

Next HandleClick(int id) {
  ISoundFX->SoundPlay(kClickChannel, GUI.click, 0);

  Next next = Next::kGoOn;
  // Waits for the click to end before quitting; the play branch does not wait.
  if (id == GUI.mainbuttons[kExit].id) {
    while (ISoundFX->IsPlaying(kClickChannel)) SDL_Delay(10);
    next = Next::kQuit;
  } else if (id == GUI.mainbuttons[kPlay].id) {
    Execute();
    next = Next::kQuit;
  } else if (id == GUI.mainbuttons[kSave].id) {
    SaveOptions();
  } else {
    HandleTabs(id);
  }
  Validate();
  IButton->Draw();  // If that disabled the button under the mouse, nothing asks for another redraw.
  return next;
}

}  // namespace setup
