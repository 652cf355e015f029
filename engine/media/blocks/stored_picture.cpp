#include "media/blocks/stored_picture.h"

#include <bit>

namespace qlm {
namespace {

constexpr std::size_t kPaletteSize = 1024;

PixelRecord ReadPixelRecord(ByteReader& in) {
  PixelRecord record;
  in.Take(4);  // A pointer of the program that wrote the block.
  record.depth = in.Uint8();
  in.Take(11);  // What SDL derives from the masks.
  record.red_mask = in.Uint32();
  record.green_mask = in.Uint32();
  record.blue_mask = in.Uint32();
  record.alpha_mask = in.Uint32();
  record.color_key = in.Uint32();
  record.alpha = in.Uint8();
  in.Take(3);
  return record;
}

/// SDL's blitters leave their tables unless each channel is up to 8 adjacent bits of the pixel.
bool HasSoundMasks(const PixelRecord& record) {
  const std::uint32_t masks[] = {record.red_mask, record.green_mask, record.blue_mask,
                                 record.alpha_mask};
  return std::ranges::all_of(masks, [&](std::uint32_t mask) {
    const int end = 32 - std::countl_zero(mask);
    const int bits = std::popcount(mask);
    return mask == 0 || (end <= record.depth && bits <= 8 && bits == end - std::countr_zero(mask));
  });
}

}  // namespace

bool FitsInSurface(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t kMaxWidth = 16383;
  constexpr std::int64_t kMaxHeight = 65535;
  return width >= 0 && width <= kMaxWidth && height >= 0 && height <= kMaxHeight &&
         width * height * 4 <= INT32_MAX;
}

std::optional<StoredPicture> ReadPicture(ByteReader& in, std::int64_t width, std::int64_t height,
                                         Palette palette) {
  PixelRecord format = ReadPixelRecord(in);
  const int depth = format.depth;
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return std::nullopt;
  if (!FitsInSurface(width, height)) return std::nullopt;
  if (!HasSoundMasks(format)) {
    if (depth != 8) return std::nullopt;
    // With a palette the masks say nothing, so writers get away with any.
    format.red_mask = format.green_mask = format.blue_mask = format.alpha_mask = 0;
  }

  const std::int64_t pitch = (width * depth / 8 + 3) / 4 * 4;
  const Bytes colors = in.TakeLast(depth == 8 && palette == Palette::kFor8Bits ? kPaletteSize : 0);
  const Bytes pixels = in.Take(static_cast<std::size_t>(pitch * height));
  if (in.Overran()) return std::nullopt;
  return StoredPicture{static_cast<int>(width), static_cast<int>(height), format, pixels, colors};
}

void UpgradeColorKey(std::span<std::byte> record) {
  const std::span<std::byte> key = record.subspan(PixelRecord::kColorKeyOffset);
  if (ByteReader(key).Uint32() == 0) ByteWriter(key).Uint32(kNoColorKey);
}

}  // namespace qlm
