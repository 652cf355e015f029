// One scene of every kind of drawing, by the software renderer and by OpenGL, compared pixel by
// pixel. The software renderer is SDL's own, so this is what OpenGL has to match.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "media/gl/gl_test.h"
#include "media/surface.h"

namespace qlm::test {
namespace {

constexpr Uint16 kWidth = 640;
constexpr Uint16 kHeight = 480;

/// A screen's colours, 0xRRGGBB, row by row.

/// A blank picture in OpenGL's own byte order, R, G, B, which OpenGL takes without a conversion.
SurfacePtr BlankRgbBytes(int width, int height) {
  return SurfacePtr(
      SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0));
}

/// Fills `picture` with a gradient under random speckles, the same ones for the same seed, so that
/// a pixel drawn out of place shows. With an alpha channel, a third of the pixels are transparent,
/// a third opaque and a third in between.
SurfacePtr Speckled(SurfacePtr picture, unsigned seed) {
  std::mt19937 random(seed);
  const auto speckle = [&] { return static_cast<int>(random() % 64); };
  const auto channel = [](int along, int length, int added) {
    return static_cast<Uint8>(along * 191 / length + added);
  };
  for (int y = 0; y < picture->h; ++y) {
    for (int x = 0; x < picture->w; ++x) {
      const Uint8 red = channel(x, picture->w, speckle());
      const Uint8 green = channel(y, picture->h, speckle());
      const Uint8 blue = channel(static_cast<int>(seed % 4), 4, speckle());
      const auto kind = random() % 3;
      const auto alpha = static_cast<Uint8>(kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
      WritePixel(*picture, x, y, SDL_MapRGBA(picture->format, red, green, blue, alpha));
    }
  }
  return picture;
}

SurfacePtr Speckled(int width, int height, int depth, unsigned seed) {
  return Speckled(Blank(width, height, depth), seed);
}

/// The picture with diagonal stripes of magenta, and magenta as its key.
SurfacePtr Striped(SurfacePtr picture) {
  for (int y = 0; y < picture->h; ++y) {
    for (int x = 0; x < picture->w; ++x) {
      if ((x + y) % 5 < 2) WritePixel(*picture, x, y, Color(*picture, 'M'));
    }
  }
  return Keyed(std::move(picture));
}

SurfacePtr Translucent(SurfacePtr picture, Uint8 alpha) {
  SDL_SetAlpha(picture.get(), SDL_SRCALPHA, alpha);
  return picture;
}

/// A font 7 pixels high whose glyphs are 3 to 5 pixels wide, each of its own pattern and colour,
/// with gaps of one column that magenta marks in the top row.
SurfacePtr FontSheet() {
  constexpr int kGlyphHeight = 7;
  constexpr int kGlyphs = '~' - '!' + 1;
  constexpr const char* kInk = "WYCGRMB";
  std::vector<int> widths;
  int width = 1;
  for (int code = '!'; code < '!' + kGlyphs; ++code) width += widths.emplace_back(3 + code % 3) + 1;
  SurfacePtr sheet = Blank(width, kGlyphHeight + 1, 24);
  std::mt19937 random(5);
  int x = 0;
  for (int glyph = 0; glyph <= kGlyphs; ++glyph) {
    WritePixel(*sheet, x++, 0, Color(*sheet, 'M'));
    if (glyph == kGlyphs) break;
    const Uint32 ink = Color(*sheet, kInk[glyph % 7]);
    for (int column = 0; column < widths[static_cast<std::size_t>(glyph)]; ++column, ++x) {
      for (int y = 1; y <= kGlyphHeight; ++y) {
        if (random() % 2) WritePixel(*sheet, x, y, ink);
      }
    }
  }
  return sheet;
}

/// Both screens, and the areas of the pieces that the scene drew.
class Scene : public GlTest {
 protected:
  Scene() {
    Add("backdrop", "IMG", demo::EncodeImage(*Speckled(300, 280, 24, 1)));
    Add("wide", "IMG", demo::EncodeImage(*Speckled(640, 100, 24, 2)));
    Add("tall", "TILE2", demo::EncodeTile(*Striped(Speckled(100, 640, 24, 3)), {0, 0, 100, 40}));
    Add("five", "IMG", demo::EncodeImage(*Speckled(5, 9, 24, 4)));
    Add("seven", "IMG", demo::EncodeImage(*Speckled(7, 3, 24, 5)));
    Add("channel", "IMG", demo::EncodeImage(*Speckled(64, 40, kRgba, 6)));
    Add("channel strip", "IMG", demo::EncodeImage(*Speckled(300, 20, kRgba, 7)));
    Add("half", "IMG", demo::EncodeImage(*Translucent(Speckled(48, 32, 24, 8), 128)));
    Add("keyed", "IMG", demo::EncodeImage(*Striped(Speckled(40, 30, 24, 9))));
    Add("keyed faint", "IMG",
        demo::EncodeImage(*Translucent(Striped(Speckled(40, 30, 24, 10)), 100)));
    Add("palette", "IMG",
        demo::EncodeImage(*Paint({"RGBYMCW.", "GBYMCW.R", "BYMCW.RG", "YMCW.RGB"}, 8)));
    Add("walker", "SPR2",
        demo::EncodeSprite(*Striped(Speckled(48, 16, 24, 11)),
                           {16, 16, {{demo::kLoop, {100, 100, 100}, 1, std::nullopt, 8, 8}}}));
    Add("ghost", "SPR2",
        demo::EncodeSprite(*Speckled(40, 20, kRgba, 12), {20, 20, {{demo::kLoop, {100, 100}}}}));
    Add("font", "FONT2", demo::EncodeFont(*FontSheet(), 1));

    AddButtonTiles("push", 40, 16, 40, 20);
    AddButtonTiles("cells", 10, 12, 10, 30);
    AddButtonTiles("check", 16, 16, 16, 40);
    AddButtonTiles("slider", 110, 10, 8, 50);
    AddButtonTiles("fancy", 40, 16, 40, 60);
    Add("push", "BUT", demo::EncodeButton({0, 0, BT_NORMAL, 0xFFFF00, 290, 205, 0, 0}));
    Add("cells", "BUT", demo::EncodeButton({0, 0, BT_PROGRESSBAR, 0, 340, 205, 5, 2}));
    Add("check", "BUT", demo::EncodeButton({0, 0, BT_CHECK, 0, 400, 205, 0, 0}));
    Add("slider", "BUT", demo::EncodeButton({0, 0, BT_SLIDER, 0, 290, 230, 4, 3}));
    Add("fancy", "BUT", demo::EncodeButton({0, 0, BT_COMPLEX, 0, 410, 230, 0, 0}));
    TakeLog();
  }

  /// SDL's own drawing, on a window of the same X server.
  void OpenSoftwareScreen() {
    Quillmar.config.renderer = RENDER_X11;
    Quillmar.config.accel = ACCEL_SOFTWARE;
    Quillmar.config.colordepth = 32;
    Quillmar.config.resolutionx = kWidth;
    Quillmar.config.resolutiony = kHeight;
    ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
    ASSERT_FALSE(Quillmar.IsOpenGL());
    TakeLog();
  }

  /// Loads every resource anew, for the current renderer, draws the scene and reads the screen.
  Shot DrawScene() {
    pieces_.clear();
    SDL_Surface* screen = Quillmar.screen;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 48, 64));
    DrawPictures(*screen);
    DrawTilesAndSprites(*screen);
    DrawFlips(*screen);
    DrawText(*screen);
    DrawPrimitives(*screen);
    DrawButtons();
    DrawCursor();
    Shot shot = ReadShot(*screen);
    IButton->RemoveAll();
    ICursor->DeleteAll();
    tall_.reset();
    for (SurfacePtr* image : {&backdrop_, &wide_, &keyed_, &channel_}) image->reset();
    return shot;
  }

