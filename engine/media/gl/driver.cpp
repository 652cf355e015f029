// The renderer's operations under the video layer. Here SDL's names mean SDL's own functions.

#include "media/gl/driver.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "core/video/copy_blit.h"
#include "core/video/driver.h"
#include "core/video/rect.h"
#include "media/gl/device.h"
#include "media/gl/drawing.h"
#include "media/gl/texture_set.h"
#include "media/gl/video_memory.h"

namespace qlm::gl {
namespace {

constexpr Uint32 kRed = 0x000000FF;  // The upload formats' masks: bytes R, G, B, A.
constexpr Uint32 kGreen = 0x0000FF00;
constexpr Uint32 kBlue = 0x00FF0000;
constexpr Uint32 kAlpha = 0xFF000000;

/// The first video mode of the process gives the blit state its defaults; later ones keep it.
bool blit_state_set = false;

struct Masks {
  Uint32 red;
  Uint32 green;
  Uint32 blue;
};

constexpr Masks ScreenMasks(int depth) {
  switch (depth) {
    case 15:
      return {0x7C00, 0x03E0, 0x001F};
    case 16:
      return {0xF800, 0x07E0, 0x001F};
    case 24:
    case 32:
      return {0xFF0000, 0x00FF00, 0x0000FF};
    default:
      return {0, 0, 0};
  }
}

/// Whether SDL would give a new surface of `flags` video memory: it asks for it, or for a key or an
/// alpha, all of which the driver draws; and there is a screen in video memory to draw it onto.
bool WantsVideoMemory(Uint32 flags) {
  return TheWindow() && flags & (SDL_HWSURFACE | SDL_SRCCOLORKEY | SDL_SRCALPHA);
}

/// Gives a new surface's plain memory the standing of video memory.
SDL_Surface* MarkHardware(SDL_Surface* surface) {
  if (!surface) return nullptr;
  try {
    TheDevice().hardware.try_emplace(surface);
    surface->flags |= kHardware;
  } catch (const std::bad_alloc&) {
    // A surface in plain memory is drawn just as well, only uploaded at every blit.
  }
  return surface;
}

/// Ends the current video mode: all textures go with its OpenGL context.
void EndWindow(Device& device) {
  if (!device.window) return;
  for (auto& entry : device.hardware) {
    if (entry.second) DeleteTextures(*entry.second);
  }
  SDL_Surface* screen = device.window->screen.get();
  DetachTextureSet(*screen);
  device.hardware.erase(screen);
  screen->flags &= ~kHardware;
  device.window.reset();
}

void SetViewSize(Window& window) {
  const Functions& gl = window.gl;
  SDL_Surface& screen = *window.screen;
  SDL_SetClipRect(&screen, nullptr);
  const SDL_Rect& clip = screen.clip_rect;
  gl.Viewport(clip.x, screen.h - clip.y - clip.h, clip.w, clip.h);
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  // One unit a pixel, and y pointing down as in SDL.
  gl.Ortho(clip.x, clip.x + clip.w, clip.y + clip.h, clip.y, -1, 1);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  window.cache.Forget();
}

void Present() {
  const Window* window = TheWindow();
  if (!window) return;
  if (window->screen->flags & SDL_DOUBLEBUF || window->sdl_framebuffer) {
    SDL_GL_SwapBuffers();
  } else {
    window->gl.Finish();
  }
}

void ClearToBlack(const Window& window, bool double_buffered) {
  const Functions& gl = window.gl;
  const SDL_Surface& screen = *window.screen;
  for (int buffer = 0; buffer < (double_buffered ? 2 : 1); ++buffer) {
    gl.Begin(GL_TRIANGLE_FAN);
    gl.Color3ub(0, 0, 0);
    gl.Vertex2i(0, 0);
    gl.Vertex2i(screen.w, 0);
    gl.Vertex2i(screen.w, screen.h);
    gl.Vertex2i(0, screen.h);
    gl.End();
    if (buffer == 0) SDL_GL_SwapBuffers();
  }
}

/// `value` of `bits` bits, repeated to fill a byte, so that all ones become 255.
Uint8 Spread(int value, int bits) {
  int spread = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    spread |= shift >= 0 ? value << shift : value >> -shift;
  }
  return static_cast<Uint8>(spread);
}

/// The palette that SDL gives a new screen of 8 bits: 3 bits of red, 3 of green and 2 of blue.
void SetFirstPalette(SDL_Surface& screen) {
  if (screen.format->BitsPerPixel != 8) return;
  std::array<SDL_Color, 256> colors{};
  for (int i = 0; i < 256; ++i) {
    colors[static_cast<std::size_t>(i)] = {Spread(i >> 5, 3), Spread(i >> 2 & 7, 3),
                                           Spread(i & 3, 2), 0};
  }
  SDL_SetColors(&screen, colors.data(), 0, static_cast<int>(colors.size()));
}

bool DrawsIntoSdlsFramebuffer(const Functions& gl) {
  constexpr GLenum kFramebufferBinding = 0x8CA6;  // Of OpenGL 3.0 and its extensions.
  GLint bound = 0;
  gl.GetIntegerv(kFramebufferBinding, &bound);
  gl.GetError();  // An OpenGL without framebuffer objects has none bound.
  return bound != 0;
}

/// The window and its screen surface, once SDL has opened the OpenGL window.
std::optional<Window> OpenWindow(const SDL_Surface& opened, int depth, bool double_buffered) {
  Window window;
  const Masks masks = ScreenMasks(depth);
  window.screen.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, opened.w, opened.h, depth, masks.red,
                                           masks.green, masks.blue, 0));
  window.read_back.reset(
      SDL_CreateRGBSurface(SDL_SWSURFACE, opened.w, opened.h, 24, kRed, kGreen, kBlue, 0));
  if (!window.screen || !window.read_back) {
    SDL_OutOfMemory();
    return std::nullopt;
  }
  if (!LoadFunctions(window.gl)) return std::nullopt;
  SetFirstPalette(*window.screen);
  window.screen->flags =
      opened.flags | SDL_HWSURFACE | SDL_OPENGL | (double_buffered ? SDL_DOUBLEBUF : 0);
  return window;
}

