/*
 * Follows the global Quillmar object through its life: default settings, Init, the services that
 * Init creates, Quit, and calls made out of turn. Its helpers for checksums and folders are
 * checked as well. The evidence is mostly the log, which TakeLog returns and empties, so a test
 * calls it once beforehand to drop lines that it does not want to compare. Time comes from the
 * fixture's ticks, which a test moves by hand.
 */
#include <cstdint>
#include <random>

#include "core/crc32.h"
#include "core/handles.h"
#include "core/internals.h"
#include "core/net/network_state.h"
#include "support/engine_test.h"

namespace qlm::test {
namespace {

using MainObject = FreshEngineTest;

TEST_F(MainObject, StartsWithTheDefaultConfiguration) {
  const Quillmar_Main::sConfig& config = Quillmar.config;
  EXPECT_STREQ(config.title, "Quillmar SDK Application");
  EXPECT_THAT((std::vector<int>{config.mtfriendly, config.renderer, config.accel, config.window,
                                config.colordepth, config.resolutionx, config.resolutiony}),
              ElementsAre(0, 1, 1, 1, 0, 640, 480));
  EXPECT_THAT((std::vector<int>{config.enable, config.format, config.frequency, config.mode,
                                config.buffer, config.musicvol, config.soundvol}),
              ElementsAre(0, 0x8008, 11025, 1, 4096, 128, 128));
  // This value stands until an Init succeeds; a failed Init leaves it too. Quit does not bring it
  // back.
  EXPECT_EQ(Quillmar.initticks, 0xFFFFFFFF);
}

TEST_F(MainObject, CreatesTheServicesInOrderAndDeletesThemInReverse) {
  ASSERT_EQ(Quillmar.Init(SDL_INIT_VIDEO), 1);
  EXPECT_THAT(TakeLog(), EndsWith(" code path.\n"
                                  " . [IStuffDPF] Interfaz created.\n"
                                  " . [IImage] Interfaz created.\n"
                                  " . [ICursor] Interfaz created.\n"
                                  " . [IPrimitives] Interfaz created.\n"
                                  " . [IButton] Interfaz created.\n"
                                  " . [IScreenFX] Interfaz created.\n"
                                  " . [ITimeSystem] Interfaz created.\n"
                                  // The network layer, made here, writes no line of its own.
                                  " . [IVideo] Interfaz created.\n"
                                  " . [ISoundFX] Interfaz created.\n"
                                  "\n . Quillmar successfully initiated.\n"));
  EXPECT_EQ(Quillmar.initticks, ticks);
  EXPECT_TRUE(IStuffDPF && IImage && ICursor && IPrimitives && IButton && IScreenFX &&
              ITimeSystem && INetwork && IVideo && ISoundFX);
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  // Drops the lines of SetVideoMode, so that the comparison after Quit can be exact.
  TakeLog();
  Internals::Of(*INetwork).initialised = true;  // So that it speaks as it goes.

  // Deleting IButton clears layers 0 to 7 first and reports each one, even when it held 0 buttons.
  // These lines therefore stand before its own "deleted" line.
  std::string layers;
  for (const char layer : std::string("01234567")) {
    layers += std::string(" . [IButton->Remove()] Info: 0 buttons of layer ") + layer +
              " were deleted.\n";
  }
  Quillmar.Quit();
  EXPECT_EQ(TakeLog(),
            " . [ISoundFX] Interfaz deleted.\n"
            " . [IVideo] Interfaz deleted.\n"
            " . [INetwork:~INetwork()] Warning: INetwork is still initialized, use Quit() "
            "method to do a safe exiting.\n"
            " . [ITimeSystem] Interfaz deleted.\n"
            " . [IScreenFX] Interfaz deleted.\n" +
                layers +
                " . [IButton] Interfaz deleted.\n"
                " . [IPrimitives] Interfaz deleted.\n"
                " . [ICursor] Interfaz deleted.\n"
                " . [IImage] Interfaz deleted.\n"
                " . [IStuffDPF] Interfaz deleted.\n"
                "\n . Quillmar successfully closed.\n\n");
  EXPECT_FALSE(IStuffDPF || IImage || ICursor || IPrimitives || IButton || IScreenFX ||
               ITimeSystem || INetwork || IVideo || ISoundFX);
  EXPECT_FALSE(Quillmar.screen || SDL_WasInit(SDL_INIT_EVERYTHING));
  EXPECT_EQ(Quillmar.initticks, ticks);
}

TEST_F(MainObject, IgnoresInitAndQuitOutOfTurn) {
  Quillmar.Quit();
  EXPECT_EQ(TakeLog(), "");

  Start();
  // Keeps the old time and then moves the clock on by 1, so a second Init that stored the time
  // again would be noticed.
  const Uint32 started = ticks++;
  EXPECT_EQ(Quillmar.Init(SDL_INIT_AUDIO), 1);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(Quillmar.initticks, started);

  Quillmar.Quit();
  TakeLog();
  Quillmar.Quit();
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(MainObject, InitFailsWithSdl) {
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=nonesuch"));
  EXPECT_EQ(Quillmar.Init(SDL_INIT_VIDEO), -1);
  // The reason is read from SDL after Init has returned, so SDL's error text must outlast the
  // failed start.
  EXPECT_THAT(TakeLog(), EndsWith(" . [Quillmar.Init()] Error: Couldn't initialize SDL 1.2: " +
                                  std::string(SDL_GetError()) + "\n"));
  EXPECT_EQ(ITimeSystem, nullptr);
  EXPECT_EQ(Quillmar.initticks, 0xFFFFFFFF);
}

TEST_F(MainObject, StartsWithoutAnAudioDeviceAndLeavesItToTheGame) {
  SDL_putenv(const_cast<char*>("SDL_AUDIODRIVER=nonesuch"));
  EXPECT_EQ(Quillmar.Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO), 1);
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
  // The missing device shows up here, when the game asks for sound, and not in Quillmar.Init,
  // which was given SDL_INIT_AUDIO and still returned 1.
  EXPECT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 2, 256), 0);
  // The unknown driver name would otherwise still be in the environment when the test ends.
  SDL_putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
}

