// A keyed 32x32 picture, loaded as a game loads it, blitted 1,000 times onto the OpenGL screen,
// against the same quads drawn by hand in OpenGL's immediate mode. And a picture of 200x100 that a
// game loaded in an earlier OpenGL mode and kept through another mode, OpenGL or software, blitted
// 100 times in the next OpenGL mode, against the same picture loaded in that mode. All end with
// glFinish, so that the drawing itself is counted too.
//
// These cases need an X display with OpenGL. They open their own window on SDL's X11 driver, not
// the dummy one that the other benchmarks run on, and give them back the engine as main.cpp
// started it.

#include <Quillmar/Quillmar.h>

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "core/handles.h"
#include "support/files.h"
#include "support/package_bytes.h"
#include "support/pictures.h"

namespace {

using namespace qlm::test;

constexpr Uint16 kWidth = 640;
constexpr Uint16 kHeight = 480;
constexpr int kSide = 32;
constexpr int kBlits = 1000;

struct Place {
  Sint16 x;
  Sint16 y;
};

/// Where the blits land: spread over the screen, the same for both contenders.
std::array<Place, kBlits> Places() {
  std::array<Place, kBlits> places{};
  for (int i = 0; i < kBlits; ++i) {
    places[static_cast<std::size_t>(i)] = {static_cast<Sint16>(i * 37 % (kWidth - kSide)),
                                           static_cast<Sint16>(i * 23 % (kHeight - kSide))};
  }
  return places;
}

/// The OpenGL entry points of the hand-written loop, found through SDL as a game would.
struct HandGl {
  decltype(&::glBegin) Begin = nullptr;
  decltype(&::glBindTexture) BindTexture = nullptr;
  decltype(&::glBlendFunc) BlendFunc = nullptr;
  decltype(&::glColor4ub) Color4ub = nullptr;
  decltype(&::glDeleteTextures) DeleteTextures = nullptr;
  decltype(&::glEnable) Enable = nullptr;
  decltype(&::glEnd) End = nullptr;
  decltype(&::glFinish) Finish = nullptr;
  decltype(&::glGenTextures) GenTextures = nullptr;
  decltype(&::glPixelStorei) PixelStorei = nullptr;
  decltype(&::glTexCoord2f) TexCoord2f = nullptr;
  decltype(&::glTexImage2D) TexImage2D = nullptr;
  decltype(&::glTexParameteri) TexParameteri = nullptr;
  decltype(&::glVertex2i) Vertex2i = nullptr;

  /// @return Whether all were found.
  bool Load() {
    return Find(Begin, "glBegin") && Find(BindTexture, "glBindTexture") &&
           Find(BlendFunc, "glBlendFunc") && Find(Color4ub, "glColor4ub") &&
           Find(DeleteTextures, "glDeleteTextures") && Find(Enable, "glEnable") &&
           Find(End, "glEnd") && Find(Finish, "glFinish") && Find(GenTextures, "glGenTextures") &&
           Find(PixelStorei, "glPixelStorei") && Find(TexCoord2f, "glTexCoord2f") &&
           Find(TexImage2D, "glTexImage2D") && Find(TexParameteri, "glTexParameteri") &&
           Find(Vertex2i, "glVertex2i");
  }

 private:
  template <class Function>
  static bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
  }
};

/// A single-buffered OpenGL screen for the time of one benchmark.
class GlScreen {
 public:
  GlScreen() {
    if (!std::getenv("DISPLAY")) {
      error_ = "No X display (DISPLAY is unset): the OpenGL case needs one.";
      return;
    }
    // X11 by name: without it SDL would go on to drivers that take over the terminal.
    SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=x11"));
    Quillmar.config.renderer = RENDER_OPENGL;
    Quillmar.config.accel = ACCEL_HARDSPEED;
    Quillmar.config.window = WINDOW_NORMAL;
    Quillmar.config.resolutionx = kWidth;
    Quillmar.config.resolutiony = kHeight;
    if (Quillmar.SetVideoMode() != 1 || !Quillmar.IsOpenGL()) {
      error_ = std::string("The OpenGL mode could not be set: ") + SDL_GetError();
    } else if (!gl_.Load()) {
      error_ = "OpenGL lacks an entry point that the benchmark calls.";
    }
  }

  ~GlScreen() {
    Quillmar.Quit();
    SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
    Quillmar.Init(SDL_INIT_VIDEO);
    Quillmar.config = config_;
  }

  GlScreen(const GlScreen&) = delete;
  GlScreen& operator=(const GlScreen&) = delete;

  /// Opens the screen again, after a mode of `renderer` in between.
  void Reopen(Uint8 renderer) {
    for (const Uint8 each : {renderer, Uint8{RENDER_OPENGL}}) {
      Quillmar.config.renderer = each;
      Quillmar.config.accel = each == RENDER_OPENGL ? ACCEL_HARDSPEED : ACCEL_SOFTWARE;
      if (Quillmar.SetVideoMode() != 1) {
        error_ = std::string("A video mode could not be set again: ") + SDL_GetError();
        return;
      }
    }
    if (!gl_.Load()) error_ = "OpenGL lacks an entry point that the benchmark calls.";
  }

  /// Empty when the screen is open.
  const std::string& Error() const { return error_; }
  const HandGl& Gl() const { return gl_; }

 private:
  Quillmar_Main::sConfig config_ = Quillmar.config;
  std::string error_;
  HandGl gl_;
};

