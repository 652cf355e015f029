#include "support/allocations.h"
#include "support/engine_test.h"
#include "support/package_bytes.h"

namespace qlm::test {
namespace {

using Memory = FreshEngineTest;

TEST_F(Memory, UpdateAllocatesNothing) {
  Start();
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  const auto play = [] {
    for (int call = 0; call < 2000; ++call, ++ticks) Quillmar.Update();
  };
  EXPECT_EQ(CountAllocations(play).count, 0);
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 20);
  EXPECT_EQ(CountAllocations(play).count, 0);
}

TEST_F(Memory, InitFailsCleanlyWhereverMemoryRunsOut) {
  int result = 0;
  const auto init = [&] { result = Quillmar.Init(SDL_INIT_VIDEO); };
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
    const std::set<std::string> files = ListFiles();

    int saved = 0;
    const auto save_and_load = [&] {
      ++Quillmar.config.resolutionx;
      saved = Quillmar.SaveConfig(package, "the configuration.xml");
      Quillmar.LoadConfig(package, "the configuration.xml");
    };
    for (std::size_t allowed = 0; RunsOutOfMemory(allowed, save_and_load); ++allowed) {
      const int expected = saved ? Quillmar.config.resolutionx : stored.resolutionx;
      ASSERT_EQ(Quillmar.LoadConfig(package, "the configuration.xml", &stored), 1) << allowed;
      ASSERT_EQ(stored.resolutionx, expected) << allowed;
      ASSERT_EQ(ListFiles(), files) << allowed;
    }
    EXPECT_EQ(saved, 1);
  }
}

}  // namespace
}  // namespace qlm::test
