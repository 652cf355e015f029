/*
 * Turns text into SDL surfaces and back, so that tests can compare pictures as rows of letters. A
 * letter's place in kLetters gives its colour as three bits, which both directions share. Paint
 * goes from letter to pixel through Blank and Color, and Look goes back through LetterOf. Noise
 * and PixelBytes work on raw pixel memory instead, without letters.
 */
#include "support/pictures.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "media/surface.h"

namespace qlm::test {
namespace {

/// By the bits red 4, green 2 and blue 1.
constexpr std::string_view kLetters = ".BGCRMYW";

// Index 5 is binary 101, so red and blue are 255, which is 'M' in kLetters.
SDL_Color ColorOf(std::size_t bits) {
  const auto channel = [&](unsigned bit) { return static_cast<Uint8>(bits & bit ? 255 : 0); };
  return {channel(4), channel(2), channel(1), 0};
}

char LetterOf(const SDL_Surface& surface, Uint32 pixel) {
  Uint8 channels[3];
  SDL_GetRGB(pixel, surface.format, &channels[0], &channels[1], &channels[2]);
  std::size_t bits = 0;
  for (const Uint8 channel : channels) {
    // Up to 15 counts as off and from 240 as on, which leaves room for the rounding of low colour
    // depths.
    if (channel > 15 && channel < 240) return '?';
    // Red comes first and ends up highest: yellow gives 1, then 3, then 6, and kLetters[6] is 'Y'.
    bits = bits * 2 + (channel >= 240);
  }
  return kLetters[bits];
}

}  // namespace

SurfacePtr Blank(int width, int height, int depth) {
  if (depth == kRgba) {
    // Red has the lowest byte and alpha the highest.
    return SurfacePtr(
        SDL_CreateRGBSurface(0, width, height, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000));
  }
  SurfacePtr surface(SDL_CreateRGBSurface(0, width, height, depth, 0, 0, 0, 0));
  for (std::size_t index = 0; index < kLetters.size(); ++index) {
    SDL_Color color = ColorOf(index);
    // This matters at 8 bits only, since deeper surfaces have no palette to set.
    SDL_SetColors(surface.get(), &color, static_cast<int>(index), 1);
  }
  return surface;
}

Uint32 Color(const SDL_Surface& surface, char letter) {
  // SDL_MapRGB makes a colour opaque where there is alpha, so '.' and a blank differ there. Zero
  // leaves alpha at 0.
  if (letter == ' ') return 0;
  const SDL_Color color = ColorOf(kLetters.find(letter));
  return SDL_MapRGB(surface.format, color.r, color.g, color.b);
}

SurfacePtr Paint(const Rows& rows, int depth) {
  // The first row sets the width, so there must be one, and no other may be longer.
  SurfacePtr surface =
      Blank(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), depth);
  int y = 0;
  for (const std::string& row : rows) {
    int x = 0;
    for (const char letter : row) WritePixel(*surface, x++, y, Color(*surface, letter));
    ++y;
  }
  return surface;
}

SurfacePtr Keyed(SurfacePtr picture, char letter) {
  SDL_SetColorKey(picture.get(), SDL_SRCCOLORKEY, Color(*picture, letter));
  return picture;
}

Rows Look(SDL_Surface* surface, const SDL_Rect& area) {
  Rows rows;
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::string& row = rows.emplace_back();
    for (int x = area.x; x < area.x + area.w; ++x)
      row += LetterOf(*surface, ReadPixel(*surface, x, y));
  }
  return rows;
}

Rows Look(SDL_Surface* surface) {
  // A null surface gives no rows, so a failed load shows as a plain mismatch.
  if (!surface) return {};
  return Look(surface, {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)});
}

SurfacePtr Noise(int width, int height, int depth) {
  SurfacePtr surface = Blank(width, height, depth);
  std::generate_n(static_cast<char*>(surface->pixels), PixelMemorySize(*surface),
                  std::mt19937(static_cast<unsigned>(width)));
  return surface;
}

std::string PixelBytes(const SDL_Surface& surface) {
  std::string bytes;
  for (int y = 0; y < surface.h; ++y) {
    // The address at x = w is one past the row's last pixel, which leaves out the padding up to
    // the pitch.
    bytes += AsText({PixelAddress(surface, 0, y), PixelAddress(surface, surface.w, y)});
  }
  return bytes;
}

SurfacePtr FontPicture(int depth, bool marked, int glyphs) {
  const std::string gap = marked ? "MM" : "  ";
  std::string marks = gap;
  std::string ink = "  ";
  // 94 glyphs run from '!' (33) to '~' (126).
  for (int code = '!'; code < '!' + glyphs; ++code) {
    const std::string glyph = code == 'a' ? "RR" : code == 'b' ? "GGG" : code == '|' ? "B" : "W";
    // The marks row is clear above a glyph and 'M' above a gap. For '!' alone, it reads "MM MM"
    // over "  W  ".
    marks += std::string(glyph.size(), ' ') + gap;
    ink += glyph + "  ";
  }
  return Paint({marks, ink, ink}, depth);
}

}  // namespace qlm::test
