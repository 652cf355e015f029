/*
 * Blits the same pixels with the engine's code and with SDL's own, and demands equal results.
 * Noise gives equal pixels for equal arguments, so two surfaces made alike start out the same. The
 * fixture puts a recording function in OptMemCopy, whose list of sizes tells whether a blit was
 * copied by the engine or left to SDL.
 */
#include <cstring>
#include <random>

#include "support/engine_test.h"
#include "support/pictures.h"

// SDL's own blit is the reference here. SDL_BlitSurface would follow it, so ours is called by name.
#undef SDL_UpperBlit

namespace qlm::test {
namespace {

class VideoLayer : public EngineTest {
 protected:
  VideoLayer() {
    // The list is static because a lambda without captures cannot reach a member of the fixture.
    // It therefore outlives a test and has to be emptied for the next one.
    copies.clear();
    OptMemCopy = [](void* to, const void* from, std::size_t size) {
      copies.push_back(size);
      return std::memmove(to, from, size);
    };
  }

  static bool Same(const SurfacePtr& a, const SurfacePtr& b) {
    return PixelBytes(*a) == PixelBytes(*b);
  }

  SDL_Rect RandomRect() {
    // Gives -20 to 59: the subtraction may wrap around in unsigned arithmetic, and the cast brings
    // the negative value back. With sizes from 0 to 59, rectangles come out empty, partly outside
    // or larger than the source.
    const auto position = [this] { return static_cast<Sint16>(random_() % 80 - 20); };
    const auto size = [this] { return static_cast<Uint16>(random_() % 60); };
    return {position(), position(), size(), size()};
  }

  /// The size of each call of OptMemCopy.
  static inline std::vector<std::size_t> copies;

 private:
  // Starts from the default seed, so a round that fails will fail again in the next run.
  std::mt19937 random_;
};

TEST_F(VideoLayer, APlainCopyGivesSdlsPixelsAndSdlsRectangle) {
  for (int round = 0; round < 4000; ++round) {
    // Goes through 8, 16, 24 and 32 bits. The clip changes every 3 rounds, the source area every 5
    // and the place every 7, so 420 rounds meet every combination of them.
    const int depth = 8 * (1 + round % 4);
    const SurfacePtr source = Noise(37, 29, depth);
    const SurfacePtr ours = Noise(50, 41, depth);
    const SurfacePtr sdls = Noise(50, 41, depth);
    const SDL_Rect clip = RandomRect();
    for (SDL_Surface* target : {ours.get(), sdls.get()}) {
      SDL_SetClipRect(target, round % 3 ? nullptr : &clip);
    }
    SDL_Rect area = RandomRect();
    SDL_Rect* from = round % 5 ? &area : nullptr;
    SDL_Rect our_place = RandomRect();
    SDL_Rect sdl_place = our_place;
    const bool placed = round % 7;

    ASSERT_EQ(Quillmar_UpperBlit(source.get(), from, ours.get(), placed ? &our_place : nullptr), 0);
    ASSERT_EQ(SDL_UpperBlit(source.get(), from, sdls.get(), placed ? &sdl_place : nullptr), 0);
    ASSERT_TRUE(Same(ours, sdls)) << round;
    // The place is an output too: the blit writes the clipped rectangle back into it.
    ASSERT_EQ(std::memcmp(&our_place, &sdl_place, sizeof(SDL_Rect)), 0) << round;
  }
  // Without any copy recorded, the rounds above would only have compared SDL with itself.
  EXPECT_THAT(copies, Not(IsEmpty()));
}

TEST_F(VideoLayer, RowsGoThroughTheTunedCopyAndGaplessOnesInOnePiece) {
  const SurfacePtr source = Noise(10, 3, 32);
  Quillmar.BlitWithCursor(source.get(), nullptr, Noise(10, 8, 32).get(), nullptr);
  SDL_Rect area = {0, 0, 10, 3};
  source->flags |= SDL_ASYNCBLIT;  // Which has to be locked.
  SDL_LowerBlit(source.get(), &area, Noise(11, 8, 32).get(), &area);
  // A row has 10 * 4 = 40 bytes. Surfaces of equal width have no gaps, so 3 rows go as one piece
  // of 120; the target of width 11 needs a copy for each row.
  EXPECT_THAT(copies, ElementsAre(120, 40, 40, 40));
}

TEST_F(VideoLayer, EveryOtherBlitIsSdls) {
  SDL_Color red = {255, 0, 0, 0};
  const struct {
    const char* what;
    int source_depth, target_depth;
    std::function<void(SDL_Surface*)> prepare;
  } cases[] = {
      {"another depth", 16, 32, [](SDL_Surface*) {}},
      {"alpha channel", kRgba, kRgba, [](SDL_Surface*) {}},
      {"surface alpha", 32, 32, [](SDL_Surface* s) { SDL_SetAlpha(s, SDL_SRCALPHA, 99); }},
      {"colour key", 8, 8, [](SDL_Surface* s) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, 7); }},
      {"another palette", 8, 8, [&](SDL_Surface* s) { SDL_SetColors(s, &red, 255, 1); }},
      {"locked", 32, 32, [](SDL_Surface* s) { SDL_LockSurface(s); }},
  };
  for (const auto& [what, source_depth, target_depth, prepare] : cases) {
    SCOPED_TRACE(what);
    const SurfacePtr source = Noise(37, 29, source_depth);
    const SurfacePtr ours = Noise(50, 41, target_depth);
    const SurfacePtr sdls = Noise(50, 41, target_depth);
    prepare(source.get());
    // Compares the return values instead of expecting 0, because SDL refuses to blit a locked
    // surface and the engine must report the same.
    EXPECT_EQ(Quillmar_UpperBlit(source.get(), nullptr, ours.get(), nullptr),
              SDL_UpperBlit(source.get(), nullptr, sdls.get(), nullptr));
    EXPECT_TRUE(Same(ours, sdls));
    EXPECT_THAT(copies, IsEmpty());
  }
}

