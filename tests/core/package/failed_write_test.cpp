/*
 * Makes writes fail, through a disk that is full or a file that is read-only, and checks that the
 * package keeps a readable state. FullDisk limits how far into a file writing can go, for as long
 * as the object lives, so the inner scopes mark which calls fail. Changes reach the file at once,
 * and Close then seals them with a new date and CRC.
 */
#include "support/host.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

class FailedWrite : public PackageTest {
 protected:
  // Long enough that the disk has room for the log where it has none for the package.
  const std::string first = BlockBytes{"first", "T", std::string(1000, 'x')}.Version4();
  const std::string last = BlockBytes{"last", "T", "data"}.Version4();
  const std::string package = PackageBytes(first + last);
};

TEST_F(FailedWrite, AnAppendThatIsCutShortAnywhereIsUndone) {
  // The new block needs 96 bytes: 16 of signature, 64 more of header, 13 of data and 3 of padding.
  // So the cuts fall before it, in the signature, in the header, 5 bytes into the data, and one
  // byte before the end.
  for (const std::size_t room : {0U, 10U, 50U, 85U, 95U}) {
    OpenBytes(package);
    {
      const FullDisk full(package.size() + room);
      EXPECT_EQ(Add("new", "T", "thirteen byte"), 0);
    }
    EXPECT_THAT(TakeLog(), HasSubstr(",'new')] Error: datablock could not be written ("));
    EXPECT_EQ(Load("new", "T"), "");
    IStuffDPF->Close(handle);
    EXPECT_TRUE(ReadFile(kPath) == package) << room;
    // Drops the warning from the failed Load, so that the next round starts with an empty log.
    TakeLog();
  }
}

TEST_F(FailedWrite, AFailureKeepsTheChangesBeforeItAndAllowsThoseAfter) {
  OpenBytes(package);
  // This block lies beyond the limit set below, so it must already be in the file when Delete
  // fails.
  Add("before", "T", "data");
  {
    const FullDisk full(520 + first.size() + 16 + 10);  // Within the header of "last".
    EXPECT_EQ(Delete("last", "T"), 0);
  }
  EXPECT_THAT(TakeLog(),
              StartsWith(" . [IStuffDPF->Delete(" + std::to_string(handle) + ")] Error"));
  EXPECT_EQ(Load("last", "T"), "data");
  Add("after", "T", "data");
  IStuffDPF->Close(handle);
  EXPECT_TRUE(SealedBlocks() == first + last + (BlockBytes{"before", "T", "data"}.Version4()) +
                                    (BlockBytes{"after", "T", "data"}.Version4()));
}

TEST_F(FailedWrite, ChangesThatCannotBeSealedAreUndone) {
  OpenBytes(package);
  Add("new", "T", "data");
  {
    // The date of the update starts at byte 69 and the CRC at 104, so sealing stops between them.
    // Close must then restore the old header as well as cut off the new block.
    const FullDisk full(100);  // Within the date and the CRC.
    IStuffDPF->Close(handle);
  }
  EXPECT_THAT(TakeLog(), StartsWith(" . [IStuffDPF->Close('game.dpf')] Error: "));
  EXPECT_TRUE(ReadFile(kPath) == package);
  handle = IStuffDPF->Open(kPath);
  EXPECT_EQ(Add("new", "T", "data"), 4);
}

TEST_F(FailedWrite, AReplacementIsNeverCutOffWhileItsDeletionStands) {
  // With 400 bytes the seal still fits, although the file is longer. With 0 nothing can be
  // written, and the file must stay as it was: cutting off "new" while "last" stays deleted would
  // lose both.
  for (const std::size_t room : {400U, 0U}) {
    OpenBytes(package);
    Add("new", "T", "data");
    Delete("last", "T");
    const std::string changed = ReadFile(kPath);
    {
      const FullDisk full(room);
      IStuffDPF->Close(handle);
    }
    // Sealing takes only the start of the file.
    EXPECT_TRUE(room > 0 ? SealedBlocks() == changed.substr(520) : ReadFile(kPath) == changed);
  }
}

TEST_F(FailedWrite, CreateKeepsTheOldPackageAndLeavesNoScraps) {
  WriteFile(kPath, package);
  {
    // A new package takes 520 bytes, so 400 cannot hold one.
    const FullDisk full(400);
    EXPECT_EQ(IStuffDPF->Create(kPath), -1);
    EXPECT_EQ(IStuffDPF->Create("new.dpf"), -1);
  }
  EXPECT_THAT(TakeLog(), StartsWith(" . [IStuffDPF->Create('game.dpf')] Error: "));
  EXPECT_THAT(ListFiles(), ElementsAre(kPath));
  EXPECT_TRUE(ReadFile(kPath) == package);
}

TEST_F(FailedWrite, AReadOnlyPackageIsReadButNotChanged) {
  WriteFile(kPath, package);
  const ReadOnly read_only(kPath);
  handle = IStuffDPF->Open(kPath);
  EXPECT_EQ(TakeLog(), Line("Open('game.dpf')", "Warning: file opened in read only mode."));

  EXPECT_EQ(Add("new", "T", "data"), 0);
  EXPECT_EQ(Delete("last", "T"), 0);
  EXPECT_EQ(IStuffDPF->Create(kPath), -1);
  EXPECT_EQ(Load("last", "T"), "data");
  IStuffDPF->Close(handle);
  const std::string error = "Error: datablock could not be written (Permission denied).";
  EXPECT_EQ(TakeLog(), Line("AddData(H,'new')", error) + Line("Delete(H)", error) +
                           Line("Create('game.dpf')", "Error: Permission denied"));
  EXPECT_TRUE(ReadFile(kPath) == package);
}

TEST_F(FailedWrite, APackageThatCannotBeCreatedLeavesNoFoldersThatItMade) {
  std::filesystem::create_directory("kept");
  {
    const FullDisk full(100);
    EXPECT_EQ(IStuffDPF->Create("kept/new/sub/game.dpf"), -1);
    EXPECT_EQ(Quillmar.XMLSave(Quillmar.XMLCreate("a"), "kept/other/game.dpf", "a.xml"), 0);
  }
  // Both calls remove the folders they made, but "kept" was there before and must stay, even
  // though it is empty.
  EXPECT_EQ(ListFiles(), std::set<std::string>{"kept"});
}

}  // namespace
}  // namespace qlm::test
