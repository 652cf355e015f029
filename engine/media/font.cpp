/*
 * Turns a picture of characters into a font that draws and measures single-byte text. Create
 * copies the picture, has AnalyseFont find the glyphs, and then fills a table with one stroke for
 * each character code. Load reads a font block from a package, sets the spacing and alpha, and
 * goes through Create. Drawing looks strokes up in that table, while measuring asks the layout
 * directly, so both depend on the picture being set first. The public methods therefore check the
 * picture before they use the layout or the strokes.
 */
#include <Quillmar/CFont.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string_view>

#include "core/main_state.h"
#include "core/video/copy_blit.h"
#include "core/video/rect.h"
#include "media/blocks/picture_blocks.h"
#include "media/cursor_guard.h"
#include "media/font_layout.h"
#include "media/picture.h"
#include "media/pipeline.h"
#include "media/resource.h"
#include "media/surface.h"

namespace qlm {

struct FontState {
  std::optional<Picture> picture;
  FontLayout layout{};  ///< Valid with the picture.
  int spacing = 0;
  Uint8 initial_alpha = SDL_ALPHA_OPAQUE;
  char cursor = '|';
  char name[kNameSize] = "Created on execution time";

  /// Takes as much of `text` as fits; it may be the name itself.
  void Rename(const char* text) {
    // One byte is held back for the terminator, so a longer text is cut. The move must allow
    // overlap, because the source can be this same buffer.
    const std::size_t length = strnlen(text, sizeof name - 1);
    std::memmove(name, text, length);
    name[length] = '\0';
  }

  /// How far a character moves the pen.
  std::int64_t Advance(char character) const {
    // A space has no glyph in the layout and borrows the width of 'a', without the spacing. Other
    // characters outside '!' to '~' move the pen by 0.
    if (character == ' ') return layout.Find('a')->advance;
    const FontLayout::Glyph* glyph = layout.Find(character);
    return glyph ? std::int64_t{glyph->advance} + spacing : 0;
  }

  std::int64_t Advance(std::string_view text) const {
    std::int64_t advance = 0;
    for (const char character : text) advance += Advance(character);
    return advance;
  }

  /// Works out, after the picture and the spacing are set, how each character is drawn.
  void PrepareStrokes() {
    // The table holds the spacing within each advance, so the spacing has to be final before this
    // runs. Create calls it last for that reason.
    const int height = picture->surface().h - 1;  // The top row had the marks.
    for (std::size_t code = 0; code < strokes_.size(); ++code) {
      // Where char is signed, codes from 128 up turn negative here and find no glyph. They keep an
      // entry that draws nothing and has an advance of 0.
      const auto character = static_cast<char>(code);
      Stroke& stroke = strokes_[code];
      stroke.advance = Advance(character);
      const FontLayout::Glyph* glyph = layout.Find(character);
      stroke.drawn = glyph != nullptr;
      if (!glyph) continue;
      stroke.cell = MakeRect(glyph->cell_x, 1, glyph->cell_width, height);
      // Centres the advance within the wider cell. With a cell of 10 and an advance of 7 the
      // offset is -(3 / 2) = -1, so a pen at 100 puts the cell's left edge at 99.
      stroke.offset = -((glyph->cell_width - glyph->advance) / 2);
    }
  }

  /// Draws one character, keeping the cursor intact.
  void Draw(char character, SDL_Surface& target, std::int64_t pen, int y,
            const SDL_Rect* clip) const {
    const Stroke& stroke = StrokeOf(character);
    if (!stroke.drawn) return;
    const BlitAreas areas = Place(stroke, pen, y, clip);
    if (areas.to.w > 0) picture->Draw(areas.from, target, areas.to);
  }

  /// Draws a line of text. The cursor steps aside for the first glyph that it would cover, and
  /// comes back once, after the last.
  void DrawLine(std::string_view text, SDL_Surface& target, std::int64_t x, int y,
                const SDL_Rect* clip) const {
    CursorGuard guard;
    // The pen is 64 bits wide so that a long text cannot overflow it. It moves on even when a
    // glyph is clipped away, which keeps the later ones in place.
    for (std::int64_t pen = x; const char character : text) {
      const Stroke& stroke = StrokeOf(character);
      if (stroke.drawn) {
        const BlitAreas areas = Place(stroke, pen, y, clip);
        if (areas.to.w > 0) {
          guard.Extend(areas.to);
          picture->Blit(areas.from, target, areas.to);
        }
      }
      pen += stroke.advance;
    }
  }

