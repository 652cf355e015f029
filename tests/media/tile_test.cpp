/*
 * Checks that a tile loads from the package, draws single cells or its whole picture, and gets its
 * pixels back after video memory was lost. The fixture stores a picture of six by two pixels with
 * a grid; the tests load it, move it or change its grid, and read the result as letters. Until
 * something is loaded, setting a position has no effect and the getters give zero or null.
 */
#include "support/media_test.h"

namespace qlm::test {
namespace {

class Tile : public MediaTest {
 protected:
  // The layout holds the starting position (1, 1), then the cell size of 2 by 1. Cells count from
  // 1, row by row: 3 is BB and 5 is YY.
  Tile() { Add("set", "TILE2", demo::EncodeTile(*Paint({"RRGGBB", "WWYYCC"}, 32), {1, 1, 2, 1})); }

  Quillmar_CTile tile;
};

TEST_F(Tile, DrawsACellOrTheWholePictureAtItsPosition) {
  ASSERT_EQ(tile.Load(handle, "set", "TILE"), 1);
  EXPECT_THAT((std::vector{tile.GetX(), tile.GetY(), tile.GetWidth(), tile.GetHeight()}),
              ElementsAre(1, 1, 6, 2));
  EXPECT_EQ(tile.Draw(nullptr, 5), 1);
  tile.SetPosition(-1, 0);
  EXPECT_EQ(tile.Draw(nullptr, 3), 1);
  // SDL's rectangles hold 16 bits, in which 65536 becomes 0: cut down unchecked, cell 1 would show
  // up in the corner as RR.
  tile.SetPosition(65536, 0);
  EXPECT_EQ(tile.Draw(nullptr, 1), 1);
  EXPECT_THAT(Corner(4, 2), ElementsAre("B...", ".YY."));

  const SurfacePtr target = Blank(4, 2, 16);
  tile.SetPosition(0, 0);
  // A first argument of 0 turns the grid off, after which even number 99 draws the whole picture,
  // clipped to the target.
  EXPECT_EQ(tile.SetTileset(0, 2, 1), 0);
  EXPECT_EQ(tile.Draw(target.get(), 99), 1);
  EXPECT_THAT(Look(target.get()), ElementsAre("RRGG", "WWYY"));
}

TEST_F(Tile, DrawsNoCellOutsideItsGrid) {
  tile.Load(handle, "set", "TILE");
  // Number 0 draws nothing and logs nothing; 7, one past the six cells, brings the warning.
  EXPECT_EQ(tile.Draw(nullptr, 0), 0);
  EXPECT_EQ(tile.Draw(nullptr, 7), 0);
  EXPECT_EQ(TakeLog(),
            " . [CTileEngine::Draw(7)] Warning: the given tile number does not exist in current "
            "tileset.\n");
}

TEST_F(Tile, AGridMustDivideThePicture) {
  EXPECT_EQ(tile.SetTileset(1, 1, 1), 0);
  tile.SetPosition(5, 5);
  EXPECT_FALSE(tile.Draw() || tile.GetX() || tile.GetWidth() || tile.GetSurface());

  Add("uneven", "TILE2", demo::EncodeTile(*Paint({"RGB", "WWW"}, 32), {0, 0, 2, 1}));
  // Cells two wide do not divide a width of three. The load succeeds all the same, but without a
  // grid, so number 0 draws the whole picture.
  ASSERT_EQ(tile.Load(handle, "uneven", "TILE2"), 1);
  EXPECT_EQ(tile.Draw(nullptr, 0), 1);
  // A width of 0 counts as 1, which makes cell 3 the third column, B over W. The two refused grids
  // must leave this one in force, or the last Draw would show RGB again.
  EXPECT_EQ(tile.SetTileset(1, 0, 2), 1);
  EXPECT_EQ(tile.SetTileset(1, 3, 3), 0);
  EXPECT_EQ(tile.SetTileset(1, -3, 2), 0);
  tile.Draw(nullptr, 3);
  EXPECT_THAT(Corner(3, 2), ElementsAre("BGB", "WWW"));
}

TEST_F(Tile, TakesTypesThatBeginLikeItsOwnAndFit) {
  Add("a", "TILEXY2", demo::EncodeTile(*Blank(1, 1, 32)));
  for (const char* type : {"IMG", "TIL", "TILEXYZ"}) {
    EXPECT_EQ(tile.Load(handle, "a", type), 0);
    EXPECT_EQ(TakeLog(), " . [CTile::Load('game.dpf','a','" + std::string(type) +
                             "')] Error: the typeblock is not supported.\n");
  }
  // Null arguments fail without an entry in the log, which is still empty at the end.
  EXPECT_FALSE(tile.Load(handle, nullptr, "TILE") || tile.Load(handle, "a", nullptr));
  EXPECT_EQ(tile.Load(handle, "a", "TILEXY"), 1);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Tile, AnAlphaChannelBeatsTheStoredKeyAndAlpha) {
  const SurfacePtr picture = Keyed(Paint({"M R"}, kRgba));
  SDL_SetAlpha(picture.get(), SDL_SRCALPHA, 50);
  Add("a", "TILE2", demo::EncodeTile(*picture));
  tile.Load(handle, "a", "TILE");
  // Green may show only through the transparent middle: the key would open up M too, and an alpha
  // of 50 would mix both colors with it.
  Clear('G');
  tile.Draw();
  EXPECT_THAT(Corner(3, 1), ElementsAre("MGR"));
  EXPECT_THAT(TakeLog(), StartsWith(" . [CTile::Load('game.dpf','a')] Info: surface with alpha"));
}

TEST_F(Tile, Has24BitsInPlaceOf32UntilThereIsAScreen) {
  Quillmar.Quit();
  Start();
  tile.Load(IStuffDPF->Open(kPath), "set", "TILE");
  EXPECT_EQ(tile.GetSurface()->format->BitsPerPixel, 24);
  EXPECT_EQ(tile.GetSurface()->format->colorkey, 0xFFFFFFFF);
}

TEST_F(Tile, IsRefilledWhenVideoMemoryWasLost) {
  Quillmar.lostsurface = 1;
  tile.Load(handle, "set", "TILE");
  tile.SetPosition(-1, 0);
  tile.SetTileset(0, 0, 0);
  // Blackens the surface as if its memory were lost. The driver below then answers -2, SDL's
  // result for a blit from lost video memory, until the picture is back.
  SDL_FillRect(tile.GetSurface(), nullptr, 0);

  DriverOverride driver;
  driver.upper_blit = [](SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
    const int result = kSoftwareDriver.upper_blit(source, from, target, to);
    return Look(source)[0] == "......" ? -2 : result;
  };
  // Without a lock the surface cannot be refilled, so Draw must give up after 10 ticks instead of
  // trying forever.
  driver.lock = [](SDL_Surface*) { return -1; };
  const Uint32 before = ticks;
  tile.Draw();
  EXPECT_EQ(ticks - before, 10);

  driver.lock = kSoftwareDriver.lock;
  tile.Draw();
  EXPECT_THAT(Corner(6, 1), ElementsAre("RGGBB."));
  EXPECT_EQ(TakeLog(), " . [Quillmar_Blit()] Info: lost surface was restored.\n");
}

}  // namespace
}  // namespace qlm::test
