// Quillmar_CSprite::Draw.

#include <Quillmar/CSprite.h>
#include <Quillmar/IScreenFX.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/log.h"
#include "core/video/rect.h"
#include "media/cursor_guard.h"
#include "media/glide.h"
#include "media/sprite_state.h"

namespace qlm {

// The old target becomes the start, so a glide runs from the last place asked for, whatever was
// last drawn. Nothing is drawn here; `drawn_` changes at the next Advance.
void SpriteAxis::MoveTo(int target, bool gliding) {
  start_ = std::exchange(target_, target);
  gliding_ = gliding;
  // Below any distance, so that the first Advance passes the `covered > covered_` test even while
  // the point is still at the start and has covered 0.
  covered_ = -1;
}

std::int64_t SpriteAxis::Advance() {
  const std::int64_t point = Glide(start_, target_);
  const std::int64_t covered = std::abs(point - Millipixels(start_));
  // The distance must grow from call to call. From 10 to 14, points at 11000 and 13000 millipixels
  // cover 1000 and 3000; a later point at 10500 covers only 500, so the glide jumps to 14. Having
  // reached the target, `drawn_` keeps the last test false until MoveTo sets another one.
  if (gliding_ && covered > covered_ && drawn_ != Millipixels(target_)) {
    covered_ = covered;
    drawn_ = point;
  } else {
    drawn_ = Millipixels(target_);
  }
  return WholePixels(drawn_);
}

namespace {

using Kind = SpriteEffect::Kind;

constexpr int kNotDrawn = 0;
constexpr int kStepped = 1;
constexpr int kSameFrame = 2;

// Takes at most one step per call, however late the call comes. An animation that stands at its
// end stays on that frame.
bool StepIfDue(SpriteState& sprite, Animation& animation) {
  if (animation.current == animation.end) return false;
  const Uint32 now = SDL_GetTicks();
  // The clock starts with the first Draw rather than with loading, so the first frame gets its
  // full delay.
  if (!sprite.frame_start) sprite.frame_start = now;
  const Uint32 delay = animation.delays[static_cast<std::size_t>(animation.current)];
  // Unsigned subtraction gives the right time even when SDL's ticks wrap around. The delay must be
  // exceeded: 100 ms at speed 2 holds the frame through 50 ms and steps at 51.
  if (now - *sprite.frame_start <= delay / sprite.speed) return false;

  sprite.frame_start = now;
  animation.Step();
  // The stored result shows the old frame; without this, Draw would go on showing it.
  sprite.effect.result.reset();
  return true;
}

// The caller owns the surface returned. Null means that there is no effects interface, no effect
// to apply, or that the effect failed.
SDL_Surface* ApplyEffect(const SpriteEffect& effect, const SpriteSheet& sheet,
                         const SDL_Rect& frame) {
  if (!IScreenFX) return nullptr;
  // Effects read pixels, which a picture kept in textures does not have to hand.
  SDL_Surface* sheet_surface = &sheet.picture.surface();
  SDL_Surface* source = sheet.software_copy && qlmGL_HasTexture(sheet_surface)
                            ? sheet.software_copy.get()
                            : sheet_surface;
  const auto& [kind, smooth, first, second, result] = effect;
  switch (kind) {
    case Kind::kFlipUpDown:
      return IScreenFX->FlipUpDown(source, &frame, nullptr, nullptr);
    case Kind::kFlipLeftRight:
      return IScreenFX->FlipLeftRight(source, &frame, nullptr, nullptr);
    case Kind::kZoom:
      return IScreenFX->Zoom(source, &frame, smooth, first, second, nullptr, nullptr);
    case Kind::kRotate:
      return IScreenFX->Rotate(source, &frame, smooth, first, nullptr, nullptr);
    case Kind::kRotoZoom:
      return IScreenFX->RotoZoom(source, &frame, smooth, first, second, nullptr, nullptr);
    case Kind::kNone:
      break;
  }
  return nullptr;
}

/// How the effect scales a frame, across and down.
std::pair<double, double> ZoomOf(const SpriteEffect& effect) {
  if (effect.kind == Kind::kZoom) return {std::abs(effect.first), std::abs(effect.second)};
  // Here `first` is the angle, and the one zoom in `second` serves both directions. The sign is
  // dropped because only sizes are worked out from it.
  if (effect.kind == Kind::kRotoZoom) return {std::abs(effect.second), std::abs(effect.second)};
  return {1, 1};
}

/// Where the current frame, or the effect's result, goes. The anchor is scaled with the frame, and
/// what a rotation adds to its size is split between both sides.
SDL_Rect Place(SpriteState& sprite, const Animation& animation) {
  // This moves the glide on, so Place may run only once per Draw: a second call at the same point
  // would find no new distance covered and end the glide.
  const std::int64_t x = sprite.x.Advance();
  const std::int64_t y = sprite.y.Advance();
  const SDL_Surface* result = sprite.effect.result.get();
  if (!result) {
    return MakeRect(x - animation.anchor_x, y - animation.anchor_y, sprite.frame_width,
                    sprite.frame_height);
  }
  const auto [zoom_x, zoom_y] = ZoomOf(sprite.effect);
  // A frame 32 wide with its anchor at 16, rotated into a result 46 wide, goes to x - (16 + (46 -
  // 32) / 2) = x - 23. Zoomed by 2 instead, the result is 64 wide, nothing is left to split, and
  // it goes to x - 32.
  return MakeRect(
      x - std::lround(animation.anchor_x * zoom_x + (result->w - sprite.frame_width * zoom_x) / 2),
      y - std::lround(animation.anchor_y * zoom_y + (result->h - sprite.frame_height * zoom_y) / 2),
      result->w, result->h);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_CSprite::Draw(SDL_Surface* target) {
  SpriteState& sprite = *state_;
  if (!sprite.IsLoaded()) return kNotDrawn;
  if (!target) target = Quillmar.screen;
  if (!target) {
    ILogSystem.Msg(kLogError, " . [CSprite::Draw()] Error: Quillmar.screen was not initialized.\n");
    return kNotDrawn;
  }
  // Has to come before the sheet is used, since Sheet() gives null once a clone's master sheet is
  // gone.
  if (!ValidateClone()) return kNotDrawn;
  const SpriteSheet& sheet = *sprite.Sheet();
  // A clone may have left its own alpha in the sheet.
  if (sheet.picture.surface().format->alpha != sprite.alpha) SetAlpha(sprite.alpha);

  Animation& animation = sprite.animations[sprite.animation];
  const bool stepped = StepIfDue(sprite, animation);
  // Each animation is a row of the sheet and each of its frames a column. With frames of 32 by 48,
  // frame 3 of animation 2 starts at (96, 96). The products are taken in 64 bits.
  const SDL_Rect frame = MakeRect(std::int64_t{animation.current} * sprite.frame_width,
                                  static_cast<std::int64_t>(sprite.animation) * sprite.frame_height,
                                  sprite.frame_width, sprite.frame_height);
  SpriteEffect& effect = sprite.effect;
  // Made once and kept until the animation steps. After a failure the result stays null, so the
  // next Draw tries again.
  if (effect.kind != Kind::kNone && !effect.result) {
    effect.result.reset(ApplyEffect(effect, sheet, frame));
    if (!effect.result) return kNotDrawn;
  }

  SDL_Rect place = Place(sprite, animation);
  // Lives to the end of the function, and so spans the restoring, the saving and the blit.
  CursorGuard guard(&place);
  if (std::optional<ScreenPatch>& background = sprite.background) {
    if (background->IsValid()) guard.Extend(background->area());
    // Restoring comes first; otherwise the patch saved next could contain the sprite's own
    // previous drawing.
    background->Restore();
    background->Save(place);
  }
  if (effect.result) {
    SDL_BlitSurface(effect.result.get(), nullptr, target, &place);
  } else {
    sheet.picture.Blit(frame, *target, place);
  }
  return stepped ? kStepped : kSameFrame;
}