SDL_Surface* SetVideoMode(int width, int height, int depth, Uint32 flags) {
  // The driver is the one that asks for OpenGL.
  if (flags & SDL_OPENGL) return nullptr;
  if (!std::exchange(blit_state_set, true)) ResetBlitState();
  if (depth == 0) depth = SDL_GetVideoInfo()->vfmt->BitsPerPixel;

  Device& device = TheDevice();
  EndWindow(device);
  const bool double_buffered = flags & SDL_DOUBLEBUF;
  if (!LibraryHasFunctions()) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, double_buffered);
  SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, double_buffered);
  const SDL_Surface* opened =
      SDL_SetVideoMode(width, height, 0, (flags & ~Uint32{SDL_HWPALETTE}) | SDL_OPENGL);
  if (!opened) return nullptr;
  std::optional<Window> window = OpenWindow(*opened, depth, double_buffered);
  if (!window) return nullptr;
  device.window = std::move(window);

  Window& current = *device.window;
  const Functions& gl = current.gl;
  SDL_Surface* screen = current.screen.get();
  current.sdl_framebuffer = DrawsIntoSdlsFramebuffer(gl);
  if (!current.sdl_framebuffer) gl.DrawBuffer(double_buffered ? GL_BACK : GL_FRONT);
  gl.Disable(GL_DITHER);
  if (!AttachTextureSet(*screen)) {
    SDL_OutOfMemory();
    device.window.reset();
    return nullptr;
  }
  SetViewSize(current);
  gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  gl.Disable(GL_LIGHTING);
  current.cache.Texturing(gl, false);
  current.cache.Blend(gl, false);
  ClearToBlack(current, double_buffered);
  UploadKeptTextures();
  return screen;
}

void QuitVideo() {
  Device& device = TheDevice();
  EndWindow(device);
  SetAside(std::move(device.hardware));
  const VideoDriver& beneath = *device.beneath;
  gl::device.reset();
  UseVideoDriver(beneath);
}

char* DriverName(char* name, int size) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !name || size <= 0) return nullptr;
  std::strncpy(name, "qlmGL", static_cast<std::size_t>(size - 1));
  name[size - 1] = '\0';
  return name;
}

const SDL_VideoInfo* VideoInfo() {
  static SDL_VideoInfo info;
  const SDL_VideoInfo* wrapped = SDL_GetVideoInfo();
  if (!wrapped) return nullptr;
  info = *wrapped;
  info.hw_available = info.blit_hw = info.blit_hw_CC = info.blit_hw_A = 1;
  info.blit_sw = info.blit_sw_CC = info.blit_sw_A = info.blit_fill = 1;
  if (const Window* window = TheWindow()) info.vfmt = window->screen->format;
  return &info;
}

SDL_Rect** ListModes(SDL_PixelFormat*, Uint32) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): SDL's own mark for "any size".
  return reinterpret_cast<SDL_Rect**>(-1);
}

int VideoModeOK(int width, int height, int depth, Uint32) {
  constexpr int kFewest = 8;
  constexpr int kMost = 32;
  return width > 0 && height > 0 && depth >= kFewest && depth <= kMost ? depth : 0;
}

SDL_Surface* Screen() {
  const Window* window = TheWindow();
  return window ? window->screen.get() : nullptr;
}

int ToggleFullScreen(SDL_Surface*) { return 0; }

int Unsupported() {
  SDL_SetError("Gamma correction not supported");
  return -1;
}

