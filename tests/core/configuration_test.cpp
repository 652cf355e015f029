/*
 * Tests how a configuration is written to an XML document, as a plain file or in a package, and
 * read back. Several tests save `chosen`, some of them with one attribute rewritten by SaveWith,
 * then load the document and compare the fields through Values. The order of the attributes
 * matters, because a load stops at the first value that it cannot read.
 */
#include <map>

#include "core/cpu/copy.h"
#include "support/engine_test.h"
#include "support/host.h"

namespace qlm::test {
namespace {

using Config = Quillmar_Main::sConfig;

class Configuration : public EngineTest {
 protected:
  // Leaves out the title, which a load does not take from the document. The keys are the
  // attributes' names, so that a test can look up the field whose attribute it rewrote.
  static std::map<std::string, int> Values(const Config& c) {
    return {{"mtfriendly", c.mtfriendly},
            {"renderer", c.renderer},
            {"resolutionx", c.resolutionx},
            {"resolutiony", c.resolutiony},
            {"colordepth", c.colordepth},
            {"window", c.window},
            {"accel", c.accel},
            {"enable", c.enable},
            {"format", c.format},
            {"frequency", c.frequency},
            {"mode", c.mode},
            {"musicvol", c.musicvol},
            {"soundvol", c.soundvol},
            {"buffer", c.buffer}};
  }

  /// Saves `chosen` as "game.xml", with `text` in place of one attribute.
  void SaveWith(const std::string& attribute, const std::string& text) {
    ASSERT_EQ(Quillmar.SaveConfig(nullptr, "game.xml", &chosen), 1);
    std::string document = ReadText("game.xml");
    const std::size_t start = document.find(" " + attribute + "=\"");
    // The 3 stands for the space, the equals sign and the opening quote. With accel="2", the value
    // is at start + 8 and the closing quote at start + 9; the 9 characters replaced from start + 1
    // are the attribute with both quotes, and the space before it stays.
    const std::size_t end = document.find('"', start + attribute.size() + 3);
    WriteFile("game.xml", document.replace(start + 1, end - start, text));
  }

