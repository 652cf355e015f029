// cSimpleWin: what the overlay windows have in common.

#include <Quillmar/IImage.h>
#include <Quillmar/ILogSystem.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>

#include <algorithm>
#include <new>
#include <utility>

#include "core/log.h"
#include "ui/builtin_font.h"
#include "ui/window_state.h"

namespace qlm {
namespace {

constexpr Uint32 kFadeMilliseconds = 1000;
constexpr Uint8 kLowestAlpha = 64;

/// `limit` for a coordinate or size that is kept in 16 bits.
template <class Value>
Value AtMost(int value, int limit) {
  return static_cast<Value>(std::min(value, limit));
}

}  // namespace

void WindowState::AddLine(std::string line) {
  if (lines.size() >= kMaxWindowLines) lines.pop_front();
  lines.push_back(std::move(line));
}

void PaintNewBackground(cSimpleWin& window, Uint8 r, Uint8 g, Uint8 b) {
  WindowState& state = WindowOf(window);
  state.enabled = true;
  window.SetColor(r, g, b);
  state.enabled = false;
}

void DrawBackground(const WindowState& window) {
  SDL_Rect area = window.rect;  // A copy: the blit cuts it.
  Quillmar.BlitWithCursor(window.background.get(), nullptr, Quillmar.screen, &area);
}

int LetterWidth(const WindowState& window) {
  return window.font ? window.font->GetStringWidth("M") : 0;
}

}  // namespace qlm

using namespace qlm;

cSimpleWin::cSimpleWin() : state_(std::make_unique<WindowState>()) { LoadBuiltinFont(); }

cSimpleWin::~cSimpleWin() = default;

bool cSimpleWin::Update() {
  WindowState& window = *state_;
  if (!window.enabled || window.visibility == WIN_HIDDEN) return false;
  const bool fading_in = window.visibility == WIN_FADEIN;
  if (!fading_in && window.visibility != WIN_FADEOUT) return true;

  const Uint32 now = SDL_GetTicks();
  const Uint32 elapsed = now - window.fade_start.value_or(now);
  if (!window.fade_start) window.fade_start = now;
  if (elapsed <= kFadeMilliseconds) {
    const auto faded = static_cast<int>(elapsed * window.alpha / kFadeMilliseconds);
    ApplyAlpha(fading_in ? faded : window.alpha - faded);
    Quillmar.SetOverlayRedraw(1);
  } else {
    window.visibility = fading_in ? WIN_SHOWN : WIN_HIDDEN;
    ApplyAlpha(fading_in ? window.alpha : 0);
    window.fade_start.reset();
  }
  return true;
}

void cSimpleWin::Enable() {
  WindowState& window = *state_;
  if (!Quillmar.screen) return;
  if (window.rect.w < kMinWindowWidth || window.rect.h < kMinWindowHeight) {
    ILogSystem.Msg(kLogWarning, " \xB7 [SimpleWin] Warning: the window size is too small (%dx%d)\n",
                   window.rect.w, window.rect.h);
  } else if (!window.background) {
    ILogSystem.Msg(
        kLogWarning,
        " \xB7 [SimpleWin] Warning: a background image or color is needed for the window\n");
  } else if (!window.font) {
    ILogSystem.Msg(kLogWarning, " \xB7 [SimpleWin] Warning: a font is needed for the window\n");
  } else {
    window.enabled = true;
  }
}

void cSimpleWin::Disable() { state_->enabled = false; }

bool cSimpleWin::IsEnabled() const { return state_->enabled; }

Uint8 cSimpleWin::GetVisibility() const { return state_->visibility; }

void cSimpleWin::Show(Sint8 show) {
  WindowState& window = *state_;
  if (!window.enabled) return;
  const bool showing = show > 0;
  if (window.features & WINFEAT_NOFADE) {
    window.visibility = showing ? WIN_SHOWN : WIN_HIDDEN;
    window.fade_start.reset();
    // A fade may have left a lower alpha in force.
    if (showing) ApplyAlpha();
  } else {
    const bool fading = window.visibility == WIN_FADEIN || window.visibility == WIN_FADEOUT;
    if (fading || showing == (window.visibility == WIN_SHOWN)) return;
    window.visibility = showing ? WIN_FADEIN : WIN_FADEOUT;
    if (showing) ApplyAlpha(0);
  }
  Quillmar.SetOverlayRedraw(1);
}