int SetGamma(float, float, float) { return Unsupported(); }
int SetGammaRamp(const Uint16*, const Uint16*, const Uint16*) { return Unsupported(); }
int GetGammaRamp(Uint16*, Uint16*, Uint16*) { return Unsupported(); }

void UpdateRect(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) { Present(); }
void UpdateRects(SDL_Surface*, int, SDL_Rect*) { Present(); }

int Flip(SDL_Surface*) {
  Present();
  return 0;
}

SDL_Surface* CreateSurface(Uint32 flags, int width, int height, int depth, Uint32 red, Uint32 green,
                           Uint32 blue, Uint32 alpha) {
  if (!WantsVideoMemory(flags)) {
    return SDL_CreateRGBSurface(flags, width, height, depth, red, green, blue, alpha);
  }
  // As SDL has it, video memory holds the screen's format, or with alpha the one sent to OpenGL.
  const SDL_PixelFormat& format = *(alpha ? TheDevice().rgba32 : TheWindow()->screen)->format;
  return MarkHardware(SDL_CreateRGBSurface(flags & ~Uint32{SDL_HWSURFACE}, width, height,
                                           format.BitsPerPixel, format.Rmask, format.Gmask,
                                           format.Bmask, format.Amask));
}

SDL_Surface* ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags) {
  if (!source) return nullptr;
  // A conversion reads pixels, and the screen's are only there after a lock has read them back.
  if (IsScreen(source)) LockHardwareSurface(source);
  const SoftwareView view(source);
  SDL_Surface* surface =
      kSoftwareDriver.convert_surface(source, format, flags & ~Uint32{SDL_HWSURFACE});
  return WantsVideoMemory(flags) ? MarkHardware(surface) : surface;
}

SDL_Surface* DisplayFormat(SDL_Surface* source) {
  const Window* window = TheWindow();
  if (!window) {
    SDL_SetError("No video mode has been set");
    return nullptr;
  }
  const Uint32 kept = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK;
  return ConvertSurface(source, window->screen->format,
                        SDL_HWSURFACE | (source ? source->flags & kept : 0));
}

SDL_Surface* DisplayFormatAlpha(SDL_Surface* source) {
  if (!TheWindow()) {
    SDL_SetError("No video mode has been set");
    return nullptr;
  }
  // Without the key among the flags, SDL turns keyed pixels into transparent ones.
  const Uint32 kept = SDL_SRCALPHA | SDL_RLEACCELOK;
  return ConvertSurface(source, TheDevice().rgba32->format,
                        SDL_HWSURFACE | (source ? source->flags & kept : 0));
}

void FreeSurface(SDL_Surface* surface) {
  if (!surface || IsScreen(surface)) return;
  if (surface->refcount > 1) {
    const SoftwareView view(surface);  // SDL only counts down: the surface lives on.
    SDL_FreeSurface(surface);
    return;
  }
  DetachTextureSet(*surface);
  TheDevice().hardware.erase(surface);
  surface->flags &= ~kHardware;  // Plain memory to SDL; no view may touch it once freed.
  SDL_FreeSurface(surface);
}

int LockSurface(SDL_Surface* surface) {
  if (!surface) return -1;
  if (!surface->locked && surface->flags & SDL_HWSURFACE && LockHardwareSurface(surface) < 0) {
    return -1;
  }
  const SoftwareView view(surface);
  return kSoftwareDriver.lock(surface);
}

void UnlockSurface(SDL_Surface* surface) {
  if (!surface || !surface->locked) return;
  {
    const SoftwareView view(surface);
    kSoftwareDriver.unlock(surface);
  }
  if (!surface->locked && surface->flags & SDL_HWSURFACE) UnlockHardwareSurface(surface);
}

int SetColorKey(SDL_Surface* surface, Uint32 flags, Uint32 key) {
  if (!surface) return -1;
  const Uint32 old_flags = surface->flags & SDL_SRCCOLORKEY;
  const Uint32 old_key = surface->format->colorkey;
  const int result = [&] {
    const SoftwareView view(surface);
    return SDL_SetColorKey(surface, flags, key);
  }();
  // A texture holds the key as transparent pixels, so any change calls for a new one.
  const bool changed =
      (surface->flags & SDL_SRCCOLORKEY) != old_flags || surface->format->colorkey != old_key;
  if (changed && !IsScreen(surface)) DetachTextureSet(*surface);
  return result;
}

int SetAlpha(SDL_Surface* surface, Uint32 flags, Uint8 alpha) {
  if (!surface) return -1;
  const SoftwareView view(surface);
  return SDL_SetAlpha(surface, flags, alpha);
}

