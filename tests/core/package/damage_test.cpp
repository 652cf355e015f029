/*
 * Feeds damaged packages to the library and checks what is refused, with which message, and what
 * stays usable. Damage to the package as a whole already stops Open. A block with wrong sizes
 * fails only when it is loaded, and a broken tail ends the listing and blocks any append.
 */
#include "support/package_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;

class Damage : public PackageTest {
 protected:
  const std::string good = BlockBytes{"good", "T", "data"}.Version4();
};

TEST_F(Damage, OpenRefusesWhatIsNoSoundPackage) {
  const std::string package = PackageBytes(good);
  // Byte 600 is the first of the block's data, after 8 of magic, 512 of package header and 80 of
  // block header. Changing "data" to "Data" there leaves every size right, so only the checksum
  // can tell. An empty package is 520 bytes long, so 519 cuts its header short.
  const std::pair<std::string, std::string> cases[] = {
      {"", "it is not a valid DPF."},
      {"DPFV4.0 and more", "it is not a valid DPF."},
      {"DPFv5.0 and more", "'DPFv5.0 ' version is not supported."},
      {"DPFv", "'DPFv' version is not supported."},
      {PackageBytes("").substr(0, 519), "the given DPF is corrupted."},
      {package.substr(0, package.size() - 1), "the given DPF is corrupted."},
      {std::string(package).replace(600, 1, "D"), "the given DPF is corrupted."},
  };
  for (const auto& [bytes, reason] : cases) {
    EXPECT_EQ(OpenBytes(bytes), 0);
    EXPECT_EQ(TakeLog(), Line("Open('game.dpf')", "Error: " + reason));
  }
}

TEST_F(Damage, ABlockThatLiesAboutItsDataDoesNotLoad) {
  const std::string text = std::string(50, 'x') + "y" + std::string(50, 'x');
  const std::string packed = Compressed(text);
  const std::string not_loaded = "datablock was not loaded successfully.";
  const std::string not_expanded = "UCL failed to decompress the data block.";
  // The numbers are mode, size and stored size. A stored size of 0xFFFFFFFF would wrap round if
  // added to an offset in 32 bits, and so slip past a plain bounds check. Huge sizes for
  // compressed data fail before expansion; a size wrong by one shows only in expanding.
  const std::pair<BlockBytes, std::string> cases[] = {
      {{"a", "T", "data", 1, 4, 9}, not_loaded},
      {{"a", "T", "data", 1, 4, 0xFFFFFFFF}, not_loaded},
      {{"a", "T", "data", 1, 5}, not_loaded},
      {{"a", "T", "data", 2, 5000}, not_loaded},
      {{"a", "T", packed, 0, 0xFFFFFFFF}, not_loaded},
      {{"a", "T", packed, 0, 0x7FFFFFFF}, not_loaded},
      {{"a", "T", packed, 0, text.size() - 1}, not_expanded},
      {{"a", "T", packed, 0, text.size() + 1}, not_expanded},
      {{"a", "T", packed.substr(0, packed.size() - 1), 0, text.size()}, not_expanded},
      {{"a", "T", "", 0, 10}, not_expanded},
  };
  for (const auto& [block, reason] : cases) {
    ASSERT_GT(OpenBytes(PackageBytes(good + block.Version4())), 0);
    EXPECT_EQ(Load("a", "T"), "");
    EXPECT_EQ(TakeLog(), Line("LoadBlock('game.dpf','T','a')", "Error: " + reason));
    // The bad block harms only itself: its neighbour still loads through the same handle.
    EXPECT_EQ(Load("good", "T"), "data");
    IStuffDPF->Close(handle);
  }
}

TEST_F(Damage, ABrokenTailEndsTheListAndTakesNoNewBlock) {
  const struct {
    std::string tail, result;
    // A signature takes 16 bytes: 15 are not taken for a block, so nothing is logged, while 16
    // are. At 79 the block header lacks its last byte. The last two fill name or type without a
    // closing zero.
    bool logged;
  } cases[] = {
      {good.substr(0, 15), "2", false},
      {good.substr(0, 16), "0", true},
      {good.substr(0, 79), "2", true},
      {BlockBytes{std::string(32, 'n'), "T", ""}.Version4(), "2", true},
      {BlockBytes{"a", std::string(8, 't'), ""}.Version4(), "2", true},
  };
  for (const auto& [tail, result, logged] : cases) {
    OpenBytes(PackageBytes(tail));
    EXPECT_THAT(List(), ElementsAre(result));
    EXPECT_EQ(
        TakeLog(),
        logged ? Line("FindFirst(H)", "Error: the first block was unsuccessfully loaded.") : "");
    IStuffDPF->Close(handle);

    OpenBytes(PackageBytes(good + tail));
    EXPECT_THAT(List(), ElementsAre("good/T", result));
    EXPECT_EQ(
        TakeLog(),
        logged ? Line("FindNext(H)", "Error: the next block was unsuccessfully loaded.") : "");
    EXPECT_EQ(Add("new", "T", "data"), 0);
    EXPECT_THAT(TakeLog(), EndsWith(Line("AddData(H,'new')",
                                         "Error: it was not possible to access to the DPF.")));
    IStuffDPF->Close(handle);
  }
}

TEST_F(Damage, NoBlockIsAppendedWhereAnotherWouldSwallowIt) {
  // The block claims 500 bytes but has 4. A new block of under 100 bytes would lie inside that
  // claim, and a listing would skip over it.
  OpenBytes(PackageBytes(BlockBytes{"a", "T", "data", 1, 500, 500}.Version4()));
  EXPECT_EQ(Add("new", "T", "data"), 0);
  EXPECT_EQ(TakeLog(),
            Line("AddData(H,'new')", "Error: it was not possible to access to the DPF."));
}

TEST_F(Damage, DeletingABlockWithoutANameKeepsTheRestReadable) {
  // Behind the leading zero stand 31 more characters. If deletion only put "?" in front, the name
  // would fill all 32 bytes without a closing zero, and the listing would break off there.
  OpenBytes(PackageBytes(BlockBytes{"\0"s + std::string(31, 'x'), "T", ""}.Version4() + good));
  EXPECT_EQ(Delete("", "T"), 1);
  EXPECT_THAT(List(), ElementsAre("?/DELETED", "good/T", "0"));
}

}  // namespace
}  // namespace qlm::test
