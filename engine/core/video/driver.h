#pragma once

#include <SDL.h>

namespace qlm {

/// The operations behind the functions of <Quillmar/VideoLayer.h>.
/// A driver starts from a copy of kSoftwareDriver and replaces those that concern it.
struct VideoDriver {
  decltype(&SDL_VideoDriverName) name;
  decltype(&SDL_GetVideoInfo) info;
  decltype(&SDL_ListModes) list_modes;
  decltype(&SDL_VideoModeOK) mode_ok;
  decltype(&SDL_SetVideoMode) set_mode;
  decltype(&SDL_GetVideoSurface) screen;
  decltype(&SDL_WM_ToggleFullScreen) toggle_full_screen;
  decltype(&SDL_SetGamma) set_gamma;
  decltype(&SDL_SetGammaRamp) set_gamma_ramp;
  decltype(&SDL_GetGammaRamp) get_gamma_ramp;
  decltype(&SDL_UpdateRect) update_rect;
  decltype(&SDL_UpdateRects) update_rects;
  decltype(&SDL_Flip) flip;
  void (*quit_video)();  ///< Just before SDL's video stops.

  decltype(&SDL_CreateRGBSurface) create_surface;
  decltype(&SDL_ConvertSurface) convert_surface;
  decltype(&SDL_DisplayFormat) display_format;
  decltype(&SDL_DisplayFormatAlpha) display_format_alpha;
  decltype(&SDL_FreeSurface) free_surface;
  decltype(&SDL_LockSurface) lock;
  decltype(&SDL_UnlockSurface) unlock;
  decltype(&SDL_SetColorKey) set_color_key;
  decltype(&SDL_SetAlpha) set_alpha;
  decltype(&SDL_SetColors) set_colors;
  decltype(&SDL_SetPalette) set_palette;

  decltype(&SDL_UpperBlit) upper_blit;
  decltype(&SDL_LowerBlit) lower_blit;
  decltype(&SDL_FillRect) fill;
};

/// SDL itself, except that plain copies go through OptMemCopy and that all blits reach 8 bits.
extern const VideoDriver kSoftwareDriver;

/// Sends the video calls to `driver`, which must live until another one is chosen.
/// @return The one that had them.
const VideoDriver& UseVideoDriver(const VideoDriver& driver);

/// Has `watch` hear of each surface that the video layer is about to free for good, whichever
/// driver is active then: for a driver that keeps surfaces in mind beyond its own time.
void WatchFreedSurfaces(void (*watch)(SDL_Surface* surface));

}  // namespace qlm
