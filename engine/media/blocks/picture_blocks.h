#pragma once

// The blocks of images, tiles and fonts. A parser gives nothing for a damaged block. An upgrade
// turns a block of the old form into the current one, which is then still to be parsed.

#include <optional>
#include <vector>

#include "media/blocks/stored_picture.h"

namespace qlm {

std::optional<StoredPicture> ParseImageBlock(Bytes bytes);

struct TileBlock {
  int x = 0;
  int y = 0;
  bool is_tile_set = false;
  int tile_width = 0;
  int tile_height = 0;
  StoredPicture picture;
};

std::optional<TileBlock> ParseTileBlock(Bytes bytes);
std::vector<std::byte> UpgradeTileBlock(Bytes old);

struct FontBlock {
  int spacing = 0;
  StoredPicture picture;
};

std::optional<FontBlock> ParseFontBlock(Bytes bytes);
std::vector<std::byte> UpgradeFontBlock(Bytes old);

}  // namespace qlm
