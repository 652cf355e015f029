#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "setup/choices.h"

namespace setup {

/// All that tells the program's two builds apart. Each links the build.cpp of its own folder.
struct Build {
  const char* target_attribute;
  const char* logo_suffix;
  const char* icon_suffix;
  std::size_t max_setupdpf_length;

  Uint8 renderer;                       ///< Of this program's window, and the game's at first.
  std::array<VideoEntry, 3> renderers;  ///< Those that get a button.
  RendererRule fbcon_rule;

  int (*memory_megabytes)();
  std::string (*decimal)(int value);

  bool (*start_game)(const std::string& target);
  bool reports_launches;  ///< Logs a game that has started and a document that has not opened.
  bool has_text_editor;   ///< For custom buttons of type 1.
};

extern const Build kBuild;

}  // namespace setup
