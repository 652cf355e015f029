/*
 * Keeps the video settings in Config and the buttons of the Video tab in line with what the
 * renderer allows. A click stores its setting and calls ApplyConfigVideo, which starts again from
 * the layout's states, applies the renderer's rule and presses what is chosen. A value that a rule
 * replaces is not remembered: hardware acceleration turns into ACCEL_SOFTWARE under RENDER_WINDIB,
 * and going back to the earlier renderer does not restore it.
 */
#include <cstdlib>

#include "setup/build.h"
#include "setup/options.h"

namespace setup {
namespace {

using Acceleration = RendererRule::Acceleration;

RendererRule RuleOf(int renderer) {
  // Static, because the rule refers to this array without copying it.
  static constexpr VideoEntry kFullScreenMode[] = {kFullScreen};
  switch (renderer) {
    case RENDER_OPENGL:
      return {Acceleration::kHardwareOnly};
    case RENDER_WINDIB:
    case RENDER_QUARTZ:
      return {Acceleration::kSoftwareOnly};
    case RENDER_DIRECTX:
      // Depends on the window mode, so the rule has to be fetched again after that changes.
      return {Config.window == WINDOW_FULLSCREEN ? Acceleration::kAny
                                                 : Acceleration::kSoftwareOnly};
    case RENDER_X11:
      return {Acceleration::kSoftwareOnly, WINDOW_NORMAL, kFullScreenMode};
    case RENDER_FBCON:
      return kBuild.fbcon_rule;
    default:
      return {};
  }
}

void Enforce(const RendererRule& rule) {
  Config.window = rule.window.value_or(Config.window);
  for (const VideoEntry mode : rule.disabled_modes) Video(mode).Set(BS_DISABLED);

  if (rule.acceleration == Acceleration::kSoftwareOnly) {
    Config.accel = ACCEL_SOFTWARE;
    Video(kHardSmooth).Set(BS_DISABLED);
    Video(kHardSpeed).Set(BS_DISABLED);
  } else if (rule.acceleration == Acceleration::kHardwareOnly) {
    // A hardware mode that is already chosen stays; just software is replaced.
    if (Config.accel == ACCEL_SOFTWARE) Config.accel = ACCEL_HARDSMOOTH;
    Video(kSoftware).Set(BS_DISABLED);
  }
}

void Press(Choices choices, int value) {
  if (const Choice* choice = FindChoice(choices, &Choice::value, value)) {
    Video(choice->entry).Set(BS_PRESSED);
  }
}

/// The button for the chosen resolution, or null. Of equal ones only the first counts.
const sSetupButton* ChosenResolution() {
  for (std::size_t i = 0; i < GUI.resolution.size(); ++i) {
    const auto& [width, height] = GUI.resolution[i];
    if (std::atoi(width.c_str()) == Config.resolutionx &&
        std::atoi(height.c_str()) == Config.resolutiony) {
      return &Video(kFirstResolution + i);
    }
  }
  return nullptr;
}

void Choose(Uint8& setting, int value) {
  setting = static_cast<Uint8>(value);
  ApplyConfigVideo();
}

}  // namespace

void ApplyConfigVideo() {
  if (Video(kTabButton).Is(BS_DISABLED)) return;
  // The reset comes first, to bring back buttons that the previous renderer's rule disabled.
  // Pressing comes last, since the reset would undo it.
  ResetTab(kVideoTab);
  // Can change Config.window, so it must precede the test below.
  Enforce(RuleOf(Config.renderer));
  if (Config.window != WINDOW_FULLSCREEN) {
    Config.colordepth = 0;  // A window has the desktop's.
    for (const Choice& depth : kDepths) Video(depth.entry).Set(BS_DISABLED);
  }

  Press(kRenderers, Config.renderer);
  Press(kWindowModes, Config.window);
  Press(kDepths, Config.colordepth);
  Press(kAccelerations, Config.accel);
  if (const sSetupButton* resolution = ChosenResolution()) resolution->Set(BS_PRESSED);
}

void ClickOnRenderer(int renderer) { Choose(Config.renderer, renderer); }

void ClickOnColorDepth(int depth) { Choose(Config.colordepth, depth); }

void ClickOnAccel(int accel) { Choose(Config.accel, accel); }

void ClickOnVideoMode(int window) { Choose(Config.window, window); }

void ClickOnResolution(std::size_t index) {
  Config.resolutionx = static_cast<Uint16>(std::atoi(GUI.resolution[index].width.c_str()));
  Config.resolutiony = static_cast<Uint16>(std::atoi(GUI.resolution[index].height.c_str()));
  ApplyConfigVideo();
}

bool IsVideoShownAsChosen() {
  // The player can change nothing on a disabled tab, so nothing there may hold up Save.
  if (Video(kTabButton).Is(BS_DISABLED)) return true;
  // Null for a resolution that the layout does not list; that is accepted, as no button could show
  // it.
  const sSetupButton* resolution = ChosenResolution();
  // In full screen a depth of 0 is not settled. ApplyConfigVideo stores 0 for a window, so after a
  // change to full screen Validate disables Save until the player picks a depth.
  const bool depth_is_settled =
      Config.window != WINDOW_FULLSCREEN ||
      (Config.colordepth != 0 && IsShownAsChosen(kVideoTab, kDepths, Config.colordepth));
  return IsShownAsChosen(kVideoTab, kRenderers, Config.renderer) &&
         IsShownAsChosen(kVideoTab, kAccelerations, Config.accel) &&
         IsShownAsChosen(kVideoTab, kWindowModes, Config.window) && depth_is_settled &&
         (!resolution || resolution->Is(BS_PRESSED));
}

}  // namespace setup
