/*
 * Pins the package format down to the byte, so that files can be exchanged with other programs. It
 * goes from the cipher, through the 512-byte header it protects, to the blocks, which follow
 * unenciphered. Some expected bytes are written out by hand, so that a mistake shared by the
 * library and the test helpers would still show.
 */
#include "core/package/blowfish.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;
using ::testing::MatchesRegex;

// The 24 characters of a C time text without its line break. The dots also match the space that
// pads a day below 10.
constexpr char kDate[] = R"(... ... .. ..:..:.. ....)";

TEST(Blowfish, IsThePublishedCipherWithItsHalvesLittleEndian) {
  // The published vectors for keys of 0x00 and 0x11, each half turned round.
  const std::string vectors[][3] = {
      {std::string(8, 0x00), std::string(8, 0x00), "\x45\x97\xF9\x4E\x78\xDD\x98\x61"},
      {std::string(8, 0x11), std::string(8, 0x11), "\x87\xDD\x66\x24\x9D\x3C\x96\x8B"},
  };
  // For the key of 0x11 the published result is 2466DD87 8B963C9D; each half is stored with its
  // lowest byte first, so it begins 87 DD 66 24. The cipher works in place, so the same text is
  // then turned back.
  for (const auto& [key, plain, stored] : vectors) {
    const Blowfish cipher(AsBytes(key));
    std::string text = plain;
    cipher.Encipher(std::as_writable_bytes(std::span(text)));
    EXPECT_EQ(text, stored);
    cipher.Decipher(std::as_writable_bytes(std::span(text)));
    EXPECT_EQ(text, plain);
  }
}

TEST(Blowfish, SignExtendsTheBytesOfThePackageKey) {
  // As a signed byte, 0x80 widens to 0xFFFFFF80 instead of 0x00000080 and so overwrites the key
  // bytes mixed in before it. Widening without the sign would give another key, and existing
  // headers would no longer decipher.
  EXPECT_EQ(Enciphered(std::string(8, 0)), "\x16\xDC\x1E\xC7\x21\x31\xC2\x96");
}

using Format = PackageTest;

TEST_F(Format, AHeaderOfZerosMakesAnEmptyPackage) {
  std::string bytes = "DPFv4.0\0"s;
  // The header is 64 blocks of 8 bytes, each enciphered on its own, so equal blocks look equal in
  // the file.
  for (int block = 0; block < 64; ++block) bytes += "\x16\xDC\x1E\xC7\x21\x31\xC2\x96";
  EXPECT_GT(OpenBytes(bytes), 0);
  EXPECT_THAT(List(), ElementsAre("0"));
}

TEST_F(Format, ANewPackageIsJustMagicAndHeader) {
  ASSERT_GT(IStuffDPF->Create("a/b/new.dpf"), 0);
  const std::string bytes = ReadFile("a/b/new.dpf");
  ASSERT_EQ(bytes.size(), 520);
  EXPECT_EQ(bytes.substr(0, 8), "DPFv4.0\0"s);

  const std::string date = Deciphered(bytes.substr(8)).substr(29, 24);
  EXPECT_THAT(date, MatchesRegex(kDate));
  std::string header = Padded(Quillmar.GetMakerText(), 29) + Padded(date, 32) + Padded(date, 39);
  // The filler from byte 100 to 509 comes from rand() seeded with the tick count, so the same seed
  // repeats it here. The two bytes after it are zero.
  std::srand(ticks);
  while (header.size() < 510) header += static_cast<char>(std::rand() % 255);
  EXPECT_EQ(Deciphered(bytes.substr(8)), Padded(header, 512));
}

