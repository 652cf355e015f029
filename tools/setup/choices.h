#pragma once

// The radio groups: which button stands for which value of the configuration.

#include <algorithm>
#include <optional>
#include <span>

#include "setup/gui.h"

namespace setup {

struct Choice {
  std::size_t entry;
  int value;
  const char* label;
};

using Choices = std::span<const Choice>;

constexpr Choice kRenderers[] = {{kOpenGl, RENDER_OPENGL, "OpenGL"},
                                 {kWindib, RENDER_WINDIB, "Windib"},
                                 {kDirectX, RENDER_DIRECTX, "DirectX"},
                                 {kX11, RENDER_X11, "X11"},
                                 {kFbcon, RENDER_FBCON, ""},
                                 {kQuartz, RENDER_QUARTZ, "Quartz"}};

constexpr Choice kDepths[] = {
    {kDepth8, 8, "8bits"}, {kDepth16, 16, "16bits"}, {kDepth32, 32, "32bits"}};

constexpr Choice kAccelerations[] = {{kSoftware, ACCEL_SOFTWARE, "Software"},
                                     {kHardSmooth, ACCEL_HARDSMOOTH, "Hardware(smooth)"},
                                     {kHardSpeed, ACCEL_HARDSPEED, "Hardware(speed)"}};

constexpr Choice kWindowModes[] = {{kWindow, WINDOW_NORMAL, "Window"},
                                   {kFullScreen, WINDOW_FULLSCREEN, "Full screen"},
                                   {kNoFrame, WINDOW_NOFRAME, "Window no-frame"}};

// In the audio groups, the last choice also stands for any value that has none.
constexpr Choice kFormats[] = {{kFormat8, AUDIO_S8, "8bits"}, {kFormat16, AUDIO_S16LSB, "16bits"}};

constexpr Choice kFrequencies[] = {
    {kFreq11, 11025, "11000Hz"}, {kFreq22, 22050, "22000Hz"}, {kFreq44, 44100, "44000Hz"}};

constexpr Choice kChannels[] = {
    {kMono, 1, "Mono"}, {kStereo, 2, "Stereo"}, {kMultichannel, 4, "Multichannel"}};

/// The choice whose `field` is `wanted`, or null.
template <class Field>
const Choice* FindChoice(Choices choices, Field Choice::*field,
                         std::type_identity_t<Field> wanted) {
  const auto found = std::ranges::find(choices, wanted, field);
  return found != choices.end() ? &*found : nullptr;
}

/// What choosing a renderer rules out.
struct RendererRule {
  enum class Acceleration { kAny, kSoftwareOnly, kHardwareOnly };

  Acceleration acceleration = Acceleration::kAny;
  std::optional<Uint8> window = std::nullopt;    ///< The mode that it puts in place of any other,
  std::span<const VideoEntry> disabled_modes{};  ///< and those that it disables.
};

}  // namespace setup
