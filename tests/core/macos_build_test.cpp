/*
 * Sends renderer numbers through SaveConfig and LoadConfig in a scratch folder and compares what
 * comes back: 8, 16, 64 and 128 return unchanged, while 1, 2 and 4 are saved but load as 128.
 */
#include <Quillmar/Quillmar.h>

#include <gtest/gtest.h>

#include "support/files.h"

namespace qlm::test {
namespace {

TEST(MacosBuild, LoadsTheRenderersThatItsSetupSaves) {
  const ScratchFolder folder;
  ASSERT_EQ(Quillmar.Init(0), 1);
  const Uint8 saved_and_loaded[][2] = {{8, 8},   {16, 16}, {64, 64}, {128, 128},
                                       {1, 128}, {2, 128}, {4, 128}};
  for (const auto& [saved, loaded] : saved_and_loaded) {
    Quillmar.config.renderer = saved;
    ASSERT_EQ(Quillmar.SaveConfig("game.dpf", "game.xml"), 1);
    ASSERT_EQ(Quillmar.LoadConfig("game.dpf", "game.xml"), 1);
    EXPECT_EQ(Quillmar.config.renderer, loaded);
  }
  Quillmar.Quit();
}

}  // namespace
}  // namespace qlm::test
