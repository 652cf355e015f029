/*
 * Plays real sounds and music through SDL_mixer and listens to the mixed output, so a working
 * audio driver is needed, if only a dummy one. The fixture fills a package with an Ogg file, a
 * generated wave and module, and two kinds of bad data, then opens the device. IsHeard is what
 * tells playing from silence. The later tests fill up the slots and turn the sound off while
 * things are loaded.
 */
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/package_test.h"

namespace qlm::test {
namespace {

using namespace std::string_literals;

/// A square wave of signed bytes.
std::string Buzz(std::size_t samples) {
  // Whole periods of 8 bytes, so the length is rounded up to a multiple of 8; 800 and 64, as used
  // here, come out exact. 0x60 is +96 and 0xA0 is -96.
  std::string wave;
  while (wave.size() < samples) wave += "\x60\x60\x60\x60\xA0\xA0\xA0\xA0";
  return wave;
}

std::string Wave() {
  // The pairs of 16-bit fields are packed into one number each: 0x10001 is PCM with one channel,
  // and 0x80001 is one byte per sample frame with 8 bits. The 800 samples last about 73 ms at
  // 11025 Hz.
  const std::string format = Le32(0x10001) + Le32(11025) + Le32(11025) + Le32(0x80001);
  return "RIFF" + Le32(36 + 800) + "WAVEfmt " + Le32(16) + format + "data" + Le32(800) + Buzz(800);
}

/// A four-channel MOD with one looped instrument, which its one pattern strikes once.
std::string Module() {
  // After the 22 bytes of the name, MOD numbers are big-endian and count words: the length 0x20 is
  // 64 bytes, the volume is 0x40, and a loop from 0 over 0x20 words repeats the whole sample. The
  // suffix s keeps the zero bytes in the string.
  const std::string instrument = Padded("", 22) + "\0\x20\0\x40\0\0\0\x20"s;
  // 20 bytes of title and 31 instruments of 30 make 950. The song is one pattern long, and a
  // pattern takes 64 rows * 4 channels * 4 bytes = 1024. Its first note has the period 0x1AC and
  // instrument 1.
  return Padded(Padded("Buzz", 20) + instrument, 950) + Padded("\1\x7F", 130) + "M.K." +
         Padded("\x01\xAC\x10", 1024) + Buzz(64);
}

class Sound : public PackageTest {
 protected:
  Sound() {
    const std::string ogg = ReadFile(TEST_FOLDER "/media/tone.ogg");
    handle = IStuffDPF->Create(kPath);
    // Ogg data is stored under both types, while the wave exists only as a sound and the module
    // only as music, which the tests for a missing block rely on.
    for (const char* type : {"SND", "MUS"}) {
      Add("ogg", type, ogg);
      Add("broken ogg", type, "OggS and no more");
      Add("short", type, "O");
    }
    Add("wave", "SND", Wave());
    Add("module", "MUS", Module());
    EXPECT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 2, 256), 1);
  }

