#pragma once

// The driver's state, which exists while SDL's video runs with this driver chosen.

#include <SDL.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "media/gl/blit_state.h"
#include "media/gl/functions.h"
#include "media/gl/texture_set.h"

namespace qlm {
struct VideoDriver;
}

namespace qlm::gl {

/// What marks a surface as lying in video memory.
constexpr Uint32 kHardware = SDL_HWSURFACE | SDL_HWACCEL;

/// Frees a surface with SDL's own call: for the driver's own surfaces, once they have no textures.
struct FreeWithSdl {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, FreeWithSdl>;

/// A video mode of the driver: the OpenGL window and the screen surface that stands for it.
struct Window {
  Functions gl;
  OwnedSurface screen;
  OwnedSurface read_back;  ///< Frame-buffer reads land here: the screen's size, bytes R, G, B.
  StateCache cache;
  /// Today's SDL may draw into a framebuffer of its own, which it scales into the window only at a
  /// buffer swap. Then even a single-buffered screen is shown by swapping.
  bool sdl_framebuffer = false;
};

struct Device {
  const VideoDriver* beneath = nullptr;  ///< The driver that had the video layer before.
  std::optional<Window> window;
  /// Those that the driver marked as being in video memory, with their textures if they have any
  /// for now. Each stays here until it is freed through the video layer, which is why every file
  /// that frees surfaces includes <Quillmar/VideoLayer.h>. The textures are kept here, not in the
  /// surface's hardware data, which today's SDL uses for itself.
  std::unordered_map<SDL_Surface*, std::unique_ptr<TextureSet>> hardware;
  OwnedSurface rgb24;  ///< Of no size: the formats that textures are sent in.
  OwnedSurface rgba32;
};

/// The driver's state: empty until StartDriver and again after the video stops. Surfaces are freed
/// through the driver for as long as it stays chosen, which may be until the process ends.
extern std::optional<Device>& device;

/// While the driver is chosen.
bool HasDevice();
Device& TheDevice();

/// While one of its video modes is set; null otherwise.
Window* TheWindow();

/// Whether `surface` is the screen of the driver's video mode.
bool IsScreen(const SDL_Surface* surface);

/// Takes SDL_HWSURFACE and SDL_HWACCEL off surfaces for as long as it lives, so that SDL's own
/// calls treat them as the plain memory that they are.
class SoftwareView {
 public:
  explicit SoftwareView(SDL_Surface* first, SDL_Surface* second = nullptr);
  ~SoftwareView();
  SoftwareView(const SoftwareView&) = delete;
  SoftwareView& operator=(const SoftwareView&) = delete;

 private:
  SDL_Surface* surfaces_[2];
  Uint32 taken_[2] = {};
};

}  // namespace qlm::gl