TEST_F(VideoLayer, ABlitWithinOneSurfaceIsAsIfThroughABuffer) {
  ASSERT_TRUE(SelectCodePath(7));
  const SDL_Rect shifts[] = {{0, 1, 0, 0},  {0, -1, 0, 0}, {3, 0, 0, 0}, {-3, 0, 0, 0},
                             {2, -1, 0, 0}, {-2, 1, 0, 0}, {0, 0, 0, 0}};
  for (const SDL_Rect& shift : shifts) {
    const SurfacePtr ours = Noise(400, 400, 32);
    const SurfacePtr expected = Noise(400, 400, 32);
    SDL_Rect to = shift;
    Quillmar_UpperBlit(ours.get(), nullptr, ours.get(), &to);
    // The first blit may have clipped `to`, as with a shift of -3, so the reference needs the
    // shift afresh. It reads from a separate surface, where no row can be overwritten before it is
    // copied.
    to = shift;
    SDL_UpperBlit(Noise(400, 400, 32).get(), nullptr, expected.get(), &to);
    EXPECT_TRUE(Same(ours, expected)) << shift.x << ", " << shift.y;
  }
}

TEST_F(VideoLayer, SdlsNamesReachTheActiveDriver) {
  const SurfacePtr surface = Noise(4, 4, 32);
  {
    DriverOverride driver;
    // Returning the colour makes the call visible: 42 can come back only if SDL's name led to this
    // driver. Once the override is gone, the same name fills the surface again and returns 0.
    driver.fill = [](SDL_Surface*, SDL_Rect*, Uint32 color) { return static_cast<int>(color); };
    EXPECT_EQ(SDL_FillRect(surface.get(), nullptr, 42), 42);
  }
  EXPECT_EQ(SDL_FillRect(surface.get(), nullptr, 0), 0);
  EXPECT_THAT(PixelBytes(*surface), ::testing::Each(0));
}

}  // namespace
}  // namespace qlm::test
