#pragma once

// Pictures written as text, a letter for each pixel:
// '.' black, 'R'ed, 'G'reen, 'B'lue, 'Y'ellow, 'M'agenta, 'C'yan, 'W'hite.

#include <string>
#include <vector>

#include "core/handles.h"
#include "encoders/picture_encoders.h"

namespace qlm::test {

using Rows = std::vector<std::string>;

/// A depth that stands for 32 bits with an alpha channel.
constexpr int kRgba = 33;

/// A blank surface. At 8 bits it has the colours of the letters as its first eight.
SurfacePtr Blank(int width, int height, int depth);

/// A blank is transparent where there is an alpha channel, and black elsewhere.
SurfacePtr Paint(const Rows& rows, int depth);

Uint32 Color(const SDL_Surface& surface, char letter);

/// The picture with the colour of `letter` as its key.
SurfacePtr Keyed(SurfacePtr picture, char letter = 'M');

/// The area's letters, with '?' for a colour that is far from them all.
Rows Look(SDL_Surface* surface, const SDL_Rect& area);
Rows Look(SDL_Surface* surface);

/// Random pixels; the same ones for the same arguments.
SurfacePtr Noise(int width, int height, int depth);

/// The bytes of all pixels, without the padding of the rows.
std::string PixelBytes(const SDL_Surface& surface);

/// A font of glyphs 2 pixels high with gaps of 2 pixels. All are one white column, but for a red
/// 'a' of two, a green 'b' of three and a blue '|'. So their advances are 2, 3, 4 and 2.
SurfacePtr FontPicture(int depth, bool marked = true, int glyphs = 94);

}  // namespace qlm::test
