// Pictures as textures: which keep them, how they are cut, and how they follow the pictures'
// pixels, keys and palettes from one video mode to the next.

#include <algorithm>
#include <vector>

#include "media/gl/gl_test.h"
#include "media/surface.h"

namespace qlm::test {
namespace {

// The blit state is reset before and after each test, so that a tint set in one, as in the locking
// test below, cannot colour what another draws.
class GlTexture : public GlTest {
 protected:
  GlTexture() { qlmGL_ResetBlitState(); }
  ~GlTexture() override { qlmGL_ResetBlitState(); }

  /// A copy in video memory, as the loaders make it.
  static SurfacePtr InVideoMemory(const SurfacePtr& picture) {
    // SDL_DisplayFormat would drop per-pixel alpha, so a picture with an alpha mask takes the
    // other call. Either returns a new surface, owned by the result, and leaves the source as it
    // was.
    return SurfacePtr(picture->format->Amask ? SDL_DisplayFormatAlpha(picture.get())
                                             : SDL_DisplayFormat(picture.get()));
  }

  /// The picture's first row, as it lands on a white screen.
  static std::string OnWhite(SDL_Surface* picture) {
    // White shows through wherever the picture is transparent: red, a keyed pixel and green read
    // "RWG".
    SDL_FillRect(Quillmar.screen, nullptr, Color(*Quillmar.screen, 'W'));
    EXPECT_EQ(SDL_BlitSurface(picture, nullptr, Quillmar.screen, nullptr), 0);
    return Screen({0, 0, static_cast<Uint16>(picture->w), 1})[0];
  }

  // Like OnWhite, but over a cleared screen, for pictures without transparent pixels. In both, the
  // blit itself brings an outdated texture up to date.
  static std::string Drawn(SDL_Surface* picture) {
    SDL_FillRect(Quillmar.screen, nullptr, 0);
    EXPECT_EQ(SDL_BlitSurface(picture, nullptr, Quillmar.screen, nullptr), 0);
    return Screen({0, 0, static_cast<Uint16>(picture->w), 1})[0];
  }

