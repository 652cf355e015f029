// What the loaders of tiles, sprites, fonts and images do alike.

#include <functional>

#include "support/host.h"
#include "support/media_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;

// Overwrites bytes in place. The length stays the same as long as the bytes end inside the block,
// and an offset past its end throws.
std::string With(std::string block, std::size_t offset, const std::string& bytes) {
  return block.replace(offset, bytes.size(), bytes);
}

// last_bytes must not exceed the size, or the subtraction wraps and the whole block is returned.
std::string Without(const std::string& block, std::size_t last_bytes) {
  return block.substr(0, block.size() - last_bytes);
}

/// Loads the block "a" into a new object, which must be empty if that fails.
template <class Object, class... Arguments>
bool Loads(int handle, Arguments... arguments) {
  Object object;
  const bool loaded = object.Load(handle, "a", arguments...);
  // The return value and the surface must agree: a refused block may not leave half an object
  // behind.
  EXPECT_EQ(object.GetSurface() != nullptr, loaded);
  return loaded;
}

// One kind of resource, described so that the same tests can run over all of them. The current
// type name is old_type with "2" appended, and an empty old_type marks images, which have no older
// form here.
struct Kind {
  std::string noun;
  // Also the type that a loader falls back to when the newer one is not found.
  std::string old_type;
  // The call as the log prints it; the tests build their expected lines around it.
  std::string call;
  std::string old_block;
  // Must be byte for byte what an update of old_block writes, since a test compares the two inside
  // the package.
  std::string new_block;
  std::size_t record_offset;  ///< In the new block.
  std::function<bool(int)> loads;
};

// The old form lacks the last 64 bytes and has 0 as its colour key, which sits 32 bytes into the
// record.
Kind Tiles() {
  const std::string block = demo::EncodeTile(*Noise(8, 4, 8), {3, 5, 4, 4});
  return {"tile",
          "TILB",
          "CTile::Load('game.dpf','a','TILB2')",
          With(Without(block, 64), 24 + 32, Le32(0)),
          block,
          24,
          [](int handle) { return Loads<Quillmar_CTile>(handle, "TILB2"); }};
}

Kind Sprites() {
  const std::string block = demo::EncodeSprite(
      *Noise(6, 4, 16), {2, 2, {{demo::kLoop, {10, 20, 30}}, {demo::kStopAtEnd, {40}}}, 7, 9});
  // A header of 24 bytes, two animations of 64 and four frames of 16 come first, so the record
  // starts at 216.
  const std::size_t record = 24 + 2 * 64 + 4 * 16;
  // In the old form an animation takes 12 bytes, followed by 4 for each frame's duration. The
  // fifth byte is the number of frames: 3 for the durations 10, 20 and 30, and 1 for 40.
  const std::string old = block.substr(0, 24) + Padded("\2\0\0\0\3"s, 12) + Le32(10) + Le32(20) +
                          Le32(30) + Padded("\x08\0\0\0\1"s, 12) + Le32(40) +
                          With(block.substr(record), 32, Le32(0));
  return {
      "sprite", "SPR", "CSprite::Load('game.dpf','a','label')", old, block, record, [](int handle) {
        return Loads<Quillmar_CSprite>(handle, "label");
      }};
}

Kind Fonts() {
  // The old form is the new one without its last 132 bytes.
  const std::string block = demo::EncodeFont(*FontPicture(24));
  return {
      "font", "FONT", "CFont::Load('game.dpf','a')", Without(block, 132), block, 8, [](int handle) {
        return Loads<Quillmar_CFont>(handle);
      }};
}

class Resources : public MediaTest {
 protected:
  /// Opens a package with one block "a", after one that leaves room on a full disk for the log.
  void OpenWith(const std::string& type, const std::string& block) {
    // The old package has to be closed and removed first, since this runs several times within one
    // test.
    IStuffDPF->Close(handle);
    std::filesystem::remove(kPath);
    OpenBytes(PackageBytes(BlockBytes{"filler", "T", std::string(2000, 'x')}.Version4() +
                           BlockBytes{"a", type, Compressed(block), 0, block.size()}.Version4()));
    package = ReadFile(kPath);
  }

  // A refusal has three parts: the loader reports failure, the log ends with the damage line, and
  // the file keeps its bytes. The last matters for old blocks, which a successful load would
  // rewrite.
  void ExpectRefused(const Kind& kind, const std::string& type, const std::string& block) {
    OpenWith(type, block);
    EXPECT_FALSE(kind.loads(handle));
    EXPECT_THAT(TakeLog(), EndsWith(" . [" + kind.call + "] Error: the block is damaged.\n"));
    EXPECT_TRUE(ReadFile(kPath) == package);
  }

  // The order is relied on: tests pick tiles, sprites and fonts as kinds[0], [1] and [2].
  const Kind kinds[3] = {Tiles(), Sprites(), Fonts()};
  // The file's bytes right after OpenWith, for telling whether a load changed it.
  std::string package;
};

