#pragma once

// What every blit, fill and point onto the OpenGL screen passes through, and the little of
// OpenGL's own state that the driver keeps track of.

#include <SDL.h>
#include <SDL_opengl.h>

namespace qlm::gl {

struct BlitState {
  Uint8 alpha = 0;  ///< Multiplies the alpha of all that is drawn onto the screen,
  Uint8 red = 0;    ///< and these its colour.
  Uint8 green = 0;
  Uint8 blue = 0;
  bool linear_filter = false;  ///< For textures bound from now on.
  float center_x =
      0;  ///< In pixels from the drawn area's corner: what turns and scales stay about.
  float center_y = 0;
  float scale_x = 0;
  float scale_y = 0;
  float rotation = 0;  ///< Degrees, clockwise on the screen.

  bool IsTransformed() const { return rotation != 0 || scale_x != 1 || scale_y != 1; }
};

/// All zeros until the first video mode gives it its defaults; kept across modes from then on.
extern BlitState blit_state;

/// Alpha and tint 255, no transform, nearest filtering.
void ResetBlitState();

/// A channel times a factor, both 0 to 255: 255 x 255 gives 255 and 128 x 128 gives 64.
constexpr Uint8 Multiply(Uint8 factor, Uint8 channel) {
  return static_cast<Uint8>((factor * channel * 258) >> 16);
}

struct Functions;

/// OpenGL's state as the driver last set it, so that it is set only when it changes.
class StateCache {
 public:
  /// At every video mode all is unknown again: SDL may keep the OpenGL context of the last one.
  void Forget();

  void Blend(const Functions& gl, bool on);
  void Texturing(const Functions& gl, bool on);
  /// Filters the texture by the blit state when it is bound anew.
  void Bind(const Functions& gl, GLuint texture);
  /// For a texture that was just made and bound, with nearest filtering.
  void Bound(GLuint texture) { texture_ = static_cast<GLint>(texture); }
  void StandardBlending(const Functions& gl);

 private:
  static constexpr GLint kUnknown = -1;
  GLint blend_ = kUnknown;
  GLint texturing_ = 0;
  GLint texture_ = kUnknown;
  GLint source_factor_ = kUnknown;
  GLint target_factor_ = kUnknown;
};

}  // namespace qlm::gl
