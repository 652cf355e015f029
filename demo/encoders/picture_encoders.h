#pragma once

// Writes the picture blocks that the engine reads; see docs/resources.md.
// Each takes a software surface's pixels, palette, alpha and colour key as they are.

#include <Quillmar/IButton.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo {

/// For a block of type "IMG".
std::string EncodeImage(const SDL_Surface& picture);

struct TileLayout {
  int x = 0;
  int y = 0;
  int tile_width = 0;  ///< Both 0 for a single picture.
  int tile_height = 0;
};

/// For a block of type "TILE2" or "TILB2".
std::string EncodeTile(const SDL_Surface& picture, const TileLayout& layout = {});

constexpr int kLoop = 2;
constexpr int kPingPong = 4;
constexpr int kStopAtEnd = 8;

struct AnimationLayout {
  int type = kLoop;
  std::vector<std::uint32_t> delays;  ///< Milliseconds for each frame.
  int first = 0;
  std::optional<int> end = std::nullopt;  ///< By default, all frames are played.
  int anchor_x = 0;
  int anchor_y = 0;
};

struct SpriteLayout {
  int frame_width = 0;
  int frame_height = 0;
  std::vector<AnimationLayout> animations;  ///< One for each row of the sheet.
  int x = 0;
  int y = 0;
};

/// For a block of type "SPR2".
std::string EncodeSprite(const SDL_Surface& sheet, const SpriteLayout& layout);

/// For a block of type "FONT2".
std::string EncodeFont(const SDL_Surface& picture, int spacing = 0);

/// For a block of type "BUT". The button's pictures are tiles.
std::string EncodeButton(const sButtonDesc& button);

}  // namespace demo
