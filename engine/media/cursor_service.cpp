// Quillmar_ICursor, which keeps the cursors' pictures.

#include <Quillmar/ICursor.h>
#include <Quillmar/IPrimitives.h>
#include <Quillmar/Main.h>

#include <algorithm>

#include "core/package/manager.h"
#include "core/video/rect.h"
#include "media/cursor.h"
#include "media/cursor_guard.h"
#include "media/image.h"
#include "media/pipeline.h"
#include "media/surface.h"

namespace qlm {
namespace {

constexpr signed char kNoCursor = -1;

// Works on a copy, so the caller's picture stays unchanged and stays the caller's. A picture with
// neither per-pixel alpha nor a colour key takes its top left pixel as the key, which makes that
// colour transparent. The key is read and set while the copy still has the picture's own format,
// before FitToScreen.
SurfacePtr MakeCursorSurface(SDL_Surface& picture) {
  SurfacePtr surface = CopySurface(picture, picture.flags);
  if (!surface) return nullptr;
  if (!HasPerPixelAlpha(picture) && picture.format->colorkey == kNoColorKey && IPrimitives) {
    SetSurfaceKey(*surface, IPrimitives->GetPixel(surface.get(), 0, 0, 1));
  }
  FitToScreen(surface, nullptr);
  return surface;
}

/// The slot `id`, if there is one and it holds a cursor.
std::optional<CursorShape>* UsedSlot(CursorState& state, signed char id) {
  // A negative id becomes a large index, -1 for example 255, so one comparison with the number of
  // slots rejects ids on both sides.
  const std::size_t index = static_cast<unsigned char>(id);
  return index < state.slots.size() && state.slots[index] ? &state.slots[index] : nullptr;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_ICursor* ICursor = nullptr;

Quillmar_ICursor::Quillmar_ICursor() : state_(std::make_unique<CursorState>()) {
  ILogSystem.Msg(kLogInfo, " . [ICursor] Interfaz created.\n");
}

Quillmar_ICursor::~Quillmar_ICursor() {
  // The slots and the cursor that points into them must still exist here, so this can't be left to
  // the destruction of `state_`.
  DeleteAll();
  ILogSystem.Msg(kLogInfo, " . [ICursor] Interfaz deleted.\n");
}

// Can be called again for another screen: the cursor takes its limits and its restore mode from
// the present one, and the slots keep their pictures. Without a screen nothing changes, and Create
// and Load go on refusing unless an earlier call succeeded.
void Quillmar_ICursor::Init() {
  const SDL_Surface* screen = Quillmar.screen;
  if (!screen) {
    ILogSystem.Msg(kLogError, " . [ICursor->Init()] Error: Quillmar.screen was not initialized.\n");
    return;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_WarpMouse(static_cast<Uint16>(screen->w / 2), static_cast<Uint16>(screen->h / 2));
  state_->cursor.Start();
  state_->started = true;
}

signed char Quillmar_ICursor::Create(SDL_Surface* picture, signed char mode) {
  if (!state_->started) {
    ILogSystem.Msg(kLogError,
                   " . [ICursor->Create(0x%jx,%d)] Error: ICursor was not initialized.\n",
                   Shown(picture), mode);
    return kNoCursor;
  }
  // An empty optional counts as false, so this finds the lowest free slot, and the id of a deleted
  // cursor is given out again. If all 32 are taken, it yields the end.
  auto* slot = std::ranges::find_if(state_->slots, std::logical_not());
  if (!picture || slot == state_->slots.end()) return kNoCursor;
  SurfacePtr surface = MakeCursorSurface(*picture);
  if (!surface) return kNoCursor;

  // The hotspot later indexes a table in Cursor::UpdatePosition, so it must be one of the five: a
  // mode of 9 becomes kCentre, and -3 becomes kTopLeft.
  const Hotspot hotspot = std::clamp(Hotspot{mode}, Hotspot::kTopLeft, Hotspot::kCentre);
  *slot = {Picture(std::move(surface)), hotspot};
  ILogSystem.Msg(kLogInfo, " . [ICursor->Create(0x%jx,%d)] Info: cursor created.\n", Shown(picture),
                 static_cast<int>(hotspot));
  return static_cast<signed char>(slot - state_->slots.begin());
}

signed char Quillmar_ICursor::Load(const char* dpf_path, const char* name, signed char mode) {
  if (!state_->started) {
    ILogSystem.Msg(kLogError,
                   " . [ICursor->Load('%s','%s',%d)] Error: ICursor was not initialized.\n",
                   Shown(dpf_path), Shown(name), mode);
    return kNoCursor;
  }
  if (!IsGiven(dpf_path) || !IsGiven(name)) return kNoCursor;
  // The loaded picture lives only until this method returns, which is enough because Create copies
  // it. If loading fails, the null pointer makes Create return kNoCursor.
  const SurfacePtr picture =
      LoadImageBlock(OpenPackage(dpf_path).handle(), name, nullptr, ImageUse::kRawMaterial);
  return Create(picture.get(), mode);
}

void Quillmar_ICursor::Select(signed char id) {
  const std::optional<CursorShape>* slot = UsedSlot(*state_, id);
  // Selecting the cursor that is already shown does nothing, and an unused id leaves the present
  // one in place.
  if (slot && &**slot != state_->cursor.shape()) state_->cursor.Show(&**slot);
}

void Quillmar_ICursor::Delete(signed char id) {
  std::optional<CursorShape>* slot = UsedSlot(*state_, id);
  if (!slot) return;
  // The cursor holds a bare pointer into the slot, so it has to let go before the reset. Show
  // needs the old shape to take the picture off the screen.
  if (&**slot == state_->cursor.shape()) state_->cursor.Show(nullptr);
  slot->reset();
  ILogSystem.Msg(kLogInfo, " . [ICursor->Delete(%d)] Info: cursor deleted.\n", id);
}

void Quillmar_ICursor::DeleteAll() {
  SDL_ShowCursor(SDL_ENABLE);
  // Delete ignores empty slots, so every id can be passed. Afterwards Init has to run again before
  // Create accepts a picture.
  for (std::size_t id = 0; id < state_->slots.size(); ++id) Delete(static_cast<signed char>(id));
  state_->started = false;
}

void Quillmar_ICursor::AutoRestore(char on) { state_->cursor.SetAutoRestore(on); }

// Takes what is on the screen now as the cursor's background, and so makes the next Draw blit the
// cursor again.
void Quillmar_ICursor::Invalidate() { state_->cursor.SaveBackground(); }

int Quillmar_ICursor::RestoreBackground(const SDL_Rect* area) {
  return state_->cursor.RestoreBackground(area);
}

void Quillmar_ICursor::SaveBackground() { state_->cursor.SaveBackground(); }

void Quillmar_ICursor::SetLastPosition(int x, int y) { state_->cursor.SetLastPosition(x, y); }

void Quillmar_ICursor::Draw() { state_->cursor.Draw(); }

int Quillmar_Main::BlitWithCursor(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target,
                                  SDL_Rect* to) {
  // SDL reports the missing surface itself; WholeOf below needs a real one.
  if (!source) return SDL_BlitSurface(source, from, target, to);

  // Not `to` itself, whose size a blit ignores and callers leave unset.
  const SDL_Rect area = from ? *from : WholeOf(*source);
  // Two guards, because either surface may be the screen: reading from it would copy the cursor
  // along, and writing to it would leave the saved background out of date. Both last until the
  // blit is done, and then save the background with the new pixels in it.
  const CursorGuard reading(source, area);
  const CursorGuard writing(target, MakeRect(to ? to->x : 0, to ? to->y : 0, area.w, area.h));
  return SDL_BlitSurface(source, from, target, to);
}
