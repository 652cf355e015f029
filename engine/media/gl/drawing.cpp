/*
 * Draws blits, fills and points with immediate-mode OpenGL and reads pixels back from the frame
 * buffer and from textures. A blit is first cut to a source corner and a target area, then the
 * source's textures are refreshed, and last the area is drawn quad by quad, with tint and alpha as
 * the vertex colour. Frame-buffer reads for copies and locks land upside down in the window's
 * `read_back` surface and are turned upright from there. Locking the screen fetches its pixels and
 * unlocking draws them back, so the two belong together.
 */
#include "media/gl/drawing.h"

#include <Quillmar/OpenGL.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/video/pixel_format.h"
#include "core/video/rect.h"
#include "media/gl/device.h"
#include "media/gl/texture_set.h"

namespace qlm::gl {
namespace {

struct Color {
  Uint8 red;
  Uint8 green;
  Uint8 blue;
};

/// A pixel value's colour, multiplied by the blit state's tint.
Color TintedColor(const SDL_PixelFormat& format, Uint32 pixel) {
  Color color{};
  if (format.palette) {
    SDL_GetRGB(pixel, const_cast<SDL_PixelFormat*>(&format), &color.red, &color.green, &color.blue);
  } else {
    const auto channel = [pixel](Uint32 mask, Uint8 shift, Uint8 loss) {
      // Bits that the format lacks stay zero: full red in 16 bits, 0xF800, becomes 31 and then
      // 248.
      return static_cast<Uint8>(((pixel & mask) >> shift) << loss);
    };
    color = {channel(format.Rmask, format.Rshift, format.Rloss),
             channel(format.Gmask, format.Gshift, format.Gloss),
             channel(format.Bmask, format.Bshift, format.Bloss)};
  }
  return {Multiply(blit_state.red, color.red), Multiply(blit_state.green, color.green),
          Multiply(blit_state.blue, color.blue)};
}

/// Untextured drawing, blended only when the blit state's alpha asks for it.
void PrepareUntextured(Window& window) {
  window.cache.Texturing(window.gl, false);
  // At full alpha the colour simply replaces what is there, so blending can stay off.
  const bool blend = blit_state.alpha != SDL_ALPHA_OPAQUE;
  window.cache.Blend(window.gl, blend);
  if (blend) window.cache.StandardBlending(window.gl);
}

/// Where a blit lands: its source corner and its destination area.
struct Placement {
  int source_x;
  int source_y;
  SDL_Rect area;
};

/// Cuts a blit to its source and, unless it is transformed, to the screen's clip rectangle.
std::optional<Placement> Place(const SDL_Surface& source, const SDL_Rect* from, const SDL_Rect* to,
                               const SDL_Rect& clip) {
  int sx = from ? from->x : 0;
  int sy = from ? from->y : 0;
  // The far edges are fixed before a negative corner is raised to 0. With x -3 and width 10,
  // `right` is 7, so 7 columns remain and `dx` moves 3 to the right.
  const int right = std::min(sx + (from ? from->w : source.w), source.w);
  const int bottom = std::min(sy + (from ? from->h : source.h), source.h);
  // Only the corner of `to` counts; its size is ignored, as blits do not stretch.
  int dx = to ? to->x : 0;
  int dy = to ? to->y : 0;
  if (sx < 0) dx -= sx, sx = 0;
  if (sy < 0) dy -= sy, sy = 0;
  if (sx >= right || sy >= bottom) return std::nullopt;

  int target_right = dx + right - sx;
  int target_bottom = dy + bottom - sy;
  // Source and target move together: if `dx` is 8 and the clip starts at 10, the first two source
  // columns are skipped. A transformed picture is left whole, since a part outside the clip
  // rectangle may be turned or scaled into view.
  if (!blit_state.IsTransformed()) {
    if (dx < clip.x) sx += clip.x - dx, dx = clip.x;
    if (dy < clip.y) sy += clip.y - dy, dy = clip.y;
    target_right = std::min(target_right, clip.x + clip.w);
    target_bottom = std::min(target_bottom, clip.y + clip.h);
  }
  if (dx >= target_right || dy >= target_bottom) return std::nullopt;
  return Placement{sx, sy, MakeRect(dx, dy, target_right - dx, target_bottom - dy)};
}

// `x` and `y` say where the area's top left corner goes in the current matrix: screen pixels for a
// plain blit, an offset from the centre for a transformed one.
void DrawQuads(Window& window, const TextureSet& set, const Placement& placement, int x, int y,
               Uint8 alpha) {
  const Functions& gl = window.gl;
  const SDL_Rect& area = placement.area;
  ForEachQuad(set.plan, placement.source_x, placement.source_y, area.w, area.h, x, y,
              [&](const Quad& quad) {
                const GLuint name = set.names[static_cast<std::size_t>(quad.texture)];
                if (!name) return false;
                // Has to come before `Begin`: OpenGL allows no change of texture between `Begin`
                // and `End`.
                window.cache.Bind(gl, name);
                gl.Begin(GL_TRIANGLE_FAN);
                gl.Color4ub(blit_state.red, blit_state.green, blit_state.blue, alpha);
                gl.TexCoord2f(quad.s0, quad.t0);
                gl.Vertex2i(quad.x0, quad.y0);
                gl.TexCoord2f(quad.s1, quad.t0);
                gl.Vertex2i(quad.x1, quad.y0);
                gl.TexCoord2f(quad.s1, quad.t1);
                gl.Vertex2i(quad.x1, quad.y1);
                gl.TexCoord2f(quad.s0, quad.t1);
                gl.Vertex2i(quad.x0, quad.y1);
                gl.End();
                return true;
              });
}

/// Packs frame-buffer reads into rows of `row_length` pixels, or as narrow as the read when 0.
void PackRows(const Functions& gl, int row_length) {
  // Four bytes is also how SDL pads its rows: 5 pixels of 3 bytes take 16 bytes, not 15. Both
  // settings persist in OpenGL, so each read in this code sets them first.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, row_length);
}

}  // namespace

int BlitToScreen(SDL_Surface* source, const SDL_Rect* from, SDL_Rect* to) {
  Window* window = TheWindow();
  if (!source || !window) return -1;
  const std::optional<Placement> placement = Place(*source, from, to, window->screen->clip_rect);
  if (!placement) {
    // A blit that is cut away entirely still succeeds, and the caller sees an empty area.
    if (to) to->w = to->h = 0;
    return 0;
  }
  if (to) *to = placement->area;

  const Textures textures = RefreshTextures(source);
  if (!textures) return -1;

  const Functions& gl = window->gl;
  // A colour key needs blending too, because keyed pixels are transparent in the texture.
  const bool blend =
      source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY) || blit_state.alpha != SDL_ALPHA_OPAQUE;
  window->cache.Blend(gl, blend);
  if (blend) window->cache.StandardBlending(gl);
  window->cache.Texturing(gl, true);
  const bool per_pixel = source->flags & SDL_SRCALPHA && source->format->Amask;
  // Alpha per pixel overrides the surface's own alpha, as in SDL. Otherwise the two factors
  // combine: 128 in the state and 128 on the surface draw at 64.
  const Uint8 alpha = Multiply(blit_state.alpha, per_pixel ? 255 : source->format->alpha);

