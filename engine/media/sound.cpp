#include <Quillmar/ISoundFX.h>
#include <Quillmar/Main.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <functional>
#include <new>

#include "core/handles.h"
#include "core/log.h"
#include "core/package/manager.h"

namespace qlm {

using ChunkPtr = std::unique_ptr<Mix_Chunk, Deleter<Mix_FreeChunk>>;

/// The mixer reads a music's data for as long as it plays, so the three go together.
class Music {
 public:
  explicit Music(LoadedBlock data) : data_(std::move(data)), stream_(MemoryStream(data_.bytes())) {}

  /// A module takes much memory when decoded, so that is put off until it is played.
  bool IsModule() const { return !AsText(data_.bytes()).starts_with("OggS"); }

  /// Null when the mixer cannot read the data.
  Mix_Music* Decode() {
    if (!decoded_ && stream_) {
      SDL_RWseek(stream_.get(), 0, RW_SEEK_SET);
      decoded_.reset(Mix_LoadMUS_RW(stream_.get()));
    }
    return decoded_.get();
  }

  void DropDecoded() { decoded_.reset(); }

 private:
  LoadedBlock data_;
  MemoryStreamPtr stream_;
  std::unique_ptr<Mix_Music, Deleter<Mix_FreeMusic>> decoded_;
};

struct SoundState {
  bool on = false;
  int opens = 0;  ///< The mixer counts them, and wants as many closes.
  std::array<ChunkPtr, 256> sounds;
  std::array<std::unique_ptr<Music>, 32> music;

  void DropDecodedModules(const Music* except) {
    for (const std::unique_ptr<Music>& piece : music) {
      if (piece && piece.get() != except && piece->IsModule()) piece->DropDecoded();
    }
  }

