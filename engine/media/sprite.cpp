// Quillmar_CSprite, but for its drawing.

#include <Quillmar/CSprite.h>
#include <Quillmar/Main.h>

#include <new>

#include "core/internals.h"
#include "core/main_state.h"
#include "media/blocks/sprite_block.h"
#include "media/pipeline.h"
#include "media/resource.h"
#include "media/sprite_state.h"
#include "media/surface.h"

namespace qlm {
namespace {

constexpr ResourceKind<SpriteBlock> kSprites = {"sprite", "sprite not found", ParseSpriteBlock,
                                                UpgradeSpriteBlock};

constexpr char kNotStarted[] = "Quillmar was not initialized. Aborting the sprite load.";

LogSource LoadCall(const char* package, const char* name, const char* label) {
  return LogSource("CSprite::Load('%s','%s','%s')", Shown(package), Shown(name), Shown(label));
}

// Fits the surface before copying it, so the software copy starts out in the same format as the
// sheet. Without OpenGL the copy is null, and whoever uses it has to test for that, as SetAlpha
// does.
std::shared_ptr<SpriteSheet> MakeSheet(const StoredPicture& stored, const LogSource& source) {
  SurfacePtr surface = MakeKeyedSurface(stored, kSheetRules);
  if (!surface) return nullptr;
  FitToScreen(surface, &source);
  // Asked for with its key or alpha among the flags, the copy would go to video memory too. SDL's
  // conversion gives it both anyway.
  SurfacePtr software_copy = Quillmar.IsOpenGL() ? CopySurface(*surface, SDL_SWSURFACE) : nullptr;
  return std::make_shared<SpriteSheet>(
      SpriteSheet{Picture(std::move(surface)), std::move(software_copy)});
}

/// The sheet, if there is one that a colour key and an alpha apply to.
SpriteSheet* KeyedSheet(Quillmar_CSprite& sprite) {
  // ValidateClone also accepts a sprite that is not loaded, so the sheet may still be null after
  // it.
  SpriteSheet* sheet = sprite.ValidateClone() ? Internals::Of(sprite).Sheet() : nullptr;
  return sheet && !HasPerPixelAlpha(sheet->picture.surface()) ? sheet : nullptr;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_CSprite::Quillmar_CSprite() : state_(std::make_unique<SpriteState>()) {
  // Decided once, from the screen at construction: only a single-buffered screen without OpenGL
  // calls for a background. A sprite made before there is a screen gets none here.
  if (Quillmar.screen && !IsDoubleBuffered(Quillmar.screen) && !Quillmar.IsOpenGL()) {
    state_->background.emplace();
  }
  ++Quillmar.numsprites;
}

Quillmar_CSprite::~Quillmar_CSprite() { --Quillmar.numsprites; }

int Quillmar_CSprite::Load(int dpf, const char* name, const char* label) try {
  const LogSource source = LoadCall(PackageName(dpf), name, label);
  if (!IsRunning()) return source.Error(kNotStarted);
  if (dpf <= 0 || !IsGiven(name) || !IsGiven(label)) return 0;
  if (state_->IsLoaded()) {
    return source.Warning("sprite already exists. It is not possible to create another one.");
  }

  // Tries "SPR2" first, then "SPR", which is upgraded and, in a writable package, stored again;
  // loading can thus change the package. The block also owns the bytes that its parsed form points
  // into, so it has to outlive MakeSheet.
  const Resource block(kSprites, source, dpf, {name, "SPR2"});
  if (!block) return 0;
  auto sheet =
      MakeSheet(block->sheet, LogSource("CSprite->Load('%s','%s')", PackageName(dpf), name));
  if (!sheet) return 0;

  // Nothing has been written to the state before this point, so a missing or damaged block or a
  // failed surface leaves the sprite as it was.
  SpriteState& sprite = *state_;
  sprite.name = name;
  sprite.animations = block->animations;
  // Needs a block with at least one animation.
  sprite.animations[0].current = sprite.animations[0].first;
  sprite.own_sheet = std::move(sheet);
  sprite.frame_width = block->frame_width;
  sprite.frame_height = block->frame_height;
  sprite.alpha = block->sheet.format.alpha;
  if (sprite.background) sprite.background->Reserve(sprite.frame_width, sprite.frame_height);
  // Has to come after the assignments, because SetPosition ignores a sprite that is not loaded.
  SetPosition(block->x, block->y);
  return static_cast<int>(sprite.animations.size());
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("CSprite::Load()");
}

int Quillmar_CSprite::Load(const char* dpf_path, const char* name, const char* label) try {
  const ScopedPackage package = OpenPackage(dpf_path);
  return package ? Load(package.handle(), name, label) : 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("CSprite::Load()");
}

void Quillmar_CSprite::SetPosition(int x, int y, int mode) {
  if (!state_->IsLoaded()) return;
  state_->x.MoveTo(x, mode > 0);
  state_->y.MoveTo(y, mode > 0);
}

void Quillmar_CSprite::SetColorKey(int key) {
  SpriteSheet* sheet = KeyedSheet(*this);
  const auto pixel = static_cast<Uint32>(key);
  // A surface without a key compares as kNoColorKey, so removing a key that is not there changes
  // nothing.
  if (!sheet || SurfaceKey(sheet->picture.surface()).value_or(kNoColorKey) == pixel) return;

  SetSurfaceKey(sheet->picture.surface(), pixel);
  if (sheet->software_copy) SetSurfaceKey(*sheet->software_copy, pixel);
  // The texture was made with the old key, so under OpenGL the sheet is converted and uploaded
  // anew.
  if (Quillmar.IsOpenGL()) sheet->picture.Reconvert("CSprite::SetColorKey", key);
  state_->effect.result.reset();
}

void Quillmar_CSprite::SetAlpha(int alpha) {
  // An alpha outside 0 to 255, such as -1 or 300, is ignored, as is a sheet with alpha per pixel.
  SpriteSheet* sheet = alpha >= 0 && alpha <= SDL_ALPHA_OPAQUE ? KeyedSheet(*this) : nullptr;
  if (!sheet) return;
  // Has to compare before the next line overwrites the old alpha; the same value again keeps the
  // effect's result.
  if (alpha != state_->alpha) state_->effect.result.reset();
  state_->alpha = static_cast<Uint8>(alpha);

  if (sheet->software_copy) SetSurfaceAlpha(*sheet->software_copy, state_->alpha);
  const bool blending_changed = sheet->picture.SetAlpha(state_->alpha);
  if (blending_changed && IsInVideoMemory(Quillmar.screen) && !Quillmar.IsOpenGL()) {
    sheet->picture.Reconvert("CSprite::SetAlpha", alpha);
  }
}

// The sheet keeps ownership, so the caller must not free the surface. SetColorKey and SetAlpha may
// replace it through Reconvert, after which an earlier pointer no longer holds.
SDL_Surface* Quillmar_CSprite::GetSurface() const {
  const SpriteSheet* sheet = state_->Sheet();
  return sheet ? &sheet->picture.surface() : nullptr;
}

int Quillmar_CSprite::ValidateClone() {
  // Only a loaded sprite without a sheet is an error; one that was never loaded passes with 1.
  if (!state_->IsLoaded() || state_->Sheet()) return 1;
  ILogSystem.Msg(
      kLogError,
      ". [CSprite::ValidateClone()] Error: '%s' slave sprite has lost its master sprite. "
      "Check your code to avoid it.\n",
      state_->name.c_str());
  return 0;
}
