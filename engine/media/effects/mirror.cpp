/*
 * Copies a row of pixels in reverse order, treating each pixel as a plain group of 1 to 4 bytes
 * whose own order stays the same.
 */
#include <Quillmar/IScreenFX.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

template <std::size_t kSize>
void Reverse(void* to, const void* from, int count) {
  using Pixel = std::array<std::byte, kSize>;
  const auto* pixels = static_cast<const Pixel*>(from);
  std::reverse_copy(pixels, pixels + count, static_cast<Pixel*>(to));
}

}  // namespace

// The rows must not overlap, as reverse_copy requires. Two 3-byte pixels ABC DEF become DEF ABC;
// an empty row or another pixel size leaves `to` untouched.
void Quillmar_CopyRowReversed(void* to, const void* from, int count, int pixel_size) {
  constexpr std::array kBySize = {Reverse<1>, Reverse<2>, Reverse<3>, Reverse<4>};
  if (count <= 0 || pixel_size < 1 || pixel_size > std::ssize(kBySize)) return;
  kBySize[static_cast<std::size_t>(pixel_size - 1)](to, from, count);
}
