/*
 * Edits a short line of text by polling which keys are down, and draws it. Edit asks KeyRepeat
 * about each key; one that acts either shortens the text or goes through Append, which refuses
 * what would not fit. Without a font, neither editing nor drawing does anything.
 */
#include "ui/text_field.h"

#include <Quillmar/Main.h>

#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "core/video/rect.h"

namespace qlm {

bool KeyRepeat::Acts(int key) {
  constexpr Uint32 kPause = 150;
  // Delete uses Backspace's slot, so holding both still removes one character per pause.
  Uint32& last = last_acted_[static_cast<std::size_t>(key == SDLK_DELETE ? SDLK_BACKSPACE : key)];
  if (!Quillmar.GetKeystate(key) || SDL_GetTicks() - last <= kPause) return false;
  last = SDL_GetTicks();
  return true;
}

void TextField::SetFont(Quillmar_CFont* font) {
  font_ = font;
  if (font) SDL_strlcpy(font_name_.data(), Shown(font->GetName()), font_name_.size());
}

void TextField::Edit(KeyRepeat& keys) {
  if (!font_) return;
  if ((keys.Acts(SDLK_BACKSPACE) || keys.Acts(SDLK_DELETE)) && length_ > 0) text_[--length_] = '\0';
  // Comes after the deletion, so that a full field can still be shortened.
  if (length_ == kMaxLength) return;

  if (keys.Acts(SDLK_SPACE)) Append(" ");
  for (int key = '!'; key <= 'z'; ++key) {
    const bool is_capital = key >= 'A' && key <= 'Z';
    if (!is_capital && keys.Acts(key)) {
      const char typed[] = {KeyCharacter(key), '\0'};
      Append(typed);
    }
  }
}

void TextField::Draw(int x, int y, bool editing) const {
  if (!font_) return;
  const SDL_Rect clip = MakeRect(x + area.x, y + area.y, area.w, area.h);
  const bool cursor = editing && SDL_GetTicks() % 1000 <= 500;
  font_->PutStringCursor(Quillmar.screen, clip.x, clip.y, text(), static_cast<int>(length_), &clip,
                         cursor ? 1 : 0);
}

void TextField::Append(const char* piece) {
  const std::size_t size = std::strlen(piece);
  const std::int64_t width = static_cast<std::int64_t>(length_) * font_->GetSpacing() +
                             font_->GetStringWidth(text()) + font_->GetStringWidth(piece);
  // The width must stay below area.w - 1: in an area 100 wide, 98 fits and 99 does not.
  if (length_ + size > kMaxLength || width >= area.w - 1) return;
  std::memcpy(&text_[length_], piece, size + 1);
  length_ += size;
}

}  // namespace qlm
