#pragma once

// What all picture blocks have in common. docs/resources.md describes them.

#include <cstdint>
#include <optional>

#include "core/bytes.h"

namespace qlm {

/// As a stored key, and in the format of a loaded surface.
constexpr std::uint32_t kNoColorKey = 0xFFFFFFFF;

struct PixelRecord {
  static constexpr std::size_t kSize = 40;
  static constexpr std::size_t kColorKeyOffset = 32;

  int depth = 0;
  std::uint32_t red_mask = 0;
  std::uint32_t green_mask = 0;
  std::uint32_t blue_mask = 0;
  std::uint32_t alpha_mask = 0;
  std::uint32_t color_key = 0;
  std::uint8_t alpha = 0;
};

/// A picture that SDL can take. It points into the block that it was read from.
struct StoredPicture {
  int width = 0;
  int height = 0;
  PixelRecord format;
  Bytes pixels;   ///< Exactly the rows, each filled up to a multiple of 4 bytes.
  Bytes palette;  ///< 256 times red, green, blue and a spare byte; or none.
};

/// Whether SDL's 16-bit pitches and 32-bit sizes can hold such a picture, at any depth.
bool FitsInSurface(std::int64_t width, std::int64_t height);

enum class Palette { kNever, kFor8Bits };

/// Reads all that is left of `in` as pixel record, pixels and palette.
/// Empty when that is no sound picture of this size.
std::optional<StoredPicture> ReadPicture(ByteReader& in, std::int64_t width, std::int64_t height,
                                         Palette palette = Palette::kFor8Bits);

/// Old blocks say 0 for "no colour key". Mends that in the pixel record at the start of `record`.
void UpgradeColorKey(std::span<std::byte> record);

}  // namespace qlm
