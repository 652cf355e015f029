/*
 * Tests how XML documents are opened from and saved to plain files and blocks of a package. The
 * cases cover the ten handles, the limits on nesting and attributes, the bytes that a save writes,
 * and failures, after which the previous file or block must be intact and no temporary file left.
 * Most tests use the package at `kPath`, either by that path or through the open `handle`. The
 * last test runs without a started engine, where plain files alone can be opened and saved.
 */
#include <functional>
#include <utility>

#include "support/host.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

class XmlStorage : public PackageTest {
 protected:
  /// A document of a few kilobytes that do not compress away.
  static int Document(const char* root) {
    const int xml = Quillmar.XMLCreate(root);
    // The largest product is 699 * 699 * 3571 = 1,744,794,171, which still fits an int; a count
    // above 776 would overflow it.
    for (int i = 0; i < 700; ++i) Quillmar.XMLTextSet(xml, std::to_string(i * i * 3571).c_str());
    return xml;
  }

  /// Whether `xml`, which this closes, is a document with that root.
  static bool HasRoot(int xml, const char* root) {
    const bool found = Quillmar.XMLNodePointTo(xml, 1, root);
    // Gives the handle back whatever was found, so repeated checks do not use up the ten. The
    // answer is read first, as the document is gone afterwards.
    Quillmar.XMLClose(xml);
    return found;
  }

  static std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  }
};

TEST_F(XmlStorage, TenDocumentsCanBeOpenAndFailuresTakeNoHandle) {
  WriteFile("bad.xml", "<a><b></a>");
  EXPECT_EQ(Quillmar.XMLOpen("bad.xml"), 0);
  EXPECT_EQ(Quillmar.XMLOpen("missing.xml"), 0);
  EXPECT_EQ(Quillmar.XMLOpen("."), 0);
  EXPECT_EQ(TakeLog(),
            " . [Quillmar.XMLOpen('bad.xml')] Error: Error reading end tag.\n"
            " . [Quillmar.XMLOpen('missing.xml')] Error: Failed to open file\n"
            " . [Quillmar.XMLOpen('.')] Error: Failed to open file\n");

  // Counting starts at 1 although three opens failed before, so a failure gives its handle back.
  for (int expected = 1; expected <= 10; ++expected) EXPECT_EQ(Quillmar.XMLCreate("a"), expected);
  // The package is empty, yet opening "n" from it reports the limit and not an absent block: the
  // limit is checked first. The same holds for the malformed bad.xml.
  OpenBytes(PackageBytes(""));
  EXPECT_EQ(Quillmar.XMLCreate("a"), 0);
  EXPECT_EQ(Quillmar.XMLOpen("bad.xml"), 0);
  EXPECT_EQ(Quillmar.XMLOpen(handle, "n"), 0);
  const std::string full = "] Error: reached maximum limit of XML opened(10)\n";
  EXPECT_EQ(TakeLog(), " . [Quillmar.XMLCreate()" + full + " . [Quillmar.XMLOpen('bad.xml')" +
                           full + " . [Quillmar.XMLOpen('game.dpf','n')" + full);
  // Handle 4 is now the one free place, and the next document gets it.
  Quillmar.XMLClose(4);
  EXPECT_EQ(Quillmar.XMLCreate("a"), 4);
}

TEST_F(XmlStorage, ABlockIsParsedUpToItsSize) {
  // The size 4 covers just "<a/>"; reading on into "<unclosed>" would make the parse fail. The
  // second block ends in 0xF0, which opens a four-byte UTF-8 sequence, so a parser that skipped
  // four bytes would run past the block's end.
  WriteFile(kPath, PackageBytes(BlockBytes{"good", "FILE", "<a/><unclosed>", 1, 4}.Version4() +
                                BlockBytes{"cut", "FILE", "<a>\xF0"}.Version4()));
  EXPECT_TRUE(HasRoot(Quillmar.XMLOpen(kPath, "good"), "a"));
  EXPECT_EQ(Quillmar.XMLOpen(kPath, "cut"), 0);
  EXPECT_THAT(TakeLog(), StartsWith(" . [Quillmar.XMLOpen('game.dpf','cut')] Error: "));
  EXPECT_EQ(Quillmar.XMLOpen(kPath, "missing"), 0);
  EXPECT_THAT(TakeLog(), EndsWith(" . [Quillmar.XMLOpen('game.dpf','missing')] Error: block not "
                                  "found in the given DPF.\n"));
  // Quitting would tell of a package still open, so this shows that opening by path closes the
  // package after a failure too.
  Quillmar.Quit();
  EXPECT_THAT(TakeLog(), Not(HasSubstr("was not closed")));
}

