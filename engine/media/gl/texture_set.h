#pragma once

// The textures that stand for a surface, and how they are kept in step with its pixels.
//
// A surface in "video memory" keeps its texture set, in the driver's table of such surfaces, until
// it is freed or its colour key changes; its textures go with each OpenGL context, and the next
// mode uploads them again. Any other surface gets a set for a single draw.
// A change to a surface's pixels marks it dirty, and its next draw uploads all of it again.

#include <SDL.h>
#include <SDL_opengl.h>

#include <memory>
#include <vector>

#include "media/gl/tiling.h"

namespace qlm::gl {

struct TextureSet {
  TilingPlan plan;
  std::vector<GLuint> names;  ///< 0 for a texture not made yet.
  bool dirty = false;         ///< Whether the pixels changed since the upload.

  bool IsUploaded() const;
};

/// The set that `surface` keeps; null for none.
TextureSet* SetOf(const SDL_Surface* surface);

/// Gives a surface without a set one of its own. @return It, or null when it cannot be textured.
TextureSet* AttachTextureSet(SDL_Surface& surface);

/// Deletes the surface's set and its textures, if it has one.
void DetachTextureSet(SDL_Surface& surface);

/// Deletes the set's textures; their names are forgotten.
void DeleteTextures(TextureSet& set);

/// Has the surface's set uploaded again, because `area` of it (all of it when null) has changed.
void MarkDirty(SDL_Surface& surface, const SDL_Rect* area);

/// A texture set that is up to date, for one draw. A set made only for it is deleted with it.
class Textures {
 public:
  Textures() = default;
  Textures(TextureSet* set, std::unique_ptr<TextureSet> temporary);
  Textures(Textures&&) = default;
  Textures& operator=(Textures&&) = default;
  ~Textures();

  explicit operator bool() const { return set_ != nullptr; }
  const TextureSet* operator->() const { return set_; }
  const TextureSet& operator*() const { return *set_; }
  bool IsTemporary() const { return temporary_ != nullptr; }

 private:
  TextureSet* set_ = nullptr;
  std::unique_ptr<TextureSet> temporary_;
};

/// Uploads all of `surface` when it changed or was never uploaded: into its kept set, or a
/// temporary one for a surface that keeps none. A surface in video memory gets a set to keep.
/// @return Nothing on failure.
Textures RefreshTextures(SDL_Surface* surface);

/// Uploads again, as the loaders upload a new picture, the surfaces in video memory whose textures
/// went with an earlier OpenGL context. The screen's wait for its unlock.
void UploadKeptTextures();

}  // namespace qlm::gl