  const SDL_Rect& area = placement->area;
  if (!blit_state.IsTransformed()) {
    DrawQuads(*window, *textures, *placement, area.x, area.y, alpha);
    return 0;
  }
  // Cut to whole pixels, as the quads have integer corners.
  const auto center_x = static_cast<int>(blit_state.center_x);
  const auto center_y = static_cast<int>(blit_state.center_y);
  gl.PushMatrix();
  // OpenGL applies these to a vertex in reverse: scale, turn, then move to the centre. A picture
  // 32 wide at x 100 with centre 16 and scale 2 therefore spans 84 to 148, still centred on 116.
  gl.Translatef(static_cast<float>(area.x + center_x), static_cast<float>(area.y + center_y), 0);
  if (blit_state.rotation != 0) gl.Rotated(blit_state.rotation, 0, 0, 1);
  // With both factors zero the scaling is left out and the picture keeps its size.
  if (blit_state.scale_x != 0 || blit_state.scale_y != 0) {
    gl.Scalef(blit_state.scale_x, blit_state.scale_y, 1);
  }
  DrawQuads(*window, *textures, *placement, -center_x, -center_y, alpha);
  // All other drawing counts on the matrix of one unit a pixel, so it must be put back.
  gl.PopMatrix();
  return 0;
}

int CopyFromScreen(const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to) {
  Window* window = TheWindow();
  if (!window) return -1;
  MarkDirty(target, &to);
  SDL_Surface& read_back = *window->read_back;
  // `read_back` has the screen's size, so this cuts the request to what the frame buffer holds.
  const SDL_Rect area = Intersection(from, WholeOf(read_back));
  if (area.w == 0) return 0;

  const Functions& gl = window->gl;
  // The area may be narrower than `read_back`, yet its rows must lie at that surface's pitch for
  // the row copies below to find them.
  PackRows(gl, read_back.w);
  // OpenGL counts rows from the bottom: on a screen 480 high, an area at y 10 of height 20 starts
  // at row 450.
  gl.ReadPixels(area.x, read_back.h - area.y - area.h, area.w, area.h, GL_RGB, GL_UNSIGNED_BYTE,
                read_back.pixels);
  PackRows(gl, 0);
  // OpenGL gives the lowest row first. The areas are cut already, and the target's clip rectangle
  // must not cut them again: for the screen it says where to draw, not what to fetch.
  const SoftwareView view(&target);
  for (int row = 0; row < area.h; ++row) {
    SDL_Rect line = MakeRect(0, area.h - 1 - row, area.w, 1);
    // Keeps what was cut in step: if `from` began at x -4, the first pixel read belongs 4 to the
    // right of `to.x`.
    SDL_Rect place = MakeRect(to.x + area.x - from.x, to.y + area.y - from.y + row, area.w, 1);
    if (SDL_LowerBlit(&read_back, &line, &target, &place) < 0) return -1;
  }
  return 0;
}

