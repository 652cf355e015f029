#pragma once

#include <span>

namespace qlm {

/// All that tells the engine's two builds apart. Each library links its own file of this folder.
struct BuildFacts {
  std::span<const int> renderers;  ///< Those that a configuration document may name.
  int usual_renderer;              ///< What any other is read as.
};

extern const BuildFacts kBuild;

}  // namespace qlm