TEST_F(MainObject, QuitFreesTheIconAndReportsLeaks) {
  Start();
  const SurfacePtr icon(SDL_CreateRGBSurface(0, 32, 32, 32, 0, 0, 0, 0));
  // With a second reference, the release in Quit lowers the count from 2 to 1 and does not free
  // the surface. The test can then still read it, and the SurfacePtr gives up the last reference.
  ++icon->refcount;
  Quillmar.config.icon = icon.get();
  // The counters are set by hand; no tile, sprite or font exists. Quit reports what they say.
  Quillmar.numtiles = 3;
  Quillmar.numsprites = 2;
  Quillmar.numfonts = 1;

  Quillmar.Quit();
  EXPECT_EQ(icon->refcount, 1);
  EXPECT_EQ(Quillmar.config.icon, nullptr);
  EXPECT_THAT(
      TakeLog(),
      EndsWith("\n . [CTiles] Warning! your application have left 3 tiles without deleting."
               "\n . [CSprites] Warning! your application have left 2 sprites without deleting."
               "\n . [CFonts] Warning! your application have left 1 fonts without deleting."
               "\n . Quillmar successfully closed.\n\n"));
}

TEST_F(MainObject, FailsSafelyBeforeInitAndAfterQuit) {
  const auto expect_failures = [this] {
    SDL_Event event{};
    EXPECT_EQ(Quillmar.Update(), 0);
    EXPECT_EQ(Quillmar.Update(&event), 0);
    // The event started zeroed, so the 30 was written by the Update that returned 0.
    EXPECT_EQ(event.type, 30);
    EXPECT_EQ(Quillmar.GetKeystate(SDLK_a), 0);
    const SurfacePtr picture(SDL_CreateRGBSurface(0, 4, 4, 32, 0, 0, 0, 0));
    EXPECT_EQ(Quillmar.BlitWithCursor(picture.get(), nullptr, Quillmar.screen, nullptr), -1);
    TakeLog();
    EXPECT_EQ(Quillmar.SetVideoMode(), 0);
    EXPECT_EQ(TakeLog(),
              " . [Quillmar.SetVideoMode()] Error: SDL_INIT_VIDEO was not initialized.\n");
  };
  expect_failures();

  Start();
  ASSERT_EQ(Quillmar.SetVideoMode(), 1);
  Quillmar.Update();
  // SDL returns its own key array, so this write acts as a key held down. After Quit the same key
  // must read 0 again.
  SDL_GetKeyState(nullptr)[SDLK_a] = 1;
  Quillmar.Quit();
  expect_failures();
}