  // In the struct's order, not the document's: the 2 and the 0 after 64 are accel and window, and
  // the last three are the buffer, the music volume and the sound volume.
  Config chosen = {"Chosen", nullptr, 3,      64,    2, 0,    16,  1024,
                   768,      1,       0x8010, 22050, 2, 2048, 200, 9};
};

TEST_F(Configuration, IsSavedWithItsHelpTexts) {
  ASSERT_EQ(Quillmar.SaveConfig("", "cfg/game.xml", &chosen), 1);
  EXPECT_EQ(
      ReadText("cfg/game.xml"),
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<setup>
    <!--Quillmar SDK Setup System. Made by the Quillmar developers.-->
    <general mtfriendly="3">General information</general>
    <video renderer="64" resolutionx="1024" resolutiony="768" colordepth="16" window="0" accel="2">)"
      "Renderer: Windib(2), DirectX(4), X11(8), FBCon(16), Quartz(128) and OpenGL(64) .&#x0A;"
      "ResolutionX: width of the desired screen.&#x0A;"
      "ResolutionY: height of the desired screen.&#x0A;"
      "Colordepth: 0,8, 16 or 32 bits.&#x0A;"
      "Window: Window(1), Window with no-frame(2) or fullscreen(0).&#x0A;"
      "Accel: Software(1), Hardware smooth(2) and Hardware speed(3).&#x0A;</video>\n"
      R"(    <audio enable="1" format="16" frequency="22050" mode="2" musicvol="200" soundvol="9")"
      R"( buffer="2048">Enable: could be 1(enabled) or 0(disabled).&#x0A;)"
      "Format: 8 or 16 for 8bits/16bits audio stream.&#x0A;"
      "Frequency: 11025/22050/44100 samples per second (Hz).&#x0A;"
      "Mode: number of channels. 1 for mono, 2 for stereo and 4 for surround.&#x0A;"
      "Musicvol: from 0 to 255 is the music volumen.&#x0A;"
      "Soundvol: from 0 to 255 is the sound volumen.&#x0A;"
      "Buffer: internal buffer(in bytes) to avoid playback problems. 4096 is a good value.&#x0A;"
      "</audio>\n</setup>\n");
}

TEST_F(Configuration, TheLastOneSavedIntoAPackageComesBack) {
  // Eleven older saves under the same name come first, so the load has to find the newest one.
  for (int save = 0; save < 11; ++save) ASSERT_EQ(Quillmar.SaveConfig("a/b.dpf", "game.xml"), 1);
  ASSERT_EQ(Quillmar.SaveConfig("a/b.dpf", "game.xml", &chosen), 1);
  for (int load = 0; load < 11; ++load) ASSERT_EQ(Quillmar.LoadConfig("a/b.dpf", "game.xml"), 1);
  EXPECT_EQ(Values(Quillmar.config), Values(chosen));
  // The title is still the engine's, although `chosen` has another.
  EXPECT_STREQ(Quillmar.config.title, "Quillmar SDK Application");
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Configuration, EachValueIsForcedIntoItsRange) {
  // Each pair is the value in the file and the value after loading. Screen sizes keep their low 16
  // bits: 65543 becomes 7 and -1 becomes 65535. A color depth of 264 must give 0, not the 8 that
  // its low byte alone would be.
  const std::map<std::string, std::map<int, int>> stored_and_loaded = {
      {"mtfriendly", {{-5, 0}, {127, 127}, {128, 127}, {300, 127}}},
      {"renderer", {{1, 2}, {4, 4}, {8, 2}, {16, 2}, {64, 64}, {128, 2}, {260, 2}}},
      {"resolutionx", {{65536 + 7, 7}}},
      {"resolutiony", {{-1, 65535}}},
      {"colordepth", {{-8, 0}, {8, 8}, {24, 0}, {32, 32}, {264, 0}}},
      {"window", {{-1, 0}, {1, 1}, {3, 2}}},
      {"accel", {{0, 1}, {4, 3}}},
      {"enable", {{-1, 0}, {2, 1}}},
      {"format",
       {{0, 0x8008}, {8, 0x8008}, {12, 0x8008}, {24, 0x8010}, {32776, 0x8008}, {32784, 0x8010}}},
      {"frequency", {{0, 11025}, {30000, 11025}, {50000, 44100}}},
      {"mode", {{0, 1}, {3, 1}, {8, 4}}},
      {"musicvol", {{-1, 0}, {256, 255}}},
      {"soundvol", {{-1, 0}, {256, 255}}},
      {"buffer", {{100, 1024}, {5000, 5000}, {20000, 16384}}},
  };
  for (const auto& [attribute, cases] : stored_and_loaded) {
    for (const auto& [stored, loaded] : cases) {
      SaveWith(attribute, attribute + "='" + std::to_string(stored) + "'");
      ASSERT_EQ(Quillmar.LoadConfig(nullptr, "game.xml"), 1);
      EXPECT_EQ(Values(Quillmar.config)[attribute], loaded) << attribute << " " << stored;
    }
  }
}

TEST_F(Configuration, TheDocumentHoldsTheSampleFormatInBits) {
  for (const auto& [format, bits] :
       std::map<int, std::string>{{0x8008, "8"}, {8, "8"}, {0x8010, "16"}, {16, "16"}}) {
    chosen.format = format;
    Quillmar.SaveConfig(nullptr, "game.xml", &chosen);
    EXPECT_THAT(ReadText("game.xml"), HasSubstr(" format=\"" + bits + "\""));
  }
}

TEST_F(Configuration, LoadingStopsAtTheFirstValueThatIsMissing) {
  for (const char* text : {"", "accel='fast'"}) {
    SaveWith("accel", text);
    // Starts from zeros to show how far the load came: the attributes before accel are filled in,
    // while accel and all of the audio settings keep their 0.
    Config loaded = {};
    EXPECT_EQ(Quillmar.LoadConfig(nullptr, "game.xml", &loaded), 0);
    EXPECT_EQ(Values(loaded),
              Values({nullptr, nullptr, 3, 64, 0, 0, 16, 1024, 768, 0, 0, 0, 0, 0, 0, 0}));
  }
  WriteFile("game.xml", "<setup><general mtfriendly='1'/></setup>");
  EXPECT_EQ(Quillmar.LoadConfig(nullptr, "game.xml"), 0);
  EXPECT_EQ(Quillmar.LoadConfig(nullptr, ""), 0);
  EXPECT_EQ(Quillmar.LoadConfig("a.dpf", nullptr), 0);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Configuration, OptcoreSelectsAnAssignedCodePath) {
  // SaveWith puts two attributes where one was. SelectCodePath refuses 8, yet the load must
  // succeed and the copy be the same as after 6.
  for (const char* text : {"mtfriendly='0' optcore='6'", "mtfriendly='0' optcore='8'"}) {
    SaveWith("mtfriendly", text);
    EXPECT_EQ(Quillmar.LoadConfig(nullptr, "game.xml"), 1);
    EXPECT_EQ(OptMemCopy, CopySSE2);
  }
}

TEST_F(Configuration, AFailedSaveIsReported) {
  EXPECT_EQ(Quillmar.SaveConfig(nullptr, ""), 0);
  // Lives to the end of the test, so it covers both the plain file and the package.
  const FullDisk full(600);
  EXPECT_EQ(Quillmar.SaveConfig(nullptr, "game.xml"), 0);
  EXPECT_EQ(Quillmar.SaveConfig("game.dpf", "game.xml"), 0);
}

}  // namespace
}  // namespace qlm::test
