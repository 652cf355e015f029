/*
 * Fills in the one Build table through which the shared setup code reaches the macOS values and
 * functions.
 */
#include "setup/build.h"

#include "setup/macos/system.h"

namespace setup {
namespace {

constexpr VideoEntry kFramedMode[] = {kWindow};

// Ten bytes hold nine digits and the terminator, so values up to 999999999 come out whole.
std::string Decimal(int value) {
  char text[10];
  return _itoa(value, text, sizeof text);
}

}  // namespace

constinit const Build kBuild = {
    .target_attribute = "target_mac",
    .logo_suffix = "_mac",
    .icon_suffix = "_icon_mac",
    .max_setupdpf_length = 254,

    .renderer = RENDER_QUARTZ,
    .renderers = {kOpenGl, kX11, kQuartz},
    .fbcon_rule = {RendererRule::Acceleration::kAny, WINDOW_FULLSCREEN, kFramedMode},

    .memory_megabytes = getAvailableMemory,
    .decimal = Decimal,

    .start_game = host::StartProgram,
    .reports_launches = false,
    .has_text_editor = true,
};

}  // namespace setup
