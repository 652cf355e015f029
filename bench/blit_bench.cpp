// An opaque 32-bit picture onto an 800x600 surface.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/handles.h"

#undef SDL_UpperBlit  // Now SDL's own.

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::ptrdiff_t kPixelSize = 4;

/// The least that any blit can do: no checks and no clipping.
int MemcpyRows(SDL_Surface* source, SDL_Rect*, SDL_Surface* target, SDL_Rect* to) {
  for (std::ptrdiff_t y = 0; y < source->h; ++y) {
    // Copies the whole pitch of a row, which holds just the pixels, as rows of 4-byte pixels need
    // no padding. At {3, 3} on the 800-wide target, row 0 lands at byte 3 * 3200 + 3 * 4 = 9612.
    std::memcpy(
        static_cast<char*>(target->pixels) + (to->y + y) * target->pitch + to->x * kPixelSize,
        static_cast<char*>(source->pixels) + y * source->pitch, source->pitch);
  }
  return 0;
}

qlm::SurfacePtr Picture(int width, int height) {
  // Zero masks give SDL's default 32-bit layout without alpha, so a blit has nothing to convert or
  // blend.
  qlm::SurfacePtr picture(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0, 0, 0, 0));
  SDL_FillRect(picture.get(), nullptr, 0x336699);
  return picture;
}

template <SDL_blit kBlit>
void Blit(benchmark::State& state) {
  const auto source = Picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto target = Picture(kWidth, kHeight);
  // The last step at which the picture still fits: 584 for 16x16, 344 for 256x256, and 0 for
  // 800x600, which stays in the corner. MemcpyRows relies on this limit.
  const int room = std::min(kWidth - source->w, kHeight - source->h);
  Sint16 step = 0;
  for ([[maybe_unused]] auto iteration : state) {
    // Built anew for each pass, as SDL writes the clipped rectangle back into it.
    SDL_Rect to = {step, step, 0, 0};  // Down the diagonal, through every alignment.
    kBlit(source.get(), nullptr, target.get(), &to);
    benchmark::ClobberMemory();
    if (++step > room) step = 0;
  }
}

void Sizes(benchmark::internal::Benchmark* blit) {
  blit->Args({16, 16})->Args({64, 64})->Args({256, 256})->Args({kWidth, kHeight});
}

BENCHMARK(Blit<Quillmar_UpperBlit>)->Name("Blit/Quillmar")->Apply(Sizes);
BENCHMARK(Blit<SDL_UpperBlit>)->Name("Blit/SDL")->Apply(Sizes);
BENCHMARK(Blit<MemcpyRows>)->Name("Blit/memcpy")->Apply(Sizes);

}  // namespace
