#pragma once

// The rules that keep the buttons and Config in step.
//
// Radio buttons are check buttons, and one of those that is disabled twice stays so for good. The
// rules disable a button just once between two resets to the layout's states; the layout's own
// disabling comes twice, and so no rule can press what the layout has ruled out.

#include <cstddef>

#include "setup/choices.h"

namespace setup {

/// Fills Config with the defaults and then from the game's document, and shows it on the tabs.
/// Play is disabled unless the document is complete, and Save as Validate has it.
void LoadOptions();

/// Writes Config to the game's document, and enables Play if that worked.
void SaveOptions();

/// Enables Save only while each option that the player can change is shown as it is chosen.
void Validate();

/// Gives the buttons of a tab, but for its own, the states that the layout has for them.
void ResetTab(Tab tab);

/// Whether the button for `value`, if there is such a choice, is pressed.
bool IsShownAsChosen(Tab tab, Choices choices, int value);

// ---- General ----

void ApplyDefaultConfig();
void ApplyConfigGeneral();
void ClickOnMT();

// ---- Video ----

void ApplyConfigVideo();
void ClickOnRenderer(int renderer);
void ClickOnResolution(std::size_t index);
void ClickOnColorDepth(int depth);
void ClickOnAccel(int accel);
void ClickOnVideoMode(int window);
bool IsVideoShownAsChosen();

// ---- Audio; the radio buttons are given by their entries ----

void ApplyConfigAudio();
void ClickOnEnableAudio();
void ClickOnFormat(std::size_t entry);
void ClickOnFreq(std::size_t entry);
void ClickOnAudioMode(std::size_t entry);
bool IsAudioShownAsChosen();

}  // namespace setup
