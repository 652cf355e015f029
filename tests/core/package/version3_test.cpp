/*
 * Checks what happens when Open meets a version 3 package: which blocks reach the version 4 file,
 * how the backup is named, and what a failure leaves behind. The fixture builds an old package in
 * memory; tests write it to the disk, open it and compare files, log and sealed blocks. Failing
 * conversions go through one helper, which demands that the folder looks as before and hands back
 * only the log line that tells the cases apart.
 */
#include "support/host.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

class Version3 : public PackageTest {
 protected:
  /// Opens `bytes`, which must fail and change nothing. @return The conversion's last line.
  std::string FailToConvert(const std::string& bytes) {
    // The caller has to write `bytes` to kPath first; here they are only what the file must still
    // hold afterwards.
    EXPECT_EQ(IStuffDPF->Open(kPath), 0);
    EXPECT_THAT(ListFiles(), ElementsAre(kPath));
    EXPECT_TRUE(ReadFile(kPath) == bytes);

    std::string log = TakeLog();
    const std::string failure =
        Line("Open('game.dpf')",
             "Error: it was not possible to update the given DPF from v3.0 to v4.0.");
    EXPECT_THAT(log, EndsWith(failure));
    log.resize(log.size() - failure.size());
    // Drops the call in front of the last remaining line: what ends in "')] Error: File too large"
    // gives "Error: File too large".
    return log.substr(log.rfind("] ") + 2);
  }

