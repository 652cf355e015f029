/*
 * Reads a sprite as a header, then one record per animation with its frames' delays right behind
 * it, and last a single sheet with one row per animation. The upgrade walks an old block in the
 * same order and writes wider records, so that the parser needs to know one layout only. Sizes
 * from the block are checked against each other before the sheet is read.
 */
#include "media/blocks/sprite_block.h"

namespace qlm {
namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kAnimationCountOffset = 16;
constexpr std::size_t kAnimationSize = 64;
constexpr std::size_t kFrameCountOffset = 4;
constexpr std::size_t kFrameSize = 16;

constexpr std::size_t kOldAnimationSize = 12;
constexpr std::size_t kOldFrameSize = 4;

Animation ReadAnimation(ByteReader& in) {
  Animation animation;
  ByteReader record(in.Take(kAnimationSize));
  animation.type = Animation::Type{record.Int16()};
  record.Take(2);
  // The count has 16 bits, so even a damaged record asks for no more than 65535 delays.
  animation.delays.resize(record.Uint16());
  animation.current = record.Uint16();
  record.Take(4);
  animation.first = record.Uint16();
  animation.end = record.Uint16();
  animation.anchor_x = record.Int16();
  animation.anchor_y = record.Int16();
  for (std::uint32_t& delay : animation.delays) delay = ByteReader(in.Take(kFrameSize)).Uint32();
  return animation;
}

bool IsInOrder(const Animation& animation) {
  // The last condition ties `end` to the delays that were read, so that each frame below `end` has
  // one.
  return animation.first <= animation.current && animation.current <= animation.end &&
         animation.end <= std::ssize(animation.delays);
}

/// Appends `bytes` and then zeros, `size` in all.
void Append(std::vector<std::byte>& block, Bytes bytes, std::size_t size) {
  // `bytes` must not point into `block`, which may move when it grows, and must not be longer than
  // `size`.
  const std::size_t start = block.size();
  block.resize(start + size);
  std::ranges::copy(bytes, std::span(block).subspan(start).begin());
}

}  // namespace

std::optional<SpriteBlock> ParseSpriteBlock(Bytes bytes) {
  ByteReader in(bytes);
  SpriteBlock sprite;
  sprite.frame_width = in.Int32();
  sprite.frame_height = in.Int32();
  sprite.x = in.Int32();
  sprite.y = in.Int32();
  // Both are kept in 64 bits so that the products below can't overflow before they are compared or
  // handed to ReadPicture.
  const std::int64_t animations = in.Int32();
  const std::int64_t sheet_width = in.Int32();
  if (animations < 1 || sprite.frame_width < 0 || sprite.frame_width > sheet_width) {
    return std::nullopt;
  }

  while (std::ssize(sprite.animations) < animations) {
    const Animation& animation = sprite.animations.emplace_back(ReadAnimation(in));
    // Checked in every round, so that a huge count in a short block ends at the first missing
    // record instead of filling memory.
    if (in.Overran() || !IsInOrder(animation)) return std::nullopt;
    // The row has to hold every frame that is played: an `end` of 5 with frames 32 wide needs a
    // sheet at least 160 wide.
    if (std::int64_t{animation.end} * sprite.frame_width > sheet_width) return std::nullopt;
  }

  const auto sheet = ReadPicture(in, sheet_width, animations * sprite.frame_height);
  if (!sheet) return std::nullopt;
  sprite.sheet = *sheet;
  return sprite;
}

std::vector<std::byte> UpgradeSpriteBlock(Bytes old) {
  if (old.size() < kHeaderSize) return {};
  ByteReader in(old);
  std::vector<std::byte> block;
  Append(block, in.Take(kHeaderSize), kHeaderSize);

  for (int left = ByteReader(old.subspan(kAnimationCountOffset)).Int32(); left > 0; --left) {
    const Bytes record = in.Take(kOldAnimationSize);
    if (in.Overran()) return {};
    const Bytes frame_count = record.subspan(kFrameCountOffset, 2);
    // The old 12 bytes agree with the start of the new record. The 2 zeros behind them land on
    // `first`, at byte 12, and the frame count lands on `end`, at byte 14. The zeros after that
    // also set both anchors to 0, and 14 + 50 gives the full 64 bytes.
    Append(block, record, kOldAnimationSize + 2);                        // The first frame is 0,
    Append(block, frame_count, kAnimationSize - kOldAnimationSize - 2);  // and all are played.
    for (int frames = ByteReader(frame_count).Uint16(); frames > 0; --frames) {
      Append(block, in.Take(kOldFrameSize), kFrameSize);
    }
  }

  const Bytes picture = in.TakeRest();
  // UpgradeColorKey writes inside the pixel record, so a whole one must be there.
  if (picture.size() < PixelRecord::kSize) return {};
  Append(block, picture, picture.size());
  UpgradeColorKey(std::span(block).last(picture.size()));
  return block;
}

}  // namespace qlm
