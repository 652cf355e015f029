/*
 * Builds fonts from painted pictures or from encoded blocks, then checks how text is measured and
 * drawn by reading the screen back as letters. The fixture's font starts empty, and a test fills
 * it either with Create or by loading a block that also carries the spacing. Success is the code
 * 96 from Create and 1 from Load, and a font that already has a surface refuses another Create.
 */
#include "support/media_test.h"

namespace qlm::test {
namespace {

using FontOnScreen = EveryScreenTest;
ON_EVERY_SCREEN(FontOnScreen);

TEST_P(FontOnScreen, IsMadeFromAnyPictureWithOrWithoutMarks) {
  for (const int depth : {16, 24, 32, kRgba}) {
    for (const bool marked : {true, false}) {
      Quillmar_CFont font;
      const SurfacePtr picture = FontPicture(depth, marked);
      ASSERT_EQ(font.Create(picture.get()), 96);
      // Create must leave the caller's picture byte for byte as it was, even when that has no
      // marks.
      EXPECT_EQ(PixelBytes(*picture), PixelBytes(*FontPicture(depth, marked)));
      Clear('Y');
      // The tab, \x7F and \xE9 take no room: b ends in column 11 and the cell of } begins at 12,
      // with its blank column first.
      font.PutString(Quillmar.screen, 0, 1, "!a b\t\x7F\xE9}");
      EXPECT_THAT(Corner(16, 4), ElementsAre("YYYYYYYYYYYYYYYY", "YWYRRYYYYGGGYWYY",
                                             "YWYRRYYYYGGGYWYY", "YYYYYYYYYYYYYYYY"))
          << depth << (marked ? " marked" : "");
    }
  }
}

class Font : public MediaTest {
 protected:
  void LoadWithSpacing(int spacing) {
    Add("a", "FONT2", demo::EncodeFont(*FontPicture(24), spacing));
    ASSERT_EQ(font.Load(handle, "a"), 1);
  }

