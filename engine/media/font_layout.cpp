/*
 * Finds where each glyph lies in a font picture by the marked gaps in its top row. A picture whose
 * first pixel is not magenta gets its marks from CreateUpperMark, which looks for empty columns.
 * FindGaps then reads the marks, and each pair of neighbouring gaps encloses one glyph. The pixels
 * are changed along the way, and at the end the marks take the background's colour.
 */
#include "media/font_layout.h"

#include <vector>

#include "core/log.h"
#include "media/surface.h"

namespace qlm {
namespace {

constexpr std::size_t kGlyphs = std::tuple_size_v<decltype(FontLayout::glyphs)>;
constexpr Uint8 kRefused = 255;

Uint32 MarkColor(const SDL_Surface& picture) { return SDL_MapRGB(picture.format, 255, 0, 255); }

bool IsMarked(const SDL_Surface& picture) {
  if (picture.w == 0 || picture.h == 0) return false;
  SDL_Color color{};
  SDL_GetRGB(ReadPixel(picture, 0, 0), picture.format, &color.r, &color.g, &color.b);
  return color.r == 255 && color.g == 0 && color.b == 255;
}

// A pixel of value 0 is empty, and so is one with zero alpha where the format has an alpha
// channel.
bool HasInk(const SDL_Surface& picture, int x) {
  const Uint32 alpha_mask = picture.format->Amask;
  for (int y = 0; y < picture.h; ++y) {
    const Uint32 pixel = ReadPixel(picture, x, y);
    if (pixel != 0 && (alpha_mask == 0 || (pixel & alpha_mask) != 0)) return true;
  }
  return false;
}

/// Marks every empty column. @return The stretches of empty and of inked columns, from the first
/// empty one on.
Uint8 CreateUpperMark(SDL_Surface& picture) {
  Uint8 changes = 0;
  // Starting from ink makes an empty first column count as a change. One glyph with a gap on each
  // side thus gives 3 stretches.
  bool previous_has_ink = true;
  for (int x = 0; x < picture.w && picture.h > 0; ++x) {
    const bool has_ink = HasInk(picture, x);
    if (!has_ink) WritePixel(picture, x, 0, MarkColor(picture));
    if (has_ink != previous_has_ink) ++changes;
    previous_has_ink = has_ink;
  }
  return changes;
}

struct Gap {
  int start;
  int end;  ///< The first column after it; the last one of the picture when there is none.

  int Middle() const { return (start + end) / 2; }
};

std::vector<Gap> FindGaps(const SDL_Surface& picture) {
  const Uint32 mark = MarkColor(picture);
  std::vector<Gap> gaps;
  for (int x = 0; x < picture.w; ++x) {
    if (ReadPixel(picture, x, 0) != mark) continue;
    const int start = x;
    while (x < picture.w - 1 && ReadPixel(picture, x, 0) == mark) ++x;
    gaps.push_back({start, x});
  }
  return gaps;
}

void ReplaceMarks(SDL_Surface& picture, Uint32 color) {
  const Uint32 mark = MarkColor(picture);
  for (int y = 0; y < picture.h; ++y) {
    for (int x = 0; x < picture.w; ++x) {
      if (ReadPixel(picture, x, y) == mark) WritePixel(picture, x, y, color);
    }
  }
}

}  // namespace

FontAnalysis AnalyseFont(SDL_Surface& picture) {
  if (!IsMarked(picture)) {
    const Uint8 changes = CreateUpperMark(picture);
    // The 94 glyphs from '!' to '~' need 95 gaps around them, 189 stretches in all.
    if (changes != 2 * kGlyphs + 1) {
      ILogSystem.Msg(kLogWarning,
                     " . [CFont::CreateUpperMark()] Warning: it was not possible to import bitmap "
                     "with font characters.\n");
      return {std::nullopt, changes == 0 ? kRefused : static_cast<Uint8>(changes / 2)};
    }
  }
  const std::vector<Gap> gaps = FindGaps(picture);
  if (gaps.size() != kGlyphs + 1) return {std::nullopt, static_cast<Uint8>(gaps.size())};

  FontLayout layout{};
  for (std::size_t i = 0; i < kGlyphs; ++i) {
    const Gap& before = gaps[i];
    const Gap& after = gaps[i + 1];
    // With gaps from 0 to 4 and from 10 to 14, the cell starts at 2 and is 10 wide, and the
    // advance is 10 - 4 + 1 = 7: six columns of ink and one more.
    layout.glyphs[i] = {before.Middle(), after.Middle() - before.Middle(),
                        after.start - before.end + 1};
  }

  const int bottom = picture.h - 1;
  // The bottom left pixel stands for the background. The key must be known before the marks are
  // replaced with it.
  layout.color_key = ReadPixel(picture, 0, bottom);
  ReplaceMarks(picture, layout.color_key);
  // Looks at the left edge of the bar's cell, halfway down. Background there means that the bar
  // stands further in, so the cursor is moved one pixel more to the left.
  const bool bar_has_margin =
      ReadPixel(picture, layout.Find('|')->cell_x, bottom / 2) == layout.color_key;
  layout.cursor_offset = bar_has_margin ? 2 : 1;
  return {layout};
}

}  // namespace qlm
