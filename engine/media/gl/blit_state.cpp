/*
 * Keeps the settings that GL blits are drawn with, and a cache that spares GL calls which would
 * change nothing. The qlmGL functions only store values in the shared blit_state and make no GL
 * calls. The cache passes a state on when it differs from the last one it set, and Bind reads the
 * filter from blit_state.
 */
#include "media/gl/blit_state.h"

#include <Quillmar/OpenGL.h>

#include "media/gl/device.h"
#include "media/gl/functions.h"

namespace qlm::gl {

BlitState blit_state;

namespace {

// Holds a single copy, so a second save replaces the first and saves cannot be nested.
BlitState saved_state;

constexpr BlitState kDefaults = {
    .alpha = SDL_ALPHA_OPAQUE, .red = 255, .green = 255, .blue = 255, .scale_x = 1, .scale_y = 1};

// The cached value is a GLint rather than a bool so that it can also hold kUnknown.
void Switch(const Functions& gl, GLint& cached, bool on, GLenum capability) {
  if (cached == GLint{on}) return;
  (on ? gl.Enable : gl.Disable)(capability);
  cached = on;
}

}  // namespace

// Needed once anything else may have changed GL's state, since the cache would otherwise skip
// calls that matter.
void StateCache::Forget() {
  blend_ = texturing_ = texture_ = source_factor_ = target_factor_ = kUnknown;
}

void StateCache::Blend(const Functions& gl, bool on) { Switch(gl, blend_, on, GL_BLEND); }

void StateCache::Texturing(const Functions& gl, bool on) {
  Switch(gl, texturing_, on, GL_TEXTURE_2D);
}

void StateCache::Bind(const Functions& gl, GLuint texture) {
  if (texture_ == static_cast<GLint>(texture)) return;
  gl.BindTexture(GL_TEXTURE_2D, texture);
  texture_ = static_cast<GLint>(texture);
  const GLint filter = blit_state.linear_filter ? GL_LINEAR : GL_NEAREST;
  // Filters belong to the texture that is bound, so they can only be set after the bind.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void StateCache::StandardBlending(const Functions& gl) {
  if (source_factor_ == GL_SRC_ALPHA && target_factor_ == GL_ONE_MINUS_SRC_ALPHA) return;
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  source_factor_ = GL_SRC_ALPHA;
  target_factor_ = GL_ONE_MINUS_SRC_ALPHA;
}

// Leaves the saved copy alone, so a restore still works after a reset.
void ResetBlitState() { blit_state = kDefaults; }

}  // namespace qlm::gl

using qlm::gl::blit_state;

void qlmGL_SetFilter(Uint8 on) {
  if (qlm::gl::HasDevice()) blit_state.linear_filter = on != 0;
}

void qlmGL_SaveBlitState() { qlm::gl::saved_state = blit_state; }

void qlmGL_RestoreBlitState() { blit_state = qlm::gl::saved_state; }

void qlmGL_SetBlitAlpha(Uint8 alpha) { blit_state.alpha = alpha; }

void qlmGL_SetBlitTint(Uint8 red, Uint8 green, Uint8 blue) {
  blit_state.red = red;
  blit_state.green = green;
  blit_state.blue = blue;
}

void qlmGL_SetBlitCenter(float x, float y) {
  blit_state.center_x = x;
  blit_state.center_y = y;
}

void qlmGL_SetBlitRotation(float degrees) { blit_state.rotation = degrees; }

void qlmGL_SetBlitScale(float x, float y) {
  blit_state.scale_x = x;
  blit_state.scale_y = y;
}

void qlmGL_ResetBlitState() { qlm::gl::ResetBlitState(); }
