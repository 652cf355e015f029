#pragma once

#include <Quillmar/Api.h>

#include <SDL.h>

#include <memory>

namespace qlm {
struct SoundState;
}

/// Up to 256 sounds and 32 pieces of music, known by their slots from 0 on.
/// Until Init has succeeded nothing loads or plays, so a game runs just the same without sound.
class QUILLMAR_API Quillmar_ISoundFX {
 public:
  Quillmar_ISoundFX();
  ~Quillmar_ISoundFX();
  Quillmar_ISoundFX(const Quillmar_ISoundFX&) = delete;
  Quillmar_ISoundFX& operator=(const Quillmar_ISoundFX&) = delete;

  /// Opens the audio device, with Mix_OpenAudio's arguments; but 8-bit samples in more than two
  /// channels are mixed as 16-bit ones, since SDL 1.2.15 breaks its heap converting sounds to
  /// those.
  /// @return 1; or 0, and then a device that was open in another format is closed.
  int Init(int frequency, Uint16 format, int channels, int chunk_size);
  int IsInit() const;
  void NoInit();      ///< Turns the service off, but leaves the device open.
  void CloseAudio();  ///< Turns it off and closes the device. What was loaded stays.

  /// Loads a "SND" block (WAVE, AIFF, VOC or Ogg Vorbis) at the configuration's `soundvol`.
  /// @return Its slot, or -1.
  int SoundLoad(int dpf, const char* name);
  int SoundLoad(const char* dpf_path, const char* name);

  /// Plays on `channel` (-1: any free one), and `loops` times again (-1: for ever).
  void SoundPlay(int channel, int id, int loops);
  int IsPlaying(int channel) const;  ///< For the channel -1, how many are.
  void SoundFree(int id);

  /// Loads a "MUS" block (Ogg Vorbis, or an IT, MOD, S3M or XM module). @return Its slot, or -1.
  int MusicLoad(int dpf, const char* name);
  int MusicLoad(const char* dpf_path, const char* name);

  /// Plays in place of any other music. @return -1 when it cannot be played, else 0.
  int MusicPlay(int id, int loops);
  void MusicFree(int id);

 private:
  std::unique_ptr<qlm::SoundState> state_;
};

extern QUILLMAR_API Quillmar_ISoundFX* ISoundFX;
