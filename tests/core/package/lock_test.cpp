// The locks that a package's changes and checks keep to, whoever else holds the file.

#include <chrono>
#include <thread>

#include "core/platform/file_lock.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

using namespace std::chrono_literals;
using platform::File;
using platform::LockKind;

// Starts each test from a closed package that holds one block, "a", with an empty log, so that
// only the locks a test takes itself can stand in the way.
class Locks : public PackageTest {
 protected:
  Locks() {
    handle = IStuffDPF->Create(kPath);
    Add("a", "T", "data");
    IStuffDPF->Close(handle);
    TakeLog();
  }

  /// What another program does: it opens the package itself and locks it.
  static File LockedByAnother(LockKind kind) {
    // The lock lives as long as the returned File, so a caller has to keep that in a variable
    // while the lock should hold. A wait of 0ms means one try.
    File file = File::Open(kPath, File::Access::kReadWrite);
    EXPECT_TRUE(platform::LockFile(file, kind, 0ms));
    return file;
  }

  const std::string kStaysLocked =
      "another program is changing the DPF and did not finish in time.\n";
};

TEST_F(Locks, ACheckWaitsForAChangeOfAnotherProgramAndThenGivesUp) {
  {
    const File other = LockedByAnother(LockKind::kExclusive);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IStuffDPF->Open(kPath), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that Open waits instead of giving up at its first refusal; the upper
    // one only catches a wait without end.
    EXPECT_GE(waited, 4s);
    EXPECT_LT(waited, 60s);
    EXPECT_EQ(TakeLog(), " . [IStuffDPF->Open('game.dpf')] Error: " + kStaysLocked);
  }
  handle = IStuffDPF->Open(kPath);
  EXPECT_GT(handle, 0);
  EXPECT_EQ(Load("a", "T"), "data");
}

TEST_F(Locks, AChangeWaitsForTheOthersToLetGo) {
  handle = IStuffDPF->Open(kPath);
  {
    File reader = LockedByAnother(LockKind::kShared);
    // One reader's shared lock is enough to stop a change.
    EXPECT_EQ(Add("b", "T", "data"), 0);
    EXPECT_EQ(TakeLog(),
              " . [IStuffDPF->AddData(" + std::to_string(handle) + ",'b')] Error: " + kStaysLocked);

    std::thread letting_go([&] {
      std::this_thread::sleep_for(200ms);
      platform::UnlockFile(reader);
    });
    // The reader lets go after 200 ms, well within the wait, so this Add succeeds and returns the
    // 4 bytes of "data". The thread uses `reader` by reference and must be joined before that goes
    // out of scope.
    EXPECT_EQ(Add("b", "T", "data"), 4);
    letting_go.join();
  }
  // The change holds its lock until the header is rewritten, so no one sees it half-done.
  const File other = File::Open(kPath, File::Access::kReadWrite);
  EXPECT_FALSE(platform::LockFile(other, LockKind::kShared, 0ms));
  IStuffDPF->Close(handle);
  EXPECT_TRUE(platform::LockFile(other, LockKind::kShared, 0ms));
  // "b" is there once: the Add that gave up left nothing behind.
  EXPECT_EQ(SealedBlocks(),
            (BlockBytes{"a", "T", "data"}.Version4() + BlockBytes{"b", "T", "data"}.Version4()));
}

TEST_F(Locks, AGamesOwnChangesAreSealedOnlyByItsLastClose) {
  handle = IStuffDPF->Open(kPath);
  const std::string sealed = ReadFile(kPath);
  constexpr std::size_t kBlocks = 2000;
  constexpr std::size_t kBlockSize = 80 + 8;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    ASSERT_GT(Add("block" + std::to_string(i), "T", "data"), 0);
  }
  // The 2000 blocks are in the file by now, yet its first 520 bytes, the header, stay as they were
  // until the close.
  EXPECT_EQ(ReadFile(kPath).substr(0, 520), sealed.substr(0, 520));
  IStuffDPF->Close(handle);
  // Each block adds 88 bytes, so the package must have grown by 2000 * 88 = 176,000.
  EXPECT_EQ(SealedBlocks().size(), sealed.size() - 520 + kBlocks * kBlockSize);
}

}  // namespace
}  // namespace qlm::test
