// Making a new picture from a 32-bit one of 512x512.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <numbers>

#include "support/pictures.h"

namespace {

constexpr int kSide = 512;

struct Effect {
  double angle;
  double zoom;
  bool smooth;
};

// Returns a new surface that the caller owns, so a timed pass includes its allocation and its
// release.
qlm::SurfacePtr Apply(const Effect& effect, SDL_Surface* source) {
  return qlm::SurfacePtr(IScreenFX->RotoZoom(source, nullptr, effect.smooth, effect.angle,
                                             effect.zoom, nullptr, nullptr));
}

void Ours(benchmark::State& state, const Effect& effect) {
  const auto source = qlm::test::Noise(kSide, kSide, qlm::test::kRgba);
  for ([[maybe_unused]] auto iteration : state)
    benchmark::DoNotOptimize(Apply(effect, source.get()));
}

void Pixmans(benchmark::State& state, const Effect& effect) {
  using Image = std::unique_ptr<pixman_image_t, qlm::Deleter<pixman_image_unref>>;
  const auto pixels = qlm::test::Noise(kSide, kSide, qlm::test::kRgba);
  // The engine decides how large the result is, and pixman then fills a square of the same side,
  // so that both produce equally many pixels.
  const int side = Apply(effect, pixels.get())->w;
  // Wraps the surface's memory without copying it. `pixels` is declared first and therefore
  // outlives the image.
  const Image source(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                              static_cast<Uint32*>(pixels->pixels), pixels->pitch));

  // From the result's centre to the source's.
  const double radians = effect.angle * std::numbers::pi / 180;
  // Pixman's transform leads from the result back to the source, hence the division: at zoom 2 and
  // angle 0, one step in the result is half a pixel in the source.
  const double c = std::cos(radians) / effect.zoom;
  const double s = std::sin(radians) / effect.zoom;
  // The last column moves centre onto centre. At 30 degrees with a side of 700, c - s is 0.366 and
  // the x offset (512 - 256.2) / 2 = 127.9, so x = y = 350 leads to 0.366 * 350 + 127.9 = 256, the
  // middle of the source.
  const pixman_f_transform exact = {
      {{c, -s, (kSide - (c - s) * side) / 2}, {s, c, (kSide - (s + c) * side) / 2}, {0, 0, 1}}};
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &exact);
  pixman_image_set_transform(source.get(), &transform);
  pixman_image_set_filter(
      source.get(), effect.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);

  for ([[maybe_unused]] auto iteration : state) {
    // Made in each pass, as the engine too makes a new picture each time. With null bits pixman
    // allocates the pixels itself.
    const Image result(pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, nullptr, 0));
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, result.get(), 0, 0, 0, 0, 0, 0,
                             side, side);
  }
}

constexpr Effect kZoom = {0, 2, false};
constexpr Effect kSmoothZoom = {0, 2, true};
constexpr Effect kRotate = {30, 1, false};
constexpr Effect kSmoothRotate = {30, 1, true};

// The case name is left empty because Name() replaces the whole name. It has the form
// CASE/contender, which the reporter splits at the last slash to pair the rivals.
BENCHMARK_CAPTURE(Ours, , kZoom)->Name("Zoom/Quillmar");
BENCHMARK_CAPTURE(Pixmans, , kZoom)->Name("Zoom/pixman");
BENCHMARK_CAPTURE(Ours, , kSmoothZoom)->Name("SmoothZoom/Quillmar");
BENCHMARK_CAPTURE(Pixmans, , kSmoothZoom)->Name("SmoothZoom/pixman");
BENCHMARK_CAPTURE(Ours, , kRotate)->Name("Rotate/Quillmar");
BENCHMARK_CAPTURE(Pixmans, , kRotate)->Name("Rotate/pixman");
BENCHMARK_CAPTURE(Ours, , kSmoothRotate)->Name("SmoothRotate/Quillmar");
BENCHMARK_CAPTURE(Pixmans, , kSmoothRotate)->Name("SmoothRotate/pixman");

}  // namespace
