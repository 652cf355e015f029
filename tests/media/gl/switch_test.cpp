// A game that switches renderers as it runs, between OpenGL and software and back, and keeps its
// pictures, sprites, fonts and tiles throughout: each mode draws them as a fresh software drawing
// does, and draws them from textures whenever they lie in video memory.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "media/gl/gl_test.h"
#include "media/surface.h"

namespace qlm::test {
namespace {

constexpr Uint16 kWidth = 240;
constexpr Uint16 kHeight = 120;

/// A screen's colours, 0xRRGGBB, row by row.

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

/// What a game keeps from one video mode to the next, and where it draws each piece.
class Kept {
 public:
  /// Loads every piece from `package`, for the renderer of the moment.
  explicit Kept(int package) {
    for (const auto& [picture, name] : {std::pair{&keyed_, "keyed"},
                                        {&translucent_, "translucent"},
                                        {&shaded_, "shaded"},
                                        {&keyed_faint_, "keyed faint"}}) {
      picture->reset(IImage->Load(package, name));
      EXPECT_NE(*picture, nullptr) << name;
    }
    own_keyed_ = Striped(Noise(30, 20, 24));
    canvas_ = Blank(40, 30, 24);
    EXPECT_EQ(walker_.Load(package, "walker", "walker"), 1);
    EXPECT_EQ(ghost_.Load(package, "ghost", "ghost"), 1);
    EXPECT_EQ(font_.Load(package, "font"), 1);
    EXPECT_EQ(tile_.Load(package, "tile", "TILE"), 1);
  }

  /// Draws every piece onto the screen, and notes the areas that blending makes.
  void Draw() {
    blended_.clear();
    SDL_Surface* screen = Quillmar.screen;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 48, 64));
    Blit(*keyed_, 4, 4);
    Blit(*translucent_, 48, 4, true);
    Blit(*shaded_, 92, 4, true);
    Blit(*keyed_faint_, 136, 4, true);

    // A keyed picture of the game's own, drawn into a surface of the game's own before and after
    // it is drawn onto the screen: the next mode's first blit of it is one onto that surface.
    SDL_FillRect(canvas_.get(), nullptr, Color(*canvas_, 'C'));
    SDL_Rect corner{2, 1, 0, 0};
    SDL_BlitSurface(own_keyed_.get(), nullptr, canvas_.get(), &corner);
    Blit(*own_keyed_, 180, 4);
    corner = {9, 8, 0, 0};
    SDL_BlitSurface(own_keyed_.get(), nullptr, canvas_.get(), &corner);
    Blit(*canvas_, 180, 40);

    walker_.SetPosition(20, 60);
    walker_.Draw(screen);
    ghost_.SetPosition(40, 52);
    ghost_.Draw(screen);
    blended_.push_back({40, 52, 20, 20});
    font_.PutString(screen, 4, 90, "Switch renderers!");
    tile_.SetPosition(120, 50);
    tile_.Draw(screen, 2);
  }

  /// Where blending made the pixels.
  const std::vector<SDL_Rect>& Blended() const { return blended_; }

  /// The pictures that the engine loaded, which lie in video memory under OpenGL.
  std::vector<std::pair<const char*, SDL_Surface*>> Loaded() const {
    return {{"keyed", keyed_.get()},          {"translucent", translucent_.get()},
            {"shaded", shaded_.get()},        {"keyed faint", keyed_faint_.get()},
            {"walker", walker_.GetSurface()}, {"ghost", ghost_.GetSurface()},
            {"font", font_.GetSurface()},     {"tile", tile_.GetSurface()}};
  }

  /// The game's own, which lie in plain memory under any renderer.
  std::vector<std::pair<const char*, SDL_Surface*>> Own() const {
    return {{"own keyed", own_keyed_.get()}, {"canvas", canvas_.get()}};
  }