/// The picture that both draw: noise with a key, whose pixels are transparent.
qlm::SurfacePtr Sprite() { return Keyed(Noise(kSide, kSide, 24)); }

void Engine(benchmark::State& state) {
  const GlScreen screen;
  if (!screen.Error().empty()) {
    state.SkipWithError(screen.Error().c_str());
    return;
  }
  const ScratchFolder folder;
  WriteFile("a.dpf", PackageBytes(BlockBytes{"a", "IMG", demo::EncodeImage(*Sprite())}.Version4()));
  const qlm::SurfacePtr image(IImage->Load("a.dpf", "a"));
  if (!image || !qlmGL_HasTexture(image.get())) {
    state.SkipWithError("The picture did not load into a texture.");
    return;
  }

  const std::array<Place, kBlits> places = Places();
  const HandGl& gl = screen.Gl();
  int failures = 0;
  for ([[maybe_unused]] auto iteration : state) {
    for (const Place& place : places) {
      SDL_Rect to = {place.x, place.y, 0, 0};
      failures += SDL_BlitSurface(image.get(), nullptr, Quillmar.screen, &to) != 0;
    }
    gl.Finish();
  }
  if (failures != 0) state.SkipWithError("A blit failed.");
  state.SetItemsProcessed(state.iterations() * kBlits);
}

void ImmediateMode(benchmark::State& state) {
  const GlScreen screen;
  if (!screen.Error().empty()) {
    state.SkipWithError(screen.Error().c_str());
    return;
  }
  const HandGl& gl = screen.Gl();
  // The same texels as the engine's texture: bytes R, G, B, A, with the keyed pixels transparent.
  const qlm::SurfacePtr rgba(SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 32, 0x000000FF, 0x0000FF00,
                                                  0x00FF0000, 0xFF000000));
  const qlm::SurfacePtr pixels(SDL_ConvertSurface(Sprite().get(), rgba->format, SDL_SWSURFACE));
  if (!pixels) {
    state.SkipWithError("The picture could not be converted.");
    return;
  }
  GLuint texture = 0;
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                pixels->pixels);
  gl.Enable(GL_TEXTURE_2D);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  const std::array<Place, kBlits> places = Places();
  for ([[maybe_unused]] auto iteration : state) {
    for (const Place& place : places) {
      gl.Begin(GL_TRIANGLE_FAN);
      gl.Color4ub(255, 255, 255, 255);
      gl.TexCoord2f(0, 0);
      gl.Vertex2i(place.x, place.y);
      gl.TexCoord2f(1, 0);
      gl.Vertex2i(place.x + kSide, place.y);
      gl.TexCoord2f(1, 1);
      gl.Vertex2i(place.x + kSide, place.y + kSide);
      gl.TexCoord2f(0, 1);
      gl.Vertex2i(place.x, place.y + kSide);
      gl.End();
    }
    gl.Finish();
  }
  state.SetItemsProcessed(state.iterations() * kBlits);
  gl.DeleteTextures(1, &texture);
}

constexpr int kKeptWidth = 200;
constexpr int kKeptHeight = 100;
constexpr int kKeptBlits = 100;

/// Blits a picture of the first OpenGL mode in the next one, after a mode of `kBetween`; or, with
/// `kFresh`, the same picture loaded in that next mode.
template <Uint8 kBetween, bool kFresh>
void KeptPicture(benchmark::State& state) {
  GlScreen screen;
  const ScratchFolder folder;
  WriteFile("b.dpf", PackageBytes(BlockBytes{"b", "IMG",
                                             demo::EncodeImage(*Noise(kKeptWidth, kKeptHeight, 24))}
                                      .Version4()));
  qlm::SurfacePtr picture;
  if (screen.Error().empty()) {
    if (!kFresh) picture.reset(IImage->Load("b.dpf", "b"));
    screen.Reopen(kBetween);
  }
  if (!screen.Error().empty()) {
    state.SkipWithError(screen.Error().c_str());
    return;
  }
  if (kFresh) picture.reset(IImage->Load("b.dpf", "b"));
  if (!picture) {
    state.SkipWithError("The picture did not load.");
    return;
  }

  const HandGl& gl = screen.Gl();
  int failures = 0;
  for ([[maybe_unused]] auto iteration : state) {
    for (int i = 0; i < kKeptBlits; ++i) {
      SDL_Rect to = {static_cast<Sint16>(i * 37 % (kWidth - kKeptWidth)),
                     static_cast<Sint16>(i * 23 % (kHeight - kKeptHeight)), 0, 0};
      failures += SDL_BlitSurface(picture.get(), nullptr, Quillmar.screen, &to) != 0;
    }
    gl.Finish();
  }
  if (failures != 0) state.SkipWithError("A blit failed.");
  state.SetItemsProcessed(state.iterations() * kKeptBlits);
}

BENCHMARK(KeptPicture<RENDER_OPENGL, false>)
    ->Name("GlPictureAfterAnOpenGlMode/Quillmar")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(KeptPicture<RENDER_OPENGL, true>)
    ->Name("GlPictureAfterAnOpenGlMode/fresh picture")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(KeptPicture<RENDER_X11, false>)
    ->Name("GlPictureAfterASoftwareMode/Quillmar")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(KeptPicture<RENDER_X11, true>)
    ->Name("GlPictureAfterASoftwareMode/fresh picture")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK(Engine)->Name("GlSprites/Quillmar")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ImmediateMode)
    ->Name("GlSprites/immediate mode")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