TEST_F(XmlStorage, AFilesLineEndsAreLineFeeds) {
  // A CR LF pair and a lone CR each become one line feed, even inside an attribute value.
  WriteFile("a.xml", "<a t='1\r\n2\r3\n'/>");
  const int xml = Quillmar.XMLOpen("a.xml");
  const char* text = nullptr;
  Quillmar.XMLNodePointTo(xml, 1, "a");
  Quillmar.XMLAttributeGet(xml, "t", &text);
  EXPECT_STREQ(text, "1\n2\n3\n");
}

TEST_F(XmlStorage, NestingIsLimitedHoweverItIsDisguised) {
  // 999 levels with <b> inside make 1000, which is accepted. The 2000 siblings must not add up: a
  // count that missed their end tags, or the self-closing <d/>, would go far past the limit, and
  // so might one that took the commented <c> for an element.
  WriteFile("a.xml", Repeated("<a>", 999) + Repeated("<b x='>'><!--<c>--></b><d/>", 2000) +
                         Repeated("</a>", 999));
  EXPECT_TRUE(HasRoot(Quillmar.XMLOpen("a.xml"), "a"));

  // Each level seems to close itself but does not: the end tag sits in a comment, CDATA section,
  // or processing instruction, or the "/>" in an attribute value. 0xE0 opens a three-byte UTF-8
  // sequence and "&#x" a character reference, either of which can swallow the start of the end
  // tag. A count fooled by these would stay low while the real depth grows to 100,000.
  for (const char* level : {"<a>", "<a><!--</a>-->", "<a x='/>'>", "<a><![CDATA[</a>]]>",
                            "<a>\xE0</a>", "<a>&#x</a>x41;", "<a><?xml version='></a>'?>"}) {
    WriteFile("a.xml", "<?xml version='1.0'?>" + Repeated(level, 100'000));
    EXPECT_EQ(Quillmar.XMLOpen("a.xml"), 0);
    EXPECT_THAT(TakeLog(), EndsWith("Error: Elements are nested too deeply.\n")) << level;
  }
}

TEST_F(XmlStorage, WhatCouldNotBeOpenedAgainIsNotSaved) {
  const int wide = Quillmar.XMLCreate("a");
  const int deep = Quillmar.XMLCreate("a");
  // Leaves `wide` with 1000 attributes on its root and `deep` with 1000 elements nested below its
  // root, since each new element becomes the pointed one. Both can still be saved; one more of
  // either is refused.
  for (int i = 0; i < 1000; ++i) {
    Quillmar.XMLAttributeSet(wide, std::string("n").append(std::to_string(i)).c_str(), i);
    Quillmar.XMLNodeCreate(deep, "a");
  }
  for (const int xml : {wide, deep}) {
    ASSERT_EQ(Quillmar.XMLSave(xml, "a.xml"), 1);
    Quillmar.XMLAttributeSet(xml, "more", 1);
    Quillmar.XMLNodeCreate(xml, "deeper");
    EXPECT_EQ(Quillmar.XMLSave(xml, "a.xml"), 0);
    EXPECT_THAT(TakeLog(), HasSubstr(xml == wide ? "too many attributes" : "nested too deeply"));
    // The refused save left the file of the accepted one in place, and that file opens again.
    EXPECT_TRUE(HasRoot(Quillmar.XMLOpen("a.xml"), "a"));
  }
}

TEST_F(XmlStorage, APackageGetsTheBytesOfThePlainFileCompressed) {
  // A file of the user's own under a name like this must be neither overwritten nor removed by a
  // save; its text is checked at the end.
  WriteFile("_qlmtmp05", "precious");
  const int xml = Document("a");
  // The backslash counts as a folder separator, and the folder is made on the way.
  ASSERT_EQ(Quillmar.XMLSave(xml, "cfg\\a.xml"), 1);
  const std::string text = ReadFile("cfg/a.xml");
  // A save into a package returns the number of bytes stored, here the compressed size, while the
  // block also records the size of the plain text.
  EXPECT_EQ(Quillmar.XMLSave(xml, "data/new.dpf", "a.xml"), Compressed(text).size());
  EXPECT_TRUE(SealedBlocks("data/new.dpf") ==
              (BlockBytes{"a.xml", "FILE", Compressed(text), 0, text.size()}.Version4()));
  EXPECT_THAT(ListFiles(), ElementsAre("_qlmtmp05", "cfg", "cfg/a.xml", "data", "data/new.dpf"));
  EXPECT_EQ(ReadFile("_qlmtmp05"), "precious");
}

TEST_F(XmlStorage, ASecondSaveReplacesTheBlockInItsStorageMode) {
  OpenBytes(PackageBytes(BlockBytes{"doc", "FILE", "<old/>"}.Version4()));
  const int xml = Quillmar.XMLCreate("new");
  EXPECT_GT(Quillmar.XMLSave(xml, handle, "doc"), 0);
  // The old block stays in the file, marked as deleted and with the first letter of its name
  // overwritten, and the new one follows it.
  EXPECT_THAT(List(), ElementsAre("?oc/DELETED", "doc/FILE", "0"));
  // The text can be found as it is in the package's bytes: the old block was not compressed, so
  // its replacement is not either, though a new block would be.
  EXPECT_THAT(ReadFile(kPath), HasSubstr("<new />"));
  EXPECT_TRUE(HasRoot(Quillmar.XMLOpen(handle, "doc"), "new"));
}

TEST_F(XmlStorage, ASaveIntoAPackageDeletesEveryLiveCopyOfTheName) {
  // As another program may leave them, or a conversion from version 3.
  const std::string copies = BlockBytes{"game.xml", "FILE", "<older/>"}.Version4() +
                             BlockBytes{"game.xml", "FILE", "<old/>"}.Version4();
  // The width is changed in a copy and the live configuration keeps its own, so a loaded 1234 can
  // come from the saved block.
  Quillmar_Main::sConfig saved = Quillmar.config;
  saved.resolutionx = 1234;
  const int xml = Quillmar.XMLCreate("new");
  const std::pair<const char*, std::function<bool()>> savers[] = {
      {"XMLSave by path",
       [&] {
         EXPECT_GT(Quillmar.XMLSave(xml, kPath, "game.xml"), 0);
         return HasRoot(Quillmar.XMLOpen(kPath, "game.xml"), "new");
       }},
      {"XMLSave by handle",
       [&] {
         EXPECT_GT(Quillmar.XMLSave(xml, handle, "game.xml"), 0);
         return HasRoot(Quillmar.XMLOpen(handle, "game.xml"), "new");
       }},
      {"SaveConfig",
       [&] {
         EXPECT_EQ(Quillmar.SaveConfig(kPath, "game.xml", &saved), 1);
         Quillmar_Main::sConfig loaded = Quillmar.config;
         return Quillmar.LoadConfig(kPath, "game.xml", &loaded) == 1 && loaded.resolutionx == 1234;
       }},
  };
  for (const auto& [name, save_and_load] : savers) {
    SCOPED_TRACE(name);
    IStuffDPF->Close(handle);
    // Each saver starts from a fresh package, as the one before has already deleted both copies.
    // All three must leave the same list: two deleted blocks and one live.
    OpenBytes(PackageBytes(copies));
    EXPECT_TRUE(save_and_load());
    EXPECT_THAT(List(), ElementsAre("?ame.xml/DELETED", "?ame.xml/DELETED", "game.xml/FILE", "0"));
  }
}

TEST_F(XmlStorage, APlainSaveGoesThroughALinkAndKeepsThePermissions) {
  constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  WriteFile("real.xml", "<old/>");
  fs::permissions("real.xml", kPrivate);
  // A save that put a new file in place of the path would replace the link itself and leave
  // real.xml with its old text.
  fs::create_symlink("real.xml", "link.xml");
  EXPECT_EQ(Quillmar.XMLSave(Document("new"), "link.xml"), 1);
  EXPECT_TRUE(fs::is_symlink("link.xml"));
  EXPECT_TRUE(HasRoot(Quillmar.XMLOpen("real.xml"), "new"));
  EXPECT_EQ(fs::status("real.xml").permissions(), kPrivate);
}

TEST_F(XmlStorage, AFailedSaveSaysSoAndKeepsThePreviousDocument) {
  const int old = Document("old");
  Quillmar.XMLSave(old, "a.xml");
  Quillmar.XMLSave(old, kPath, "doc");
  const std::string plain = ReadFile("a.xml");
  const std::string package = ReadFile(kPath);
  // "new" is as long as "old", so this document also takes plain.size() bytes, on which the disk
  // limits below rely.
  const int xml = Document("new");
  // Every failure must meet the same terms: a result of 0, a logged error, both files byte for
  // byte as before, and no temporary file beside them.
  const auto expect_failure = [&](int result) {
    EXPECT_EQ(result, 0);
    EXPECT_THAT(TakeLog(), HasSubstr("] Error: "));
    EXPECT_TRUE(ReadFile("a.xml") == plain && ReadFile(kPath) == package);
    EXPECT_THAT(ListFiles(), ElementsAre("a.xml", kPath));
  };
  {
    const FullDisk full(plain.size() - 1);  // Only the last flush fails.
    expect_failure(Quillmar.XMLSave(xml, "a.xml"));
    expect_failure(Quillmar.XMLSave(xml, kPath, "doc"));
  }
  {
    const FullDisk full(plain.size());  // The temporary file fits, the second block does not.
    expect_failure(Quillmar.XMLSave(xml, kPath, "doc"));
  }
  for (const char* path : {"a.xml", kPath}) {
    const ReadOnly read_only(path);
    // Compares addresses, not texts, which works because the second pass holds the pointer `kPath`
    // itself.
    expect_failure(path == kPath ? Quillmar.XMLSave(xml, path, "doc")
                                 : Quillmar.XMLSave(xml, path));
  }
  // Here a.xml is a file and cannot serve as a folder; on the next line it is no package either.
  expect_failure(Quillmar.XMLSave(xml, "a.xml/b.xml"));
  expect_failure(Quillmar.XMLSave(xml, "a.xml", "doc"));
}

TEST_F(XmlStorage, BadArgumentsAreRefusedBeforeAnythingChanges) {
  WriteFile("old.dpf", Version3Bytes(""));
  const int xml = Quillmar.XMLCreate("a");
  // No document has the handle xml + 1. The folder "new" must not appear for this or the calls
  // below, which the file list at the end confirms.
  EXPECT_EQ(Quillmar.XMLSave(xml + 1, "new/a.xml"), 0);
  EXPECT_EQ(Quillmar.XMLSave(xml + 1, "new/a.dpf", "doc"), 0);
  EXPECT_EQ(Quillmar.XMLSave(xml, "new/a.dpf", nullptr), 0);
  EXPECT_EQ(Quillmar.XMLSave(xml, nullptr), 0);
  EXPECT_EQ(Quillmar.XMLSave(xml, 77, "doc"), 0);
  EXPECT_EQ(Quillmar.XMLOpen(nullptr), 0);
  EXPECT_EQ(Quillmar.XMLCreate(nullptr), 0);
  // Null arguments and unknown handles are refused without a word, unlike the name of 32
  // characters below, which is logged as too long.
  EXPECT_EQ(TakeLog(), "");

  const std::string name(32, 'n');
  EXPECT_EQ(Quillmar.XMLSave(xml, "new/a.dpf", name.c_str()), 0);
  EXPECT_EQ(Quillmar.XMLOpen("old.dpf", name.c_str()), 0);
  EXPECT_THAT(TakeLog(), HasSubstr("too long"));
  EXPECT_THAT(ListFiles(), ElementsAre("old.dpf"));
}

using XmlWithoutEngine = FreshEngineTest;

TEST_F(XmlWithoutEngine, OnlyPlainFilesWork) {
  const std::string refusal = "] Error: Quillmar was not initialized. Aborting the XML ";
  EXPECT_EQ(Quillmar.XMLCreate("a"), 0);
  EXPECT_EQ(TakeLog(), " . [Quillmar.XMLCreate()" + refusal + "load.\n");

  WriteFile("a.xml", "<a/>");
  // Opened before the engine starts and used again in the second pass, so the document has to
  // outlive both Start() and Quit().
  const int xml = Quillmar.XMLOpen("a.xml");
  for (int before_init_and_after_quit = 0; before_init_and_after_quit < 2;
       ++before_init_and_after_quit) {
    // Drops what starting and quitting logged, so that the exact comparison below sees the four
    // refusals alone.
    TakeLog();
    EXPECT_EQ(Quillmar.XMLSave(xml, "b.xml"), 1);
    // Without the engine a package handle has no path to show, so the log gives '' in its place.
    EXPECT_EQ(Quillmar.XMLOpen(5, "doc"), 0);
    EXPECT_EQ(Quillmar.XMLOpen("a.dpf", "doc"), 0);
    EXPECT_EQ(Quillmar.XMLSave(xml, 5, "doc"), 0);
    EXPECT_EQ(Quillmar.XMLSave(xml, "a.dpf", "doc"), 0);
    EXPECT_EQ(TakeLog(), " . [Quillmar.XMLOpen('','doc')" + refusal + "load.\n" +
                             " . [Quillmar.XMLOpen('a.dpf','doc')" + refusal + "load.\n" +
                             " . [Quillmar.XMLSave(1,'','doc')" + refusal + "save.\n" +
                             " . [Quillmar.XMLSave(1,'a.dpf','doc')" + refusal + "save.\n");
    Start();
    Quillmar.Quit();
  }
}

}  // namespace
}  // namespace qlm::test
