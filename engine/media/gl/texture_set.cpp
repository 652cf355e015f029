/*
 * Turns a surface's pixels into OpenGL textures. RefreshTextures is the centre: it finds the kept
 * set in the device's table, attaches one or makes a temporary, converts the pixels if OpenGL
 * cannot take them as they are, and sends them tile by tile. A name of 0 stands for a texture
 * still to be made. MarkDirty only sets a flag for the next refresh, and DeleteTextures brings a
 * set back to the unmade state that Upload starts from.
 */
#include "media/gl/texture_set.h"

#include <Quillmar/OpenGL.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "core/video/pixel_format.h"
#include "media/gl/device.h"

namespace qlm::gl {
namespace {

std::unique_ptr<TextureSet> NewTextureSet(const SDL_Surface& surface) {
  const std::optional<TilingPlan> plan = PlanTiling(surface.w, surface.h);
  if (!plan) return nullptr;
  try {
    return std::make_unique<TextureSet>(
        TextureSet{.plan = *plan,
                   .names = std::vector<GLuint>(static_cast<std::size_t>(plan->texture_count))});
  } catch (const std::bad_alloc&) {
    if (plan->mode == Tiling::kGrid) {
      std::fputs("qlmGL: INTERNAL ERROR: Failed to allocate texture name table!\n", stderr);
    }
    return nullptr;
  }
}

/// Whether OpenGL can take the pixels as they are: packed rows of bytes R, G, B (and A).
bool IsUploadable(const SDL_Surface& surface, const Device& device) {
  const SDL_PixelFormat& format = *surface.format;
  const bool alpha = format.Amask != 0;
  // A key needs an alpha channel to become transparency, and this format has none, so the surface
  // goes through ConvertForUpload.
  if (surface.flags & SDL_SRCCOLORKEY && !alpha) return false;
  // SDL pads rows to 4 bytes: an RGB picture 5 pixels wide has a pitch of 16, not 15, and is
  // converted.
  if (format.BytesPerPixel * surface.w != surface.pitch) return false;
  return SameLayout(format, *(alpha ? device.rgba32 : device.rgb24)->format);
}

/// SDL 1.2's conversion into a format with alpha keeps the key in force, so keyed pixels arrive as
/// 0; today's SDL copies them as they are. This clears them on either, comparing each pixel with
/// the key in the source's own format.
void ClearKeyedPixels(const SDL_Surface& source, SDL_Surface& copy) {
  if (!(source.flags & SDL_SRCCOLORKEY) || source.flags & SDL_RLEACCEL) return;
  const Uint32 key = source.format->colorkey;
  // Alpha is left out of the comparison: with key 0x00FF00FF and alpha mask 0xFF000000, a pixel
  // 0x80FF00FF still matches and is cleared.
  const Uint32 color_bits = ~source.format->Amask;
  for (int y = 0; y < source.h; ++y) {
    for (int x = 0; x < source.w; ++x) {
      if (((ReadPixel(source, x, y) ^ key) & color_bits) == 0) WritePixel(copy, x, y, 0);
    }
  }
}

/// A copy in an upload format, with keyed pixels fully transparent and black.
OwnedSurface ConvertForUpload(SDL_Surface& surface, const Device& device) {
  const bool alpha = surface.format->Amask != 0 || surface.flags & SDL_SRCCOLORKEY;
  const SoftwareView view(&surface);
  // SDL would write a surface alpha into the copy's alpha channel, and every draw applies it.
  const Uint8 surface_alpha = std::exchange(surface.format->alpha, Uint8{SDL_ALPHA_OPAQUE});
  OwnedSurface copy(
      SDL_ConvertSurface(&surface, (alpha ? device.rgba32 : device.rgb24)->format, 0));
  // Put back before the check, so that a failed conversion leaves the caller's surface as it was.
  surface.format->alpha = surface_alpha;
  if (!copy) return nullptr;
  ClearKeyedPixels(surface, *copy);
  SDL_SetAlpha(copy.get(), 0, SDL_ALPHA_OPAQUE);
  SDL_SetColorKey(copy.get(), 0, 0);
  return copy;
}

void CreateTexture(Window& window, const TextureSet& set, GLuint& name, bool alpha) {
  const Functions& gl = window.gl;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  window.cache.Bound(name);
  // OpenGL's default minifying filter needs mipmaps; with level 0 alone the texture would be
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const GLsizei size = set.plan.texture_size;
  gl.TexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, size, size, 0,
                alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

/// Sends every tile of `surface`, which is in an upload format, into new textures.
void Upload(Window& window, TextureSet& set, SDL_Surface& surface) {
  const Functions& gl = window.gl;
  const SoftwareView view(&surface);
  if (SDL_LockSurface(&surface) < 0) return;
  const int depth = surface.format->BytesPerPixel;
  const bool alpha = surface.format->Amask != 0;
  // SDL's rows start at multiples of 4 bytes; packed rows may not.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, surface.pitch % depth == 0 ? 1 : 4);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, surface.pitch / depth);
  ForEachTile(set.plan, surface.w, surface.h, [&](const TilePlace& tile) {
    GLuint& name = set.names[static_cast<std::size_t>(tile.texture)];
    // Binding happens only on creation, so the names must be 0 on entry. Strips that share a
    // texture come one after another, which keeps the right one bound.
    if (!name) CreateTexture(window, set, name, alpha);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, tile.x, tile.y, tile.width, tile.height,
                     alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                     PixelAddress(surface, tile.picture_x, tile.picture_y));
  });
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_UnlockSurface(&surface);
}

}  // namespace

bool TextureSet::IsUploaded() const {
  return !names.empty() && std::ranges::find(names, GLuint{0}) == names.end();
}

TextureSet* SetOf(const SDL_Surface* surface) {
  if (!surface || !HasDevice()) return nullptr;
  const auto& hardware = TheDevice().hardware;
  const auto found = hardware.find(const_cast<SDL_Surface*>(surface));
  // After DetachTextureSet an entry holds no set, which gives null just as a missing entry does.
  return found != hardware.end() ? found->second.get() : nullptr;
}

TextureSet* AttachTextureSet(SDL_Surface& surface) {
  std::unique_ptr<TextureSet> set = NewTextureSet(surface);
  if (!set) return nullptr;
  try {
    std::unique_ptr<TextureSet>& attached = TheDevice().hardware[&surface];
    // The old textures must go while their names are still known; replacing the set alone would
    // leak them in the context.
    if (attached) DeleteTextures(*attached);
    attached = std::move(set);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  SDL_SetClipRect(&surface, nullptr);
  return SetOf(&surface);
}

void DetachTextureSet(SDL_Surface& surface) {
  if (!HasDevice()) return;
  const auto found = TheDevice().hardware.find(&surface);
  if (found == TheDevice().hardware.end() || !found->second) return;
  DeleteTextures(*found->second);
  // The entry itself stays in the table without a set, so a later refresh of a surface in video
  // memory can attach a new one.
  found->second.reset();
}

void DeleteTextures(TextureSet& set) {
  // Without a window there is no context to call. The names are forgotten all the same, so the set
  // counts as not uploaded.
  if (Window* window = TheWindow()) {
    for (GLuint& name : set.names) {
      if (name) window->gl.DeleteTextures(1, &name);
    }
  }
  std::ranges::fill(set.names, GLuint{0});
  set.dirty = false;
}

void MarkDirty(SDL_Surface& surface, const SDL_Rect* area) {
  if (area && (area->w == 0 || area->h == 0)) return;
  if (TextureSet* set = SetOf(&surface)) set->dirty = true;
}

Textures::Textures(TextureSet* set, std::unique_ptr<TextureSet> temporary)
    : set_(set), temporary_(std::move(temporary)) {}

Textures::~Textures() {
  if (temporary_) DeleteTextures(*temporary_);
}

Textures RefreshTextures(SDL_Surface* surface) {
  Window* window = TheWindow();
  if (!surface || !window) return {};
  TextureSet* set = SetOf(surface);
  std::unique_ptr<TextureSet> temporary;
  if (set) {
    if (set->dirty) {
      DeleteTextures(*set);
    } else if (set->IsUploaded()) {
      return {set, nullptr};
    }
  } else if (surface->flags & SDL_HWSURFACE) {
    set = AttachTextureSet(*surface);
    if (!set) return {};
    surface->flags |= SDL_HWSURFACE | SDL_HWACCEL;
  } else {
    temporary = NewTextureSet(*surface);
    set = temporary.get();
    if (!set) return {};
  }

  const Device& formats = TheDevice();
  if (IsUploadable(*surface, formats)) {
    Upload(*window, *set, *surface);
  } else {
    const OwnedSurface converted = ConvertForUpload(*surface, formats);
    if (!converted) return {};
    Upload(*window, *set, *converted);
  }
  // The set lives on the heap, so the pointer stays valid when its owner moves into the result.
  return {set, std::move(temporary)};
}

void UploadKeptTextures() {
  for (const auto& [surface, set] : TheDevice().hardware) {
    // A refresh of a surface that has a set leaves the table as it is.
    if (set && !set->IsUploaded() && !IsScreen(surface)) RefreshTextures(surface);
  }
}

}  // namespace qlm::gl

using namespace qlm::gl;

int qlmGL_MakeTexture(SDL_Surface* surface) {
  // For a surface outside video memory that keeps no set, the upload is temporary: it is deleted
  // on return and the result is 0.
  const Textures textures = RefreshTextures(surface);
  return textures && !textures.IsTemporary();
}

int qlmGL_HasTexture(SDL_Surface* surface) { return HasDevice() && SetOf(surface) != nullptr; }
