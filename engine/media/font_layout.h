#pragma once

// Finding the glyphs in a font's picture.

#include <SDL.h>

#include <array>
#include <optional>

namespace qlm {

struct FontLayout {
  struct Glyph {
    int cell_x;  ///< A cell reaches from the middle of one gap to the middle of the next.
    int cell_width;
    int advance;
  };

  static constexpr char kFirst = '!';
  static constexpr char kLast = '~';

  std::array<Glyph, kLast - kFirst + 1> glyphs;
  int cursor_offset;  ///< How far left of the pen the edit cursor stands.
  Uint32 color_key;

  /// Null for a character that has none.
  const Glyph* Find(char character) const {
    if (character < kFirst || character > kLast) return nullptr;
    return &glyphs[static_cast<std::size_t>(character - kFirst)];
  }
};

struct FontAnalysis {
  std::optional<FontLayout> layout;
  Uint8 count = 0;  ///< Without a layout: the glyphs or gaps that were found instead.
};

/// Finds the glyphs of a locked picture of more than 8 bits, and turns its marks into its key.
FontAnalysis AnalyseFont(SDL_Surface& picture);

}  // namespace qlm