int FillHardwareRect(SDL_Surface& surface, const SDL_Rect& area, Uint32 color) {
  Window* window = TheWindow();
  if (!window) return -1;
  if (!IsScreen(&surface)) {
    MarkDirty(surface, &area);
    const SoftwareView view(&surface);
    // SDL writes the clipped rectangle back into its argument, and `area` is not to change.
    SDL_Rect copy = area;
    return SDL_FillRect(&surface, &copy, color);
  }
  const Functions& gl = window->gl;
  const Color tinted = TintedColor(*surface.format, color);
  PrepareUntextured(*window);
  gl.Begin(GL_TRIANGLE_FAN);
  gl.Color4ub(tinted.red, tinted.green, tinted.blue, blit_state.alpha);
  // Corners lie between pixels, so the far edges are exclusive: x 10 and width 4 fill columns 10
  // to 13.
  gl.Vertex2i(area.x, area.y);
  gl.Vertex2i(area.x + area.w, area.y);
  gl.Vertex2i(area.x + area.w, area.y + area.h);
  gl.Vertex2i(area.x, area.y + area.h);
  gl.End();
  return 0;
}

int LockHardwareSurface(SDL_Surface* surface) {
  if (!surface) return -1;
  if (!SetOf(surface)) return 0;
  // A lock does not say what will be written, so the whole surface counts as changed.
  MarkDirty(*surface, nullptr);
  Window* window = TheWindow();
  if (!IsScreen(surface) || !window) return 0;

  SDL_Surface& read_back = *window->read_back;
  PackRows(window->gl, 0);
  window->gl.ReadPixels(0, 0, read_back.w, read_back.h, GL_RGB, GL_UNSIGNED_BYTE, read_back.pixels);
  // Turns the picture upright in place, swapping rows from the outside in. Of 5 rows, 0 and 4 then
  // 1 and 3 change places, and the middle one stays.
  for (int top = 0, bottom = read_back.h - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(PixelAddress(read_back, 0, top), PixelAddress(read_back, 0, top + 1),
                     PixelAddress(read_back, 0, bottom));
  }
  const SoftwareView view(surface);
  SDL_Rect whole = WholeOf(read_back);  // All of it, whatever the screen's clip rectangle.
  SDL_Rect place = whole;
  SDL_LowerBlit(&read_back, &whole, surface, &place);
  return 0;
}

void UnlockHardwareSurface(SDL_Surface* surface) {
  if (!surface || !SetOf(surface)) return;
  const Textures textures = RefreshTextures(surface);
  if (textures && !textures.IsTemporary() && IsScreen(surface)) {
    // Without this, what was written under the lock would stay in the surface and its textures and
    // never reach the frame buffer.
    BlitToScreen(surface, nullptr, nullptr);
  }
}

}  // namespace qlm::gl

using namespace qlm::gl;

void qlmGL_DrawPoint(int x, int y, Uint32 color) {
  Window* window = TheWindow();
  if (!window) return;
  const Functions& gl = window->gl;
  // `color` is a pixel value in the screen's format. The clip rectangle is not consulted here.
  const Color tinted = TintedColor(*window->screen->format, color);
  PrepareUntextured(*window);
  gl.Begin(GL_POINTS);
  gl.Color4ub(tinted.red, tinted.green, tinted.blue, blit_state.alpha);
  // At a pixel's centre: at its corner the point would fall into whichever row rounding chose.
  gl.Vertex2f(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F);
  gl.End();
}

void qlmGL_ReadPixel(SDL_Surface* surface, int x, int y, Uint32* out) {
  Window* window = TheWindow();
  // On input like this `out` keeps its old value.
  if (!window || !surface || !out || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  const Functions& gl = window->gl;
  if (IsScreen(surface)) {
    PackRows(gl, 0);
    gl.ReadPixels(x, surface->h - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, out);
    return;
  }

  const Textures textures = RefreshTextures(surface);
  if (!textures) return;
  const Texel texel = Locate(textures->plan, x, y);
  // The plan and the textures' real sizes are both checked, here and below, before the position is
  // used as an index.
  if (texel.texture >= textures->plan.texture_count) return;
  const GLuint name = textures->names[static_cast<std::size_t>(texel.texture)];
  if (!name) return;
  window->cache.Bind(gl, name);
  GLint width = 0;
  GLint height = 0;
  // `GetTexImage` can only fetch a whole level, so the buffer needs the size that OpenGL really
  // holds.
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  if (texel.x >= width || texel.y >= height) return;
  std::vector<Uint8> texture;
  try {
    texture.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  } catch (const std::bad_alloc&) {
    return;
  }
  PackRows(gl, 0);
  gl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
  // In a texture 64 wide, texel (3, 2) is number 131 and starts at byte 524.
  const std::size_t offset = static_cast<std::size_t>(texel.y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(texel.x);
  // Red goes into the highest byte and alpha into the lowest, so opaque red reads as 0xFF0000FF.
  const Uint8* pixel = &texture[offset * 4];
  *out = Uint32{pixel[0]} << 24 | Uint32{pixel[1]} << 16 | Uint32{pixel[2]} << 8 | pixel[3];
}
