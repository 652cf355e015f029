#pragma once

#include <Quillmar/CFont.h>

#include <array>
#include <cstddef>

namespace qlm {

/// The character that a key from '!' to 'z' types. There a key's code is the character that SDL
/// names it by; taking the code keeps out a wrong name of today's SDL (");" for the semicolon).
inline char KeyCharacter(int key) { return static_cast<char>(key); }

/// Lets a held key act every so often. All input boxes share one.
class KeyRepeat {
 public:
  /// Whether `key` is down and has not acted lately, which it then has. Backspace and Delete count
  /// as one.
  bool Acts(int key);

 private:
  std::array<Uint32, SDLK_DELETE + 1> last_acted_{};
};

/// The text of an input box.
class TextField {
 public:
  SDL_Rect area{};  ///< Relative to the box.

  const char* text() const { return text_.data(); }
  const char* font_name() const { return font_ ? font_name_.data() : "none"; }

  void SetFont(Quillmar_CFont* font);

  /// Takes the keys that are down.
  void Edit(KeyRepeat& keys);

  /// For a box at (x, y).
  void Draw(int x, int y, bool editing) const;

 private:
  static constexpr std::size_t kMaxLength = 31;

  void Append(const char* piece);

  Quillmar_CFont* font_ = nullptr;
  std::array<char, 32> font_name_{};  ///< For the leak report, which may come after the font's end.
  std::array<char, kMaxLength + 1> text_{};
  std::size_t length_ = 0;
};

}  // namespace qlm
