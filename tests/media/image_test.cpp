/*
 * Checks how stored pictures and PNGs become SDL surfaces, and which of colour key, alpha and
 * pixel format survive on the way. Most Image tests write a picture into the package with
 * StoreAndLoad and inspect the surface and the log that come back. The Keying tests run on each
 * kind of screen and compare the pixels that arrive there, so they also cover tiles and flipped
 * blits.
 */
#include "support/media_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;
using ::testing::FieldsAre;
using ::testing::StrEq;

class Image : public MediaTest {
 protected:
  // Replaces the block "a" and loads it by path. The log is emptied just before the load, so a
  // later TakeLog returns what the load itself wrote.
  SurfacePtr StoreAndLoad(const SDL_Surface& picture) {
    Delete("a", "IMG");
    Add("a", "IMG", demo::EncodeImage(picture));
    TakeLog();
    return SurfacePtr(IImage->Load(kPath, "a"));
  }
};

TEST_F(Image, ABlockLaidOutByHandKeepsItsFormatWithoutAScreen) {
  // The header takes 48 bytes: width 1, height 2, the depth 16 (\x10) at offset 12, four masks
  // from 24, the key at 40 and the alpha 0x80 at 44. Each row is padded to 4 bytes, so 0x7C00 is
  // the red pixel and 0x001F the blue one. The junk and the surplus at the end must not matter.
  Add("a", "IMG",
      Le32(1) + Le32(2) + "junk\x10" + std::string(11, 'j') + Le32(0x7C00) + Le32(0x3E0) +
          Le32(0x1F) + Le32(0) + Le32(0x1F) + "\x80jjj" + "\x00\x7Cjj\x1F\x00jj"s + "surplus");
  Quillmar.Quit();
  Start();
  sHeaderIPF info{};
  const SurfacePtr image(IImage->Load(kPath, "a", &info));
  EXPECT_THAT(Look(image.get()), ElementsAre("R", "B"));
  EXPECT_THAT(info, FieldsAre(1, 2, 16, 128, 0x1F, StrEq("a")));
  EXPECT_EQ(image->flags, SDL_SRCALPHA | SDL_SRCCOLORKEY);
  EXPECT_EQ(image->format->Rmask, 0x7C00);
  EXPECT_EQ(image->format->alpha, 128);
}

TEST_F(Image, IsConvertedForTheScreenAndMarkedAsHavingNoKey) {
  const SurfacePtr image = StoreAndLoad(*Paint({"RGB"}, 16));
  EXPECT_EQ(image->format->BitsPerPixel, 32);
  EXPECT_EQ(image->flags, 0);
  // A surface without a key carries this value beside its cleared flag.
  EXPECT_EQ(image->format->colorkey, 0xFFFFFFFF);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Image, Of8BitsKeepsItsPalette) {
  const SurfacePtr picture = Paint({"RGB"}, 8);
  // Beyond any palette, which today's SDL refuses to set, as a picture from elsewhere may have it.
  picture->flags |= SDL_SRCCOLORKEY;
  picture->format->colorkey = 0x00FF00FF;
  const SurfacePtr image = StoreAndLoad(*picture);
  // The palette indices come back unchanged, so no conversion took place, although the screen has
  // 32 bits.
  EXPECT_EQ(PixelBytes(*image), "\4\2\1");
  EXPECT_THAT(Look(image.get()), ElementsAre("RGB"));
  EXPECT_EQ(image->flags, 0);
  EXPECT_EQ(TakeLog(),
            " . [IImage->Load('game.dpf','a',0x0)] Warning: 8bits surface loaded, it could be a "
            "different screen format.\n");
}

TEST_F(Image, KeepsItsAlphaChannelOnlyWhileItsOwnAlphaIs255) {
  // SDL 1.2 ignores a surface's own alpha when its pixels have an alpha channel, so the two cannot
  // act together. At 255 the channel wins and the key is dropped; at 128 the channel goes and the
  // key stays.
  const SurfacePtr picture = Keyed(Paint({"RM"}, kRgba));
  SurfacePtr image = StoreAndLoad(*picture);
  EXPECT_EQ(image->flags, SDL_SRCALPHA);
  EXPECT_NE(image->format->Amask, 0);
  EXPECT_EQ(image->format->alpha, 255);
  EXPECT_EQ(TakeLog(),
            " . [IImage->Load('game.dpf','a',0x0)] Info: surface with alpha per pixel loaded, it "
            "could slow down your graphics system.\n");

  picture->format->alpha = 128;  // Which today's SDL keeps at 255 beside an alpha channel.
  image = StoreAndLoad(*picture);
  EXPECT_EQ(image->flags, SDL_SRCALPHA | SDL_SRCCOLORKEY);
  EXPECT_EQ(image->format->Amask, 0);
  EXPECT_EQ(image->format->alpha, 128);
  // The key has to be mapped anew to the format that the picture was converted to.
  EXPECT_EQ(image->format->colorkey, Color(*image, 'M'));
}

TEST_F(Image, StaysUnconvertedWhenTheConversionFails) {
  DriverOverride driver;
  driver.display_format = [](SDL_Surface*) -> SDL_Surface* { return nullptr; };
  const SurfacePtr image = StoreAndLoad(*Paint({"RGB"}, 16));
  EXPECT_THAT(Look(image.get()), ElementsAre("RGB"));
  // Still the stored depth: the loader falls back to the unconverted picture instead of returning
  // null.
  EXPECT_EQ(image->format->BitsPerPixel, 16);
}

