/*
 * Defines which renderers this build accepts, with Windib for any other.
 */
#include <Quillmar/Main.h>

#include "core/build/facts.h"

namespace qlm {

constexpr int kRenderers[] = {RENDER_WINDIB, RENDER_DIRECTX, RENDER_OPENGL};

constinit const BuildFacts kBuild = {.renderers = kRenderers, .usual_renderer = RENDER_WINDIB};

}  // namespace qlm