void cSimpleWin::Move(Sint16 x, Sint16 y) {
  WindowState& window = *state_;
  const SDL_Surface* screen = Quillmar.screen;
  if (!window.enabled || !screen) return;
  if (x >= 0) window.rect.x = AtMost<Sint16>(x, static_cast<Sint16>(screen->w - window.rect.w));
  if (y >= 0) window.rect.y = AtMost<Sint16>(y, static_cast<Sint16>(screen->h - window.rect.h));
  Layout();
  Quillmar.SetOverlayRedraw(1);
}

void cSimpleWin::Resize(Sint16 w, Sint16 h) {
  WindowState& window = *state_;
  const SDL_Surface* screen = Quillmar.screen;
  if (!window.enabled || !screen) return;
  bool changed = false;
  const auto take = [&changed](Uint16& size, Sint16 wanted, Uint16 least, int room) {
    if (wanted < least) return;
    const auto limited = AtMost<Uint16>(wanted, std::max(room, 1));
    changed |= limited != size;
    size = limited;
  };
  take(window.rect.w, w, kMinWindowWidth, screen->w - window.rect.x);
  take(window.rect.h, h, kMinWindowHeight, screen->h - window.rect.y);
  if (!changed) return;
  SetBackground(window.color);
  Layout();
  Quillmar.SetOverlayRedraw(1);
}

const SDL_Rect& cSimpleWin::GetRect() const { return state_->rect; }

void cSimpleWin::SetColor(Uint8 r, Uint8 g, Uint8 b) {
  if (state_->enabled && Quillmar.screen)
    SetBackground(SDL_MapRGB(Quillmar.screen->format, r, g, b));
}

void cSimpleWin::SetBackground(Uint32 pixel) {
  WindowState& window = *state_;
  if (!window.enabled) return;
  window.color = pixel;
  constexpr int kPlainDepth = 24;
  const SurfacePtr plain(
      SDL_CreateRGBSurface(0, window.rect.w, window.rect.h, kPlainDepth, 0, 0, 0, 0));
  if (!plain) return;
  SurfacePtr background(SDL_DisplayFormat(plain.get()));
  if (!background) return;
  SDL_FillRect(background.get(), nullptr, window.color);
  window.background = std::move(background);
  ApplyAlpha();
}

Uint32 cSimpleWin::GetColor() const {
  const SDL_Surface* screen = Quillmar.screen;
  if (!screen) return state_->color;
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(state_->color, screen->format, &r, &g, &b);
  return SDL_MapRGB(screen->format, r, g, b);
}

void cSimpleWin::SetAlpha(Uint8 alpha) {
  if (!state_->enabled) return;
  state_->alpha = std::max(alpha, kLowestAlpha);
  ApplyAlpha();
}

Uint8 cSimpleWin::GetAlpha() const { return state_->alpha; }

void cSimpleWin::ApplyAlpha(int alpha) {
  WindowState& window = *state_;
  const auto applied =
      static_cast<Uint8>(alpha == -1 ? window.alpha : std::clamp(alpha, 0, SDL_ALPHA_OPAQUE));
  if (window.background) {
    if (applied == SDL_ALPHA_OPAQUE) {
      SDL_SetAlpha(window.background.get(), 0, 0);
    } else {
      SDL_SetAlpha(window.background.get(), SDL_SRCALPHA, applied);
    }
  }
  if (window.font) window.font->SetAlpha(applied);
}

int cSimpleWin::LoadBuiltinFont() try {
  WindowState& window = *state_;
  if (window.font) return 1;
  if (!IImage) return 0;
  const Bytes png = BuiltinFontPng();
  const SurfacePtr picture(
      IImage->LoadPNG(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size())));
  if (!picture) return 0;
  window.font = std::make_unique<Quillmar_CFont>();
  window.font->Create(picture.get());
  window.font->SetCursorChar('_');
  window.font->SetAlpha(window.alpha);
  window.font->SetName("Quillmar builtin font");
  if (Quillmar.IsOpenGL()) qlmGL_MakeTexture(window.font->GetSurface());
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("SimpleWin.LoadBuiltinFont()");
}
