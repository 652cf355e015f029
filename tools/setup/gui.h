#pragma once

// The program's state: what the layout says, what was loaded for it, and what the player chooses.

#include <Quillmar/Forwarded.h>
#include <Quillmar/Quillmar.h>

#include <array>
#include <memory>
#include <string>

namespace setup {

constexpr char kSkinPackage[] = "setup.dpf";
constexpr signed char kLogLevel = 2;

/// No button, cursor, sound or tab.
constexpr int kNone = -1;

enum Tab { kGeneralTab, kVideoTab, kAudioTab };
enum MainButton { kExit, kPlay, kSave };

/// The buttons that are always shown lie in layer 0.
constexpr signed char LayerOf(Tab tab) { return static_cast<signed char>(tab + 1); }

// The entries of each tab's table.
constexpr std::size_t kTabButton = 0;
constexpr std::size_t kEntries = 20;

enum GeneralEntry : std::size_t {
  kBenchmark = 1,
  kMtFriendly,
  kCpuText,
  kMemoryText,
  kPointsText,
  kFirstCustom = 10
};

enum VideoEntry : std::size_t {
  kOpenGl = 1,
  kWindib,
  kDirectX,
  kX11,
  kFbcon,
  kQuartz,
  kFirstResolution,
  kDepth8 = 11,
  kDepth16,
  kDepth32,
  kSoftware,
  kHardSmooth,
  kHardSpeed,
  kWindow,
  kFullScreen,
  kNoFrame
};

enum AudioEntry : std::size_t {
  kAudioEnabled = 1,
  kFormat8,
  kFormat16,
  kFreq44,
  kFreq22,
  kFreq11,
  kMono,
  kStereo,
  kMultichannel,
  kMusicVolume,
  kSoundVolume
};

/// A button of the layout, or just the place of a text. Without a button its operations do nothing.
struct sSetupButton {
  int id = kNone;
  signed char state = BS_NORMAL;  ///< As the layout has it.
  int x = 0;
  int y = 0;

  void Set(signed char new_state) const { IButton->SetState(id, new_state); }
  bool Is(int wanted_state) const { return IButton->GetState(id) == wanted_state; }
};

using ButtonTable = std::array<sSetupButton, kEntries>;

struct sCustomButton {
  static constexpr int kText = 1;  ///< A type: to be opened in a text editor, where a build can.
  static constexpr int kAnyDocument = 2;

  int type = kNone;
  std::string data;  ///< A path or a web address.
  std::string name;  ///< Of its block.
};

struct sResolutionText {
  std::string width;
  std::string height;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct sGUI {
  // From the layout.
  std::string title;
  std::string logoname;
  std::string target;
  int logox = 0;
  int logoy = 0;
  std::string setupdpf;  ///< Empty when the game's configuration is a plain file.
  std::string setupxml;
  std::array<sSetupButton, 3> mainbuttons;
  std::array<ButtonTable, 3> buttons;
  std::array<sCustomButton, 7> custom;
  std::array<sResolutionText, 4> resolution;

  // From the skin.
  signed char cursor = kNone;
  std::array<SurfacePtr, 3> background;
  std::unique_ptr<Quillmar_CSprite> logo;
  std::unique_ptr<Quillmar_CFont> font;
  int click = kNone;
  int music = kNone;

  int tab = kNone;
  int points = 0;
  Sint8 mtvalue = 1;           ///< What `mtfriendly` is while its button is checked.
  bool volumes_shown = false;  ///< Until then the sliders say nothing about the volumes.
};

/// The names of the skin's blocks, and the two masters made from them.
struct sSkin {
  std::string cursor, icon, click, music, font;
  std::string bggeneral, bgaudio, bgvideo;
  std::string play, save, exit;
  std::string tabgeneral, tabvideo, tabaudio;
  std::string check, radio, slider, benchmark;
  int checkid = kNone;
  int radioid = kNone;
};

inline sGUI GUI;
inline sSkin Skin;

/// The game's configuration. Quillmar.config is that of this program's own window.
inline Quillmar_Main::sConfig Config;

inline sSetupButton& General(std::size_t entry) { return GUI.buttons[kGeneralTab][entry]; }
inline sSetupButton& Video(std::size_t entry) { return GUI.buttons[kVideoTab][entry]; }
inline sSetupButton& Audio(std::size_t entry) { return GUI.buttons[kAudioTab][entry]; }

}  // namespace setup
