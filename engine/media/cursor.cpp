/*
 * Draws the cursor in software: it saves the patch of screen that the picture will cover, blits
 * the picture, and puts the patch back before the cursor moves. Code that draws under the cursor
 * calls RestoreBackground first and SaveBackground afterwards. `on_screen_` links these steps:
 * Draw sets it, and both of the others clear it.
 */
#include "media/cursor.h"

#include <Quillmar/Main.h>

#include <algorithm>

#include "core/video/rect.h"
#include "media/glide.h"

namespace qlm {

void Cursor::Start() {
  const SDL_Surface& screen = *Quillmar.screen;
  max_x_ = screen.w;
  max_y_ = screen.h;
  // This replaces whatever SetAutoRestore chose before.
  auto_restore_ = !IsDoubleBuffered(&screen);
}

void Cursor::Show(const CursorShape* shape) {
  // This must happen while `shape_` is still the old one, since without a shape RestoreBackground
  // does nothing.
  if (on_screen_) RestoreBackground(nullptr);
  background_.Forget();
  shape_ = shape;
  if (!shape_) return;
  place_ = UpdatePosition();
  SaveBackground();
}

void Cursor::SetLastPosition(int x, int y) {
  last_x_ = x;
  last_y_ = y;
}

bool Cursor::RestoreBackground(const SDL_Rect* area) {
  if (!KeepsBackground() || !background_.IsValid()) return false;
  if (area && !Overlap(*area, background_.area())) return false;

  // All of the cursor has to go, whatever the game is clipping its own drawing to.
  const SDL_Rect clip = Quillmar.screen->clip_rect;
  SDL_SetClipRect(Quillmar.screen, nullptr);
  background_.Restore();
  SDL_SetClipRect(Quillmar.screen, &clip);
  on_screen_ = false;
  return true;
}

void Cursor::SaveBackground() {
  if (!KeepsBackground()) return;
  background_.Save(place_);
  // What was drawn meanwhile may have replaced the cursor's pixels, so the next Draw must blit
  // even if the mouse has not moved.
  on_screen_ = false;
}

void Cursor::Draw() {
  if (!shape_ || !Quillmar.screen) return;
  const SDL_Rect place = UpdatePosition();
  if (!KeepsBackground()) {
    background_.Forget();
  } else if (on_screen_ && background_.IsValid()) {
    if (place.x == place_.x && place.y == place_.y) return;
    // The old place is cleaned before the new one is saved. Where the two overlap, the patch would
    // otherwise contain the cursor itself.
    RestoreBackground(nullptr);
  }
  place_ = place;
  SaveBackground();
  shape_->picture.Blit(WholeOf(shape_->picture.surface()), *Quillmar.screen, place_);
  on_screen_ = true;
}

bool Cursor::KeepsBackground() const { return shape_ && auto_restore_ && !Quillmar.IsOpenGL(); }

SDL_Rect Cursor::UpdatePosition() const {
  // This changes the global mouse position too, not just the cursor's place.
  Quillmar.mousex = std::clamp(Quillmar.mousex, 0, max_x_);
  Quillmar.mousey = std::clamp(Quillmar.mousey, 0, max_y_);

  // For each hotspot, how many halves of the picture lie left of it and above it.
  constexpr int kHalves[][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}};
  // If the glide gives x = 100 for a picture 32 wide, kCentre puts its left edge at 100 - 32 * 1 /
  // 2 = 84, and kTopRight at 100 - 32 * 2 / 2 = 68.
  const auto [left, above] = kHalves[static_cast<int>(shape_->hotspot)];
  const SDL_Surface& picture = shape_->picture.surface();
  return MakeRect(WholePixels(Glide(last_x_, Quillmar.mousex)) - picture.w * left / 2,
                  WholePixels(Glide(last_y_, Quillmar.mousey)) - picture.h * above / 2, picture.w,
                  picture.h);
}

}  // namespace qlm
