#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

namespace qlm {
struct FontState;
}

/// A proportional bitmap font for the characters '!' to '~' and the blank; it skips all others.
/// It is filled once; until then the getters give 0 or null and nothing is drawn.
class QUILLMAR_API Quillmar_CFont {
 public:
  Quillmar_CFont();
  ~Quillmar_CFont();
  Quillmar_CFont(const Quillmar_CFont&) = delete;
  Quillmar_CFont& operator=(const Quillmar_CFont&) = delete;

  /// Loads the "FONT2" block `name` from an open package. An old "FONT" block is brought up to date
  /// in the package, if that can be written. @return 1, or 0.
  Uint8 Load(int dpf, const char* name);

  /// The same, by the package's path.
  Uint8 Load(const char* dpf_path, const char* name);

  /// Makes the font from a copy of `picture`, which has more than 8 bits per pixel and the 94
  /// glyphs in one row. Either magenta in its top row marks the 95 gaps around them, or the gaps
  /// are columns of nothing but black or transparent pixels. The bottom-left pixel is transparent.
  /// @return 96 when the font was made; otherwise 255, or the number of gaps or glyphs found.
  Uint8 Create(SDL_Surface* picture);

  /// Draws one line of text with its top-left corner at (x, y).
  void PutString(SDL_Surface* target, int x, int y, const char* text,
                 const SDL_Rect* clip = nullptr);

  /// The same with, while `show` is not 0, an edit cursor before the character at `position`.
  void PutStringCursor(SDL_Surface* target, int x, int y, const char* text, int position,
                       const SDL_Rect* clip, char show);

  int GetStringWidth(const char* text) const;  ///< Of the first 255 characters, in pixels.
  int GetHeight() const;
  int GetSpacing() const;           ///< Extra pixels after each glyph.
  SDL_Surface* GetSurface() const;  ///< It stays the font's, and SetAlpha may replace it.
  const char* GetName() const;

  void SetName(const char* name);  ///< Ignored when longer than 31 characters.
  void SetAlpha(int alpha);        ///< 0 to 255. No effect on a picture with an alpha channel.
  void SetCursorChar(char glyph);  ///< The edit cursor; '|' at first.

 private:
  std::unique_ptr<qlm::FontState> state_;
};