TEST_F(MainObject, Crc32HasThePublishedCheckValue) {
  // The cast compares the result as unsigned, since 0xCBF43926 is above the largest signed 32-bit
  // value.
  EXPECT_EQ(static_cast<Uint32>(Quillmar.CRC32("123456789", 9)), 0xCBF43926);
  EXPECT_EQ(Quillmar.CRC32("123456789", 0), 0);
  EXPECT_EQ(Quillmar.CRC32("123456789", -1), 0);
}

TEST(Crc32, AgreesWithTheBitwiseDefinitionWhereverItIsResumed) {
  std::mt19937 random;
  std::vector<std::byte> bytes;
  // The reference works one bit at a time: it starts with all ones, takes in each new byte at the
  // low end and is inverted for the comparison. It is carried from round to round, so it covers
  // all bytes so far.
  std::uint32_t shift_register = 0xFFFFFFFF;
  while (bytes.size() < 200) {
    bytes.push_back(static_cast<std::byte>(random()));
    shift_register ^= std::to_integer<std::uint32_t>(bytes.back());
    for (int bit = 0; bit < 8; ++bit) {
      shift_register = (shift_register >> 1) ^ (shift_register & 1 ? 0xEDB88320 : 0);
    }
    // Made anew in each round, because push_back may have moved the bytes.
    const std::span all(bytes);
    // The cut lies between 0 and size - 1: the first part may be empty, the second never is. The
    // checksum of the first part is the starting value for the second, and the result must equal
    // that of one pass.
    const std::size_t cut = random() % bytes.size();
    ASSERT_EQ(Crc32(all.subspan(cut), Crc32(all.first(cut))), ~shift_register) << bytes.size();
  }
}

TEST_F(MainObject, MakesTheFoldersOfAPath) {
  const std::string absolute = std::filesystem::absolute("abs/deep/c.xml").string();
  // What follows the last separator counts as a file name and is not created: "a/b/c.xml" makes a
  // and a/b, while "x//y/" makes x and x/y. Folders that exist already are no failure, backslashes
  // separate too, and "./z/../w/f" makes z on its way to w.
  for (const char* path :
       {"a/b/c.xml", "a/b/c.xml", "data\\cfg\\game.xml", "x//y/", "./z/../w/f", absolute.c_str()}) {
    EXPECT_EQ(Quillmar.MakeDirectories(path), 1) << path;
  }
  EXPECT_THAT(ListFiles(),
              ElementsAre("a", "a/b", "abs", "abs/deep", "data", "data/cfg", "w", "x", "x/y", "z"));
}

TEST_F(MainObject, MakeDirectoriesFailsWithoutAFolderToMake) {
  WriteFile("plain", "");
  // The first two paths name no folder at all. In the other two, "plain" exists but is a file, so
  // finding the name is not enough for success.
  for (const char* path : {"", "bare.xml", "plain/b/c.xml", "plain/c.xml"}) {
    EXPECT_EQ(Quillmar.MakeDirectories(path), 0) << path;
  }
  EXPECT_EQ(Quillmar.MakeDirectories(nullptr), 0);
  EXPECT_THAT(ListFiles(), ElementsAre("plain"));
}

}  // namespace
}  // namespace qlm::test