 private:
  void Blit(SDL_Surface& picture, int x, int y, bool blended = false) {
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(&picture, nullptr, Quillmar.screen, &to);
    if (blended) {
      blended_.push_back(
          {to.x, to.y, static_cast<Uint16>(picture.w), static_cast<Uint16>(picture.h)});
    }
  }

  SurfacePtr keyed_;
  SurfacePtr translucent_;
  SurfacePtr shaded_;
  SurfacePtr keyed_faint_;
  SurfacePtr own_keyed_;
  SurfacePtr canvas_;
  Quillmar_CSprite walker_;
  Quillmar_CSprite ghost_;
  Quillmar_CFont font_;
  Quillmar_CTile tile_;
  std::vector<SDL_Rect> blended_;
};

enum class Renderer { kOpenGl, kSoftware };

const char* NameOf(Renderer renderer) {
  return renderer == Renderer::kOpenGl ? "OpenGL" : "software";
}

class RendererSwitch : public GlTest {
 protected:
  RendererSwitch() {
    Add("keyed", "IMG", demo::EncodeImage(*Striped(Noise(40, 30, 24))));
    Add("translucent", "IMG", demo::EncodeImage(*Translucent(Noise(40, 30, 24), 128)));
    Add("shaded", "IMG", demo::EncodeImage(*Noise(40, 30, kRgba)));
    Add("keyed faint", "IMG", demo::EncodeImage(*Translucent(Striped(Noise(40, 30, 24)), 100)));
    Add("walker", "SPR2",
        demo::EncodeSprite(*Striped(Noise(48, 16, 24)),
                           {16, 16, {{demo::kLoop, {100, 100, 100}, 1, std::nullopt, 8, 8}}}));
    Add("ghost", "SPR2",
        demo::EncodeSprite(*Noise(40, 20, kRgba), {20, 20, {{demo::kLoop, {100, 100}}}}));
    Add("font", "FONT2", demo::EncodeFont(*FontPicture(24), 1));
    Add("tile", "TILE2", demo::EncodeTile(*Striped(Noise(100, 60, 24)), {0, 0, 50, 30}));
    TakeLog();
    qlmGL_ResetBlitState();
  }
  ~RendererSwitch() override { qlmGL_ResetBlitState(); }

  void Open(Renderer renderer) {
    if (renderer == Renderer::kOpenGl) {
      OpenScreen(kWidth, kHeight);
      ASSERT_TRUE(Quillmar.IsOpenGL());
      return;
    }
    Quillmar.config.renderer = RENDER_X11;
    Quillmar.config.accel = ACCEL_SOFTWARE;
    Quillmar.config.colordepth = 32;
    Quillmar.config.resolutionx = kWidth;
    Quillmar.config.resolutiony = kHeight;
    ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
    ASSERT_FALSE(Quillmar.IsOpenGL());
    TakeLog();
  }

  /// The scene as SDL's own renderer draws it, with every piece loaded for it.
  Shot FreshSoftwareDrawing() {
    Open(Renderer::kSoftware);
    Kept fresh(handle);
    fresh.Draw();
    return ReadShot(*Quillmar.screen);
  }

