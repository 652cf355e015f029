/*
 * Counts the allocations of engine calls and makes memory run out inside them. CountAllocations
 * measures a callable, while RunsOutOfMemory runs one under an allowance and tells whether that
 * was used up. The loops start at 0 and raise the allowance by one until the callable gets
 * through, which moves the failure through the call step by step. After each failure they check
 * that objects, services or files are in a state that the next round can start from.
 */
#include "support/allocations.h"
#include "support/media_test.h"

namespace qlm::test {
namespace {

using Memory = FreshEngineTest;

/// A screen with a cursor, and a package with one resource of each kind.
class MemoryWithMedia : public MediaTest {
 protected:
  MemoryWithMedia() {
    const SurfacePtr picture = Paint({"RG", "BW"}, 24);
    Add("a", "IMG", demo::EncodeImage(*picture));
    Add("a", "TILE2", demo::EncodeTile(*picture));
    Add("a", "SPR2", demo::EncodeSprite(*picture, {1, 2, {{demo::kLoop, {5, 5}}}}));
    Add("a", "FONT2", demo::EncodeFont(*FontPicture(24)));
    ICursor->Init();
    ICursor->Select(ICursor->Create(picture.get(), 0));
  }
};

TEST_F(MemoryWithMedia, UpdatingAndDrawingAllocateNothing) {
  Quillmar_CTile tile;
  Quillmar_CSprite sprite;
  Quillmar_CFont font;
  ASSERT_TRUE(tile.Load(handle, "a", "TILE") && sprite.Load(handle, "a", "SPR2") &&
              font.Load(handle, "a"));

  // Set after the loads, which need surfaces of their own. From here on, a request for a surface
  // fails the test.
  DriverOverride driver;
  driver.create_surface = [](Uint32, int, int, int, Uint32, Uint32, Uint32,
                             Uint32) -> SDL_Surface* {
    ADD_FAILURE() << "A surface was asked for.";
    return nullptr;
  };
  const auto play = [&] {
    // Each call also advances the clock by 1, so the drawing is measured over 2000 ticks and not
    // at a single moment.
    for (int call = 0; call < 2000; ++call, ++ticks) {
      tile.Draw();
      sprite.SetPosition(call % 40, 20, 1);
      sprite.Draw();
      // A std::string copy of this text would not fit inside the string object and would show up
      // in the count.
      font.PutStringCursor(Quillmar.screen, 0, 20, "A text that is too long for a short string", 3,
                           nullptr, 1);
      Quillmar.Update();
    }
  };
  EXPECT_EQ(CountAllocations(play).count, 0);
  // Setting up the time system stays outside the count; the same calls are then measured again at
  // the rate set here.
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 20);
  EXPECT_EQ(CountAllocations(play).count, 0);
}

TEST_F(MemoryWithMedia, ALoadFailsAndLeavesItsObjectEmptyWhereverMemoryRunsOut) {
  for (std::size_t allowed = 0;; ++allowed) {
    // New objects in each round, so that a surface from an earlier load cannot pass for a result
    // of this one.
    Quillmar_CTile tile;
    Quillmar_CSprite sprite;
    Quillmar_CFont font;
    SurfacePtr image;
    std::array<bool, 3> loaded{};
    const bool ran_out = RunsOutOfMemory(allowed, [&] {
      image.reset(IImage->Load(kPath, "a"));
      loaded = {tile.Load(handle, "a", "TILE") != 0, sprite.Load(kPath, "a", "SPR2") != 0,
                font.Load(kPath, "a") != 0};
    });
    ASSERT_THAT(loaded, ElementsAre(tile.GetSurface() != nullptr, sprite.GetSurface() != nullptr,
                                    font.GetSurface() != nullptr));
    // The font is loaded last, so it succeeds exactly in the round in which nothing was refused.
    ASSERT_EQ(loaded.back(), !ran_out);
    if (!ran_out) break;
  }
}

TEST_F(MemoryWithMedia, AZoomWithoutMemoryForItsStepsGoesOnWithItsResultBlank) {
  for (const int depth : {8, 32}) {
    for (const int smooth : {0, 1}) {
      SCOPED_TRACE(std::to_string(depth) + (smooth ? " bits, smooth" : " bits"));
      const SurfacePtr picture = Paint({"RG", "BW"}, depth);
      SDL_Surface* result = nullptr;
      const auto zoom = [&](SDL_Surface* target) {
        SDL_Rect at = {3, 3, 0, 0};  // Centred, the result stands at (2, 2).
        result = IScreenFX->ZoomToSize(picture.get(), nullptr, smooth, 4, 4, target, &at);
      };
      ASSERT_TRUE(RunsOutOfMemory(0, [&] { zoom(nullptr); }));
      // This surface belongs to the test. The second zoom returns the screen itself, which must
      // not be freed here.
      const SurfacePtr owned(result);
      ASSERT_NE(result, nullptr);
      // 16 pixels of zero bytes in the result's own format, for example 64 bytes at 4 bytes per
      // pixel.
      EXPECT_EQ(PixelBytes(*result),
                std::string(std::size_t{16} * result->format->BytesPerPixel, '\0'));

      SDL_FillRect(Quillmar.screen, nullptr, Color(*Quillmar.screen, 'Y'));
      ASSERT_TRUE(RunsOutOfMemory(0, [&] { zoom(Quillmar.screen); }));
      EXPECT_EQ(result, Quillmar.screen);
      // The 4 by 4 result starts at (2, 2), so of the area looked at it covers the lower right
      // quarter and blanks it there.
      EXPECT_THAT(Look(Quillmar.screen, {0, 0, 4, 4}), ElementsAre("YYYY", "YYYY", "YY..", "YY.."));
    }
  }
}

TEST_F(Memory, InitFailsCleanlyWhereverMemoryRunsOut) {
  int result = 0;
  const auto init = [&] { result = Quillmar.Init(SDL_INIT_VIDEO); };
  // Declared outside the loop so that the check below can prove that at least one failing Init was
  // seen.
  std::size_t allowed = 0;
  for (; RunsOutOfMemory(allowed, init); ++allowed) {
    EXPECT_EQ(result, -1);
    EXPECT_THAT(TakeLog(), HasSubstr("Error: out of memory.\n"));
    EXPECT_FALSE(IStuffDPF || ITimeSystem || IVideo || SDL_WasInit(SDL_INIT_VIDEO));
  }
  EXPECT_GT(allowed, 0);
  EXPECT_EQ(result, 1);
}

TEST_F(Memory, CheckingAPackageTakesNoMemoryOfItsSize) {
  Start();
  WriteFile("big.dpf", PackageBytes(BlockBytes{"a", "T", std::string(3'000'000, 'x')}.Version4()));
  int handle = 0;
  // Reading the 3,000,000 byte resource whole would break this limit by far. The handle is checked
  // afterwards, since an Open that failed early would also need little memory.
  EXPECT_LT(CountAllocations([&] { handle = IStuffDPF->Open("big.dpf"); }).bytes, 10'000);
  EXPECT_GT(handle, 0);
}

TEST_F(Memory, AConfigurationIsSavedOrKeptWhereverMemoryRunsOut) {
  // TinyXML drops the node that it is building when an exception passes through.
  const LeaksIgnored leaks_ignored;
  Start();
  for (const char* package : {"", "a folder with a long name/game.dpf"}) {
    Quillmar_Main::sConfig stored = Quillmar.config;
    ASSERT_EQ(Quillmar.SaveConfig(package, "the configuration.xml"), 1);
    // Taken after a complete save, so a leftover or missing file in a later round shows as a
    // difference.
    const std::set<std::string> files = ListFiles();

    int saved = 0;
    const auto save_and_load = [&] {
      // A new number in each round tells the new file from the old one. With 640 stored, a save of
      // 641 that fails must leave 640 in the file, and one that returns 1 must leave 641.
      ++Quillmar.config.resolutionx;
      saved = Quillmar.SaveConfig(package, "the configuration.xml");
      Quillmar.LoadConfig(package, "the configuration.xml");
    };
    for (std::size_t allowed = 0; RunsOutOfMemory(allowed, save_and_load); ++allowed) {
      const int expected = saved ? Quillmar.config.resolutionx : stored.resolutionx;
      // Reads into the separate copy with memory available again, so the file is judged without
      // touching Quillmar.config.
      ASSERT_EQ(Quillmar.LoadConfig(package, "the configuration.xml", &stored), 1) << allowed;
      ASSERT_EQ(stored.resolutionx, expected) << allowed;
      ASSERT_EQ(ListFiles(), files) << allowed;
    }
    EXPECT_EQ(saved, 1);
  }
}

}  // namespace
}  // namespace qlm::test
