#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/animation.h"
#include "media/picture.h"
#include "media/screen_patch.h"

namespace qlm {

/// What a sprite shares with its clones.
struct SpriteSheet {
  Picture picture;
  SurfacePtr software_copy;  ///< With OpenGL, what effects read, so as not to disturb the textures.
};

/// A sprite's position along one axis.
class SpriteAxis {
 public:
  void MoveTo(int target, bool gliding);

  /// Where to draw now. A glide never goes back: once the next logic frame has begun, it is over.
  std::int64_t Advance();

 private:
  int start_ = 0;
  int target_ = 0;
  bool gliding_ = false;
  std::int64_t covered_ = 0;  ///< The way from the start so far; like `drawn_`, in millipixels.
  std::int64_t drawn_ = 0;
};

struct SpriteEffect {
  enum class Kind { kNone, kFlipUpDown, kFlipLeftRight, kZoom, kRotate, kRotoZoom };

  Kind kind = Kind::kNone;
  bool smooth = false;
  double first = 0;   ///< The horizontal zoom, or the angle.
  double second = 0;  ///< The vertical zoom, or the zoom that goes with the angle.
  SurfacePtr result;  ///< Of the current frame; null while that is still to be made.
};

/// No operation sets `speed`, `animation`, `effect` or `master_sheet`, but Draw honours them all.
struct SpriteState {
  std::shared_ptr<SpriteSheet> own_sheet;
  std::weak_ptr<SpriteSheet> master_sheet;  ///< Of a clone, which has none of its own.
  std::string name;
  int frame_width = 0;
  int frame_height = 0;
  Uint8 alpha = SDL_ALPHA_OPAQUE;

  std::vector<Animation> animations;  ///< Empty until the sprite is loaded.
  std::size_t animation = 0;
  std::optional<Uint32> frame_start;  ///< SDL's ticks; from the first Draw on.
  double speed = 1;

  SpriteAxis x;
  SpriteAxis y;
  SpriteEffect effect;
  std::optional<ScreenPatch> background;  ///< If the sprite keeps what lies under it.

  bool IsLoaded() const { return !animations.empty(); }
  SpriteSheet* Sheet() const { return own_sheet ? own_sheet.get() : master_sheet.lock().get(); }
};

}  // namespace qlm
