/*
 * Defines which renderers this build accepts from a configuration document, with Quartz for any
 * other.
 */
#include <Quillmar/Main.h>

#include "core/build/facts.h"

namespace qlm {

constexpr int kRenderers[] = {RENDER_X11, RENDER_FBCON, RENDER_OPENGL, RENDER_QUARTZ};

constinit const BuildFacts kBuild = {.renderers = kRenderers, .usual_renderer = RENDER_QUARTZ};

}  // namespace qlm
