/*
 * Loads a picture from a package and draws it whole or, once a grid is set, one numbered cell at a
 * time. Load fills the state in a fixed order, picture first, because the position and the grid
 * are refused without one. Draw then reads all three. An object takes one picture in its lifetime,
 * while its position and grid can change at any time after that.
 */
#include <Quillmar/CTile.h>
#include <Quillmar/Main.h>

#include <new>

#include "core/main_state.h"
#include "core/video/rect.h"
#include "media/blocks/picture_blocks.h"
#include "media/picture.h"
#include "media/pipeline.h"
#include "media/resource.h"

namespace qlm {

struct TileState {
  struct Grid {
    int cell_width;
    int cell_height;
    int columns;
    int cells;
  };

  std::optional<Picture> picture;
  // Without a grid, Draw ignores the tile number and shows the whole picture.
  std::optional<Grid> grid;
  int x = 0;
  int y = 0;
};

namespace {

constexpr ResourceKind<TileBlock> kTiles = {"tile", "tile not found.", ParseTileBlock,
                                            UpgradeTileBlock};

/// The type of the current form; empty when `type` is none of a tile.
std::optional<std::string> CurrentType(std::string type) {
  // Both spellings lead to one form: "TILE" becomes "TILE2", and "TILE2" stays as it is. The
  // length is checked after the digit is added.
  if (!type.ends_with('2')) type += '2';
  const bool known = type.starts_with("TILE") || type.starts_with("TILB");
  if (!known || type.size() >= kTypeSize) return std::nullopt;
  return type;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

// The counter follows objects, not pictures: a tile that never loads counts too, until it is
// destroyed.
Quillmar_CTile::Quillmar_CTile() : state_(std::make_unique<TileState>()) { ++Quillmar.numtiles; }

Quillmar_CTile::~Quillmar_CTile() { --Quillmar.numtiles; }

// The try block spans the whole body, so running out of memory at any step is logged and becomes
// the return value instead of leaving as an exception.
int Quillmar_CTile::Load(int dpf, const char* name, const char* type) try {
  if (dpf <= 0 || !IsGiven(name) || !IsGiven(type)) return 0;
  const LogSource source("CTile::Load('%s','%s','%s')", PackageName(dpf), name, type);
  if (!IsRunning())
    return source.Error("Quillmar was not initialized. Aborting the tile creation.");
  if (state_->picture) {
    return source.Warning("tile already exists. It is not possible to create another one.");
  }
  const std::optional<std::string> current_type = CurrentType(type);
  if (!current_type) return source.Error("the typeblock is not supported.");

  const Resource tile(kTiles, source, dpf, {name, *current_type});
  // `tile` is tested first because its block can be read only if the resource was loaded.
  SurfacePtr surface = tile ? MakeKeyedSurface(tile->picture, kSheetRules) : nullptr;
  if (!surface) return 0;
  const LogSource short_source("CTile::Load('%s','%s')", PackageName(dpf), name);
  FitToScreen(surface, &short_source);

  // Must precede the next two calls: SetPosition does nothing without a picture, and SetTileset
  // measures it.
  state_->picture.emplace(std::move(surface));
  SetPosition(tile->x, tile->y);
  // The result is ignored. If the stored cell size does not divide the picture, the load still
  // succeeds, with no grid.
  SetTileset(tile->is_tile_set && (tile->tile_width != 0 || tile->tile_height != 0),
             tile->tile_width, tile->tile_height);
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("CTile::Load()");
}

// Returns 1 only when a grid was set, so switching it off gives 0 as well. A refused size leaves
// the earlier grid in place.
int Quillmar_CTile::SetTileset(int on, int tile_width, int tile_height) {
  if (!on) state_->grid.reset();
  if (!on || !state_->picture || tile_width < 0 || tile_height < 0) return 0;

  // A size of 0 counts as 1, which also keeps the remainders below from dividing by zero.
  const int width = std::max(tile_width, 1);
  const int height = std::max(tile_height, 1);
  // Only whole cells are accepted. A picture of 64 by 48 takes cells of 16 by 16, giving 4 columns
  // and 12 cells, but refuses a width of 20, which leaves 4 columns of pixels over.
  if (GetWidth() % width != 0 || GetHeight() % height != 0) return 0;
  const int columns = GetWidth() / width;
  state_->grid = {width, height, columns, columns * (GetHeight() / height)};
  return 1;
}

int Quillmar_CTile::Draw(SDL_Surface* target, int tile) {
  if (!state_->picture) return 0;
  if (!target) target = Quillmar.screen;
  if (!target) {
    ILogSystem.Msg(kLogError,
                   " . [CTile::Draw()] Error: the given surface or Quillmar.screen are null.\n");
    return 0;
  }

  SDL_Rect from = WholeOf(state_->picture->surface());
  if (const auto& grid = state_->grid) {
    if (tile > grid->cells) {
      ILogSystem.Msg(kLogWarning,
                     " . [CTileEngine::Draw(%d)] Warning: the given tile number does not exist in "
                     "current tileset.\n",
                     tile);
    }
    // Numbers run from 1 to `cells`. One that is too high has been logged above; 0 or less is
    // refused silently.
    if (tile > grid->cells || tile < 1) return 0;
    // Cells are numbered from left to right, then down. With 4 columns of 16 by 16 cells, tile 6
    // gives row 1 and column 1, so the source starts at (16, 16).
    const std::int64_t row = (tile - 1) / grid->columns;
    const std::int64_t column = (tile - 1) % grid->columns;
    from = MakeRect(column * grid->cell_width, row * grid->cell_height, grid->cell_width,
                    grid->cell_height);
  }
  state_->picture->Draw(from, *target, MakeRect(state_->x, state_->y, from.w, from.h));
  return 1;
}

void Quillmar_CTile::SetPosition(int x, int y) {
  if (!state_->picture) return;
  state_->x = x;
  state_->y = y;
}

int Quillmar_CTile::GetX() const { return state_->x; }

int Quillmar_CTile::GetY() const { return state_->y; }

SDL_Surface* Quillmar_CTile::GetSurface() const {
  return state_->picture ? &state_->picture->surface() : nullptr;
}

// Zero without a picture, so callers need not check for a null surface.
int Quillmar_CTile::GetWidth() const { return state_->picture ? GetSurface()->w : 0; }

int Quillmar_CTile::GetHeight() const { return state_->picture ? GetSurface()->h : 0; }