TEST_F(Resources, AnOldBlockIsReplacedByItsNewFormInTheSameMode) {
  for (const Kind& kind : kinds) {
    OpenWith(kind.old_type, kind.old_block);
    EXPECT_TRUE(kind.loads(handle));
    EXPECT_THAT(TakeLog(), EndsWith(" . [" + kind.call + "] Info: " + kind.noun +
                                    " successfully updated from v1.0 to v2.0.\n"));
    const std::string type = kind.old_type + "2";
    // The update leaves the old block's place marked as deleted and appends the new form at the
    // end.
    EXPECT_THAT(List(), ElementsAre("filler/T", "?/DELETED", "a/" + type, "0"));
    EXPECT_THAT(ReadFile(kPath),
                EndsWith(BlockBytes{"a", type, Compressed(kind.new_block), 0, kind.new_block.size()}
                             .Version4()));
    // The second load finds the new form at once, so it neither updates nor logs.
    EXPECT_TRUE(kind.loads(handle));
    EXPECT_EQ(TakeLog(), "");
  }
}

TEST_F(Resources, AnOldBlockLoadsFromAReadOnlyPackageButNotFromAFullDisk) {
  for (const Kind& kind : kinds) {
    OpenWith(kind.old_type, kind.old_block);
    {
      // The 90 bytes beyond the package are too few for the new form. The limit ends with this
      // scope, before the file is used again.
      const FullDisk full(package.size() + 90);
      EXPECT_FALSE(kind.loads(handle));
    }
    EXPECT_THAT(TakeLog(), EndsWith(kind.call + "] Error: update to v2.0 was not possible.\n"));

    // The package is opened again once it is read-only, because a handle from before would keep
    // its write access.
    IStuffDPF->Close(handle);
    const ReadOnly read_only(kPath);
    handle = IStuffDPF->Open(kPath);
    EXPECT_TRUE(kind.loads(handle));
    EXPECT_THAT(TakeLog(), Not(HasSubstr("Error")));
    // This covers both halves: the failed update on the full disk must have left the old block
    // intact as well.
    EXPECT_TRUE(ReadFile(kPath) == package);
  }
}

TEST_F(Resources, AMissingBlockIsLookedForInBothForms) {
  for (const Kind& kind : kinds) {
    // Handle 0 adds nothing to the log, which the exact comparison below would show.
    EXPECT_FALSE(kind.loads(0));
    EXPECT_FALSE(kind.loads(handle));
    const std::string missing = "Warning: datablock was not found in the given DPF.";
    // The new form is looked for first, then the old one, and the loader's own error comes last.
    // The tile's message ends with a full stop, the others do not.
    EXPECT_EQ(TakeLog(), Line("LoadBlock('game.dpf','" + kind.old_type + "2','a')", missing) +
                             Line("LoadBlock('game.dpf','" + kind.old_type + "','a')", missing) +
                             " . [" + kind.call + "] Error: " + kind.noun + " not found" +
                             (kind.noun == "tile" ? ".\n" : "\n"));
  }
}

TEST_F(Resources, AnEmptyNameTypeOrLabelIsRefusedWithoutALine) {
  // Good blocks are in place, so a refusal can come from the arguments alone.
  for (const Kind& kind : kinds) Add("a", kind.old_type + "2", kind.new_block);
  const std::function<int()> loads[] = {
      [&] { return Quillmar_CTile().Load(handle, "", "TILB"); },
      [&] { return Quillmar_CTile().Load(handle, "a", ""); },
      [&] { return Quillmar_CSprite().Load(handle, "", "label"); },
      [&] { return Quillmar_CSprite().Load(handle, "a", ""); },
      [&] { return Quillmar_CSprite().Load(handle, "a", nullptr); },
  };
  for (const auto& load : loads) EXPECT_EQ(load(), 0);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Resources, ADamagedBlockIsRefusedAndLeftAsItIs) {
  // Images join this test by hand, with no old type and the record 8 bytes into the block.
  const Kind images = {"",
                       "",
                       "IImage->Load('game.dpf','a',0x0)",
                       "",
                       demo::EncodeImage(*Noise(3, 3, 32)),
                       8,
                       [](int dpf) { return SurfacePtr(IImage->Load(dpf, "a")) != nullptr; }};
  for (const Kind& kind : {kinds[0], kinds[1], kinds[2], images}) {
    SCOPED_TRACE(kind.call);
    const std::string type = kind.old_type.empty() ? "IMG" : kind.old_type + "2";
    const std::string& block = kind.new_block;
    // 47 is one byte short of an image's header. 0xFFFFFFFF and 0x80000000 are negative as signed
    // numbers, and 0x40000000 twice has a product that wraps to 0 in 32 bits, so a careless size
    // check would pass. The last case sets the depth to 15.
    for (const std::string& damaged :
         {block.substr(0, 1), block.substr(0, 47), Without(block, 1),
          With(block, 0, Le32(0xFFFFFFFF)), With(block, 4, Le32(0x80000000)),
          With(block, 0, Le32(0x40000000) + Le32(0x40000000)),
          With(block, kind.record_offset + 4, "\x0F")}) {
      ExpectRefused(kind, type, damaged);
    }
    if (kind.old_type.empty()) continue;
    // Cuts the old form at its first byte, early on, and just before its end.
    for (const std::size_t size : {std::size_t{1}, std::size_t{30}, kind.old_block.size() - 1}) {
      ExpectRefused(kind, kind.old_type, kind.old_block.substr(0, size));
    }
  }

  // 0x1FF is nine bits wide, more than a channel of 8 bits, and 0x505 has gaps between its bits.
  // The red mask lies 16 bytes into the record.
  for (const std::size_t red_mask : {0x1FFU, 0x505U}) {
    ExpectRefused(images, "IMG", With(images.new_block, 8 + 16, Le32(red_mask)));
  }
  // An alpha mask above the 24 bits that a pixel of this font has.
  ExpectRefused(kinds[2], "FONT2", With(kinds[2].new_block, 8 + 28, Le32(0xFF000000)));
  // As a signed number this is -4, in the place of the tile's last 4.
  ExpectRefused(kinds[0], "TILB", With(kinds[0].old_block, 20, Le32(0xFFFFFFFC)));
}

