// A game that stops SDL's video itself, behind the engine's back.

#include "media/surface.h"
#include "support/media_test.h"

namespace qlm::test {
namespace {

class StoppedVideo : public MediaTest, public ::testing::WithParamInterface<void (*)()> {};

TEST_P(StoppedVideo, LeavesTheEngineNoScreenToDrawOn) {
  Add("a", "SPR2", demo::EncodeSprite(*Noise(11, 8, kRgba), {11, 8, {{demo::kLoop, {0}}}}));
  Quillmar_CSprite sprite;
  ASSERT_TRUE(sprite.Load(handle, "a", "SPR2"));
  ICursor->Select(ICursor->Create(Noise(4, 4, 32).get(), 0));
  sprite.Draw();
  Quillmar.Update();
  TakeLog();

  GetParam()();
  EXPECT_EQ(Quillmar.screen, nullptr);
  EXPECT_EQ(Quillmar.Update(), 0);
  EXPECT_EQ(sprite.Draw(), 0);
  EXPECT_EQ(TakeLog(), " . [CSprite::Draw()] Error: Quillmar.screen was not initialized.\n");

  // The game may start its video again and ask for a new mode, or end.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  EXPECT_NE(sprite.Draw(), 0);
  EXPECT_EQ(Quillmar.Update(), 0);
  Quillmar.Quit();
  EXPECT_EQ(Quillmar.screen, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Calls, StoppedVideo,
                         ::testing::Values([] { SDL_Quit(); },
                                           [] { SDL_QuitSubSystem(SDL_INIT_VIDEO); }));

}  // namespace
}  // namespace qlm::test
