/*
 * Checks what IStuffDPF keeps between calls: which handle a path has, how many closes it still
 * awaits, and what it knows of the files it read before. Tests point `handle` at the package that
 * Add, Load and Delete work on, then compare the file's bytes and the log with what they expect.
 * Several of them rewrite a file behind the manager's back, so that a stale answer shows up as
 * wrong data.
 */
#include <cstring>

#include "support/package_test.h"

namespace qlm::test {
namespace {

class Manager : public PackageTest {
 protected:
  // Each block's data ends with its own name, so a mix-up shows in what Load returns. With names
  // of one letter, packages such as "a", "b" and "b", "c" have the same length.
  static std::string TwoBlocks(const char* first, const char* second) {
    return BlockBytes{first, "T", std::string("data of ") + first}.Version4() +
           BlockBytes{second, "T", std::string("data of ") + second}.Version4();
  }

  /// Whether Open trusts the package without a look at its blocks.
  static bool IsRemembered(const char* path) {
    const std::string bytes = ReadFile(path);
    // Spoils the last byte and keeps the length, so the open can succeed only if the blocks are
    // not checked again. The original bytes go back afterwards, for the checks that follow.
    WriteFile(path, bytes.substr(0, bytes.size() - 1) + "!");
    const int opened = IStuffDPF->Open(path);
    IStuffDPF->Close(opened);
    WriteFile(path, bytes);
    return opened > 0;
  }
};

TEST_F(Manager, APackageOpenedTwiceIsSealedByTheSecondClose) {
  handle = IStuffDPF->Create(kPath);
  Add("a", "T", "data");
  // Opening an open path gives the same handle again and makes one more Close due.
  EXPECT_EQ(IStuffDPF->Open(kPath), handle);
  IStuffDPF->Close(handle);
  // Sealing the bytes anew still changes them, so the first Close left the header unsealed.
  EXPECT_NE(ReadFile(kPath), Resealed(ReadFile(kPath)));
  EXPECT_STREQ(IStuffDPF->GetName(handle), kPath);

  IStuffDPF->Close(handle);
  EXPECT_EQ(SealedBlocks(), (BlockBytes{"a", "T", "data"}.Version4()));
  EXPECT_STREQ(IStuffDPF->GetName(handle), "");
  // A handle is not given out again after its last close; the next open gets the next number.
  EXPECT_EQ(IStuffDPF->Open(kPath), handle + 1);
}

TEST_F(Manager, HoldsTwoPackagesOpen) {
  const int first = IStuffDPF->Create("1.dpf");
  ASSERT_GT(IStuffDPF->Create("2.dpf"), 0);
  EXPECT_EQ(IStuffDPF->Create("3.dpf"), 0);
  EXPECT_EQ(TakeLog(), " . [IStuffDPF] Warning: reached maximum limit of DPF files opened(2).\n");
  IStuffDPF->Close(first);
  // One close makes room for another package. Open makes no missing file, so the refused Create
  // above did leave 3.dpf on the disk.
  EXPECT_GT(IStuffDPF->Open("3.dpf"), 0);
}

TEST_F(Manager, RemembersTheLastTwoPackagesWhileTheirLengthStays) {
  for (const char* path : {"1.dpf", "2.dpf", "3.dpf", "4.dpf"}) {
    handle = IStuffDPF->Create(path);
    Add("a", "T", "data");
    IStuffDPF->Close(handle);
  }
  // The four closes leave room for 3.dpf and 4.dpf only. The failed opens of the first two do not
  // push those out.
  EXPECT_FALSE(IsRemembered("1.dpf"));
  EXPECT_FALSE(IsRemembered("2.dpf"));
  EXPECT_TRUE(IsRemembered("3.dpf"));
  EXPECT_TRUE(IsRemembered("4.dpf"));

  WriteFile("4.dpf", ReadFile("4.dpf") + "more");
  EXPECT_FALSE(IsRemembered("4.dpf"));
}

TEST_F(Manager, NeverGivesAnotherBlocksDataAfterTheFileWasRewritten) {
  const std::string original = PackageBytes(TwoBlocks("a", "b"));
  // Where "b" used to be, this one has a look-alike inside another block.
  const std::string decoy = std::string(16, 0) + BlockBytes{"b", "T", "the decoy"}.Version4();
  const std::string swapped = TwoBlocks("b", "c");
  // The look-alike starts at the offset where "b" was. Reading there would give "the decoy", while
  // a walk from the first block meets only "outer", so "b" must not be found.
  const std::string hiding = BlockBytes{"outer", "T", decoy}.Version4();
  // Every rewrite keeps the length. The first two bring their own header, while the last three
  // keep the original 520 bytes, so that only the blocks differ. With `seconds_later` at 0 the
  // file's time does not give the rewrite away either.
  const struct {
    std::string rewritten, name, data;
    int seconds_later;
  } cases[] = {
      {PackageBytes(swapped), "c", "data of c", 0},
      {PackageBytes(hiding), "b", "", 0},
      {original.substr(0, 520) + swapped, "b", "data of b", 0},
      {original.substr(0, 520) + swapped, "c", "data of c", 1},
      {original.substr(0, 520) + hiding, "b", "", 1},
  };
  for (const bool reopened : {false, true}) {
    for (const auto& [rewritten, name, data, seconds_later] : cases) {
      ASSERT_EQ(rewritten.size(), original.size());
      OpenBytes(original);
      // Makes the manager learn where "b" is before the file changes.
      ASSERT_EQ(Load("b", "T"), "data of b");
      if (reopened) IStuffDPF->Close(handle);

      const auto written = std::filesystem::last_write_time(kPath);
      WriteFile(kPath, rewritten);
      std::filesystem::last_write_time(kPath, written + std::chrono::seconds(seconds_later));
      if (reopened) handle = IStuffDPF->Open(kPath);
      EXPECT_EQ(Load(name, "T"), data);
      EXPECT_EQ(Load("a", "T"), "");
      IStuffDPF->Close(handle);
    }
  }
}

TEST_F(Manager, OneFileUnderTwoNamesStaysWhole) {
  const int first = OpenBytes(PackageBytes(TwoBlocks("a", "b")));
  EXPECT_EQ(Load("c", "T"), "");

  handle = IStuffDPF->Open("./game.dpf");
  Add("c", "T", "data of c");
  Delete("a", "T");
  // Closes the second name's handle and puts the first one back, so the loads below go through a
  // handle that last looked before "c" was added and "a" deleted.
  IStuffDPF->Close(std::exchange(handle, first));
  EXPECT_EQ(Load("c", "T"), "data of c");
  EXPECT_EQ(Load("a", "T"), "");
}

TEST_F(Manager, CreateEmptiesAPackageThatIsOpen) {
  handle = IStuffDPF->Create(kPath);
  Add("old", "T", "data");
  // Create on an open package empties it, keeps its handle and counts as one more open, which is
  // why two closes follow below.
  EXPECT_EQ(IStuffDPF->Create(kPath), handle);
  EXPECT_EQ(Load("old", "T"), "");
  IStuffDPF->Close(IStuffDPF->Create("./game.dpf"));
  Add("new", "T", "data");
  IStuffDPF->Close(handle);
  IStuffDPF->Close(handle);
  EXPECT_EQ(SealedBlocks(), (BlockBytes{"new", "T", "data"}.Version4()));
}

TEST_F(Manager, QuitSealsWhatTheGameLeftOpen) {
  handle = IStuffDPF->Create(kPath);
  // A second open without a close: Quit has to seal the package however many closes are due.
  IStuffDPF->Open(kPath);
  Add("a", "T", "data");
  Quillmar.Quit();
  EXPECT_THAT(TakeLog(), HasSubstr(" . [IStuffDPF] Warning: 'game.dpf' DPF file was not closed on "
                                   "your code. Doing it now!\n . [IStuffDPF] Interfaz deleted.\n"));
  EXPECT_THAT(SealedBlocks(), Not(IsEmpty()));
}

TEST_F(Manager, OpenSaysWhyThereIsNoFile) {
  std::filesystem::create_directory("folder");
  const std::pair<std::string, int> cases[] = {{"missing.dpf", ENOENT}, {"folder", EISDIR}};
  for (const auto& [path, error] : cases) {
    EXPECT_EQ(IStuffDPF->Open(path.c_str()), 0);
    EXPECT_EQ(TakeLog(),
              Line("Open('" + path + "')", std::string("Error: ") + std::strerror(error)));
  }
  EXPECT_EQ(IStuffDPF->Open(nullptr), 0);
  EXPECT_EQ(IStuffDPF->Create(nullptr), -1);
  EXPECT_THAT(ListFiles(), ElementsAre("folder"));
}

TEST_F(Manager, PathsHaveAtMost255Characters) {
  // 4 + 251 characters make exactly 255. One more is refused before even the folder "new" is made,
  // and the "./" further down makes 257.
  const std::string longest = "new/" + std::string(251, 'x');
  EXPECT_EQ(IStuffDPF->Create((longest + "x").c_str()), -1);
  EXPECT_THAT(ListFiles(), IsEmpty());
  EXPECT_EQ(IStuffDPF->GetName(IStuffDPF->Create(longest.c_str())), longest);
  TakeLog();
  EXPECT_EQ(IStuffDPF->Open(("./" + longest).c_str()), 0);
  EXPECT_THAT(TakeLog(), HasSubstr(std::strerror(ENAMETOOLONG)));
}

}  // namespace
}  // namespace qlm::test