  // The pixel as the texture holds it, red in the highest byte and alpha in the lowest: opaque red
  // is 0xFF0000FF. The starting value shows up in a failure if the read writes nothing.
  static Uint32 TexturePixel(SDL_Surface* picture, int x, int y) {
    Uint32 pixel = 0x12345678;
    qlmGL_ReadPixel(picture, x, y, &pixel);
    return pixel;
  }
};

TEST_F(GlTexture, KeepsTexturesOnlyForPicturesInVideoMemory) {
  const SurfacePtr software = Paint({"RG"}, 24);
  const SurfacePtr hardware = InVideoMemory(software);
  EXPECT_EQ(hardware->flags & (SDL_HWSURFACE | SDL_HWACCEL), SDL_HWSURFACE | SDL_HWACCEL);
  EXPECT_EQ(qlmGL_MakeTexture(hardware.get()), 1);
  EXPECT_EQ(qlmGL_HasTexture(hardware.get()), 1);
  EXPECT_EQ(qlmGL_MakeTexture(software.get()), 0);
  EXPECT_EQ(qlmGL_HasTexture(software.get()), 0);

  // A picture of zero width is a valid surface, but has no pixels to make a texture from; both
  // calls must answer 0 for it.
  const SurfacePtr empty(SDL_CreateRGBSurface(SDL_HWSURFACE, 0, 4, 32, 0, 0, 0, 0));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(qlmGL_MakeTexture(empty.get()), 0);
  EXPECT_EQ(qlmGL_HasTexture(empty.get()), 0);
  EXPECT_EQ(qlmGL_HasTexture(nullptr), 0);
}

TEST_F(GlTexture, EveryPixelIsReadBackFromItsStripOrTile) {
  // One texture, columns, bands, columns over two textures, and a grid.
  const int sizes[][2] = {{5, 3}, {257, 10}, {10, 257}, {640, 100}, {100, 640}, {513, 257}};
  for (const auto& [width, height] : sizes) {
    // The 24-bit picture stays in plain memory: its pixels must still read back through a texture,
    // but none may remain with it afterwards.
    for (const int depth : {kRgba, 24}) {
      SurfacePtr picture = Noise(width, height, depth);
      if (depth == kRgba) picture = InVideoMemory(picture);  // Sent as it is, and kept.
      // Pixels on both sides of possible cuts, and the last one. Those outside the picture are
      // erased below: a width of 5 leaves 0, 1 and 4, while 257 leaves 256 twice, which does no
      // harm.
      std::vector<int> xs = {0, 1, 63, 64, 255, 256, 511, 512, width - 1};
      std::vector<int> ys = {0, 1, 63, 64, 255, 256, 511, 512, height - 1};
      std::erase_if(xs, [&picture](int x) { return x >= picture->w; });
      std::erase_if(ys, [&picture](int y) { return y >= picture->h; });
      for (const int y : ys) {
        for (const int x : xs) {
          Uint8 r = 0;
          Uint8 g = 0;
          Uint8 b = 0;
          Uint8 a = 0;
          SDL_GetRGBA(ReadPixel(*picture, x, y), picture->format, &r, &g, &b, &a);
          // These pictures have no alpha channel, so the texture must hold them as opaque.
          if (depth == 24) a = SDL_ALPHA_OPAQUE;
          EXPECT_EQ(TexturePixel(picture.get(), x, y),
                    Uint32{r} << 24 | Uint32{g} << 16 | Uint32{b} << 8 | a)
              << width << "x" << height << " at " << depth << " bits, pixel " << x << ", " << y;
        }
      }
      EXPECT_EQ(qlmGL_HasTexture(picture.get()), depth == kRgba);
    }
  }
}

TEST_F(GlTexture, KeyedPixelsArriveTransparentAndFollowEveryChangeOfTheKey) {
  const SurfacePtr picture = InVideoMemory(Keyed(Paint({"RMG"}, 24)));
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  EXPECT_EQ(TexturePixel(picture.get(), 0, 0), 0xFF0000FFU);
  // The keyed pixel loses its colour as well as its alpha: the whole value is 0, not magenta with
  // alpha 0.
  EXPECT_EQ(TexturePixel(picture.get(), 1, 0), 0U);
  EXPECT_EQ(OnWhite(picture.get()), "RWG");

  // Changing the key drops the texture at once, and the next blit makes another. Magenta must come
  // back, so the surface has to keep the keyed pixels' colour even though the texture does not.
  SDL_SetColorKey(picture.get(), SDL_SRCCOLORKEY, Color(*picture, 'G'));
  EXPECT_EQ(qlmGL_HasTexture(picture.get()), 0);
  EXPECT_EQ(OnWhite(picture.get()), "RMW");
  EXPECT_EQ(qlmGL_HasTexture(picture.get()), 1);

  SDL_SetColorKey(picture.get(), 0, 0);
  EXPECT_EQ(qlmGL_HasTexture(picture.get()), 0);
  EXPECT_EQ(OnWhite(picture.get()), "RMG");
}

TEST_F(GlTexture, FollowsThePaletteOfItsPicture) {
  const SurfacePtr painted = Paint({"RG"}, 8);
  // Converted to its own 8-bit format, since InVideoMemory would convert it to the screen's and
  // the palette would no longer matter.
  const SurfacePtr picture(SDL_ConvertSurface(painted.get(), painted->format, SDL_HWSURFACE));
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  EXPECT_EQ(Drawn(picture.get()), "RG");

  SDL_Color blue = {0, 0, 255, 0};
  // The index comes from the painted original, whose palette stays unchanged. The pixels keep
  // their indices; only the colour behind the first one turns blue, so "RG" becomes "BG".
  SDL_SetColors(picture.get(), &blue, static_cast<int>(Color(*painted, 'R')), 1);
  EXPECT_EQ(Drawn(picture.get()), "BG");
  SDL_Color white = {255, 255, 255, 0};
  SDL_SetPalette(picture.get(), SDL_LOGPAL, &white, static_cast<int>(Color(*painted, 'G')), 1);
  EXPECT_EQ(Drawn(picture.get()), "BW");
}

TEST_F(GlTexture, UploadsAPictureAgainAfterAnyChangeOfItsPixels) {
  const struct {
    const char* how;
    void (*change)(SDL_Surface& picture);
    const char* row;
  } cases[] = {
      {"a lock",
       [](SDL_Surface& picture) {
         SDL_LockSurface(&picture);
         WritePixel(picture, 0, 0, Color(picture, 'W'));
         SDL_UnlockSurface(&picture);
       },
       "WGB"},
      {"a fill",
       [](SDL_Surface& picture) {
         SDL_Rect area = {1, 0, 1, 1};
         SDL_FillRect(&picture, &area, Color(picture, 'W'));
       },
       "RWB"},
      {"a blit",
       [](SDL_Surface& picture) {
         SDL_Rect place = {2, 0, 0, 0};
         SDL_BlitSurface(Paint({"W"}, 16).get(), nullptr, &picture, &place);
       },
       "RGW"},
      {"a fill, then a blit that misses",
       [](SDL_Surface& picture) {
         // The blit lies wholly outside, at x 5 of a picture three pixels wide, and changes
         // nothing. The fill before it must still reach the texture.
         SDL_Rect area = {0, 0, 1, 1};
         SDL_FillRect(&picture, &area, Color(picture, 'W'));
         SDL_Rect place = {5, 0, 0, 0};
         SDL_BlitSurface(Paint({"Y"}, 16).get(), nullptr, &picture, &place);
       },
       "WGB"},
      {"a copy from the screen",
       [](SDL_Surface& picture) {
         // The white pixel lies away from the corner where the picture was drawn, and the same
         // rectangle then serves as the source of the copy.
         SDL_Rect white = {60, 40, 1, 1};
         SDL_FillRect(Quillmar.screen, &white, Color(*Quillmar.screen, 'W'));
         SDL_Rect place = {1, 0, 0, 0};
         SDL_BlitSurface(Quillmar.screen, &white, &picture, &place);
       },
       "RWB"},
  };
  for (const auto& [how, change, row] : cases) {
    // A new picture for each case, so that changes do not add up. It is drawn once before the
    // change, so a texture left outdated would show "RGB" again.
    const SurfacePtr picture = InVideoMemory(Paint({"RGB"}, 24));
    ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
    EXPECT_EQ(Drawn(picture.get()), "RGB") << how;
    change(*picture);
    // First the surface's own pixels, then the texture's: a failure here means that the change
    // itself went wrong, not the upload.
    EXPECT_THAT(Look(picture.get()), ElementsAre(row)) << how;
    EXPECT_EQ(Drawn(picture.get()), row) << how;
  }
}

TEST_F(GlTexture, PicturesDrawAlikeInTheNextVideoMode) {
  Add("a", "IMG", demo::EncodeImage(*Paint({"RGB"}, 24)));
  const SurfacePtr loaded(IImage->Load(kPath, "a"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(qlmGL_HasTexture(loaded.get()), 1);
  EXPECT_EQ(Drawn(loaded.get()), "RGB");
  OpenScreen(64, 48);
  EXPECT_EQ(Drawn(loaded.get()), "RGB");

  // The same driver with a new window, and so a new OpenGL context: old textures are gone, and
  // their names may come back for others.
  const SurfacePtr first = InVideoMemory(Paint({"RG"}, 24));
  const SurfacePtr second = InVideoMemory(Paint({"BY"}, 24));
  ASSERT_EQ(qlmGL_MakeTexture(first.get()), 1);
  ASSERT_EQ(qlmGL_MakeTexture(second.get()), 1);
  EXPECT_EQ(Drawn(first.get()), "RG");
  // The screen pointer must be replaced, as the drawing helpers go through it.
  Quillmar.screen = SDL_SetVideoMode(64, 48, 0, SDL_HWSURFACE | SDL_NOFRAME);
  ASSERT_NE(Quillmar.screen, nullptr);
  // Drawn in the reverse of the order they were made in: if the new context hands out the same
  // names again, the second picture may get the first one's, and a stale name would then draw "BY"
  // for the first.
  EXPECT_EQ(Drawn(second.get()), "BY");
  EXPECT_EQ(Drawn(first.get()), "RG");
  EXPECT_EQ(Drawn(loaded.get()), "RGB");
  EXPECT_EQ(qlmGL_HasTexture(first.get()), 1);
}

TEST_F(GlTexture, LockingTheScreenReadsItUprightAndUnlockingDrawsItAgain) {
  // A screen column of 48 rows, black but for its ends. Different ends tell an upright reading
  // from a flipped one.
  const auto column = [](const char* top, const char* bottom) {
    Rows rows(48, ".");
    rows.front() = top;
    rows.back() = bottom;
    return rows;
  };
  SDL_Rect top = {0, 0, 64, 1};
  SDL_FillRect(Quillmar.screen, &top, Color(*Quillmar.screen, 'W'));
  SDL_Rect bottom = {0, 47, 64, 1};
  SDL_FillRect(Quillmar.screen, &bottom, Color(*Quillmar.screen, 'B'));
  EXPECT_EQ(Screen({0, 0, 1, 48}), column("W", "B"));

  // The tint makes the redraw visible: white comes out red and blue comes out black. Without a
  // redraw on unlocking, the column would still read "W" and "B".
  qlmGL_SetBlitTint(255, 0, 0);
  ASSERT_EQ(SDL_LockSurface(Quillmar.screen), 0);
  SDL_UnlockSurface(Quillmar.screen);
  qlmGL_ResetBlitState();
  EXPECT_EQ(Screen({0, 0, 1, 48}), column("R", "."));
}

TEST_F(GlTexture, LockingTheScreenReadsAllOfItWhateverItsClipRectangle) {
  SDL_Rect area = {40, 30, 2, 2};
  SDL_FillRect(Quillmar.screen, &area, Color(*Quillmar.screen, 'G'));
  // The green square at (40, 30) lies wholly outside this clip rectangle, yet must be read in
  // full.
  const SDL_Rect clip = {0, 0, 10, 10};
  SDL_SetClipRect(Quillmar.screen, &clip);
  EXPECT_THAT(Screen({39, 29, 4, 4}), ElementsAre("....", ".GG.", ".GG.", "...."));
  // Reading again without the clip shows that the first reading left the pixels outside it in
  // place.
  SDL_SetClipRect(Quillmar.screen, nullptr);
  EXPECT_THAT(Screen({39, 29, 4, 4}), ElementsAre("....", ".GG.", ".GG.", "...."));
}

}  // namespace
}  // namespace qlm::test