  /// For each piece that differs, how many of its pixels do and the first of them.
  std::string Differences(const Shot& software, const Shot& opengl) const {
    struct Difference {
      int count = 0;
      int x = 0;
      int y = 0;
    };
    std::map<std::string, Difference> differences;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t index =
            static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
        const auto [piece, blended] = Covering(x, y);
        if (ColourDistance(software[index], opengl[index]) <= (blended ? kBlendingTolerance : 0)) {
          continue;
        }
        Difference& difference = differences[piece];
        if (difference.count++ == 0) difference.x = x, difference.y = y;
      }
    }
    std::ostringstream report;
    report << std::hex;
    for (const auto& [piece, difference] : differences) {
      const std::size_t index =
          static_cast<std::size_t>(difference.y) * kWidth + static_cast<std::size_t>(difference.x);
      report << piece << ": " << std::dec << difference.count << " pixels, the first at ("
             << difference.x << ", " << difference.y << "): 0x" << std::hex << software[index]
             << " in software, 0x" << opengl[index] << " in OpenGL\n";
    }
    return report.str();
  }

 private:
  /// A button's tiles: normal, press, off and select, each of its own noise.
  void AddButtonTiles(const std::string& name, int width, int height, int press_width,
                      unsigned seed) {
    for (const char state : {'n', 'p', 'o', 's'}) {
      const int own_width = state == 'p' ? press_width : width;
      SurfacePtr tile = Speckled(own_width, height, 24, seed++);
      // A rounded look: the corners are keyed.
      for (const auto& [x, y] :
           {std::pair{0, 0}, {own_width - 1, 0}, {0, height - 1}, {own_width - 1, height - 1}}) {
        WritePixel(*tile, x, y, Color(*tile, 'M'));
      }
      Add(name + "_" + state, "TILB2", demo::EncodeTile(*Keyed(std::move(tile))));
    }
  }

  struct Piece {
    std::string name;
    SDL_Rect area;
    bool blended;
  };

  /// Notes where a piece was drawn, and whether blending made its pixels.
  void Drawn(std::string name, int x, int y, int width, int height, bool blended = false) {
    pieces_.push_back({std::move(name),
                       {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                        static_cast<Uint16>(height)},
                       blended});
  }

  /// The last piece drawn at (x, y), and whether any piece there was blended.
  std::pair<std::string, bool> Covering(int x, int y) const {
    std::string name = "background";
    bool blended = false;
    for (const Piece& piece : pieces_) {
      const SDL_Rect& area = piece.area;
      if (x < area.x || y < area.y || x >= area.x + area.w || y >= area.y + area.h) continue;
      name = piece.name;
      blended = blended || piece.blended;
    }
    return {name, blended};
  }

  SurfacePtr LoadImage(const char* name) {
    SurfacePtr image(IImage->Load(handle, name));
    EXPECT_TRUE(image) << name;
    return image;
  }

  /// Draws the area `from` of a picture at (x, y).
  void Blit(const char* piece, SDL_Surface& picture, SDL_Rect from, int x, int y,
            bool blended = false) {
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(&picture, &from, Quillmar.screen, &to);
    Drawn(piece, x, y, from.w, from.h, blended);
  }

  static SDL_Rect All(const SDL_Surface& picture) {
    return {0, 0, static_cast<Uint16>(picture.w), static_cast<Uint16>(picture.h)};
  }

  void DrawPictures(SDL_Surface& screen) {
    backdrop_ = LoadImage("backdrop");
    wide_ = LoadImage("wide");
    // A grid of four textures, cut by the screen's corner, with both borders inside the screen.
    Blit("backdrop", *backdrop_, All(*backdrop_), -20, -10);
    Blit("wide, across its first strip border", *wide_, {200, 0, 180, 40}, 290, 0);
    Blit("wide, across its second strip border to its end", *wide_, {480, 50, 160, 50}, 290, 45);
    Blit("wide, cut by the right edge", *wide_, All(*wide_), 290, 400);

    SDL_Rect clip{420, 145, 40, 25};
    SDL_SetClipRect(&screen, &clip);
    Blit("wide, cut by the clip rectangle", *wide_, All(*wide_), 400, 140);
    SDL_SetClipRect(&screen, nullptr);

    // Pictures whose rows of 24 bits are not a multiple of 4 bytes long.
    const SurfacePtr five = LoadImage("five");
    const SurfacePtr seven = LoadImage("seven");
    Blit("five wide", *five, All(*five), 10, 215);
    Blit("seven wide", *seven, All(*seven), 20, 215);
    const SurfacePtr raw_five = Speckled(BlankRgbBytes(5, 9), 70);
    const SurfacePtr raw_seven = Speckled(BlankRgbBytes(7, 3), 71);
    const SurfacePtr raw_long = Speckled(BlankRgbBytes(257, 10), 72);
    Blit("five wide, in bytes R, G, B", *raw_five, All(*raw_five), 30, 215);
    Blit("seven wide, in bytes R, G, B", *raw_seven, All(*raw_seven), 40, 215);
    Blit("257 wide, in columns of one texture", *raw_long, All(*raw_long), 10, 230);
    Blit("257 wide, across a column border", *raw_long, {60, 2, 10, 6}, 390, 145);
    Blit("257 wide, its last column", *raw_long, {250, 0, 7, 10}, 405, 145);

    keyed_ = LoadImage("keyed");
    const SurfacePtr palette = LoadImage("palette");
    Blit("keyed", *keyed_, All(*keyed_), 10, 150);
    Blit("palette", *palette, All(*palette), 60, 150);

    channel_ = LoadImage("channel");
    // A picture drawn, then drawn into, then drawn again.
    const SurfacePtr canvas = LoadImage("keyed");
    Blit("canvas", *canvas, All(*canvas), 10, 280);
    SDL_Rect corner{2, 3, 0, 0};
    SDL_BlitSurface(palette.get(), nullptr, canvas.get(), &corner);
    IPrimitives->Rectangle(canvas.get(), 20, 5, 35, 25, SDL_MapRGB(canvas->format, 255, 255, 0));
    Blit("canvas, drawn into", *canvas, All(*canvas), 60, 280);

    const SurfacePtr channel_strip = LoadImage("channel strip");
    const SurfacePtr half = LoadImage("half");
    const SurfacePtr keyed_faint = LoadImage("keyed faint");
    Blit("alpha channel", *channel_, All(*channel_), 10, 10, true);
    Blit("alpha channel, across column borders", *channel_strip, {100, 0, 200, 20}, 10, 120, true);
    Blit("surface alpha 128", *half, All(*half), 84, 10, true);
    Blit("keyed, surface alpha 100", *keyed_faint, All(*keyed_faint), 142, 10, true);
  }

  void DrawTilesAndSprites(SDL_Surface& screen) {
    Quillmar_CTile& tall = tall_.emplace();
    ASSERT_EQ(tall.Load(handle, "tall", "TILE"), 1);
    // Bands of two textures; the cells cross their borders at 256 and 512.
    tall.SetPosition(290, 100);
    tall.Draw(&screen, 7);
    Drawn("tall, cell 7", 290, 100, 100, 40);
    tall.SetPosition(400, 100);
    tall.Draw(&screen, 13);
    Drawn("tall, cell 13", 400, 100, 100, 40);
    tall.SetTileset(0, 0, 0);
    tall.SetPosition(560, -200);
    tall.Draw(&screen);
    Drawn("tall, cut by two edges", 560, -200, 100, 640);

    Quillmar_CSprite walker;
    ASSERT_EQ(walker.Load(handle, "walker", "walker"), 1);
    walker.SetPosition(120, 165);
    walker.Draw(&screen);
    Drawn("keyed sprite", 112, 157, 16, 16);
    Quillmar_CSprite faint;
    ASSERT_EQ(faint.Load(handle, "walker", "faint"), 1);
    faint.SetAlpha(150);
    faint.SetPosition(230, 18);
    faint.Draw(&screen);
    Drawn("keyed sprite, alpha 150", 222, 10, 16, 16, true);
    Quillmar_CSprite ghost;
    ASSERT_EQ(ghost.Load(handle, "ghost", "ghost"), 1);
    ghost.SetPosition(192, 20);
    ghost.Draw(&screen);
    Drawn("sprite with an alpha channel", 192, 20, 20, 20, true);
  }

  /// Mirrors each kind of picture onto the screen.
  void DrawFlips(SDL_Surface& screen) {
    const auto flip = [&](const char* piece, bool left_right, SDL_Surface* source, SDL_Rect from,
                          int x, int y, bool blended = false) {
      SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
      SDL_Surface* drawn = left_right ? IScreenFX->FlipLeftRight(source, &from, &screen, &to)
                                      : IScreenFX->FlipUpDown(source, &from, &screen, &to);
      EXPECT_EQ(drawn, &screen) << piece;
      Drawn(piece, x, y, from.w, from.h, blended);
    };
    flip("backdrop upside down, across both borders", false, backdrop_.get(), {240, 240, 30, 30},
         140, 150);
    flip("backdrop mirrored, across both borders", true, backdrop_.get(), {200, 200, 80, 80}, 470,
         150);
    flip("wide mirrored, across a strip border", true, wide_.get(), {236, 60, 40, 30}, 340, 145);
    flip("tall upside down, across a band border", false, tall_->GetSurface(), {0, 246, 40, 20},
         290, 145);
    flip("keyed mirrored", true, keyed_.get(), All(*keyed_), 180, 150);
    flip("alpha channel mirrored", true, channel_.get(), {8, 4, 40, 30}, 10, 80, true);
    flip("wide upside down, cut by the right edge", false, wide_.get(), {100, 0, 80, 30}, 600, 445);
    flip("wide mirrored, its area beyond the picture", true, wide_.get(), {600, 60, 60, 20}, 470,
         233);
  }

  void DrawText(SDL_Surface& screen) {
    Quillmar_CFont font;
    ASSERT_EQ(font.Load(handle, "font"), 1);
    const auto write = [&](const char* piece, Quillmar_CFont& with, int x, int y, const char* text,
                           bool blended = false) {
      with.PutString(&screen, x, y, text);
      // A glyph's cell reaches half a gap beyond it on either side.
      Drawn(piece, x - 1, y, with.GetStringWidth(text) + 2, with.GetHeight(), blended);
    };
    write("text", font, 290, 190, "The quick brown fox jumps over the lazy dog!");
    write("text of other glyphs", font, 10, 190, "{Glyphs} ~ @#$%^&*()_+|<>?");
    const SDL_Rect clip{12, 201, 100, 4};
    font.PutString(&screen, 10, 200, "Cut to a clip rectangle", &clip);
    Drawn("clipped text", clip.x, clip.y, clip.w, clip.h);

    Quillmar_CFont faint;
    ASSERT_EQ(faint.Load(handle, "font"), 1);
    faint.SetAlpha(160);
    write("text, alpha 160", faint, 10, 60, "Translucent text over the backdrop", true);
  }

  void DrawPrimitives(SDL_Surface& screen) {
    const auto rgb = [&](Uint8 red, Uint8 green, Uint8 blue) {
      return SDL_MapRGB(screen.format, red, green, blue);
    };
    SDL_Rect box{290, 255, 260, 140};
    SDL_FillRect(&screen, &box, rgb(16, 24, 32));
    SDL_Rect inner{300, 265, 30, 20};
    SDL_FillRect(&screen, &inner, rgb(200, 100, 50));
    Drawn("filled boxes", 290, 255, 260, 140);
    IPrimitives->HLine(&screen, 300, 540, 300, rgb(255, 255, 255));
    IPrimitives->VLine(&screen, 345, 260, 390, rgb(0, 255, 128));
    IPrimitives->Rectangle(&screen, 360, 270, 420, 320, rgb(255, 64, 0));
    // Its left and right swapped, which leaves only the two sides that are lines.
    IPrimitives->Rectangle(&screen, 540, 330, 430, 390, rgb(64, 128, 255));
    for (int i = 0; i < 200; ++i) {
      const int x = 300 + (i * 37) % 240;
      const int y = 330 + (i * 53) % 60;
      IPrimitives->PutPixel(&screen, x, y,
                            rgb(static_cast<Uint8>(i), 255, static_cast<Uint8>(255 - i)), 1);
    }
    Drawn("lines, outlines and pixels", 290, 255, 260, 140);
  }

  /// A button under the mouse with its outline, and one of each other kind.
  void DrawButtons() {
    for (const char* name : {"push", "cells", "check", "slider", "fancy"}) {
      EXPECT_GT(IButton->Load(handle, name, 0), 0) << name;
    }
    Quillmar.mousex = 300;
    Quillmar.mousey = 210;
    Quillmar.mousebuttons = Quillmar.mouseoldbuttons = 0;
    IButton->Update();
    Quillmar.SetOverlayRedraw(1);
    IButton->Draw();
    Drawn("button with its outline", 290, 205, 40, 16);
    Drawn("progress bar", 340, 205, 50, 12);
    Drawn("check button", 400, 205, 16, 16);
    Drawn("slider", 290, 228, 110, 14);
    Drawn("complex button", 410, 230, 40, 16);
  }

  /// The engine's own cursor over the button, drawn last as the frame loop does.
  void DrawCursor() {
    ICursor->Init();
    const SurfacePtr arrow =
        Paint({"W...........", "WW..........", "WRW.........", "WRRW........", "WRRRW.......",
               "WRRRRW......", "WRRRRRW.....", "WRRRRRRW....", "WRRRRRRRW...", "WRRRRWWWWW..",
               "WRWWRW......", "WW..WRW.....", "W....WRW....", ".....WRW....", "......WW...."},
              24);
    // Its top-left pixel would become its key; black is.
    SDL_SetColorKey(arrow.get(), SDL_SRCCOLORKEY, Color(*arrow, '.'));
    ICursor->Select(ICursor->Create(arrow.get(), 0));
    ICursor->SetLastPosition(Quillmar.mousex, Quillmar.mousey);
    ICursor->Draw();
    Drawn("cursor", Quillmar.mousex, Quillmar.mousey, arrow->w, arrow->h);
  }

  std::vector<Piece> pieces_;
  SurfacePtr backdrop_;
  SurfacePtr wide_;
  SurfacePtr keyed_;
  SurfacePtr channel_;
  std::optional<Quillmar_CTile> tall_;
};

TEST_F(Scene, OpenGlDrawsWhatTheSoftwareRendererDraws) {
  OpenSoftwareScreen();
  const Shot software = DrawScene();
  OpenScreen(kWidth, kHeight);
  ASSERT_TRUE(Quillmar.IsOpenGL());
  qlmGL_ResetBlitState();  // Whatever tests before this one left of it.
  const Shot opengl = DrawScene();
  const std::string differences = Differences(software, opengl);
  EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
}  // namespace qlm::test