TEST_F(Image, AMissingBlockIsLoggedWithTheWholeAddressOfTheUntouchedRecord) {
  sHeaderIPF info = {7, 7, 7, 7, 7, "before"};
  // Handle 0 is refused silently, while an open package without the block logs an error.
  EXPECT_EQ(IImage->Load(0, "a", &info), nullptr);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(IImage->Load(handle, "a", &info), nullptr);
  EXPECT_THAT(info, FieldsAre(7, 7, 7, 7, 7, StrEq("before")));
  std::ostringstream address;
  // The pointer is printed at its full width, so a log that cut it to 32 bits would fail on a
  // 64-bit system.
  address << std::hex << reinterpret_cast<std::uintptr_t>(&info);
  EXPECT_THAT(TakeLog(), EndsWith(" . [IImage->Load('game.dpf','a',0x" + address.str() +
                                  ")] Error: image not found.\n"));
}

TEST_F(Image, DecodesAPngWithoutItsKey) {
  const std::string png = ReadFile(TEST_FOLDER "/media/red_and_transparent_green.png");
  const SurfacePtr image(IImage->LoadPNG(png.data(), static_cast<int>(png.size())));
  // The transparent green pixel arrives as plain green, since neither key nor alpha is kept.
  EXPECT_THAT(Look(image.get()), ElementsAre("RG"));
  EXPECT_EQ(image->flags, 0);
  EXPECT_EQ(image->format->BitsPerPixel, 32);
  EXPECT_EQ(image->format->colorkey, 0xFFFFFFFF);
  // The PNG signature takes 8 bytes and the header chunk 25, so 20 bytes end inside the header.
  EXPECT_EQ(IImage->LoadPNG(png.data(), 20), nullptr);
  EXPECT_EQ(IImage->LoadPNG(nullptr, 20), nullptr);
}

TEST_F(Image, NeedsTheDisplayFormatForOtherMasksOrOtherMemory) {
  const SurfacePtr same = Blank(1, 1, 32);
  const SurfacePtr with_alpha(SDL_DisplayFormatAlpha(same.get()));
  EXPECT_EQ(Quillmar_NeedsDisplayFormat(same.get()), 0);
  EXPECT_EQ(Quillmar_NeedsDisplayFormat(with_alpha.get()), 1);
  EXPECT_EQ(Quillmar_NeedsDisplayFormat(Blank(1, 1, 24).get()), 1);
  // While this object lives, even a surface with the screen's own masks needs a conversion.
  const PretendVideoMemory video_memory;
  EXPECT_EQ(Quillmar_NeedsDisplayFormat(same.get()), 1);
}

using Keying = EveryScreenTest;
ON_EVERY_SCREEN(Keying);

TEST_P(Keying, AKeyOfAnyColourSurvivesTheConversionFromAnyDepth) {
  for (const int depth : {8, 16, 24, 32}) {
    const SurfacePtr picture = Paint({"R.W"}, depth);
    // At 8 bits the key is a palette index, and entry 200 gets the odd colour below. At other
    // depths it is a mapped colour that may lose bits: with five bits for red, 90 becomes 11.
    const Uint32 key = depth == 8 ? 200 : SDL_MapRGB(picture->format, 90, 190, 125);
    SDL_Color odd = {90, 190, 125, 0};
    // Has no effect on the surfaces without a palette.
    SDL_SetColors(picture.get(), &odd, 200, 1);
    IPrimitives->PutPixel(picture.get(), 1, 0, key, 1);
    SDL_SetColorKey(picture.get(), SDL_SRCCOLORKEY, key);
    const std::string name = std::to_string(depth);
    Add(name, "IMG", demo::EncodeImage(*picture));
    Add(name, "TILE2", demo::EncodeTile(*picture, {0, 1}));

    Clear('B');
    const SurfacePtr image(IImage->Load(handle, name.c_str()));
    SDL_BlitSurface(image.get(), nullptr, Quillmar.screen, nullptr);
    Quillmar_CTile tile;
    tile.Load(handle, name.c_str(), "TILE");
    tile.Draw();
    // The image fills the first row and the tile, placed at (0, 1), the second. Blue in the middle
    // shows that the key let the background through in both.
    EXPECT_THAT(Corner(3, 2), ElementsAre("RBW", "RBW")) << depth;
  }
}

TEST_P(Keying, APictureOfAnyDepthIsDrawnOpaqueOrTranslucent) {
  for (const int depth : {8, 16, 24, 32}) {
    Clear('B');
    const SurfacePtr picture = Paint({"RGWM"}, depth);
    // Drawn before the key is set, so M still appears in the flipped row.
    IScreenFX->FlipLeftRight(picture.get(), nullptr, Quillmar.screen, nullptr);

    SDL_SetColorKey(picture.get(), SDL_SRCCOLORKEY, Color(*picture, 'M'));
    SDL_SetAlpha(picture.get(), SDL_SRCALPHA, 128);
    Add(std::to_string(depth), "TILE2", demo::EncodeTile(*picture, {-1, 1}));
    Quillmar_CTile tile;
    tile.Load(handle, std::to_string(depth).c_str(), "TILE");
    tile.Draw();
    // The tile starts at column -1, which cuts off R. G and W are mixed with the blue behind them
    // and match no plain colour, M is keyed out, and the last column is not covered.
    EXPECT_THAT(Corner(4, 2), ElementsAre("MWGR", "??BB")) << depth;
  }
}

}  // namespace
}  // namespace qlm::test