  void CloseDevice() {
    DropDecodedModules(nullptr);  // Their samples live in the open mixer.
    for (; opens > 0; --opens) Mix_CloseAudio();
    on = false;
  }
};

namespace {

constexpr int kNoSlot = -1;

template <class Slots>
auto* At(const Slots& slots, int id) {
  return id >= 0 && id < std::ssize(slots) ? slots[static_cast<std::size_t>(id)].get() : nullptr;
}

template <class Slots>
void Free(Slots& slots, int id) {
  if (At(slots, id)) slots[static_cast<std::size_t>(id)].reset();
}

/// @return How many there were.
template <class Slots>
int FreeAll(Slots& slots) {
  const auto used = std::ssize(slots) - std::ranges::count_if(slots, std::logical_not());
  slots = {};
  return static_cast<int>(used);
}

/// Puts `item` into the first free slot.
template <class Slots>
int Add(Slots& slots, typename Slots::value_type item, const char* kind) {
  auto* slot = std::ranges::find_if(slots, std::logical_not());
  if (slot == slots.end()) {
    ILogSystem.Msg(kLogWarning,
                   " . [ISoundFX] Warning: reached maximum limit of %s objects opened(%zu)\n", kind,
                   slots.size());
    return kNoSlot;
  }
  *slot = std::move(item);
  return static_cast<int>(slot - slots.begin());
}

int Refuse(const LogSource& source, const std::string& reason) {
  source.Error("%s", reason.c_str());
  return kNoSlot;
}

/// The mixer takes -1 for "any" or "all", and checks no other channel in every version.
bool IsChannel(int channel) { return channel >= -1 && channel < Mix_AllocateChannels(-1); }

/// SDL 1.2.15 turns 8-bit stereo into 4 or 6 channels with a step for each byte where it needs one
/// for each frame (SDL_ConvertSurround_4, SDL_ConvertSurround), and so writes as much before its
/// buffer as into it: each sound or Ogg music that the mixer converts for such a device breaks the
/// heap. Its 16-bit steps are right, and it widens 8-bit samples before it adds channels, so such a
/// device mixes 16-bit samples instead. Today's SDL 1.2 has no such fault, and loses nothing by it.
Uint16 MixingFormat(Uint16 format, int channels) {
  constexpr int kBitsOfFormat = 0xFF;
  constexpr int kStereo = 2;
  return (format & kBitsOfFormat) == 8 && channels > kStereo ? AUDIO_S16SYS : format;
}

void ReportLeak(int count, const char* things) {
  if (count == 0) return;
  ILogSystem.Msg(kLogWarning,
                 " . [ISoundFX] Warning! your application has left %d %s without deleting.", count,
                 things);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_ISoundFX* ISoundFX = nullptr;

Quillmar_ISoundFX::Quillmar_ISoundFX() : state_(std::make_unique<SoundState>()) {
  ILogSystem.Msg(kLogInfo, " . [ISoundFX] Interfaz created.\n");
}

Quillmar_ISoundFX::~Quillmar_ISoundFX() {
  const int music = FreeAll(state_->music);
  const int sounds = FreeAll(state_->sounds);
  state_->CloseDevice();
  ReportLeak(sounds, "sounds");
  ReportLeak(music, "music");
  ILogSystem.Msg(kLogInfo, " . [ISoundFX] Interfaz deleted.\n");
}

int Quillmar_ISoundFX::Init(int frequency, Uint16 format, int channels, int chunk_size) {
  format = MixingFormat(format, channels);
  // Asked for another format, the mixer closes the device first, whether or not it then opens.
  Uint16 open_format = 0;
  int open_channels = 0;
  Mix_QuerySpec(nullptr, &open_format, &open_channels);
  if (format != open_format || channels != open_channels) state_->CloseDevice();

  if (Mix_OpenAudio(frequency, format, channels, chunk_size) < 0) return 0;
  ++state_->opens;
  state_->on = true;
  return 1;
}

int Quillmar_ISoundFX::IsInit() const { return state_->on; }

void Quillmar_ISoundFX::NoInit() { state_->on = false; }

void Quillmar_ISoundFX::CloseAudio() {
  if (state_->on) state_->CloseDevice();
}

int Quillmar_ISoundFX::SoundLoad(int dpf, const char* name) try {
  if (!state_->on || dpf <= 0) return kNoSlot;
  const LogSource source("ISoundFX->SoundLoad('%s','%s')", PackageName(dpf), Shown(name));
  const LoadedBlock data(dpf, "SND", name);
  if (!data) return Refuse(source, "sound not found.");
  const MemoryStreamPtr stream = MemoryStream(data.bytes());
  if (!stream) {
    return Refuse(source, std::string("loading from RWops failed (") + SDL_GetError() + ").");
  }
  ChunkPtr chunk(Mix_LoadWAV_RW(stream.get(), /*freesrc=*/0));
  if (!chunk) return Refuse(source, "sound format unknown.");

  Mix_VolumeChunk(chunk.get(), Quillmar.config.soundvol);
  return Add(state_->sounds, std::move(chunk), "sound");
} catch (const std::bad_alloc&) {
  LogOutOfMemory("ISoundFX->SoundLoad()");
  return kNoSlot;
}

int Quillmar_ISoundFX::SoundLoad(const char* dpf_path, const char* name) {
  return SoundLoad(OpenPackage(dpf_path).handle(), name);
}

void Quillmar_ISoundFX::SoundPlay(int channel, int id, int loops) {
  Mix_Chunk* chunk = At(state_->sounds, id);
  if (state_->on && chunk && IsChannel(channel)) Mix_PlayChannel(channel, chunk, loops);
}

int Quillmar_ISoundFX::IsPlaying(int channel) const {
  return state_->on && IsChannel(channel) ? Mix_Playing(channel) : 0;
}

void Quillmar_ISoundFX::SoundFree(int id) {
  if (state_->on) Free(state_->sounds, id);
}

int Quillmar_ISoundFX::MusicLoad(int dpf, const char* name) try {
  if (!state_->on || dpf <= 0) return kNoSlot;
  const LogSource source("ISoundFX->MusicLoad('%s','%s')", PackageName(dpf), Shown(name));
  LoadedBlock data(dpf, "MUS", name);
  if (!data) return Refuse(source, "music not found.");

  auto music = std::make_unique<Music>(std::move(data));
  Music& added = *music;
  const int slot = Add(state_->music, std::move(music), "music");
  if (slot != kNoSlot && (added.IsModule() || added.Decode())) return slot;
  Free(state_->music, slot);
  return Refuse(source, std::string("music format unknown ('") + SDL_GetError() + "').");
} catch (const std::bad_alloc&) {
  LogOutOfMemory("ISoundFX->MusicLoad()");
  return kNoSlot;
}

int Quillmar_ISoundFX::MusicLoad(const char* dpf_path, const char* name) {
  return MusicLoad(OpenPackage(dpf_path).handle(), name);
}

int Quillmar_ISoundFX::MusicPlay(int id, int loops) {
  Music* music = At(state_->music, id);
  if (!state_->on || !music) return 0;
  if (music->IsModule()) state_->DropDecodedModules(music);
  return Mix_PlayMusic(music->Decode(), loops);
}

void Quillmar_ISoundFX::MusicFree(int id) {
  if (state_->on) Free(state_->music, id);
}