  /// Waits for the mixer to put out anything but silence.
  static bool IsHeard() {
    // The callback runs on the audio thread and may not capture anything, so the flag has to be
    // static and atomic.
    static std::atomic<bool> heard;
    Mix_SetPostMix(
        [](void*, Uint8* samples, int size) {
          // Silence is all zero bytes. That holds for the signed formats used here, not for
          // unsigned ones.
          if (std::count(samples, samples + size, 0) < size) heard = true;
        },
        nullptr);
    // Still set from an earlier call, so it must be cleared before the wait.
    heard = false;
    // Gives up after 10,000 waits of at least a millisecond each, so real silence costs ten
    // seconds or more.
    for (int wait = 0; wait < 10'000 && !heard; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Mix_SetPostMix(nullptr, nullptr);
    return heard;
  }
};

TEST_F(Sound, SoundsPlayAtTheVolumeThatTheyWereLoadedWith) {
  // Has to come before the load, as that is when a sound takes its volume.
  Quillmar.config.soundvol = 64;
  for (const char* name : {"wave", "ogg"}) {
    // Slot 0 both times, since the first sound is freed at the end of its round.
    ASSERT_EQ(ISoundFX->SoundLoad(kPath, name), 0);
    // Channel 1, sound 0, repeated without end; below, -1 asks IsPlaying about any channel.
    ISoundFX->SoundPlay(1, 0, -1);
    EXPECT_TRUE(IsHeard()) << name;
    EXPECT_THAT(
        (std::array{ISoundFX->IsPlaying(0), ISoundFX->IsPlaying(1), ISoundFX->IsPlaying(-1)}),
        ElementsAre(0, 1, 1));
    EXPECT_EQ(Mix_GetChunk(1)->volume, 64);
    ISoundFX->SoundFree(0);
    // Freeing a sound must also stop the channel that plays it.
    EXPECT_EQ(ISoundFX->IsPlaying(1), 0);
  }
}

TEST_F(Sound, EverySampleFormatRateAndChannelCountThatSetupOffersPlays) {
  for (const int format : {AUDIO_S8, AUDIO_S16LSB}) {
    for (const int frequency : {11025, 22050, 44100}) {
      for (const int channels : {1, 2, 4}) {
        const std::string choice = testing::PrintToString(std::tuple(format, frequency, channels));
        // Reopens the device with new settings while it is still open from the previous round.
        ASSERT_EQ(ISoundFX->Init(frequency, static_cast<Uint16>(format), channels, 512), 1)
            << choice;
        for (const char* name : {"wave", "ogg"}) {
          const int sound = ISoundFX->SoundLoad(handle, name);
          // Looped, since a short sound may be over before the test listens.
          ISoundFX->SoundPlay(-1, sound, -1);
          EXPECT_TRUE(IsHeard()) << name << ' ' << choice;
          ISoundFX->SoundFree(sound);
        }
        for (const char* name : {"ogg", "module"}) {
          const int music = ISoundFX->MusicLoad(handle, name);
          EXPECT_EQ(ISoundFX->MusicPlay(music, -1), 0) << name << ' ' << choice;
          EXPECT_TRUE(IsHeard()) << name << ' ' << choice;
          ISoundFX->MusicFree(music);
        }
      }
    }
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Sound, EachMusicPlaysAgainAfterAnyOtherAndAfterTheDeviceWasReopened) {
  for (const char* name : {"module", "module", "ogg"}) ISoundFX->MusicLoad(kPath, name);
  // The first round keeps the fixture's channels, the second changes them, and the third reopens
  // the device with equal settings.
  for (const int channels : {2, 1, 1}) {
    ASSERT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, channels, 256), 1);
    // Takes in a module after another module, an Ogg after a module and a module after an Ogg.
    for (const int id : {0, 1, 2, 0}) {
      EXPECT_EQ(ISoundFX->MusicPlay(id, -1), 0) << SDL_GetError();
      EXPECT_EQ(Mix_GetMusicType(nullptr) == MUS_OGG, id == 2);
      EXPECT_TRUE(IsHeard()) << id;
    }
  }
  // Music 0 was started last, so freeing it has to stop the playback, and its slot is the next one
  // given out.
  ISoundFX->MusicFree(0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(ISoundFX->MusicLoad(handle, "ogg"), 0);
}

TEST_F(Sound, DataThatTheMixerCannotReadTakesNoSlotOrDoesNotPlay) {
  EXPECT_EQ(ISoundFX->SoundLoad(handle, "broken ogg"), -1);
  EXPECT_EQ(ISoundFX->MusicLoad(handle, "broken ogg"), -1);
  // SDL_GetError is read here, before another call can replace the message that the log quotes.
  EXPECT_EQ(TakeLog(),
            " . [ISoundFX->SoundLoad('game.dpf','broken ogg')] Error: sound format unknown.\n"
            " . [ISoundFX->MusicLoad('game.dpf','broken ogg')] Error: music format unknown ('"s +
                SDL_GetError() + "').\n");
  EXPECT_EQ(ISoundFX->SoundLoad(handle, "short"), -1);
  // Slot 0 shows that the broken Ogg took none. A single byte is accepted as music at loading and
  // fails when it is played.
  EXPECT_EQ(ISoundFX->MusicLoad(handle, "short"), 0);
  EXPECT_EQ(ISoundFX->MusicPlay(0, 0), -1);

  EXPECT_EQ(ISoundFX->SoundLoad(handle, "module"), -1);
  EXPECT_THAT(TakeLog(), EndsWith("SoundLoad('game.dpf','module')] Error: sound not found.\n"));
  EXPECT_EQ(ISoundFX->MusicLoad(handle, "wave"), -1);
  EXPECT_THAT(TakeLog(), EndsWith("MusicLoad('game.dpf','wave')] Error: music not found.\n"));
  EXPECT_EQ(ISoundFX->MusicLoad("missing.dpf", "ogg"), -1);
}

TEST_F(Sound, TheSlotsAreLimitedAndThoseLeftAreReported) {
  for (int slot = 0; slot < 256; ++slot) ASSERT_EQ(ISoundFX->SoundLoad(handle, "wave"), slot);
  for (int slot = 0; slot < 32; ++slot) ASSERT_EQ(ISoundFX->MusicLoad(handle, "module"), slot);
  EXPECT_EQ(ISoundFX->SoundLoad(handle, "wave"), -1);
  EXPECT_EQ(ISoundFX->MusicLoad(handle, "ogg"), -1);
  // The end is left open because the last line goes on with SDL's own message.
  EXPECT_THAT(
      TakeLog(),
      StartsWith(" . [ISoundFX] Warning: reached maximum limit of sound objects opened(256)\n"
                 " . [ISoundFX] Warning: reached maximum limit of music objects opened(32)\n"
                 " . [ISoundFX->MusicLoad('game.dpf','ogg')] Error: music format unknown"));

  // -2 is used because -1 has a meaning as a channel. 256 is one past the last sound, and 1 << 28
  // would wrap to 0 in 32 bits if multiplied by an element size of 16.
  for (const int outside : {-2, 256, 1 << 28}) {
    ISoundFX->SoundFree(outside);
    ISoundFX->MusicFree(outside);
    ISoundFX->SoundPlay(0, outside, 0);
    ISoundFX->SoundPlay(outside, 0, 0);
    // Here MusicPlay returns 0 for an id outside the slots, unlike the -1 for data that the mixer
    // refuses.
    EXPECT_FALSE(ISoundFX->MusicPlay(outside, 0) || ISoundFX->IsPlaying(outside));
  }
  Quillmar.Quit();
  EXPECT_THAT(
      TakeLog(),
      StartsWith(" . [ISoundFX] Warning! your application has left 256 sounds without deleting."
                 " . [ISoundFX] Warning! your application has left 32 music without deleting."
                 " . [ISoundFX] Interfaz deleted.\n"));
}

TEST_F(Sound, DoesNothingWhileOffAndStillClosesTheDeviceAtQuit) {
  // Both ways of turning the sound off must behave alike from here on.
  for (const auto turn_off : {&Quillmar_ISoundFX::NoInit, &Quillmar_ISoundFX::CloseAudio}) {
    ASSERT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 2, 256), 1);
    ISoundFX->SoundLoad(kPath, "wave");
    ISoundFX->MusicLoad(kPath, "ogg");
    // The Ogg has music slot 0, so the module that is playing at the moment of turning off has
    // slot 1.
    ISoundFX->MusicPlay(ISoundFX->MusicLoad(kPath, "module"), -1);