  Quillmar_CFont font;
};

TEST_F(Font, CreateGivesItsSuccessCodeOnlyWhenItSucceeds) {
  // With marks, the failure code is the glyph count plus 1, modulo 256: 350 gives 351 - 256 = 95.
  // Where that would be 96, the success code, as for 95 and 351 glyphs, the answer is 255 instead.
  const struct {
    bool marked;
    int glyphs, code;
  } cases[] = {{true, 93, 94},    {true, 95, 255}, {true, 350, 95},  {true, 351, 255},
               {true, 2000, 209}, {false, 10, 10}, {false, 96, 255}, {false, 222, 223}};
  for (const auto& [marked, glyphs, code] : cases) {
    EXPECT_EQ(font.Create(FontPicture(32, marked, glyphs).get()), code) << glyphs;
    EXPECT_EQ(font.GetSurface(), nullptr);
  }
  TakeLog();

  EXPECT_EQ(font.Create(Paint({"WW"}, 32).get()), 255);
  EXPECT_EQ(font.Create(nullptr), 255);
  EXPECT_EQ(font.Create(FontPicture(8).get()), 255);
  EXPECT_EQ(font.Create(FontPicture(32).get()), 96);
  EXPECT_EQ(font.Create(FontPicture(32).get()), 255);
  EXPECT_EQ(
      TakeLog(),
      " . [CFont::CreateUpperMark()] Warning: it was not possible to import bitmap with font "
      "characters.\n"
      " . [CFont::Create()] Error: font surface is null\n"
      " . [CFont::Create()] Warning: 8bits surface loaded is not supported to create a font.\n"
      " . [CFont::Create()] Warning: font already exists. It is not possible to create "
      "another one.\n");
}

TEST_F(Font, ABlockThatMakesNoFontIsLoggedWithTheCode) {
  Add("a", "FONT2", demo::EncodeFont(*FontPicture(24, true, 20), 5));
  EXPECT_EQ(font.Load(kPath, "a"), 0);
  EXPECT_EQ(TakeLog(), " . [CFont::Load('game.dpf','a')] Error: internal failure (21).\n");
  font.SetName("name");
  font.PutString(Quillmar.screen, 0, 0, "a");
  EXPECT_FALSE(font.GetName() || font.GetSpacing() || font.GetHeight() || font.GetStringWidth("a"));

  // What the load set stays for a font made later.
  ASSERT_EQ(font.Create(FontPicture(24).get()), 96);
  // The earlier SetName was ignored because the font had no surface, so the name is still that of
  // the block.
  EXPECT_STREQ(font.GetName(), "a");
  EXPECT_EQ(font.GetSpacing(), 5);
}

TEST_F(Font, MeasuresUpTo255CharactersWithSpacingAfterAllGlyphsButTheLast) {
  LoadWithSpacing(10);
  EXPECT_EQ(font.GetHeight(), 2);
  EXPECT_EQ(font.GetSpacing(), 10);
  // At spacing 10, a is 3 wide and b is 4, so "ab" takes 3 + 10 + 4 = 17. A space takes 3 and adds
  // no spacing. The a before \x7F is not the last character, so its spacing counts: 3 + 10 = 13.
  // Of 300 characters 255 are measured, and the last of those keeps its spacing too.
  const std::pair<std::string, int> cases[] = {{"", 0},
                                               {"  ", 6},
                                               {"b", 4},
                                               {"ab", 17},
                                               {"a ", 16},
                                               {"a\x7F\x80\n", 13},
                                               {std::string(255, 'x'), 255 * 12 - 10},
                                               {std::string(300, 'x'), 255 * 12}};
  for (const auto& [text, width] : cases)
    EXPECT_EQ(font.GetStringWidth(text.c_str()), width) << text;
}

TEST_F(Font, ClippingCutsGlyphsWithoutMovingThem) {
  LoadWithSpacing(1);
  // The two b cells start at x 4 and 9, with green at 5 to 7 and 10 to 12. The clip covers x 6 to
  // 11, which leaves 6, 7, 10 and 11.
  const SDL_Rect clip = {6, 1, 6, 5};
  font.PutString(Quillmar.screen, 0, 0, "abba", &clip);
  // Cut to 16 bits, 65536 would become 0 and the a would appear at the left edge.
  font.PutString(Quillmar.screen, 65536, 0, "a");
  EXPECT_THAT(Corner(16, 2), ElementsAre("................", "......GG..GG...."));
}

TEST_F(Font, ShowsAnEditCursorBeforeTheGivenCharacter) {
  LoadWithSpacing(1);
  // A position of -1 or past the end puts the cursor after the text. For "ab" that is x 3 + 1 + 4
  // + 1 = 9, and its blue shows one column further, at 10.
  const struct {
    const char* text;
    int position;
    char show;
    std::string row;
  } cases[] = {{"", 0, 1, ".B........."},    {" a", 0, 1, ".B..RR....."},
               {"a a", 1, 1, ".RR..B..RR."}, {"ab", 9, 1, ".RR..GGG..B"},
               {"ab", -1, 1, ".RR..GGG..B"}, {"ab", 2, 0, ".RR..GGG..."}};
  for (const auto& [text, position, show, row] : cases) {
    Clear('.');
    font.PutStringCursor(Quillmar.screen, 0, 0, text, position, nullptr, show);
    EXPECT_THAT(Corner(11, 1), ElementsAre(row));
  }
  for (const char glyph : {'\x7F', 'b'}) {
    font.SetCursorChar(glyph);
    font.PutStringCursor(Quillmar.screen, 0, 2, "", 0, nullptr, 1);
  }
  EXPECT_THAT(Look(Quillmar.screen, {0, 2, 5, 1}), ElementsAre(".GGG."));
}

TEST_F(Font, HasANameOfAtMost31Characters) {
  Quillmar_CFont created;
  created.Create(FontPicture(32).get());
  EXPECT_STREQ(created.GetName(), "Created on execution time");
  LoadWithSpacing(0);
  // A name that is too long is refused whole, not shortened.
  font.SetName(std::string(32, 'n').c_str());
  EXPECT_STREQ(font.GetName(), "a");
  font.SetName(std::string(31, 'n').c_str());
  EXPECT_EQ(font.GetName(), std::string(31, 'n'));
}

TEST_F(Font, TakesItsAlphaFromTheBlockAndThenFromSetAlpha) {
  const SurfacePtr picture = FontPicture(24);
  SDL_SetAlpha(picture.get(), SDL_SRCALPHA, 128);
  Add("a", "FONT2", demo::EncodeFont(*picture));
  font.Load(handle, "a");
  // 256 is out of range and changes nothing: the first mark is still half-transparent and reads as
  // a question mark.
  font.SetAlpha(256);
  font.PutString(Quillmar.screen, 0, 0, "!");
  {
    const PretendVideoMemory video_memory;
    font.SetAlpha(255);
  }
  font.PutString(Quillmar.screen, 2, 0, "!");
  EXPECT_THAT(Corner(5, 1), ElementsAre(".?.W."));
  EXPECT_THAT(TakeLog(), StartsWith(" . [CFont::SetAlpha(255)] Warning: on-the-fly"));

  Quillmar_CFont with_channel;
  with_channel.Create(FontPicture(kRgba).get());
  EXPECT_THAT(TakeLog(), StartsWith(" . [CFont->Create()] Info: surface with alpha per pixel"));
  with_channel.SetAlpha(9);
  EXPECT_EQ(with_channel.GetSurface()->format->alpha, 255);
}

}  // namespace
}  // namespace qlm::test
