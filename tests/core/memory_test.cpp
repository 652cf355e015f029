#include "support/allocations.h"
#include "support/engine_test.h"

namespace qlm::test {
namespace {

using Memory = FreshEngineTest;

TEST_F(Memory, UpdateAllocatesNothing) {
  Start();
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  const auto play = [] {
    for (int call = 0; call < 2000; ++call, ++ticks) Quillmar.Update();
  };
  EXPECT_EQ(CountAllocations(play), 0);
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(60, 20);
  EXPECT_EQ(CountAllocations(play), 0);
}

TEST_F(Memory, InitFailsCleanlyWhereverMemoryRunsOut) {
  int result = 0;
  const auto init = [&] { result = Quillmar.Init(SDL_INIT_VIDEO); };
  std::size_t allowed = 0;
  for (; RunsOutOfMemory(allowed, init); ++allowed) {
    EXPECT_EQ(result, -1);
    EXPECT_THAT(TakeLog(), HasSubstr("Error: out of memory.\n"));
    EXPECT_FALSE(ITimeSystem || IVideo || SDL_WasInit(SDL_INIT_VIDEO));
  }
  EXPECT_GT(allowed, 0);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace qlm::test