 private:
  struct Stroke {
    bool drawn = false;  ///< Whether the character has a glyph.
    SDL_Rect cell{};     ///< The glyph's cell in the picture.
    int offset = 0;      ///< From the pen to the cell's left edge.
    std::int64_t advance = 0;
  };

  const Stroke& StrokeOf(char character) const {
    // The cast to unsigned keeps codes above 127 from becoming negative indexes, and matches the
    // order in which PrepareStrokes filled the table.
    return strokes_[static_cast<unsigned char>(character)];
  }

  BlitAreas Place(const Stroke& stroke, std::int64_t pen, int y, const SDL_Rect* clip) const {
    BlitAreas areas = {stroke.cell, MakeRect(pen + stroke.offset, y, stroke.cell.w, stroke.cell.h)};
    if (clip) areas = ClipBlit(picture->surface(), &areas.from, *clip, &areas.to);
    return areas;
  }

  std::array<Stroke, 256> strokes_;  ///< By character code, valid with the picture.
};

namespace {

constexpr ResourceKind<FontBlock> kFonts = {"font", "font not found", ParseFontBlock,
                                            UpgradeFontBlock};

constexpr Uint8 kCreated = 96;
constexpr Uint8 kRefused = 255;

constexpr char kNotStarted[] = "Quillmar was not initialized. Aborting the font load.";
constexpr char kExists[] = "font already exists. It is not possible to create another one.";

LogSource LoadCall(const char* package, const char* name) {
  return LogSource("CFont::Load('%s','%s')", Shown(package), Shown(name));
}

// A font takes a picture just once: nothing here replaces one that is already set. The null check
// has to precede the look at the pixel format.
bool CanCreate(const FontState& font, const SDL_Surface* picture) {
  const LogSource source("CFont::Create()");
  if (!IsRunning())
    return source.Error("Quillmar was not initialized. Aborting the font creation.");
  if (font.picture) return source.Warning(kExists);
  if (!picture) return source.Error("font surface is null");
  if (picture->format->BitsPerPixel <= 8) {
    return source.Warning("8bits surface loaded is not supported to create a font.");
  }
  return true;
}

// The lock lasts only for the analysis and is gone before Create goes on to convert the surface. A
// failed lock gives no layout and the code for refusal.
FontAnalysis Analyse(SDL_Surface& picture) {
  const SurfaceLock lock(picture);
  return lock ? AnalyseFont(picture) : FontAnalysis{std::nullopt, kRefused};
}

}  // namespace
}  // namespace qlm

using namespace qlm;

// Counts font objects, whether or not they ever get a picture.
Quillmar_CFont::Quillmar_CFont() : state_(std::make_unique<FontState>()) { ++Quillmar.numfonts; }

Quillmar_CFont::~Quillmar_CFont() { --Quillmar.numfonts; }

Uint8 Quillmar_CFont::Load(int dpf, const char* name) try {
  if (dpf <= 0) return 0;
  const LogSource source = LoadCall(PackageName(dpf), name);
  if (!IsRunning()) return source.Error(kNotStarted);
  if (state_->picture) return source.Warning(kExists);

  const Resource block(kFonts, source, dpf, {Shown(name), "FONT2"});
  const SurfacePtr picture = block ? MakeSurface(block->picture) : nullptr;
  if (!picture) return 0;

  // Both must be set before Create, which works the spacing into the strokes and applies the alpha
  // to the surface.
  state_->spacing = block->spacing;
  state_->initial_alpha = block->picture.format.alpha;
  const Uint8 code = Create(picture.get());
  state_->Rename(
      Shown(name));  // Like the spacing and the alpha, also for a font that was not made.
  if (code != kCreated) return source.Error("internal failure (%d).", code);
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("CFont::Load()");
}

Uint8 Quillmar_CFont::Load(const char* dpf_path, const char* name) try {
  // The opened package is a temporary that lives until the end of this statement, so its handle
  // stays valid throughout the inner Load.
  return Load(OpenPackage(dpf_path).handle(), name);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("CFont::Load()");
}

