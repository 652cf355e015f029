/*
 * Sends the game's video and surface calls to the driver in use, through the table of function
 * pointers that `active` points to. Most calls pass straight through. A few do something first:
 * refuse a null surface with an error text, tell a watcher that a surface is about to go, or shut
 * down the driver's video before SDL stops its own. The driver and the watcher are plain globals
 * without a lock, and a change of either takes effect from the next call on.
 */
#include <Quillmar/Main.h>
#include <Quillmar/VideoLayer.h>

#include <utility>

#include "core/main_state.h"
#include "core/video/driver.h"

// Here the two mean SDL's own, which the layer's versions go on to.
#undef SDL_QuitSubSystem
#undef SDL_Quit

namespace {

// Never null: it starts at the software driver and is only ever replaced by the address of a
// reference, so the calls below use it unchecked. As constinit it is set before any constructor of
// a global runs.
constinit const qlm::VideoDriver* active = &qlm::kSoftwareDriver;
using FreedWatch = void (*)(SDL_Surface*);
// Null while nobody watches.
constinit FreedWatch freed_watch = nullptr;

/// Today's SDL no longer checks for a null surface in these calls, as SDL 1.2 did.
/// @return `failure`, with SDL's error text set as SDL 1.2 set it.
template <class Result>
Result RefusedNull(const char* call, Result failure) {
  // The text goes to SDL's own error buffer, so after a refused blit SDL_GetError gives
  // "SDL_UpperBlit: passed a NULL surface".
  SDL_SetError("%s: passed a NULL surface", call);
  return failure;
}

}  // namespace

// Returns the driver that was active until now, so that the caller can put it back. Only the
// address is kept, so `driver` must live as long as it is in use.
const qlm::VideoDriver& qlm::UseVideoDriver(const VideoDriver& driver) {
  return *std::exchange(active, &driver);
}

// There is one watcher at a time: a new one replaces the last, and null ends the watching.
void qlm::WatchFreedSurfaces(void (*watch)(SDL_Surface*)) { freed_watch = watch; }

char* Quillmar_VideoDriverName(char* name, int size) { return active->name(name, size); }

const SDL_VideoInfo* Quillmar_GetVideoInfo() { return active->info(); }

SDL_Rect** Quillmar_ListModes(SDL_PixelFormat* format, Uint32 flags) {
  return active->list_modes(format, flags);
}

int Quillmar_VideoModeOK(int width, int height, int depth, Uint32 flags) {
  return active->mode_ok(width, height, depth, flags);
}

SDL_Surface* Quillmar_SetVideoMode(int width, int height, int depth, Uint32 flags) {
  return active->set_mode(width, height, depth, flags);
}

SDL_Surface* Quillmar_GetVideoSurface() { return active->screen(); }

int Quillmar_ToggleFullScreen(SDL_Surface* screen) { return active->toggle_full_screen(screen); }

int Quillmar_SetGamma(float red, float green, float blue) {
  return active->set_gamma(red, green, blue);
}

int Quillmar_SetGammaRamp(const Uint16* red, const Uint16* green, const Uint16* blue) {
  return active->set_gamma_ramp(red, green, blue);
}

int Quillmar_GetGammaRamp(Uint16* red, Uint16* green, Uint16* blue) {
  return active->get_gamma_ramp(red, green, blue);
}

void Quillmar_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  active->update_rect(screen, x, y, w, h);
}

void Quillmar_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* areas) {
  active->update_rects(screen, count, areas);
}

int Quillmar_Flip(SDL_Surface* screen) { return active->flip(screen); }

namespace {

/// SDL frees the screen with its video, also when the game stops SDL itself.
void QuitVideo() {
  // The driver comes first, and both callers stop SDL only after this has returned, so quit_video
  // still runs while SDL's video is up.
  active->quit_video();
  qlm::DropScreen(Quillmar);
}

}  // namespace

void Quillmar_QuitSubSystem(Uint32 flags) {
  // Asked before SDL_QuitSubSystem, which clears what SDL_WasInit reports. A quit of the audio
  // alone, or a second quit of the video, skips QuitVideo and goes straight to SDL.
  if (flags & SDL_INIT_VIDEO && SDL_WasInit(SDL_INIT_VIDEO)) QuitVideo();
  SDL_QuitSubSystem(flags);
}

void Quillmar_Quit() {
  // SDL_Quit stops all subsystems, so there are no flags to look at, only whether the video runs.
  if (SDL_WasInit(SDL_INIT_VIDEO)) QuitVideo();
  SDL_Quit();
}

SDL_Surface* Quillmar_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 red,
                                       Uint32 green, Uint32 blue, Uint32 alpha) {
  return active->create_surface(flags, width, height, depth, red, green, blue, alpha);
}

SDL_Surface* Quillmar_ConvertSurface(SDL_Surface* surface, SDL_PixelFormat* format, Uint32 flags) {
  return active->convert_surface(surface, format, flags);
}

SDL_Surface* Quillmar_DisplayFormat(SDL_Surface* surface) {
  return surface ? active->display_format(surface) : RefusedNull("SDL_DisplayFormat", nullptr);
}

SDL_Surface* Quillmar_DisplayFormatAlpha(SDL_Surface* surface) {
  return surface ? active->display_format_alpha(surface)
                 : RefusedNull("SDL_DisplayFormatAlpha", nullptr);
}

void Quillmar_FreeSurface(SDL_Surface* surface) {
  // A surface referred to more than once only loses a reference.
  if (freed_watch && surface && surface->refcount <= 1) freed_watch(surface);
  // The watcher has run by now, while the surface still had its pixels. With a count of 2 the
  // first call only lowers it to 1 unannounced, and the second one is announced.
  active->free_surface(surface);
}

int Quillmar_LockSurface(SDL_Surface* surface) { return active->lock(surface); }

void Quillmar_UnlockSurface(SDL_Surface* surface) { active->unlock(surface); }

int Quillmar_SetColorKey(SDL_Surface* surface, Uint32 flags, Uint32 key) {
  return active->set_color_key(surface, flags, key);
}

int Quillmar_SetAlpha(SDL_Surface* surface, Uint32 flags, Uint8 alpha) {
  return active->set_alpha(surface, flags, alpha);
}

int Quillmar_SetColors(SDL_Surface* surface, SDL_Color* colors, int first, int count) {
  return active->set_colors(surface, colors, first, count);
}

int Quillmar_SetPalette(SDL_Surface* surface, int flags, SDL_Color* colors, int first, int count) {
  return active->set_palette(surface, flags, colors, first, count);
}

int Quillmar_UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  // Only the surfaces are checked. The rectangles go on as they are, since a null one has a
  // meaning in SDL: the whole source, or the target's top left corner.
  return source && target ? active->upper_blit(source, from, target, to)
                          : RefusedNull("SDL_UpperBlit", -1);
}

int Quillmar_LowerBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  return active->lower_blit(source, from, target, to);
}

int Quillmar_FillRect(SDL_Surface* target, SDL_Rect* area, Uint32 color) {
  return active->fill(target, area, color);
}