  /// How many pixels differ beyond what blending may change in `blended`, and the first of them.
  static std::string Differences(const Shot& expected, const Shot& drawn,
                                 const std::vector<SDL_Rect>& blended = {}) {
    const auto is_blended = [&](int x, int y) {
      return std::ranges::any_of(blended, [&](const SDL_Rect& area) {
        return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
      });
    };
    int count = 0;
    std::ostringstream report;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t index =
            static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
        const int allowed = is_blended(x, y) ? kBlendingTolerance : 0;
        if (ColourDistance(expected[index], drawn[index]) <= allowed) continue;
        if (count++ == 0) {
          report << "the first at (" << x << ", " << y << "): 0x" << std::hex << expected[index]
                 << " expected, 0x" << drawn[index] << " drawn; " << std::dec;
        }
      }
    }
    if (count) report << count << " pixels";
    return report.str();
  }

  /// The pieces that do not lie where a fresh piece of their kind would: in video memory, with
  /// textures, under OpenGL when the engine made them under OpenGL; otherwise in plain memory,
  /// without a flag of the renderer's.
  static std::string Misplaced(const Kept& kept, bool made_under_opengl) {
    std::string misplaced;
    const auto check = [&](const char* name, SDL_Surface* surface, bool in_video_memory) {
      const Uint32 flags = surface->flags & (SDL_HWSURFACE | SDL_HWACCEL);
      if (flags != (in_video_memory ? SDL_HWSURFACE | SDL_HWACCEL : 0U) ||
          qlmGL_HasTexture(surface) != in_video_memory) {
        misplaced += std::string(name) + "; ";
      }
    };
    for (const auto& [name, surface] : kept.Loaded()) {
      check(name, surface, Quillmar.IsOpenGL() && made_under_opengl);
    }
    for (const auto& [name, surface] : kept.Own()) check(name, surface, false);
    return misplaced;
  }
};

TEST_F(RendererSwitch, EveryModeDrawsWhatAFreshSoftwareDrawingDoesAndInVideoMemoryWhenItCan) {
  const Shot expected = FreshSoftwareDrawing();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* made;
    std::vector<Renderer> modes;  ///< The first is the one that the pieces are made in.
  } cases[] = {
      {"under OpenGL",
       {Renderer::kOpenGl, Renderer::kOpenGl, Renderer::kSoftware, Renderer::kOpenGl,
        Renderer::kSoftware}},
      {"in software",
       {Renderer::kSoftware, Renderer::kOpenGl, Renderer::kSoftware, Renderer::kOpenGl}},
  };
  for (const auto& [made, modes] : cases) {
    Open(modes.front());
    ASSERT_FALSE(HasFatalFailure()) << made;
    Kept kept(handle);
    const bool made_under_opengl = Quillmar.IsOpenGL();
    for (std::size_t mode = 0; mode < modes.size(); ++mode) {
      if (mode > 0) Open(modes[mode]);
      ASSERT_FALSE(HasFatalFailure()) << made;
      const std::string where = std::string("made ") + made + ", mode " + std::to_string(mode) +
                                ", " + NameOf(modes[mode]);
      // A flag left over from another renderer would have SDL blit through what it lacks.
      ASSERT_EQ(Misplaced(kept, made_under_opengl), "") << where;
      kept.Draw();
      EXPECT_EQ(Differences(expected, ReadShot(*Quillmar.screen), kept.Blended()), "") << where;
    }
  }
}

/// The screen effects draw a picture that has textures through the blit state, so that a zoom
/// grows from the picture's corner, where the software path would centre it.
TEST_F(RendererSwitch, APictureKeptFromAnEarlierModeZoomsAsAFreshOneDoes) {
  for (const Renderer between : {Renderer::kOpenGl, Renderer::kSoftware}) {
    Open(Renderer::kOpenGl);
    ASSERT_FALSE(HasFatalFailure());
    const SurfacePtr kept(IImage->Load(handle, "keyed"));
    Open(between);
    Open(Renderer::kOpenGl);
    ASSERT_FALSE(HasFatalFailure());
    const SurfacePtr fresh(IImage->Load(handle, "keyed"));
    EXPECT_EQ(qlmGL_MakeTexture(kept.get()), 1) << NameOf(between);

    const auto zoomed = [](SDL_Surface* picture) {
      SDL_FillRect(Quillmar.screen, nullptr, 0);
      SDL_Rect to{20, 10, 0, 0};
      EXPECT_EQ(IScreenFX->Zoom(picture, nullptr, 0, 2.0, 1.5, Quillmar.screen, &to),
                Quillmar.screen);
      return ReadShot(*Quillmar.screen);
    };
    EXPECT_EQ(Differences(zoomed(fresh.get()), zoomed(kept.get())), "")
        << "through " << NameOf(between);
  }
}

}  // namespace
}  // namespace qlm::test
