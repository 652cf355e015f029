/*
 * Checks the built-in font in three steps: as PNG bytes, as a decoded surface and as a font that
 * draws. The first test walks the chunks itself without a decoder, so damage to the bytes shows up
 * apart from the decoding. The others decode the picture afresh through the fixture. ColumnRuns
 * splits it into alternating gaps and glyphs, and the last test builds the drawing it expects from
 * the same runs.
 */
#include "ui/builtin_font.h"

#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include "core/crc32.h"
#include "media/surface.h"
#include "support/engine_test.h"
#include "support/pictures.h"

namespace qlm::test {
namespace {

// The first byte ends up highest: 00 00 03 83 gives 3 * 256 + 131 = 899. More than four bytes
// would push the first ones out.
std::uint32_t BigEndian(Bytes bytes) {
  std::uint32_t value = 0;
  for (const std::byte byte : bytes) value = value << 8 | std::to_integer<std::uint32_t>(byte);
  return value;
}

bool IsEmptyColumn(const SDL_Surface& picture, int x) {
  for (int y = 0; y < picture.h; ++y) {
    if (ReadPixel(picture, x, y) != 0) return false;
  }
  return true;
}

/// The lengths of the stretches of empty and of inked columns, from an empty one on.
std::vector<int> ColumnRuns(const SDL_Surface& picture) {
  std::vector<int> runs;
  // Starting from false lets an empty first column open the first run. The picture has to begin
  // with one, as runs.back() needs an entry. Two empty columns, an inked one and an empty one give
  // 2, 1, 1.
  bool empty = false;
  for (int x = 0; x < picture.w; ++x) {
    if (IsEmptyColumn(picture, x) != empty) {
      empty = !empty;
      runs.push_back(0);
    }
    ++runs.back();
  }
  return runs;
}

TEST(BuiltinFontFile, IsAPngOf899x14RgbPixelsInIntactChunks) {
  const Bytes png = BuiltinFontPng();
  ASSERT_GT(png.size(), 8U);
  EXPECT_EQ(AsText(png.first(8)), "\x89PNG\r\n\x1A\n");
  std::vector<std::string_view> types;
  Bytes header;
  for (Bytes rest = png.subspan(8); !rest.empty();) {
    ASSERT_GE(rest.size(), 12U);
    const std::uint32_t size = BigEndian(rest.first(4));
    // Length, type and checksum take 12 bytes around the data. The check above keeps the
    // subtraction from wrapping.
    ASSERT_LE(size, rest.size() - 12);
    const Bytes checked = rest.subspan(4, 4 + size);  // The type and the data.
    types.push_back(AsText(checked.first(4)));
    EXPECT_EQ(BigEndian(rest.subspan(8 + size, 4)), Crc32(checked)) << types.back();
    if (types.size() == 1) header = checked.subspan(4);
    rest = rest.subspan(12 + size);
  }
  EXPECT_THAT(types, ElementsAre("IHDR", "IDAT", "IEND"));
  ASSERT_EQ(header.size(), 13U);
  EXPECT_EQ(BigEndian(header.first(4)), 899U);
  EXPECT_EQ(BigEndian(header.subspan(4, 4)), 14U);
  // Depth 8, RGB, and 0 for compression, filter and interlace.
  EXPECT_EQ(AsText(header.subspan(8)), std::string_view("\x08\x02\0\0\0", 5));
}

class BuiltinFont : public EngineTest {
 protected:
  /// Without a screen, the decoder's surface stays as it made it.
  static SurfacePtr Decode() {
    const std::string_view png = AsText(BuiltinFontPng());
    return SurfacePtr(IImage->LoadPNG(png.data(), static_cast<int>(png.size())));
  }
};

TEST_F(BuiltinFont, HasWhiteAndSomeDarkGreyOnBlackBetweenBlankRows) {
  const SurfacePtr picture = Decode();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 899);
  EXPECT_EQ(picture->h, 14);
  EXPECT_EQ(picture->format->BitsPerPixel, 24);
  EXPECT_EQ(picture->format->Amask, 0U);

  // The set sorts by red, green and blue, so of three colours black comes first, white last and
  // the grey between them.
  std::set<std::tuple<int, int, int>> colors;
  for (int y = 0; y < picture->h; ++y) {
    for (int x = 0; x < picture->w; ++x) {
      SDL_Color color{};
      SDL_GetRGB(ReadPixel(*picture, x, y), picture->format, &color.r, &color.g, &color.b);
      const bool blank_row = y == 0 || y == picture->h - 1;
      EXPECT_FALSE(blank_row && (color.r || color.g || color.b)) << x << "," << y;
      colors.emplace(color.r, color.g, color.b);
    }
  }
  ASSERT_EQ(colors.size(), 3U);
  EXPECT_EQ(*colors.begin(), std::tuple(0, 0, 0));
  EXPECT_EQ(*colors.rbegin(), std::tuple(255, 255, 255));
  const auto [grey, green, blue] = *std::next(colors.begin());
  EXPECT_TRUE(grey == green && grey == blue && grey < 128) << grey << "," << green << "," << blue;
}

TEST_F(BuiltinFont, Parts94GlyphsWithEmptyColumns) {
  const SurfacePtr picture = Decode();
  ASSERT_TRUE(picture);
  const std::vector<int> runs = ColumnRuns(*picture);
  // A gap before each of the 94 glyphs and one after the last make 189 runs. Gaps have even
  // indexes, so the loop below visits 2 to 186.
  ASSERT_EQ(runs.size(), 2 * 94 + 1);
  EXPECT_EQ(runs.front(), 4);
  EXPECT_EQ(runs.back(), 8);
  for (std::size_t gap = 2; gap < runs.size() - 1; gap += 2) {
    EXPECT_TRUE(runs[gap] >= 2 && runs[gap] <= 7) << "gap " << gap / 2 << ": " << runs[gap];
  }
}

TEST_F(BuiltinFont, MakesAFontThatDrawsEachGlyphOneColumnAfterThePen) {
  const SurfacePtr picture = Decode();
  ASSERT_TRUE(picture);
  Quillmar_CFont font;
  ASSERT_EQ(font.Create(picture.get()), 96);
  EXPECT_EQ(font.GetHeight(), 13);

  std::string text(94, ' ');
  std::iota(text.begin(), text.end(), '!');
  const std::vector<int> runs = ColumnRuns(*picture);
  constexpr int kPen = 3;
  // Three columns before the pen and the one that the font leaves empty after it. Each glyph then
  // adds its own columns and one empty one.
  Rows expected(13, std::string(kPen + 1, '.'));
  int x = 0;
  // The step stands in the loop header so that gaps skipped by continue still move x on: the first
  // glyph starts at column 4.
  for (std::size_t run = 0; run < runs.size(); x += runs[run++]) {
    if (run % 2 == 0) continue;  // Empty columns.
    const Rows glyph =
        Look(picture.get(), {static_cast<Sint16>(x), 1, static_cast<Uint16>(runs[run]), 13});
    for (std::size_t y = 0; y < expected.size(); ++y) expected[y] += glyph[y] + '.';
  }
  const auto width = static_cast<Uint16>(expected[0].size());
  EXPECT_EQ(font.GetStringWidth(text.c_str()), width - kPen - 1);

  const SurfacePtr target = Blank(width + 8, 14, 32);
  font.PutString(target.get(), kPen, 0, text.c_str());
  EXPECT_EQ(Look(target.get(), {0, 0, width, 13}), expected);
}

}  // namespace
}  // namespace qlm::test