  // 70,001 bytes are 68 whole Kb, the size that the log gives.
  const BlockBytes big = {"big", "FONT2", std::string(70'001, 'x')};
  // The 10 is the length of "some sound" before it was compressed. The conversion has to carry the
  // compressed bytes over as they are.
  const BlockBytes packed = {"packed", "SND", Compressed("some sound"), 0, 10};
  // The deleted block sits between the live ones, so dropping it must move "packed" up without
  // upsetting the count in the log. The mark is split into two literals because a hex escape takes
  // every hex digit that follows, and the B of "BlockData" is one.
  const std::string old =
      Version3Bytes(big.Version3() + BlockBytes{"gone", "DELE", "x"}.Version3() +
                    packed.Version3("\xB7"
                                    "BlockData\xB7"));
};

TEST_F(Version3, IsConvertedWhenOpened) {
  ASSERT_GT(OpenBytes(old), 0);
  const std::string call = "Update3to4('game.dpf')";
  EXPECT_EQ(TakeLog(),
            "\n" + Line(call, "Info: creating new DPF v4.0...") +
                Line(call, "Info: imported block 1 - Name 'big' - Type 'FONT2' - Size 68 Kb") +
                Line(call, "Info: imported block 2 - Name 'packed' - Type 'SND' - Size 0 Kb") +
                Line(call, "Info: total blocks imported: 2") +
                "   - Original DPF v3.0 was renamed to game_v3.dpf\n\n" +
                Line("Open('game.dpf')", "Info: the given DPF was updated from v3.0 to v4.0."));
  EXPECT_THAT(ListFiles(), ElementsAre("game.dpf", "game_v3.dpf"));
  EXPECT_TRUE(ReadFile("game_v3.dpf") == old);
  EXPECT_TRUE(SealedBlocks() == big.Version4() + packed.Version4());
  // The creator and the date of the old header survive, enciphered in the 512 bytes after the
  // first 8.
  EXPECT_THAT(Deciphered(ReadFile(kPath).substr(8, 512)),
              StartsWith(Padded("An old program", 29) + Padded("Mon Jan  5 10:00:00 2004", 32)));
  EXPECT_EQ(Load("packed", "SND"), "some sound");
  EXPECT_EQ(Add("new", "T", "data"), 4);
}

TEST_F(Version3, NamesTheBackupAsThePackageWasNamed) {
  std::filesystem::create_directory("data");
  // A backslash works as a separator too, and the log repeats the path with the one that the
  // caller used.
  for (const std::string path : {"data/game.dpf", "data\\game.dpf"}) {
    WriteFile("data/game.dpf", old);
    handle = IStuffDPF->Open(path.c_str());
    ASSERT_GT(handle, 0) << path;
    IStuffDPF->Close(handle);
    const std::string backup = path.substr(0, path.size() - 4) + "_v3";
    EXPECT_THAT(TakeLog(),
                HasSubstr("   - Original DPF v3.0 was renamed to " + backup + ".dpf\n\n"));
    EXPECT_TRUE(ReadFile("data/game_v3.dpf") == old);
    // Were the first backup still there, the second round would get another name for its own, as
    // the next test shows.
    std::filesystem::remove("data/game_v3.dpf");
  }
}

TEST_F(Version3, OverwritesNoFile) {
  for (const char* path : {"game_v3.dpf", "_qlmdraft"}) WriteFile(path, "precious");
  // The backup's name drops the last four characters, whatever they are, and adds "_v3.dpf". So
  // "tmp.dpf" gives "tmp_v3.dpf", while "bare" loses its whole name and gives "_v3.dpf". For
  // "game.dpf" that name is taken, so it gets "game_v3_2.dpf".
  for (const char* path : {"game.dpf", "tmp.dpf", "bare"}) {
    WriteFile(path, old);
    handle = IStuffDPF->Open(path);
    EXPECT_EQ(Load("packed", "SND"), "some sound");
    IStuffDPF->Close(handle);
  }
  EXPECT_THAT(ListFiles(), ElementsAre("_qlmdraft", "_v3.dpf", "bare", "game.dpf", "game_v3.dpf",
                                       "game_v3_2.dpf", "tmp.dpf", "tmp_v3.dpf"));
  EXPECT_EQ(ReadFile("game_v3.dpf") + ReadFile("_qlmdraft"), "preciousprecious");
  EXPECT_TRUE(ReadFile("game_v3_2.dpf") == old);
}

TEST_F(Version3, WorksFromAnotherFileSystem) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "No second file system.";
  WriteFile(kPath, old);
  // The path must be absolute, since the scratch folder below becomes the current one. A rename
  // cannot cross file systems, so a new package drafted there could not simply be moved into
  // place.
  const std::string path = std::filesystem::absolute(kPath).string();
  const ScratchFolder elsewhere("/dev/shm");
  handle = IStuffDPF->Open(path.c_str());
  EXPECT_EQ(Load("packed", "SND"), "some sound");
  EXPECT_THAT(ListFiles(), IsEmpty());
}

TEST_F(Version3, ADamagedFileStaysAsItIs) {
  const std::string block = packed.Version3();
  // Pairs damaged bytes with the last line logged before the general failure. Ten bytes of a block
  // get no error of their own, so the Info line is the last. Deleted blocks are checked as well:
  // one that claims 0xFFFFFFFF bytes stops the conversion, though it would not be imported.
  const std::pair<std::string, std::string> cases[] = {
      {old.substr(0, 255), "Error: header block does not match.\n"},
      {Version3Bytes(block.substr(0, 10)), "Info: creating new DPF v4.0...\n"},
      {old + packed.Version3(".BlockDate."), "Error: header block does not match.\n"},
      {old + BlockBytes{std::string(32, 'n'), "T", ""}.Version3(),
       "Error: header block does not match.\n"},
      {old + block.substr(0, 56), "Error: data block is corrupted.\n"},
      {old + block.substr(0, block.size() - 1), "Error: data block is corrupted.\n"},
      {old + BlockBytes{"a", "DELE", "", 1, 0, 0xFFFFFFFF}.Version3(),
       "Error: data block is corrupted.\n"},
  };
  for (const auto& [bytes, line] : cases) {
    WriteFile(kPath, bytes);
    EXPECT_EQ(FailToConvert(bytes), line);
  }
}

TEST_F(Version3, AFullDiskEndsTheConversion) {
  // The deleted block makes the backup larger than the new package.
  const std::string bytes = old + BlockBytes{"gone", "DELE", std::string(5000, 'x')}.Version3();
  const std::size_t second_block = 520 + big.Version4().size();
  // `room` is the size that a file may reach. Past the start of the second block, 5 bytes end
  // within its ID, 50 within its header and 85 within its data. In the last case the new package
  // fits, but the backup lacks one byte.
  const std::pair<std::size_t, std::string> cases[] = {
      {second_block + 5, "Error: new ID block is corrupted.\n"},
      {second_block + 50, "Error: new header block is corrupted.\n"},
      {second_block + 85, "Error: new data block is corrupted.\n"},
      {bytes.size() - 1, "Error: File too large\n"},
  };
  // Written once for all the cases, as each failure must leave the file unchanged.
  WriteFile(kPath, bytes);
  for (const auto& [room, line] : cases) {
    const FullDisk full(room);
    EXPECT_EQ(FailToConvert(bytes), line);
  }
}

TEST_F(Version3, NeedsToWriteBothTheFileAndItsFolder) {
  WriteFile(kPath, old);
  // Opens the file's own permissions wide, so that only the folder can be the reason for the first
  // failure.
  permissions(std::filesystem::path(kPath), std::filesystem::perms::all);
  {
    const ReadOnly read_only(".");
    EXPECT_EQ(FailToConvert(old), "Error: Permission denied\n");
  }
  const ReadOnly read_only(kPath);
  EXPECT_EQ(IStuffDPF->Open(kPath), 0);
  EXPECT_THAT(TakeLog(),
              EndsWith("Error: it is not possible to update a DPF opened in read only mode.\n"));
}

TEST_F(Version3, AFileThatANewOneCannotStandInForIsConvertedInPlace) {
  if (!RunsAsRoot()) GTEST_SKIP() << "Only root can give files to other users.";
  // Nobody's package of root's group, which a file that nobody makes cannot have.
  WriteFile(kPath, old);
  SetOwnership(".", {kNobody, kNobody, 0755});
  const Ownership ownership = {kNobody, 0, 0664};
  SetOwnership(kPath, ownership);
  EXPECT_TRUE(AsNobody([&] {
    const int opened = IStuffDPF->Open(kPath);
    IStuffDPF->Close(opened);
    return opened > 0;
  }));
  // A new file put in the package's place would have another group, so the same ownership shows
  // that the old file itself was rewritten.
  EXPECT_EQ(OwnershipOf(kPath), ownership);
  EXPECT_THAT(ListFiles(), ElementsAre("game.dpf", "game_v3.dpf"));
  EXPECT_TRUE(ReadFile("game_v3.dpf") == old);
  EXPECT_TRUE(SealedBlocks() == big.Version4() + packed.Version4());
}

}  // namespace
}  // namespace qlm::test
