// What a tile, a sprite and a text cost on top of their blits, with a cursor elsewhere on screen.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/video/driver.h"
#include "support/files.h"
#include "support/package_bytes.h"
#include "support/pictures.h"

#undef SDL_UpperBlit  // Now SDL's own.

namespace {

using namespace qlm::test;

// One recorded call. The rectangles are copies, as the caller's may be gone by the replay, and an
// empty `from` stands for a null one, the whole source. The surfaces are only borrowed, so
// whatever was drawn must outlive the list.
struct Blit {
  SDL_Surface* source;
  std::optional<SDL_Rect> from;
  SDL_Surface* target;
  SDL_Rect to;
};

// Runs `draw` with a driver whose blit only notes its arguments, then puts the software driver
// back. Nothing reaches the target meanwhile, yet the drawing code is told that each blit
// succeeded.
std::vector<Blit> BlitsOf(const std::function<void()>& draw) {
  // Static, so that the lambda below can reach it without a capture. The exchange at the end
  // leaves it empty for the next call.
  static std::vector<Blit> blits;
  qlm::VideoDriver recorder = qlm::kSoftwareDriver;
  recorder.upper_blit = [](SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
    blits.push_back(
        {source, from ? std::optional(*from) : std::nullopt, target, to ? *to : SDL_Rect{}});
    return 0;
  };
  qlm::UseVideoDriver(recorder);
  draw();
  qlm::UseVideoDriver(qlm::kSoftwareDriver);
  return std::exchange(blits, {});
}

/// A font of 8x12 glyphs.
qlm::SurfacePtr ReadableFont() {
  // The picture is 2 + 94 * 9 = 848 pixels wide and 13 high: a blank top row, then 12 rows of
  // glyphs. Rows 1, 6 and 11 are solid bars, the others two stems, and the ninth column parts each
  // glyph from the next.
  Rows rows(13, "  ");
  for (int glyph = 0; glyph < 94; ++glyph) {
    rows.front() += "         ";
    for (std::size_t y = 1; y < rows.size(); ++y) rows[y] += y % 5 == 1 ? "WWWWWWWW " : "WW    WW ";
  }
  return Paint(rows, 24);
}

struct Scene {
  Quillmar_CTile tile;
  Quillmar_CSprite sprite;
  Quillmar_CFont font;

  void Tile() { tile.Draw(); }
  void Sprite() { sprite.Draw(); }
  void Text() {
    font.PutString(Quillmar.screen, 5, 5, "The quick brown fox jumps over the lazy dog");
  }
};

template <void (Scene::*kDraw)(), bool kBare>
void Drawing(benchmark::State& state) {
  const ScratchFolder folder;
  const auto picture = Keyed(Noise(32, 32, 24));
  WriteFile("a.dpf",
            PackageBytes(BlockBytes{"a", "TILE2", demo::EncodeTile(*picture)}.Version4() +
                         BlockBytes{"a", "SPR2",
                                    demo::EncodeSprite(*picture, {32, 32, {{demo::kLoop, {50}}}})}
                             .Version4()));
  Quillmar.config.colordepth = 32;
  Quillmar.SetVideoMode();
  Quillmar.mousex = Quillmar.mousey = 400;
  ICursor->Init();
  ICursor->SetLastPosition(400, 400);
  ICursor->Select(ICursor->Create(picture.get(), 0));
  ICursor->Draw();

  Scene scene;
  const int package = IStuffDPF->Open("a.dpf");
  if (!scene.tile.Load(package, "a", "TILE") || !scene.sprite.Load(package, "a", "SPR2") ||
      scene.font.Create(ReadableFont().get()) != 96) {
    state.SkipWithError("The scene did not load.");
  }
  IStuffDPF->Close(package);

  (scene.*kDraw)();  // From now on the sprite has a background to put back.
  // Recorded on the second drawing, so that the list also holds the sprite's blit that restores
  // its background.
  const std::vector<Blit> blits = BlitsOf([&] { (scene.*kDraw)(); });
  for ([[maybe_unused]] auto iteration : state) {
    if constexpr (kBare) {
      // A copy for each replay: SDL_UpperBlit changes the target rectangle, and a clipped one must
      // not carry over into the next pass.
      for (Blit blit : blits) {
        SDL_UpperBlit(blit.source, blit.from ? &*blit.from : nullptr, blit.target, &blit.to);
      }
    } else {
      (scene.*kDraw)();
    }
  }
  ICursor->DeleteAll();
}

BENCHMARK(Drawing<&Scene::Tile, false>)->Name("Tile/Quillmar");
BENCHMARK(Drawing<&Scene::Tile, true>)->Name("Tile/bare blits");
BENCHMARK(Drawing<&Scene::Sprite, false>)->Name("Sprite/Quillmar");
BENCHMARK(Drawing<&Scene::Sprite, true>)->Name("Sprite/bare blits");
BENCHMARK(Drawing<&Scene::Text, false>)->Name("Text/Quillmar");
BENCHMARK(Drawing<&Scene::Text, true>)->Name("Text/bare blits");

}  // namespace