    (ISoundFX->*turn_off)();
    ISoundFX->SoundPlay(1, 0, -1);
    // Freeing does nothing while the sound is off, which is why Quit still reports one sound and
    // two pieces of music below.
    ISoundFX->SoundFree(0);
    ISoundFX->MusicFree(0);
    EXPECT_FALSE(ISoundFX->IsInit() || ISoundFX->IsPlaying(-1) || ISoundFX->MusicPlay(0, 0));
    EXPECT_EQ(ISoundFX->SoundLoad(kPath, "wave"), -1);
    EXPECT_EQ(ISoundFX->MusicLoad(kPath, "ogg"), -1);
    EXPECT_EQ(TakeLog(), "");

    Quillmar.Quit();
    EXPECT_THAT(TakeLog(), AllOf(HasSubstr("1 sounds"), HasSubstr("2 music")));
    // Mix_QuerySpec returns how often the device is open, so 0 means that Quit closed it in both
    // cases.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    Start();
    EXPECT_EQ(ISoundFX->IsInit(), 0);
  }
  ASSERT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 2, 256), 1);
  // A failed Init does not fall back to the device that was open before: the sound is off
  // afterwards.
  EXPECT_EQ(ISoundFX->Init(22050, AUDIO_S16SYS, 9, 256), 0);  // No SDL has 9 channels.
  EXPECT_EQ(ISoundFX->IsInit(), 0);
}

}  // namespace
}  // namespace qlm::test