TEST_F(Resources, AnimationsMustBeInOrderAndInsideTheSheet) {
  const Kind& kind = kinds[1];
  // Offsets into the new form, where an animation is followed directly by its frames. The second
  // one therefore starts at 24 + 64 + 3 * 16 = 136. In the third case a frame is 7 wide on a sheet
  // of 6.
  const std::pair<std::size_t, std::string> faults[] = {
      {16, Le32(0)},
      {16, Le32(0x7FFFFFFF)},  // The number of animations.
      {0, Le32(7) + Le32(2) + Le32(0) + Le32(0) + Le32(1) + Le32(6) +
              Padded("", 64)},    // No frame fits.
      {20, Le32(5)},              // The sheet's width.
      {24 + 6, "\4"},             // The current frame.
      {24 + 12, "\1"},            // The first one.
      {24 + 64 + 48 + 14, "\2"},  // The second animation's end.
  };
  for (const auto& [offset, bytes] : faults) {
    ExpectRefused(kind, "SPR2", With(kind.new_block, offset, bytes));
  }
  // The old form is checked in the same way, before anything is updated.
  ExpectRefused(kind, "SPR", With(kind.old_block, 24 + 6, "\4"));
}

TEST_F(Resources, ObjectsAreCountedAndOutliveTheEngineSafely) {
  for (const Kind& kind : kinds) Add("a", kind.old_type + "2", kind.new_block);
  const SurfacePtr target = Blank(9, 9, 32);
  {
    Quillmar_CTile tile;
    Quillmar_CSprite sprite;
    Quillmar_CFont font;
    // On the second round the objects are already loaded: Load refuses with a warning and must
    // leave them usable for the drawing below.
    for (const bool first : {true, false}) {
      EXPECT_EQ(tile.Load(handle, "a", "TILB"), first);
      EXPECT_EQ(sprite.Load(kPath, "a", "label"), first ? 2 : 0);
      EXPECT_EQ(font.Load(kPath, "a"), first);
    }
    const std::string exists = " already exists. It is not possible to create another one.\n";
    EXPECT_EQ(TakeLog(), " . [CTile::Load('game.dpf','a','TILB')] Warning: tile" + exists + " . [" +
                             kinds[1].call + "] Warning: sprite" + exists + " . [" + kinds[2].call +
                             "] Warning: font" + exists);

    // Quits while the three objects are alive, so the log has to count one of each.
    Quillmar.Quit();
    EXPECT_THAT(TakeLog(),
                AllOf(HasSubstr("1 tiles"), HasSubstr("1 sprites"), HasSubstr("1 fonts")));
    // Both calls are evaluated, since the first returns false, and each adds its own line.
    EXPECT_FALSE(tile.Draw() || sprite.Draw());
    EXPECT_EQ(TakeLog(),
              " . [CTile::Draw()] Error: the given surface or Quillmar.screen are null.\n"
              " . [CSprite::Draw()] Error: Quillmar.screen was not initialized.\n");
    // The objects own their surfaces, so drawing to an explicit target works without the engine.
    EXPECT_TRUE(tile.Draw(target.get(), 1) && sprite.Draw(target.get()));
    font.PutStringCursor(target.get(), 0, 0, "ab", 1, nullptr, 1);
  }
  // The destructors ran after Quit and must have brought the counters back to exactly 0.
  EXPECT_FALSE(Quillmar.numtiles || Quillmar.numsprites || Quillmar.numfonts);

  for (const Kind& kind : kinds) {
    EXPECT_FALSE(kind.loads(handle));
    EXPECT_THAT(TakeLog(),
                HasSubstr("Error: Quillmar was not initialized. Aborting the " + kind.noun));
  }
  // Without a package manager a path opens no package, and that is no error of theirs.
  EXPECT_EQ(Quillmar_CSprite().Load(kPath, "a", "label"), 0);
  EXPECT_EQ(Quillmar_CFont().Load(kPath, "a"), 0);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(Quillmar_CFont().Create(FontPicture(32).get()), 255);
}

}  // namespace
}  // namespace qlm::test
