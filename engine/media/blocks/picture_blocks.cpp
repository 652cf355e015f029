/*
 * Turns the bytes of image, tile and font blocks into structs around one shared kind of picture,
 * and rebuilds old tile and font blocks in the layout that the parsers read. Each parser takes its
 * fields in stored order and cuts off any trailer before ReadPicture runs, because that takes the
 * palette from the end of what is left.
 */
#include "media/blocks/picture_blocks.h"

namespace qlm {
namespace {

constexpr std::size_t kTileWidthOffset = 20;
constexpr std::size_t kTileRecordOffset = 24;
constexpr std::size_t kTileTrailerSize = 64;
constexpr std::size_t kFontTrailerSize = 132;

std::optional<StoredPicture> ReadSizeAndPicture(ByteReader& in, Palette palette) {
  const int width = in.Int32();
  const int height = in.Int32();
  return ReadPicture(in, width, height, palette);
}

std::vector<std::byte> WithTrailer(Bytes old, std::size_t size) {
  // The vector fills itself with zeros, so a trailer field that nobody writes afterwards reads as
  // 0.
  std::vector<std::byte> block(old.size() + size);
  std::ranges::copy(old, block.begin());
  return block;
}

}  // namespace

std::optional<StoredPicture> ParseImageBlock(Bytes bytes) {
  ByteReader in(bytes);
  return ReadSizeAndPicture(in, Palette::kFor8Bits);
}

std::optional<TileBlock> ParseTileBlock(Bytes bytes) {
  ByteReader in(bytes);
  TileBlock tile;
  const int width = in.Int32();
  const int height = in.Int32();
  tile.x = in.Int32();
  tile.y = in.Int32();
  tile.is_tile_set = in.Int32() != 0;
  tile.tile_width = in.Int32();
  // Only the first 4 bytes of the trailer are used, but all 64 must leave `in` here, or
  // ReadPicture would take them for the end of the palette.
  tile.tile_height = ByteReader(in.TakeLast(kTileTrailerSize)).Int32();

  const std::optional<StoredPicture> picture = ReadPicture(in, width, height);
  if (!picture || tile.tile_width < 0 || tile.tile_height < 0) return std::nullopt;
  tile.picture = *picture;
  return tile;
}

std::vector<std::byte> UpgradeTileBlock(Bytes old) {
  // 24 + 40 = 64 bytes are enough for both edits below: the width at byte 20 and the colour key at
  // 24 + 32 = 56.
  if (old.size() < kTileRecordOffset + PixelRecord::kSize) return {};
  std::vector<std::byte> block = WithTrailer(old, kTileTrailerSize);
  const std::uint32_t side = ByteReader(old.subspan(kTileWidthOffset)).Uint32();
  ByteWriter(std::span(block).last(kTileTrailerSize)).Uint32(side);  // Old tiles are square.
  UpgradeColorKey(std::span(block).subspan(kTileRecordOffset));
  return block;
}

std::optional<FontBlock> ParseFontBlock(Bytes bytes) {
  ByteReader in(bytes);
  const int spacing = ByteReader(in.TakeLast(kFontTrailerSize)).Int32();
  const std::optional<StoredPicture> picture = ReadSizeAndPicture(in, Palette::kNever);
  if (!picture) return std::nullopt;
  return FontBlock{spacing, *picture};
}

// The trailer stays all zeros, so an upgraded font has a spacing of 0.
std::vector<std::byte> UpgradeFontBlock(Bytes old) { return WithTrailer(old, kFontTrailerSize); }

}  // namespace qlm
