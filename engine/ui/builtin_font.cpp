#include "ui/builtin_font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "ui/stored_png.h"

namespace qlm {
namespace {

// The glyphs, in bands. Over each band stand its characters, each above the first column of its
// glyph, and under them the glyphs' 12 rows: '#' white, '+' dark grey, '.' black. Every column of
// a glyph holds some white or grey, because a column of black alone would split it in two; the
// grey joins strokes that do not touch. The capitals and digits stand on rows 1 to 8, the small
// letters on rows 3 to 8, with ascenders from row 0 and descenders down to row 11.
constexpr std::string_view kDrawing = R"glyphs(
!  "    #       $      %       &      '  (    )    *      +      ,   -     .  /
.  ...  ......  ..#..  ......  .....  .  ..#  #..  .....  .....  ..  ....  .  ...#
#  #+#  .#..#.  .####  .#...#  .##..  #  .#.  .#.  ..#..  .....  ..  ....  .  ...#
#  #.#  .#..#.  #.#..  #.#.#.  #..#.  #  .#.  .#.  #.#.#  .....  ..  ....  .  ...#
#  #.#  ######  #.#..  .#..#.  #.#..  #  #..  ..#  .###.  ..#..  ..  ....  .  ..#.
#  ...  .#..#.  .###.  ...#..  .#...  .  #..  ..#  #.#.#  ..#..  ..  ....  .  ..#.
#  ...  .#..#.  ..#.#  ..#...  #.#.#  .  #..  ..#  ..#..  #####  ..  ####  .  .#..
#  ...  ######  ..#.#  .#..#.  #..#.  .  #..  ..#  .....  ..#..  ..  ....  .  .#..
.  ...  .#..#.  ..#.#  .#.#.#  #..#.  .  #..  ..#  .....  ..#..  .#  ....  .  #...
#  ...  .#..#.  ####.  #...#.  .##.#  .  .#.  .#.  .....  .....  .#  ....  #  #...
.  ...  ......  ..#..  ......  .....  .  .#.  .#.  .....  .....  #.  ....  .  #...
.  ...  ......  .....  ......  .....  .  ..#  #..  .....  .....  ..  ....  .  ....
.  ...  ......  .....  ......  .....  .  ...  ...  .....  .....  ..  ....  .  ....

0      1      2      3      4      5      6      7      8      9      :  ;
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  .  ..
.###.  ..#..  .###.  .###.  ...#.  #####  ..##.  #####  .###.  .###.  .  ..
#...#  .##..  #...#  #...#  ..##.  #....  .#...  ....#  #...#  #...#  .  ..
#..##  #.#..  ....#  ....#  .#.#.  #....  #....  ...#.  #...#  #...#  #  .#
#.#.#  ..#..  ...#.  ..##.  #..#.  ####.  ####.  ...#.  .###.  #...#  .  ..
#.#.#  ..#..  ..#..  ....#  #####  ....#  #...#  ..#..  #...#  .####  .  ..
##..#  ..#..  .#...  ....#  ...#.  ....#  #...#  ..#..  #...#  ....#  .  ..
#...#  ..#..  #....  #...#  ...#.  #...#  #...#  .#...  #...#  ...#.  .  .#
.###.  #####  #####  .###.  ...#.  .###.  .###.  .#...  .###.  .##..  #  .#
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  .  #.
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  .  ..
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  .  ..

<     =      >     ?      @
....  .....  ....  .....  .......
....  .....  ....  .###.  ..###..
...#  .....  #...  #...#  .#...#.
..#.  .....  .#..  ....#  #..##.#
.#..  #####  ..#.  ...#.  #.#.#.#
#...  .....  ...#  ..#..  #.#.#.#
.#..  #####  ..#.  ..#..  #..###.
..#.  .....  .#..  .....  #......
...#  .....  #...  ..#..  .#...#.
....  .....  ....  .....  ..###..
....  .....  ....  .....  .......
....  .....  ....  .....  .......

A      B      C      D      E      F      G      H      I    J     K      L     M
.....  .....  .....  .....  .....  .....  .....  .....  ...  ....  .....  ....  .......
.###.  ####.  .###.  ###..  #####  #####  .###.  #...#  ###  ...#  #...#  #...  #.....#
#...#  #...#  #...#  #..#.  #....  #....  #...#  #...#  .#.  ...#  #..#.  #...  ##...##
#...#  #...#  #....  #...#  #....  #....  #....  #...#  .#.  ...#  #.#..  #...  #.#.#.#
#...#  ####.  #....  #...#  ####.  ####.  #....  #####  .#.  ...#  ##...  #...  #..#..#
#####  #...#  #....  #...#  #....  #....  #..##  #...#  .#.  ...#  #.#..  #...  #.....#
#...#  #...#  #....  #...#  #....  #....  #...#  #...#  .#.  ...#  #..#.  #...  #.....#
#...#  #...#  #...#  #..#.  #....  #....  #...#  #...#  .#.  #..#  #...#  #...  #.....#
#...#  ####.  .###.  ###..  #####  #....  .###.  #...#  ###  .##.  #...#  ####  #.....#
.....  .....  .....  .....  .....  .....  .....  .....  ...  ....  .....  ....  .......
.....  .....  .....  .....  .....  .....  .....  .....  ...  ....  .....  ....  .......
.....  .....  .....  .....  .....  .....  .....  .....  ...  ....  .....  ....  .......

N      O      P      Q      R      S      T      U      V      W        X      Y      Z
.....  .....  .....  .....  .....  .....  .....  .....  .....  .......  .....  .....  .....
#...#  .###.  ####.  .###.  ####.  .###.  #####  #...#  #...#  #.....#  #...#  #...#  #####
##..#  #...#  #...#  #...#  #...#  #...#  ..#..  #...#  #...#  #.....#  #...#  #...#  ....#
##..#  #...#  #...#  #...#  #...#  #....  ..#..  #...#  #...#  #.....#  .#.#.  .#.#.  ...#.
#.#.#  #...#  #...#  #...#  #...#  .###.  ..#..  #...#  #...#  #..#..#  ..#..  ..#..  ..#..
#.#.#  #...#  ####.  #...#  ####.  ....#  ..#..  #...#  #...#  #..#..#  ..#..  ..#..  ..#..
#..##  #...#  #....  #.#.#  #.#..  ....#  ..#..  #...#  .#.#.  #.#.#.#  .#.#.  ..#..  .#...
#..##  #...#  #....  #..#.  #..#.  #...#  ..#..  #...#  .#.#.  ##...##  #...#  ..#..  #....
#...#  .###.  #....  .##.#  #...#  .###.  ..#..  .###.  ..#..  #.....#  #...#  ..#..  #####
.....  .....  .....  .....  .....  .....  .....  .....  .....  .......  .....  .....  .....
.....  .....  .....  .....  .....  .....  .....  .....  .....  .......  .....  .....  .....
.....  .....  .....  .....  .....  .....  .....  .....  .....  .......  .....  .....  .....

[    \     ]    ^      _      `
###  #...  ###  .....  .....  ..
#..  #...  ..#  ..#..  .....  #.
#..  #...  ..#  .#.#.  .....  .#
#..  .#..  ..#  #...#  .....  ..
#..  .#..  ..#  .....  .....  ..
#..  ..#.  ..#  .....  .....  ..
#..  ..#.  ..#  .....  .....  ..
#..  ...#  ..#  .....  .....  ..
#..  ...#  ..#  .....  .....  ..
#..  ...#  ..#  .....  .....  ..
###  ....  ###  .....  #####  ..
...  ....  ...  .....  .....  ..

a      b      c      d      e      f     g      h      i  j    k     l   m
.....  #....  .....  ....#  .....  ..##  .....  #....  .  ...  #...  #.  .......
.....  #....  .....  ....#  .....  .#..  .....  #....  #  ..#  #...  #.  .......
.....  #....  .....  ....#  .....  .#..  .....  #....  .  ...  #...  #.  .......
.###.  ####.  .###.  .####  .###.  ###.  .####  ####.  #  ..#  #..#  #.  ###.##.
....#  #...#  #...#  #...#  #...#  .#..  #...#  #...#  #  ..#  #.#.  #.  #..#..#
.####  #...#  #....  #...#  #####  .#..  #...#  #...#  #  ..#  ##..  #.  #..#..#
#...#  #...#  #....  #...#  #....  .#..  #...#  #...#  #  ..#  ##..  #.  #..#..#
#...#  #...#  #...#  #...#  #...#  .#..  #...#  #...#  #  ..#  #.#.  #.  #..#..#
.####  ####.  .###.  .####  .###.  .#..  .####  #...#  #  ..#  #..#  .#  #..#..#
.....  .....  .....  .....  .....  ....  ....#  .....  .  ..#  ....  ..  .......
.....  .....  .....  .....  .....  ....  ....#  .....  .  ..#  ....  ..  .......
.....  .....  .....  .....  .....  ....  .###.  .....  .  ##.  ....  ..  .......

n      o      p      q      r     s      t     u      v      w        x      y      z
.....  .....  .....  .....  ....  .....  ....  .....  .....  .......  .....  .....  .....
.....  .....  .....  .....  ....  .....  .#..  .....  .....  .......  .....  .....  .....
.....  .....  .....  .....  ....  .....  .#..  .....  .....  .......  .....  .....  .....
####.  .###.  ####.  .####  #.##  .####  ###.  #...#  #...#  #.....#  #...#  #...#  #####
#...#  #...#  #...#  #...#  ##..  #....  .#..  #...#  #...#  #.....#  .#.#.  #...#  ...#.
#...#  #...#  #...#  #...#  #...  .###.  .#..  #...#  #...#  #..#..#  ..#..  #...#  ..#..
#...#  #...#  #...#  #...#  #...  ....#  .#..  #...#  .#.#.  #..#..#  ..#..  #...#  .#...
#...#  #...#  #...#  #...#  #...  ....#  .#..  #...#  .#.#.  #.#.#.#  .#.#.  #...#  #....
#...#  .###.  ####.  .####  #...  ####.  ..##  .####  ..#..  .#...#.  #...#  .####  #####
.....  .....  #....  ....#  ....  .....  ....  .....  .....  .......  .....  ....#  .....
.....  .....  #....  ....#  ....  .....  ....  .....  .....  .......  .....  ....#  .....
.....  .....  #....  ....#  ....  .....  ....  .....  .....  .......  .....  .###.  .....

{     |  }     ~
..##  #  ##..  ......
.#..  #  ..#.  ......
.#..  #  ..#.  ......
.#..  #  ..#.  ......
.#..  #  ..#.  .##..#
#...  #  ...#  #..##.
.#..  #  ..#.  ......
.#..  #  ..#.  ......
.#..  #  ..#.  ......
.#..  #  ..#.  ......
..##  #  ##..  ......
....  .  ....  ......
)glyphs";

constexpr char kFirst = '!';
constexpr char kLast = '~';
constexpr std::size_t kGlyphs = kLast - kFirst + 1;
constexpr std::size_t kGlyphRows = 12;
constexpr std::size_t kWidestLine = 100;

// The picture's size is fixed; the gaps between the glyphs take up the columns that the glyphs
// leave.
constexpr std::uint32_t kWidth = 899;
constexpr std::uint32_t kHeight = kGlyphRows + 2;  // A blank row above the glyphs and one below.
constexpr int kLeftMargin = 4;
constexpr int kRightMargin = 8;
constexpr int kNarrowestGap = 2;
constexpr int kWidestGap = 7;

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kDarkGrey = 64;

using Pixels = std::array<std::byte, std::size_t{kWidth} * kHeight * png::kRgbBytes>;

/// Stops the compilation at a flaw in the drawing; the compiler's message shows which.
constexpr void Require(bool holds, const char* flaw) {
  if (!holds) throw std::logic_error(flaw);
}

constexpr std::size_t kLines = std::ranges::count(kDrawing, '\n') + 1;

constexpr auto kDrawingLines = [] {
  std::array<std::string_view, kLines> lines{};
  std::string_view rest = kDrawing;
  for (std::string_view& line : lines) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return lines;
}();

struct DrawnGlyph {
  std::size_t top;  ///< The line of the drawing with its first row.
  std::size_t column;
  std::size_t width;
};

/// The glyphs found so far.
struct Glyphs {
  std::array<DrawnGlyph, kGlyphs> glyphs{};
  std::size_t found = 0;
};

constexpr bool IsPixel(char letter) { return letter == '#' || letter == '+' || letter == '.'; }

// The drawing is read through pointers: the compiler counts each call that it evaluates, and
// limits the count.

/// Reads a band's line of characters. @return The first of its glyphs.
constexpr std::size_t ReadCharacters(Glyphs& glyphs, std::size_t line) {
  const std::size_t first = glyphs.found;
  const std::string_view characters = kDrawingLines[line];
  const char* const text = characters.data();
  for (std::size_t column = 0; column < characters.size(); ++column) {
    if (text[column] == ' ') continue;
    const std::size_t found = glyphs.found++;
    Require(found < kGlyphs && text[column] == kFirst + static_cast<char>(found),
            "the characters go from '!' to '~' in order");
    glyphs.glyphs[found] = {line + 1, column, 0};
  }
  return first;
}

/// Reads a row of a band: its glyphs' widths, the first time, and which columns hold more than
/// black.
constexpr void ReadRow(Glyphs& glyphs, std::size_t first, std::size_t line, bool* inked) {
  const std::string_view row = kDrawingLines[line];
  const char* const text = row.data();
  Require(row.size() <= kWidestLine, "a line of the drawing is at most 100 columns wide");
  std::size_t glyph = first;
  for (std::size_t column = 0; column < row.size();) {
    if (text[column] == ' ') {
      ++column;
      continue;
    }
    Require(glyph < glyphs.found && glyphs.glyphs[glyph].column == column,
            "a glyph stands under its character");
    DrawnGlyph& drawn = glyphs.glyphs[glyph++];
    for (; column < row.size() && text[column] != ' '; ++column) {
      Require(IsPixel(text[column]), "a pixel is '#', '+' or '.'");
      inked[column] = inked[column] || text[column] != '.';
    }
    if (line == drawn.top) drawn.width = column - drawn.column;
    Require(column - drawn.column == drawn.width, "the rows of a glyph are equally wide");
  }
  Require(glyph == glyphs.found, "every character has a glyph under it");
}

/// Finds the glyphs of '!' to '~' in the drawing.
consteval Glyphs FindGlyphs() {
  Glyphs glyphs;
  for (std::size_t line = 0; line < kLines; ++line) {
    if (kDrawingLines[line].empty()) continue;  // Between bands.
    Require(line + kGlyphRows < kLines, "a band has 12 rows");
    const std::size_t first = ReadCharacters(glyphs, line);
    bool inked[kWidestLine] = {};
    for (std::size_t row = 1; row <= kGlyphRows; ++row) ReadRow(glyphs, first, line + row, inked);
    for (std::size_t glyph = first; glyph < glyphs.found; ++glyph) {
      const DrawnGlyph& drawn = glyphs.glyphs[glyph];
      for (std::size_t column = drawn.column; column < drawn.column + drawn.width; ++column) {
        Require(inked[column], "every column of a glyph holds a pixel that is not black");
      }
    }
    line += kGlyphRows;
  }
  Require(glyphs.found == kGlyphs, "the characters go up to '~'");
  return glyphs;
}

/// The gaps between neighbouring glyphs, which fill `room`, as evenly as the margins allow. The
/// font draws a glyph from the middle of the gap before it to the middle of the gap after it,
/// centred on its advance, so each glyph stands one column after the pen as long as its two gaps
/// differ by at most one column. Each gap therefore lies within a column of its neighbours, and
/// the gaps climb toward the wider margin at the right.
consteval std::array<int, kGlyphs - 1> PlanGaps(int room) {
  constexpr std::size_t kGaps = kGlyphs - 1;
  const auto narrowest = [](std::size_t gap) {
    const int from_left = kLeftMargin - static_cast<int>(gap) - 1;
    const int from_right = kRightMargin - static_cast<int>(kGaps - gap);
    return std::max({kNarrowestGap, from_left, from_right});
  };
  const auto widest = [](std::size_t gap) {
    return std::min(kWidestGap, kLeftMargin + static_cast<int>(gap) + 1);
  };
  // A level, raised as far as the room allows, with each gap held to its bounds. The columns left
  // over widen gaps that stand at the level, from the left.
  std::array<int, kGaps> gaps{};
  for (int level = kNarrowestGap; level <= kWidestGap; ++level) {
    std::array<int, kGaps> raised{};
    int used = 0;
    for (std::size_t gap = 0; gap < kGaps; ++gap) {
      raised[gap] = std::clamp(level, narrowest(gap), widest(gap));
      used += raised[gap];
    }
    if (used > room) break;
    gaps = raised;
    for (std::size_t gap = 0; gap < kGaps && used < room; ++gap) {
      if (gaps[gap] == level && level < widest(gap)) {
        ++gaps[gap];
        ++used;
      }
    }
    if (used == room) return gaps;
  }
  throw std::logic_error("the glyphs leave too little or too much room for the gaps");
}

constexpr void PaintGlyph(Pixels& pixels, const DrawnGlyph& glyph, std::size_t left) {
  for (std::size_t y = 0; y < kGlyphRows; ++y) {
    const char* const row = kDrawingLines[glyph.top + y].data() + glyph.column;
    std::byte* const line = pixels.data() + ((y + 1) * kWidth + left) * png::kRgbBytes;
    for (std::size_t x = 0; x < glyph.width; ++x) {
      if (row[x] == '.') continue;
      std::byte* const pixel = line + x * png::kRgbBytes;
      pixel[0] = pixel[1] = pixel[2] = std::byte{row[x] == '#' ? kWhite : kDarkGrey};
    }
  }
}

consteval Pixels Paint() {
  const std::array<DrawnGlyph, kGlyphs> glyphs = FindGlyphs().glyphs;
  int inked = 0;
  for (const DrawnGlyph& glyph : glyphs) inked += static_cast<int>(glyph.width);
  const std::array<int, kGlyphs - 1> gaps =
      PlanGaps(static_cast<int>(kWidth) - kLeftMargin - kRightMargin - inked);
  Pixels pixels{};
  std::size_t left = kLeftMargin;
  for (std::size_t i = 0; i < kGlyphs; ++i) {
    PaintGlyph(pixels, glyphs[i], left);
    left += glyphs[i].width + (i < gaps.size() ? static_cast<std::size_t>(gaps[i]) : 0);
  }
  return pixels;
}

constexpr Pixels kPixels = Paint();
constexpr auto kPng = png::EncodeRgb<kWidth, kHeight>(kPixels);

}  // namespace

Bytes BuiltinFontPng() { return kPng; }

}  // namespace qlm