TEST_F(Format, BlocksAreWrittenByteForByte) {
  const std::string text(300, 'z');
  const std::string before = PackageBytes("");
  OpenBytes(before);
  EXPECT_EQ(Add("raw", "IMG", "thirteen byte", 1), 13);
  EXPECT_EQ(Add("empty", "FILE", "", 1), 0);
  EXPECT_EQ(Add("xor", "SPR2", "\x00\x5A\xFF"s, 2), 3);
  EXPECT_EQ(Add("ucl", "SND", text, 0), Compressed(text).size());
  EXPECT_EQ(Delete("xor", "SPR2"), 1);
  IStuffDPF->Close(handle);

  // After the signature come 32 bytes of name, 8 of type, mode, size and stored size as
  // little-endian words, and 12 zeros: 80 in all. The 13 bytes of data are padded to 16.
  const std::string first =
      "\xB7\xAE\xCE"
      "Block-Data\xCE\xAF\xB7" +
      Padded("raw", 32) + "IMG\0\0\0\0\0\1\0\0\0\x0D\0\0\0\x0D\0\0\0"s + std::string(12, 0) +
      "thirteen byte\0\0\0"s;
  EXPECT_EQ(SealedBlocks(), first + (BlockBytes{"empty", "FILE", ""}.Version4()) +
                                (BlockBytes{"?or", "DELETED", "\x5A\x00\xA5"s, 2}.Version4()) +
                                (BlockBytes{"ucl", "SND", Compressed(text), 0, 300}.Version4()));

  // Of the other program's header, only the date of the update and the CRC have changed.
  const std::string header = Deciphered(ReadFile(kPath).substr(8, 512));
  EXPECT_THAT(header.substr(61, 24), MatchesRegex(kDate));
  EXPECT_EQ(header, Deciphered(before.substr(8))
                        .replace(61, 32, Padded(header.substr(61, 24), 32))
                        .replace(96, 4, header.substr(96, 4)));
}

TEST_F(Format, AnotherProgramsBlocksAreRead) {
  // NRV2B by hand: "ab", then four bytes from two back, then the end mark.
  const std::string nrv2b =
      "\xDE"
      "ab\x01\x00\x00\x00\x00\x00\x09\xFF"s;
  const std::string nested = BlockBytes{"inner", "T", "hidden"}.Version4();
  // Bytes after the closing zero of a name or type are ignored. The gap holds the start of a
  // signature, and its last bytes repeat the signature's first, so a search must recover from
  // false starts. An unknown mode is read as plain data, though AddData stores it as mode 2. The
  // signature inside "nested" must not be listed as a block.
  OpenBytes(PackageBytes(BlockBytes{"ucl\0junk"s, "T\0junk"s, nrv2b, 0, 6}.Version4() +
                         BlockBytes{"xor", "T", "\x3B\x38\x39", 2}.Version4() +
                         "a gap with \xB7\xAE\xCE in it" + std::string(2000, '\xB7') +
                         BlockBytes{"odd mode", "T", "as it is", 77}.Version4() +
                         BlockBytes{"shorter", "T", "this much only", 1, 9}.Version4() +
                         BlockBytes{"nested", "T", nested}.Version4()));
  EXPECT_EQ(Load("ucl", "T"), "ababab");
  EXPECT_EQ(Load("xor", "T"), "abc");
  EXPECT_EQ(Load("odd mode", "T"), "as it is");
  EXPECT_EQ(Load("shorter", "T"), "this much");
  EXPECT_EQ(Load("nested", "T"), nested);
  EXPECT_THAT(List(), ElementsAre("ucl/T", "xor/T", "odd mode/T", "shorter/T", "nested/T", "0"));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Format, ABlockIsFoundAfterAGapOfAnyLength) {
  // A search that reads in pieces could miss a signature split between two of them. With pieces of
  // 1024 bytes, for example, the gaps from 1009 to 1023 split its 16 bytes at every possible
  // point.
  for (std::size_t gap = 900; gap < 1100; ++gap) {
    OpenBytes(PackageBytes(std::string(gap, 0) + BlockBytes{"a", "T", "data"}.Version4()));
    ASSERT_EQ(Load("a", "T"), "data") << gap;
    IStuffDPF->Close(handle);
  }
}

}  // namespace
}  // namespace qlm::test
