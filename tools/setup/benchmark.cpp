#include "setup/benchmark.h"

#include <algorithm>
#include <new>

#include "setup/tabs.h"

namespace setup {
namespace {

constexpr int kChecksumMegabytes = 32;

template <class Work>
std::uint64_t CountInOneSecond(Work work) {
  const Uint32 start = SDL_GetTicks();
  std::uint64_t count = 0;
  do {
    work();
    ++count;
  } while (SDL_GetTicks() - start < 1000);
  return count;
}

std::uint64_t CountClockReadings() {
  return CountInOneSecond([] {});
}

std::uint64_t CountChecksums() {
  constexpr int kSize = kChecksumMegabytes << 20;
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kSize]());
  return buffer ? CountInOneSecond([&] { Quillmar.CRC32(buffer.get(), kSize); }) : 0;
}

SurfacePtr Filled(int width, int height, SDL_Color color) {
  const int depth = Config.colordepth != 0 ? Config.colordepth : 32;
  SurfacePtr surface(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0));
  if (surface)
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
  return surface;
}

/// One coordinate of a square that bounces between 0 and just beyond `limit`.
struct Bounce {
  int limit;
  int position = 0;
  int step = 1;

  Sint16 Next() {
    position += step;
    if (position > limit || position < 1) step = -step;
    return static_cast<Sint16>(position);
  }
};

std::uint64_t CountBlits(SDL_Surface* square, SDL_Surface* field) {
  if (!square || !field) return 0;
  Bounce x{field->w - square->w};
  Bounce y{field->h - square->h};
  return CountInOneSecond([&] {
    SDL_Rect place = {x.Next(), y.Next(), 0, 0};
    SDL_BlitSurface(square, nullptr, field, &place);
  });
}

BenchmarkCounts Measure() {
  BenchmarkCounts counts = {CountClockReadings(), CountChecksums(), CountClockReadings()};
  constexpr SDL_Color kColors[] = {
      {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 0, 0}, {0, 255, 255, 0}};
  const SurfacePtr field = Filled(800, 600, {});
  for (std::size_t i = 0; i < counts.blits.size(); ++i) {
    const int side = 16 << i;
    counts.blits[i] = CountBlits(Filled(side, side, kColors[i]).get(), field.get());
  }
  return counts;
}

}  // namespace

int BenchmarkPoints(const BenchmarkCounts& counts) {
  std::uint64_t blits = 0;
  for (std::size_t i = 0; i < counts.blits.size(); ++i) blits += counts.blits[i] << i;

  const auto share = [](float weight, std::uint64_t score) {
    return double{weight} * static_cast<double>(score);
  };
  const auto points = static_cast<float>(share(0.2F, counts.first_clock_readings / 40000) +
                                         share(0.25F, counts.checksums * kChecksumMegabytes) +
                                         share(0.2F, counts.second_clock_readings / 40000) +
                                         share(0.35F, blits / 2500));
  return static_cast<int>(std::min<double>(points, INT32_MAX));
}

void Benchmark() {
  GUI.points = BenchmarkPoints(Measure());
  GUI.tab = kNone;
  SetTab(kGeneralTab);
}

}  // namespace setup
