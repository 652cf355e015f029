/*
 * Fills in the Build table with the names, limits, renderers and host functions that the shared
 * setup code uses on Windows.
 */
#include "setup/build.h"

#include "setup/host/host.h"

namespace setup {
namespace {

// The rule for RENDER_FBCON forces full screen, so it disables these modes.
constexpr VideoEntry kWindowedModes[] = {kWindow, kNoFrame};

}  // namespace

constinit const Build kBuild = {
    .target_attribute = "target_win",
    .logo_suffix = "_win",
    .icon_suffix = "_icon",
    .max_setupdpf_length = 255,

    .renderer = RENDER_WINDIB,
    .renderers = {kOpenGl, kWindib, kDirectX},
    .fbcon_rule = {RendererRule::Acceleration::kHardwareOnly, WINDOW_FULLSCREEN, kWindowedModes},

    .memory_megabytes = [] { return host::Megabytes(host::AvailableMemory()); },
    .decimal = [](int value) { return std::to_string(value); },

    .start_game = host::StartCommandLine,
    .reports_launches = true,
    .has_text_editor = false,
};

}  // namespace setup