int SetPalette(SDL_Surface* surface, int flags, SDL_Color* colors, int first, int count) {
  if (!IsScreen(surface)) {
    if (surface) MarkDirty(*surface, nullptr);
    return SDL_SetPalette(surface, flags, colors, first, count);
  }
  // The frame buffer has no palette to set, so the physical one is never set as asked. The logical
  // one maps the colours that are drawn.
  if (flags & SDL_LOGPAL) SDL_SetPalette(surface, SDL_LOGPAL, colors, first, count);
  return 0;
}

int SetColors(SDL_Surface* surface, SDL_Color* colors, int first, int count) {
  return SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, colors, first, count);
}

/// A blit that SDL's blitters do in plain memory, the target being marked as changed.
int BlitInMemory(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to,
                 bool clipped) {
  SDL_Rect place = to ? *to : SDL_Rect{};
  int result = 0;
  {
    const SoftwareView view(source, target);
    result = clipped ? kSoftwareDriver.lower_blit(source, from, target, &place)
                     : kSoftwareDriver.upper_blit(source, from, target, &place);
  }
  if (to) *to = place;
  if (target->flags & SDL_HWSURFACE) MarkDirty(*target, &place);
  return result;
}

int CopyClippedFromScreen(SDL_Surface* screen, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  const BlitAreas areas = ClipBlit(*screen, from, target->clip_rect, to);
  if (to) *to = areas.to;
  return areas.to.w ? CopyFromScreen(areas.from, *target, areas.to) : 0;
}

/// The screen's pixels are only kept around a lock: first fetch what is to be drawn, then draw it
/// like any picture, cut and transformed as pictures are.
int BlitScreenToScreen(SDL_Surface* screen, SDL_Rect* from, SDL_Rect* to) {
  const SDL_Rect area = Intersection(from ? *from : WholeOf(*screen), WholeOf(*screen));
  if (area.w && CopyFromScreen(area, *screen, area) < 0) return -1;
  return BlitToScreen(screen, from, to);
}

int UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  if (!source || !target) {
    SDL_SetError("SDL_UpperBlit: passed a NULL surface");
    return -1;
  }
  if (source->locked || target->locked) {  // As SDL refuses it: the unlock would undo the blit.
    SDL_SetError("Surfaces must not be locked during blit");
    return -1;
  }
  const bool from_screen = IsScreen(source);
  if (IsScreen(target)) {
    return from_screen ? BlitScreenToScreen(source, from, to) : BlitToScreen(source, from, to);
  }
  if (from_screen) return CopyClippedFromScreen(source, from, target, to);
  return BlitInMemory(source, from, target, to, false);
}

int LowerBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  if (IsScreen(target) || IsScreen(source)) return UpperBlit(source, from, target, to);
  return BlitInMemory(source, from, target, to, true);
}

int FillRect(SDL_Surface* target, SDL_Rect* area, Uint32 color) {
  if (!target) {
    SDL_SetError("SDL_FillRect: passed a NULL surface");
    return -1;
  }
  if (!(target->flags & SDL_HWSURFACE)) return kSoftwareDriver.fill(target, area, color);
  const SDL_Rect clipped = area ? Intersection(*area, target->clip_rect) : target->clip_rect;
  if (area) *area = clipped;
  return clipped.w && clipped.h ? FillHardwareRect(*target, clipped, color) : 0;
}

constexpr VideoDriver kDriver = {
    .name = DriverName,
    .info = VideoInfo,
    .list_modes = ListModes,
    .mode_ok = VideoModeOK,
    .set_mode = SetVideoMode,
    .screen = Screen,
    .toggle_full_screen = ToggleFullScreen,
    .set_gamma = SetGamma,
    .set_gamma_ramp = SetGammaRamp,
    .get_gamma_ramp = GetGammaRamp,
    .update_rect = UpdateRect,
    .update_rects = UpdateRects,
    .flip = Flip,
    .quit_video = QuitVideo,

    .create_surface = CreateSurface,
    .convert_surface = ConvertSurface,
    .display_format = DisplayFormat,
    .display_format_alpha = DisplayFormatAlpha,
    .free_surface = FreeSurface,
    .lock = LockSurface,
    .unlock = UnlockSurface,
    .set_color_key = SetColorKey,
    .set_alpha = SetAlpha,
    .set_colors = SetColors,
    .set_palette = SetPalette,

    .upper_blit = UpperBlit,
    .lower_blit = LowerBlit,
    .fill = FillRect,
};

}  // namespace

bool StartDriver() {
  if (device) return true;
  Device& started = device.emplace();
  started.rgb24.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 24, kRed, kGreen, kBlue, 0));
  started.rgba32.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 32, kRed, kGreen, kBlue, kAlpha));
  if (!started.rgb24 || !started.rgba32) {
    device.reset();
    return false;
  }
  started.hardware = TakeBack();
  started.beneath = &UseVideoDriver(kDriver);
  return true;
}

}  // namespace qlm::gl
