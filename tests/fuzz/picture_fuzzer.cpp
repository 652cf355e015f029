// Picture blocks. The first byte chooses the block's type and the screen's depth.

#include "core/internals.h"
#include "fuzz/fuzzer.h"
#include "media/sprite_state.h"
#include "support/package_bytes.h"
#include "support/pictures.h"

namespace qlm::test {
namespace {

constexpr const char* kTypes[] = {"IMG", "TILE2", "TILE", "SPR2", "SPR", "FONT2", "FONT"};
constexpr Uint8 kDepths[] = {8, 16, 32};

// Packs both choices into the first byte, the reverse of what Try does. Type 3 (SPR2) at depth 1
// (16 bits) gives 3 + 7 * 1 = 10; Try gets back 10 % 7 = 3 and 10 / 7 % 3 = 1.
std::string Input(std::size_t type, std::size_t depth, const std::string& block) {
  return static_cast<char>(type + std::size(kTypes) * depth) + block;
}

void DrawImage() {
  // The block may be refused, so the image can be null; the calls below are made all the same.
  const SurfacePtr image(IImage->Load("a.dpf", "a"));
  Quillmar.BlitWithCursor(image.get(), nullptr, Quillmar.screen, nullptr);
  IScreenFX->FlipLeftRight(image.get(), nullptr, Quillmar.screen, nullptr);
  IScreenFX->ZoomToSize(image.get(), nullptr, 1, -9, 7, Quillmar.screen, nullptr);
  IScreenFX->RotoZoom(image.get(), nullptr, 1, 30, image && image->w + image->h > 99 ? 0.01 : 1,
                      Quillmar.screen, nullptr);
  ICursor->Init();
  ICursor->Select(ICursor->Load("a.dpf", "a", 4));
  ICursor->Draw();
}

void DrawTile() {
  Quillmar_CTile tile;
  tile.Load(IStuffDPF->Open("a.dpf"), "a", "TILE");
  for (const int cell : {1, 2, 1000}) tile.Draw(nullptr, cell);
}

void DrawSprite() {
  Quillmar_CSprite sprite;
  sprite.Load("a.dpf", "a", "SPR2");
  for (int frame = 0; frame < 6; ++frame) {
    // The sum wraps in 32 bits, so the time since then comes out as 0x80000000 milliseconds, about
    // 25 days, whatever the clock says.
    Internals::Of(sprite).frame_start = SDL_GetTicks() + 0x80000000;  // Long ago.
    sprite.Draw();
    sprite.SetPosition(frame, -frame, frame % 2);
    sprite.SetAlpha(frame * 51);
  }
}

void DrawText() {
  Quillmar_CFont font;
  font.Load("a.dpf", "a");
  const SDL_Rect clip = {1, 1, 20, 20};
  font.PutStringCursor(Quillmar.screen, -2, 0, "!a b|~\x7F", 3, &clip, 1);
  font.PutString(Quillmar.screen, font.GetStringWidth("~~~"), font.GetHeight(), "~~~");
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const int depth : {8, 16, 24, 32, kRgba}) {
    const SurfacePtr picture = Keyed(Noise(6, 2, depth));
    const std::string tile = demo::EncodeTile(*picture, {1, 1, 2, 2});
    const std::string sprite = demo::EncodeSprite(*picture, {2, 2, {{demo::kPingPong, {0, 0, 0}}}});
    const std::string font = demo::EncodeFont(*FontPicture(depth, depth != 24));
    const std::string blocks[] = {
        demo::EncodeImage(*picture),
        tile,
        tile.substr(0, tile.size() - 64),
        sprite,
        sprite.substr(0, 24 + 12) + std::string(12, 0) + sprite.substr(24 + 64 + 48),
        font,
        font.substr(0, font.size() - 132)};
    // The index picks the type and the block alike, so `blocks` has to keep the order of kTypes.
    // Seven types against three depths shift the depth by one from picture to picture: type 0 gets
    // seeds 0, 7, 14, 21 and 28, thus depths 0, 1, 2, 0 and 1.
    for (std::size_t type = 0; type < std::size(kTypes); ++type) {
      seeds.push_back(Input(type, seeds.size() % std::size(kDepths), blocks[type]));
    }
  }
  return seeds;
}

void Try(const std::string& input) {
  if (input.empty()) return;
  // Any byte is a valid choice, because both parts are reduced to their range: 255 gives type 255
  // % 7 = 3 and depth 255 / 7 % 3 = 0, a SPR2 block on an 8-bit screen.
  const std::size_t choice = static_cast<Uint8>(input[0]);
  const std::string type = kTypes[choice % std::size(kTypes)];
  WriteFile("a.dpf", PackageBytes(BlockBytes{"a", type, input.substr(1)}.Version4()));

  // SDL reads the driver's name when video starts, so it must be set before the next call.
  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Quillmar.config.resolutionx = Quillmar.config.resolutiony = 24;
  Quillmar.config.colordepth = kDepths[choice / std::size(kTypes) % std::size(kDepths)];
  Require(Quillmar.SetVideoMode() == 1, "the screen opens");

  if (type == "IMG") DrawImage();
  if (type.starts_with("TILE")) DrawTile();
  if (type.starts_with("SPR")) DrawSprite();
  if (type.starts_with("FONT")) DrawText();
}

}  // namespace qlm::test