Uint8 Quillmar_CFont::Create(SDL_Surface* picture) try {
  if (!CanCreate(*state_, picture)) return kRefused;
  // The analysis writes marks and replaces colours in the pixels, so it works on a copy and leaves
  // the caller's surface as it was.
  SurfacePtr surface = CopySurface(*picture, picture->flags);
  if (!surface) return kRefused;
  const auto [layout, count] = Analyse(*surface);
  // The count of what was found is returned as the error code. A picture with 96 gaps would give
  // kCreated by coincidence, so that value is turned into a refusal.
  if (!layout) return count == kCreated ? kRefused : count;

  // A picture with its own alpha channel keeps it; others get one alpha for the whole surface and
  // a colour key for the background.
  if (!HasPerPixelAlpha(*surface)) {
    SetSurfaceAlpha(*surface, state_->initial_alpha);
    SDL_SetColorKey(surface.get(), SDL_SRCCOLORKEY, layout->color_key);
  }
  const LogSource source("CFont->Create()");
  FitToScreen(surface, &source);
  state_->layout = *layout;
  state_->picture.emplace(std::move(surface));
  state_->PrepareStrokes();
  return kCreated;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("CFont::Create()");
  return kRefused;
}

void Quillmar_CFont::PutString(SDL_Surface* target, int x, int y, const char* text,
                               const SDL_Rect* clip) {
  if (!state_->picture || !target || !text) return;
  state_->DrawLine(text, *target, x, y, clip);
}

void Quillmar_CFont::PutStringCursor(SDL_Surface* target, int x, int y, const char* text,
                                     int position, const SDL_Rect* clip, char show) {
  // The edit cursor is drawn first, so the text goes over it. A cursor character without a glyph
  // is left out, and the text is still drawn.
  if (!state_->picture || !target || !text) return;
  if (show && state_->layout.Find(state_->cursor)) {
    // A negative position becomes a huge one, and so stands for the end too.
    const auto before = std::string_view(text).substr(0, static_cast<std::size_t>(position));
    // The cursor offset is 1 or 2, so the cursor's pen lies 1 or 0 pixels right of where the next
    // character starts.
    const std::int64_t pen = x + state_->Advance(before) + 2 - state_->layout.cursor_offset;
    // This guard ends with the block, before PutString starts a guard of its own.
    const CursorGuard guard(nullptr);
    state_->Draw(state_->cursor, *target, pen, y, clip);
  }
  PutString(target, x, y, text, clip);
}

int Quillmar_CFont::GetStringWidth(const char* text) const {
  constexpr std::size_t kMaxMeasured = 255;
  if (!state_->picture || !IsGiven(text)) return 0;
  // Measures at most 255 characters and does not read beyond them, so a longer text gives the
  // width of its beginning.
  const std::string_view measured(text, strnlen(text, kMaxMeasured));
  std::int64_t width = state_->Advance(measured);
  const bool ends_with_glyph =
      text[measured.size()] == '\0' && state_->layout.Find(measured.back());
  // Spacing belongs between glyphs, so the last one's is taken off: two glyphs of advance 7 with
  // spacing 2 give 9 + 9 - 2 = 16. A final space never had any added, and a text cut at the limit
  // keeps its own.
  if (ends_with_glyph) width -= state_->spacing;
  return static_cast<int>(std::clamp<std::int64_t>(width, INT32_MIN, INT32_MAX));
}

// Leaves out the top row, which held the marks and is not drawn.
int Quillmar_CFont::GetHeight() const { return state_->picture ? GetSurface()->h - 1 : 0; }

int Quillmar_CFont::GetSpacing() const { return state_->picture ? state_->spacing : 0; }

SDL_Surface* Quillmar_CFont::GetSurface() const {
  return state_->picture ? &state_->picture->surface() : nullptr;
}

const char* Quillmar_CFont::GetName() const { return state_->picture ? state_->name : nullptr; }

void Quillmar_CFont::SetName(const char* name) {
  if (state_->picture && name && FitsAsBlockName(name)) state_->Rename(name);
}

void Quillmar_CFont::SetAlpha(int alpha) {
  std::optional<Picture>& picture = state_->picture;
  // The range is tested while the value is still an int; after the cast to 8 bits, 256 would pass
  // as 0.
  if (!picture || alpha < 0 || alpha > SDL_ALPHA_OPAQUE || HasPerPixelAlpha(picture->surface())) {
    return;
  }
  const bool blending_changed = picture->SetAlpha(static_cast<Uint8>(alpha));
  if (blending_changed && IsInVideoMemory(Quillmar.screen)) {
    picture->Reconvert("CFont::SetAlpha", alpha);
  }
}

// Accepts any character; PutStringCursor checks at drawing time whether it has a glyph.
void Quillmar_CFont::SetCursorChar(char glyph) { state_->cursor = glyph; }
