#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

namespace qlm {
struct SpriteState;
}

/// An animated picture: a sheet with an animation in each row. It is loaded once.
///
/// A sprite that is constructed while there is a single-buffered software screen keeps what lies
/// under it, and puts that back before it is drawn again.
class QUILLMAR_API Quillmar_CSprite {
 public:
  Quillmar_CSprite();
  ~Quillmar_CSprite();
  Quillmar_CSprite(const Quillmar_CSprite&) = delete;
  Quillmar_CSprite& operator=(const Quillmar_CSprite&) = delete;

  /// Loads the "SPR2" block `name` from an open package; `label` only appears in the log. An old
  /// "SPR" block is brought up to date in the package, if that can be written.
  /// @return The number of animations, or 0.
  int Load(int dpf, const char* name, const char* label);

  /// The same, by the package's path.
  int Load(const char* dpf_path, const char* name, const char* label);

  /// Moves at once, or with a `mode` above 0 glides there until the next logic frame.
  void SetPosition(int x, int y, int mode = 0);

  /// Steps the animation if that is due, and draws onto `target` (null: the screen).
  /// @return 1 when it stepped, 2 when it did not, 0 when nothing was drawn.
  int Draw(SDL_Surface* target = nullptr);

  // Neither affects a sheet with an alpha channel.
  void SetColorKey(int key);  ///< A pixel value of GetSurface, or -1 for none.
  void SetAlpha(int alpha);   ///< 0 (transparent) to 255 (opaque).

  /// The sheet, or null. It stays the sprite's, and the two setters may replace it.
  SDL_Surface* GetSurface() const;

  /// 0 for a sprite that shares the sheet of one that has been deleted, else 1.
  int ValidateClone();

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::SpriteState> state_;
};
