/*
 * Puts blocks into a sound package and finds, lists, loads and deletes them again, checking return
 * codes, records, log and file. The helpers Add, Load, Delete and List work on the fixture's
 * `handle`, so a test that sets it redirects them all. TakeLog also empties the log, so an
 * expected log covers just the calls since the last TakeLog.
 */
#include <random>

#include "support/package_test.h"

namespace qlm::test {
namespace {

using ::testing::FieldsAre;
using ::testing::StrEq;

class Blocks : public PackageTest {
 protected:
  // Two blocks share a name and two share a type, so only both together pick out one. The middle
  // one is stored compressed, so its stored size differs from its size of 6.
  Blocks() {
    OpenBytes(PackageBytes(BlockBytes{"a", "IMG", "first"}.Version4() +
                           BlockBytes{"a", "SND", Compressed("second"), 0, 6}.Version4() +
                           BlockBytes{"b", "IMG", "third"}.Version4()));
  }
};

TEST_F(Blocks, AnyDataComesBackInEveryMode) {
  std::mt19937 random;
  for (const std::size_t size : {1U, 7U, 8U, 9U, 70'000U}) {
    std::string data(size, 0);
    // The generator goes in by value, so each size takes the same sequence from its start, and
    // every run sees the same data.
    std::ranges::generate(data, random);
    for (Uint8 mode = 0; mode < 3; ++mode) {
      const std::string name = std::to_string(size) + " in mode " + std::to_string(mode);
      EXPECT_GT(Add(name, "T", data, mode), 0);
      EXPECT_TRUE(Load(name, "T") == data) << name;
    }
  }
  // The result is the stored size, and even no data has a compressed form of some bytes. In mode 1
  // an empty block gives 0, the same number as a failure.
  EXPECT_GT(Add("empty", "T", "", 0), 0);
  EXPECT_EQ(Load("empty", "T"), "");
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Blocks, SearchDescribesABlockAndFindNextGoesOnFromIt) {
  char stale = 0;
  sDataBlock record = Record("a", "SND");
  // Search loads no data, so the stale pointer must come back as null; otherwise a caller could
  // take it for the block's data.
  record.data = &stale;
  ASSERT_EQ(IStuffDPF->Search(handle, &record), 1);
  EXPECT_THAT(record,
              FieldsAre(StrEq("a"), StrEq("SND"), 0, 6, Compressed("second").size(), nullptr));
  ASSERT_EQ(IStuffDPF->FindNext(handle, &record), 1);
  EXPECT_STREQ(record.name, "b");

  // Case counts in names: "A" does not find "a".
  record = Record("A", "SND");
  EXPECT_EQ(IStuffDPF->Search(handle, &record), 0);
}

TEST_F(Blocks, ABlockCanBeLoadedByTheFieldsOfItsOwnRecordWhileListing) {
  std::string all;
  sDataBlock record;
  for (int found = IStuffDPF->FindFirst(handle, &record); found == 1;
       found = IStuffDPF->FindNext(handle, &record)) {
    // Type and name point into the record that LoadBlock fills, so it must finish with them before
    // it overwrites them. The caller owns the data and frees it with delete[].
    ASSERT_GT(IStuffDPF->LoadBlock(handle, record.type, record.name, &record), 0);
    all.append(record.data, record.size);
    delete[] record.data;
  }
  EXPECT_EQ(all, "firstsecondthird");
}

TEST_F(Blocks, AMissingBlockLeavesOnlyItsNameAndTypeInTheRecord) {
  sDataBlock record = Record("old", "OLD");
  record.size = 9;
  EXPECT_EQ(IStuffDPF->LoadBlock(handle, "MUS", "a", &record), 0);
  EXPECT_THAT(record, FieldsAre(StrEq("a"), StrEq("MUS"), 0, 0, 0, nullptr));
  EXPECT_EQ(Delete("a", "MUS"), 0);
  const std::string warning = "Warning: datablock was not found in the given DPF.";
  EXPECT_EQ(TakeLog(),
            Line("LoadBlock('game.dpf','MUS','a')", warning) + Line("Delete(H)", warning));
}

TEST_F(Blocks, ANameAndTypeAreTakenUntilTheirBlockIsDeleted) {
  const std::string before = ReadFile(kPath);
  EXPECT_EQ(Add("a", "SND", "again"), -1);
  EXPECT_EQ(TakeLog(), Line("AddData(H,'a')", "Info: block already exists."));
  EXPECT_EQ(ReadFile(kPath), before);

  EXPECT_EQ(Delete("a", "SND"), 1);
  EXPECT_EQ(Add("a", "SND", "again"), 5);
  EXPECT_EQ(Load("a", "SND"), "again");
  // Deleting removes no bytes: the first character of the name becomes "?" and the type "DELETED",
  // so the old data still loads, and the new block goes to the end.
  EXPECT_EQ(Load("?", "DELETED"), "second");
  EXPECT_THAT(List(), ElementsAre("a/IMG", "?/DELETED", "b/IMG", "a/SND", "0"));
}

TEST_F(Blocks, AnUnknownModeIsStoredAsMode2) {
  char data[] = "abc";
  // Mode 5, size 3 and stored size 0 go in; the call corrects the record to mode 2 and stored size
  // 3, but leaves the caller's data unscrambled.
  sDataBlock record = {"c", "T", 5, 3, 0, data};
  EXPECT_EQ(IStuffDPF->AddData(handle, &record), 3);
  EXPECT_THAT(record, FieldsAre(StrEq("c"), StrEq("T"), 2, 3, 3, StrEq("abc")));
  EXPECT_THAT(ReadFile(kPath), EndsWith(BlockBytes{"c", "T", "\x3B\x38\x39", 2}.Version4()));
}

TEST_F(Blocks, EveryOperationRefusesTextsThatDoNotFit) {
  // The fields hold 32 and 8 bytes with a closing zero, so 31 and 7 characters are the longest
  // texts that fit.
  const std::string name(31, 'n');
  const std::string type(7, 't');
  ASSERT_EQ(Add(name, type, "data"), 4);
  const std::string before = ReadFile(kPath);

  const std::string error =
      "Error: name or type are too long. Maximum chars for name is 32 and 8 for type.";
  for (const auto& [n, t] : {std::pair(name + "n", type), std::pair(name, type + "t")}) {
    sDataBlock record = Record(n, t);
    EXPECT_EQ(Add(n, t, "data"), 0);
    EXPECT_EQ(IStuffDPF->Search(handle, &record), 0);
    EXPECT_EQ(Delete(n, t), 0);
    EXPECT_EQ(Load(n, t), "");
    EXPECT_EQ(TakeLog(), Line("AddData(H,'" + n + "')", error) + Line("Search(H)", error) +
                             Line("Delete(H)", error) +
                             Line("LoadBlock('game.dpf','" + t + "','" + n + "')", error));
  }
  EXPECT_EQ(ReadFile(kPath), before);
}

TEST_F(Blocks, UnknownHandlesAndMissingArgumentsFail) {
  sDataBlock record = Record("c", "T");
  EXPECT_EQ(IStuffDPF->LoadBlock(handle, nullptr, "a", &record), 0);
  EXPECT_EQ(IStuffDPF->LoadBlock(handle, "IMG", "a", nullptr), 0);
  EXPECT_EQ(IStuffDPF->FindFirst(handle, nullptr), 2);
  for (const int unknown : {0, -1, handle + 1}) {
    handle = unknown;
    EXPECT_THAT(List(), ElementsAre("2"));
    EXPECT_EQ(IStuffDPF->Search(handle, &record), 2);
    EXPECT_EQ(Load("a", "IMG"), "");
    EXPECT_EQ(Add("c", "T", "data"), 0);
    IStuffDPF->Close(handle);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(Delete("a", "IMG"), 0);
    // Delete logs for handle 0 and for an unused positive one, but stays silent for a negative
    // one.
    EXPECT_EQ(TakeLog().empty(), handle < 0);
  }
}

TEST_F(Blocks, AProtectedPackageOpensButGivesAndTakesNothing) {
  IStuffDPF->Close(handle);
  const std::string bytes = PackageBytes(BlockBytes{"a", "T", "data"}.Version4(), true);
  ASSERT_GT(OpenBytes(bytes), 0);
  EXPECT_THAT(List(), ElementsAre("0"));
  EXPECT_EQ(Load("a", "T"), "");
  EXPECT_EQ(Add("b", "T", "data"), 0);
  EXPECT_EQ(Delete("a", "T"), 0);
  IStuffDPF->Close(handle);

  // Listing reports its error under Find. Delete gets the same error from its lookup and then adds
  // its own warning that the block was not found.
  const std::string error = "Error: the given DPF is protected and the key was not set.";
  EXPECT_EQ(TakeLog(), Line("Find(H)", error) + Line("LoadBlock('game.dpf','T','a')", error) +
                           Line("AddData(H,'b')", error) + Line("Find(H)", error) +
                           Line("Delete(H)", "Warning: datablock was not found in the given DPF."));
  EXPECT_EQ(ReadFile(kPath), bytes);
}

}  // namespace
}  // namespace qlm::test
