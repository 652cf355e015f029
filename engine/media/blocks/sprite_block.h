#pragma once

#include <optional>
#include <vector>

#include "media/animation.h"
#include "media/blocks/stored_picture.h"

namespace qlm {

struct SpriteBlock {
  int frame_width = 0;
  int frame_height = 0;
  int x = 0;
  int y = 0;
  std::vector<Animation> animations;  ///< At least one; each is a row of the sheet.
  StoredPicture sheet;
};

/// Empty for a damaged block.
std::optional<SpriteBlock> ParseSpriteBlock(Bytes bytes);

/// Turns a block of the old form into the current one, which is then still to be parsed.
std::vector<std::byte> UpgradeSpriteBlock(Bytes old);

}  // namespace qlm
