/*
 * Turns SDL surfaces and layouts into the byte strings of picture blocks, joining little-endian
 * fields in a fixed order. Numbers takes a width in bytes and Padded brings a part to its fixed
 * size, so a changed width shifts what follows. The image, tile, sprite and font encoders share
 * Picture for the surface itself, while the button encoder writes fields alone.
 */
#include "encoders/picture_encoders.h"

#include "encoders/fields.h"

namespace demo {
namespace {

/// SDL_PixelFormat as a 32-bit program has it in memory.
std::string PixelRecord(const SDL_Surface& picture) {
  const SDL_PixelFormat& f = *picture.format;
  // Without the flag, the format's colorkey is not in use, so all ones take its place.
  const Uint32 key = picture.flags & SDL_SRCCOLORKEY ? f.colorkey : 0xFFFFFFFF;
  // The palette pointer that leads the struct becomes four zero bytes. The two zeros after the
  // shifts are the gap that aligns the masks, which gives 4 + 12 + 24 = 40 bytes.
  return Numbers(4, {0}) +
         Numbers(1, {f.BitsPerPixel, f.BytesPerPixel, f.Rloss, f.Gloss, f.Bloss, f.Aloss, f.Rshift,
                     f.Gshift, f.Bshift, f.Ashift, 0, 0}) +
         Numbers(4, {f.Rmask, f.Gmask, f.Bmask, f.Amask, key, f.alpha});
}

/// The pixel record, the pixels and any palette.
std::string Picture(const SDL_Surface& picture) {
  std::string bytes = PixelRecord(picture);
  const std::size_t row_size = static_cast<std::size_t>(picture.w) * picture.format->BytesPerPixel;
  for (std::ptrdiff_t y = 0; y < picture.h; ++y) {
    const char* row = static_cast<const char*>(picture.pixels) + y * picture.pitch;
    // A row ends at its pixels, not at the pitch, and is filled to a multiple of 4: 5 pixels of 3
    // bytes give 15, stored as 16.
    bytes += Padded({row, row_size}, (row_size + 3) / 4 * 4);
  }
  if (const SDL_Palette* palette = picture.format->palette) {
    const auto* colors = reinterpret_cast<const char*>(palette->colors);
    // Room for 256 colours of 4 bytes, however few the palette has.
    bytes += Padded({colors, static_cast<std::size_t>(palette->ncolors) * sizeof(SDL_Color)}, 1024);
  }
  return bytes;
}

std::string Animation(const AnimationLayout& animation) {
  const auto frames = static_cast<int>(animation.delays.size());
  // The ten fields take 20 of the 64 bytes, and 16 bytes for each frame follow.
  std::string bytes =
      Padded(Numbers(2, {animation.type, 0, frames, animation.first, 0, 0, animation.first,
                         animation.end.value_or(frames), animation.anchor_x, animation.anchor_y}),
             64);
  for (const std::uint32_t delay : animation.delays) bytes += Numbers(4, {delay, 0, 0, 0});
  return bytes;
}

}  // namespace

std::string EncodeImage(const SDL_Surface& picture) {
  return Numbers(4, {picture.w, picture.h}) + Picture(picture);
}

std::string EncodeTile(const SDL_Surface& picture, const TileLayout& layout) {
  const bool is_tile_set = layout.tile_width != 0 || layout.tile_height != 0;
  return Numbers(4, {picture.w, picture.h, layout.x, layout.y, is_tile_set, layout.tile_width}) +
         Picture(picture) + Padded(Numbers(4, {layout.tile_height}), 64);
}

std::string EncodeSprite(const SDL_Surface& sheet, const SpriteLayout& layout) {
  std::string bytes = Numbers(4, {layout.frame_width, layout.frame_height, layout.x, layout.y,
                                  std::ssize(layout.animations), sheet.w});
  for (const AnimationLayout& animation : layout.animations) bytes += Animation(animation);
  return bytes + Picture(sheet);
}

std::string EncodeFont(const SDL_Surface& picture, int spacing) {
  return EncodeImage(picture) + Padded(Numbers(4, {spacing}), 132);
}

std::string EncodeButton(const sButtonDesc& button) {
  return Numbers(4, {0}) + Numbers(2, {button.key, button.type}) +
         Numbers(4, {button.selectcolor}) + Numbers(2, {button.x, button.y, button.range, 0}) +
         Numbers(4, {button.value});
}

}  // namespace demo
