// The OpenGL driver under the video layer: its modes, its screen, presenting, and video quit.

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/gl/device.h"
#include "media/gl/functions.h"
#include "media/gl/gl_test.h"
#include "support/game_actions.h"

namespace qlm::test {
namespace {

// Exercises the OpenGL video driver through SDL's calls and the engine's, on a real window, and
// checks the pixels, surface flags, logs and errors that come of it. Two counters tell how a frame
// was presented: swaps are counted by a function put in at link time, glFinish by one handed out
// in the lookup of entry points. The fixture installs that lookup after its base has opened a
// first 64x48 screen, so it applies to modes set later. A test that counts therefore opens its own
// screen, zeroes both counters and then presents.
int swaps = 0;
int finishes = 0;
// Null until FindFunction has been asked for glFinish. CountedFinish is given out in that same
// call, so it has a target by the time it can be called.
void (*real_finish)() = nullptr;

void CountedFinish() {
  ++finishes;
  real_finish();
}

/// SDL's lookup, with glFinish counted.
void* FindFunction(const char* name) {
  void* found = SDL_GL_GetProcAddress(name);
  // A missing entry point stays null, so that the driver sees it as missing instead of getting a
  // counter with nothing to forward to.
  if (std::strcmp(name, "glFinish") != 0 || !found) return found;
  real_finish = reinterpret_cast<void (*)()>(found);
  return reinterpret_cast<void*>(&CountedFinish);
}

}  // namespace

// The linker sends the engine's calls here.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
// The two prefixes are those of the linker's wrap option: __wrap_ takes the calls, __real_ reaches
// SDL's own function. Both need C linkage and a place outside the unnamed namespace, or the linker
// would not match their names.
void __real_SDL_GL_SwapBuffers();
void __wrap_SDL_GL_SwapBuffers() {
  ++swaps;
  __real_SDL_GL_SwapBuffers();
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

/// Modes set while the entry points are found through FindFunction.
class GlDriver : public GlTest {
 protected:
  GlDriver() { gl::find_function = FindFunction; }
  // Runs before GlTest is torn down, and also after a failed assertion, so neither the counted
  // lookup nor a tint set by a test reaches the next one.
  ~GlDriver() override {
    gl::find_function = SDL_GL_GetProcAddress;
    qlmGL_ResetBlitState();
  }

  /// A mode set through SDL's call, which the engine then draws on.
  static SDL_Surface* SetMode(int width, int height, int depth, Uint32 flags = SDL_HWSURFACE) {
    // Quillmar.screen has to follow the new mode, as Screen() and the drawing in these tests go
    // through it. On failure it becomes null, which the callers assert against.
    return Quillmar.screen = SDL_SetVideoMode(width, height, depth, flags);
  }
};

std::string ModeLine(const std::string& kind, const std::string& text) {
  return " . [Quillmar.SetVideoMode()] " + kind + ": " + text + "\n";
}

TEST_F(GlDriver, GivesTheScreenTheMasksOfItsDepthInVideoMemory) {
  // Depth 15 has five bits to a channel, depth 16 gives green a sixth (0x07E0), and depth 8 goes
  // by a palette, so its masks are 0.
  const struct {
    int depth;
    Uint32 red, green, blue;
  } cases[] = {
      {8, 0, 0, 0},
      {15, 0x7C00, 0x03E0, 0x001F},
      {16, 0xF800, 0x07E0, 0x001F},
      {24, 0xFF0000, 0x00FF00, 0x0000FF},
      {32, 0xFF0000, 0x00FF00, 0x0000FF},
  };
  for (const auto& [depth, red, green, blue] : cases) {
    const SDL_Surface* screen = SetMode(40, 30, depth);
    ASSERT_NE(screen, nullptr) << depth << ": " << SDL_GetError();
    EXPECT_EQ(screen->format->BitsPerPixel, depth);
    EXPECT_EQ(screen->format->Rmask, red) << depth;
    EXPECT_EQ(screen->format->Gmask, green) << depth;
    EXPECT_EQ(screen->format->Bmask, blue) << depth;
    EXPECT_EQ(screen->format->Amask, 0) << depth;
    // SDL_DOUBLEBUF is in the mask but not in the expected value: it must be off, since SetMode
    // did not ask for it.
    EXPECT_EQ(screen->flags & (SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF),
              SDL_HWSURFACE | SDL_OPENGL)
        << depth;
    EXPECT_EQ(SDL_GetVideoSurface(), screen);
    // Compares pointers: SDL's video info has to share the screen's format object, not hold an
    // equal copy.
    EXPECT_EQ(SDL_GetVideoInfo()->vfmt, screen->format);
    EXPECT_EQ(qlmGL_HasTexture(Quillmar.screen), 1);
    SDL_Rect area = {1, 1, 1, 1};
    // One pixel at (1, 1), with blank ones before and above it, shows a fill that is shifted or
    // lands upside down; OpenGL counts rows from the bottom.
    SDL_FillRect(Quillmar.screen, &area, Color(*Quillmar.screen, 'Y'));
    EXPECT_THAT(Screen({0, 0, 3, 2}), ElementsAre("...", ".Y.")) << depth;
  }
}

TEST_F(GlDriver, GivesNewSurfacesInVideoMemoryTheScreensFormatOrTheOneSentWithAlpha) {
  // The first three fields are asked for, the rest is what must come back. A colour key or alpha
  // flag is enough to land in video memory without SDL_HWSURFACE. There the asked depth and masks
  // give way: red 0x0000FF becomes the screen's 0xFF0000, while a surface with alpha gets red in
  // its lowest byte.
  const struct {
    Uint32 flags;
    int depth;
    Uint32 red, alpha;
    bool in_video_memory;
    int depth_made;
    Uint32 red_made, alpha_made;
  } cases[] = {
      {SDL_SWSURFACE, 16, 0, 0, false, 16, 0xF800, 0},
      {SDL_HWSURFACE, 16, 0, 0, true, 32, 0xFF0000, 0},
      {SDL_SRCCOLORKEY, 24, 0x0000FF, 0, true, 32, 0xFF0000, 0},
      {SDL_SRCALPHA, 32, 0x00FF0000, 0xFF000000, true, 32, 0x000000FF, 0xFF000000},
  };
  for (const auto& [flags, depth, red, alpha, in_video_memory, depth_made, red_made, alpha_made] :
       cases) {
    const SurfacePtr surface(SDL_CreateRGBSurface(flags, 4, 4, depth, red, 0, 0, alpha));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ((surface->flags & SDL_HWSURFACE) != 0, in_video_memory) << flags;
    EXPECT_EQ(surface->format->BitsPerPixel, depth_made) << flags;
    EXPECT_EQ(surface->format->Rmask, red_made) << flags;
    EXPECT_EQ(surface->format->Amask, alpha_made) << flags;
  }
}

TEST_F(GlDriver, AcceptsAnySizeAndDrawsToItsLastPixel) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  EXPECT_TRUE(info->hw_available && info->blit_hw && info->blit_hw_CC && info->blit_hw_A);
  EXPECT_TRUE(info->blit_sw && info->blit_sw_CC && info->blit_sw_A && info->blit_fill);
  // SDL's answer for "any size will do", a pointer of -1 instead of a list.
  EXPECT_EQ(SDL_ListModes(nullptr, SDL_HWSURFACE | SDL_FULLSCREEN),
            reinterpret_cast<SDL_Rect**>(-1));
  // 0 means that the window was not toggled, and the -1 below that gamma cannot be set.
  EXPECT_EQ(SDL_WM_ToggleFullScreen(Quillmar.screen), 0);
  EXPECT_EQ(SDL_SetGamma(1, 1, 1), -1);

  OpenScreen(37, 23);
  EXPECT_EQ(Quillmar.screen->w, 37);
  EXPECT_EQ(Quillmar.screen->h, 23);
  // Covers columns 35 and 36 and rows 21 and 22, the last of a 37x23 screen. The area read starts
  // one pixel earlier both ways, so its first row and column must stay blank.
  SDL_Rect corner = {35, 21, 2, 2};
  SDL_FillRect(Quillmar.screen, &corner, Color(*Quillmar.screen, 'R'));
  EXPECT_THAT(Screen({34, 20, 3, 3}), ElementsAre("...", ".RR", ".RR"));
}

TEST_F(GlDriver, PresentsBySwappingOnlyWhenDoubleBufferedOrThroughSdlsFramebuffer) {
  const struct {
    Uint8 accel;
    Uint32 doublebuf;
  } cases[] = {{ACCEL_HARDSPEED, 0}, {ACCEL_HARDSMOOTH, SDL_DOUBLEBUF}};
  for (const auto& [accel, doublebuf] : cases) {
    OpenScreen(64, 48, accel);
    // A single-buffered mode swaps too when SDL draws through a framebuffer of its own, so the
    // expectation depends on the window and not just on the flag.
    const bool swapping = doublebuf || gl::TheWindow()->sdl_framebuffer;
    // Three presents follow: SDL_Flip, SDL_UpdateRect and SDL_UpdateRects. All three must swap, or
    // all three must finish; a mixture fails.
    const int swapped = swapping ? 3 : 0;
    const int finished = swapping ? 0 : 3;
    EXPECT_EQ(Quillmar.screen->flags & (SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF),
              SDL_HWSURFACE | SDL_OPENGL | doublebuf);
    SDL_BlitSurface(Paint({"RG"}, 24).get(), nullptr, Quillmar.screen, nullptr);
    EXPECT_THAT(Screen({0, 0, 3, 1}), ElementsAre("RG.")) << "drawn and read on the same buffer";
    // Zeroed this late so that nothing done while opening the mode, drawing or reading back is
    // counted.
    swaps = finishes = 0;
    EXPECT_EQ(SDL_Flip(Quillmar.screen), 0);
    // Four zeros stand for the whole screen.
    SDL_UpdateRect(Quillmar.screen, 0, 0, 0, 0);
    SDL_Rect area = {1, 1, 1, 1};
    SDL_UpdateRects(Quillmar.screen, 1, &area);
    EXPECT_EQ(swaps, swapped);
    EXPECT_EQ(finishes, finished);
  }
}

/// Has SDL open, at its next start, an OpenGL library that lacks the entry point `name`.
class LackingLibrary {
 public:
  explicit LackingLibrary(const char* name) {
    for (const char* variable : kLibraryVariables) setenv(variable, LACKING_GL, 1);
    setenv("LACKING_GL_FUNCTION", name, 1);
  }
  // Unsets the variables so that a later start of SDL's video takes the usual library again.
  ~LackingLibrary() {
    for (const char* variable : kLibraryVariables) unsetenv(variable);
    unsetenv("LACKING_GL_FUNCTION");
  }
  // A copy's destructor would unset the variables while the first object still relies on them.
  LackingLibrary(const LackingLibrary&) = delete;
  LackingLibrary& operator=(const LackingLibrary&) = delete;

 private:
  // The classic SDL's, and that of today's SDL beneath it.
  static constexpr const char* kLibraryVariables[] = {"SDL_VIDEO_GL_DRIVER", "SDL_OPENGL_LIBRARY"};
};

// Every entry point that the driver needs. SDL looks up some of them itself as the window opens,
// and today's SDL calls some unchecked.
// clang-format off
constexpr const char* kEntryPoints[] = {
    "glBegin", "glBindTexture", "glBlendFunc", "glClear", "glClearColor", "glColor3ub",
    "glColor4f", "glColor4ub", "glCopyTexImage2D", "glDeleteTextures", "glDisable", "glDrawBuffer",
    "glDrawPixels", "glEnable", "glEnd", "glFinish", "glFlush", "glGenTextures", "glGetError",
    "glGetIntegerv", "glGetString", "glGetTexImage", "glGetTexLevelParameteriv", "glHint",
    "glLineWidth", "glLoadIdentity", "glMatrixMode", "glOrtho", "glPixelStorei", "glPopAttrib",
    "glPopClientAttrib", "glPopMatrix", "glPushAttrib", "glPushClientAttrib", "glPushMatrix",
    "glReadPixels", "glRotated", "glRotatef", "glScalef", "glShadeModel", "glTexCoord2f",
    "glTexEnvf", "glTexImage2D", "glTexParameterf", "glTexParameteri", "glTexSubImage2D",
    "glTranslated", "glTranslatef", "glVertex2f", "glVertex2i", "glVertex3f", "glViewport",
};
// clang-format on

TEST_F(GlDriver, RefusesALibraryThatLacksAnyEntryPoint) {
  for (const char* name : kEntryPoints) {
    // Lives for one round: its variables are gone before the next name sets them again, and before
    // the working mode after the loop.
    const LackingLibrary library(name);
    if (Quillmar.SetVideoMode() == 1) {
      // Today's SDL has a few entry points of its own, which it gives whatever the library has.
      EXPECT_NE(SDL_GL_GetProcAddress(name), nullptr) << name;
      // Empties the log, so that the next name's lines are compared alone.
      TakeLog();
      continue;
    }
    EXPECT_EQ(SDL_GetError(), "Couldn't load GL function: " + std::string(name) + "\n");
    // The error text already ends in a newline and ModeLine adds another, so the expected log ends
    // in two.
    EXPECT_EQ(TakeLog(), ModeLine("Info", "setting 'qlmGL' backend for Win32") +
                             ModeLine("Error", "Couldn't set video mode 64x48 with 0bpp: " +
                                                   std::string(SDL_GetError())));
    EXPECT_EQ(Quillmar.screen, nullptr);
    EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
  }
  // After all those refusals a complete library must still give a working OpenGL mode.
  OpenScreen(64, 48);
  EXPECT_EQ(Quillmar.IsOpenGL(), 1);
}

TEST_F(GlDriver, KeepsTheBlitStateFromOneModeToTheNext) {
  // Set before the mode, used after it: white times (255, 0, 255) is magenta. Had the new mode
  // reset the state, the fill would read as "WW".
  qlmGL_SetBlitTint(255, 0, 255);
  OpenScreen(64, 48);
  SDL_FillRect(Quillmar.screen, nullptr, Color(*Quillmar.screen, 'W'));
  qlmGL_ResetBlitState();
  EXPECT_THAT(Screen({0, 0, 2, 1}), ElementsAre("MM"));
}

TEST_F(GlDriver, DrawsAfreshInTheWindowThatSdlKeepsForTheNextMode) {
  const SurfacePtr picture(SDL_DisplayFormat(Paint({"R"}, 24).get()));
  SDL_BlitSurface(picture.get(), nullptr, Quillmar.screen, nullptr);  // Textured, and so left.
  ASSERT_NE(SetMode(64, 48, 0), nullptr);  // The same size and flags: the same OpenGL context.
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  SDL_Rect area = {0, 0, 2, 1};
  // Texturing left on in the kept context could colour the plain fill and point from the bound
  // texture, where white and green are expected.
  SDL_FillRect(Quillmar.screen, &area, Color(*Quillmar.screen, 'W'));
  qlmGL_DrawPoint(3, 0, Color(*Quillmar.screen, 'G'));
  EXPECT_THAT(Screen({0, 0, 5, 1}), ElementsAre("WW.G."));
}

TEST_F(GlDriver, TakesColorsOfTheScreenOnlyForItsLogicalPalette) {
  SDL_Surface* screen = SetMode(16, 16, 8);
  ASSERT_NE(screen, nullptr);
  // Without the fourth byte, which today's SDL sets to 255.
  const auto color = [screen](int index) {
    const SDL_Color& entry = screen->format->palette->colors[index];
    return std::array{entry.r, entry.g, entry.b};
  };
  const auto before = color(3);
  SDL_Color red = {255, 0, 0, 0};
  // The physical palette alone is asked for, so the call reports 0 and the surface's own entry 3
  // keeps its colour.
  EXPECT_EQ(SDL_SetPalette(screen, SDL_PHYSPAL, &red, 3, 1), 0);
  EXPECT_EQ(color(3), before);

  EXPECT_EQ(SDL_SetColors(screen, &red, 3, 1), 0);  // The frame buffer has no palette to set.
  EXPECT_EQ(color(3), (std::array<Uint8, 3>{255, 0, 0}));
  SDL_Rect area = {1, 1, 1, 1};
  // At depth 8 the colour is a palette index, so the 3 must come out as the red just set.
  SDL_FillRect(screen, &area, 3);
  EXPECT_THAT(Screen({0, 0, 3, 2}), ElementsAre("...", ".R."));
}

TEST_F(GlDriver, FollowsTheRendererFromOneModeToTheNext) {
  const auto setting = [](const std::string& name) {
    return ModeLine("Info", "setting '" + name + "' backend for Win32");
  };
  // The fonts of the two overlay windows take their alpha in video memory.
  const std::string font =
      " . [CFont::SetAlpha(128)] Warning: on-the-fly surface conversion. It may affect to the "
      "performance.\n";
  const std::string fonts = font + font;
  const struct {
    Uint8 renderer, accel;
    const char* driver;
    int lostsurface, opengl;
    std::string log;
  } cases[] = {
      {RENDER_OPENGL, ACCEL_SOFTWARE, "qlmGL", 0, 1,
       setting("qlmGL") + ModeLine("Warning", "using OpenGL on software mode is quite slow.") +
           fonts},
      {RENDER_DIRECTX, ACCEL_HARDSPEED, "x11", 1, 0,
       setting("directx") +
           ModeLine("Warning",
                    "running on software mode instead of your requested hardware mode.")},
      {RENDER_OPENGL, ACCEL_HARDSPEED, "qlmGL", 0, 1, setting("qlmGL") + fonts},
  };
  // The order matters: each row starts from the mode that the row before it left, going from
  // OpenGL to a software driver and back.
  for (const auto& [renderer, accel, driver, lostsurface, opengl, log] : cases) {
    Quillmar.config.renderer = renderer;
    Quillmar.config.accel = accel;
    // Set anew for each mode, so that the check below shows SetVideoMode leaving the configured
    // depth alone.
    Quillmar.config.colordepth = 0;
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    EXPECT_EQ(TakeLog(), log) << driver;
    char name[16];
    EXPECT_STREQ(SDL_VideoDriverName(name, sizeof name), driver);
    EXPECT_EQ(Quillmar.config.colordepth, 0);
    EXPECT_EQ(Quillmar.lostsurface, lostsurface) << driver;
    EXPECT_EQ(Quillmar.IsOpenGL(), opengl) << driver;
    // SDL takes a driver's name from this variable. Left set, one mode's choice would carry over
    // to the next start.
    EXPECT_EQ(SDL_getenv("SDL_VIDEODRIVER"), nullptr);
  }
}

TEST_F(GlDriver, DrawsTheNewConsoleWhenACommandTypedIntoTheOldSetsTheModeAgain) {
  OpenScreen(640, 480);
  chosen_action = GameAction::kSameRenderer;
  cConsole& console = *Quillmar.GetConsole();
  console.Enable();
  WindowOf(console).features = WINFEAT_NOFADE;
  console.Show(1);
  ASSERT_EQ(console.RegisterCommand("act", "Acts on the engine", ActCommand), 1);
  for (SDL_Event pending; SDL_PollEvent(&pending);) continue;  // Those of the new window.
  TypeInConsole("act");
  ASSERT_EQ(Internals::Of(console).input, ">act");

  // The command runs inside this call, so the mode is replaced while the old console is still
  // handling its input.
  EXPECT_EQ(ReturnInConsole(), 0);
  ExpectEngineAfter(chosen_action, TakeLog());
  EXPECT_TRUE(Quillmar.IsOpenGL());
  const Uint32 pixel = FramePixel(600, 5);
  // FramePixel has red in the lowest byte, unlike a Shot: 0x00FFFF covers red and green, 0xFF0000
  // is blue.
  EXPECT_EQ(pixel & 0x00FFFF, 0U);
  EXPECT_GT(pixel & 0xFF0000, 0U);  // Blue, the console's over the black of the new screen.
}

TEST_F(GlDriver, LeavesNothingInVideoMemoryWhenTheVideoStops) {
  SurfacePtr picture(SDL_DisplayFormat(Paint({"RG"}, 24).get()));
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  ASSERT_NE(picture->flags & SDL_HWSURFACE, 0);
  // Held through the stop and the restart, to show that its pixels outlive the driver.
  SurfacePtr kept(SDL_DisplayFormat(Paint({"BY"}, 24).get()));
  ASSERT_EQ(qlmGL_MakeTexture(kept.get()), 1);

  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  for (SDL_Surface* surface : {picture.get(), kept.get()}) {
    // Both flags must go, as the memory and the acceleration they speak of end with the driver.
    EXPECT_EQ(surface->flags & (SDL_HWSURFACE | SDL_HWACCEL), 0);
    EXPECT_EQ(qlmGL_HasTexture(surface), 0);
  }
  picture.reset();  // With the flag left on, SDL would have the stopped driver free it.

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  char name[16];
  // SDL's own driver again, whichever it starts: today's SDL may keep to the one that this test
  // program's first start asked for.
  EXPECT_STRNE(SDL_VideoDriverName(name, sizeof name), "qlmGL");
  Quillmar.config.renderer = RENDER_X11;
  Quillmar.config.accel = ACCEL_SOFTWARE;
  ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
  EXPECT_EQ(Quillmar.IsOpenGL(), 0);
  SDL_FillRect(Quillmar.screen, nullptr, 0);  // Not every driver starts it black.
  // The picture's pixels were last in video memory; reading "BY." shows that they were brought
  // back before the driver stopped.
  SDL_BlitSurface(kept.get(), nullptr, Quillmar.screen, nullptr);
  EXPECT_THAT(Look(Quillmar.screen, {0, 0, 3, 1}), ElementsAre("BY."));

  // Without an OpenGL window the renderer's own calls do nothing.
  EXPECT_EQ(qlmGL_MakeTexture(kept.get()), 0);
  EXPECT_EQ(qlmGL_HasTexture(kept.get()), 0);
  // A value that neither read may overwrite, be it from the screen or from a picture.
  Uint32 pixel = 7;
  qlmGL_ReadPixel(Quillmar.screen, 0, 0, &pixel);
  qlmGL_ReadPixel(kept.get(), 0, 0, &pixel);
  EXPECT_EQ(pixel, 7U);
  // Black at (0, 0), where the picture's blue is: had it drawn, the row would no longer start with
  // B.
  qlmGL_DrawPoint(0, 0, 0);
  EXPECT_THAT(Look(Quillmar.screen, {0, 0, 3, 1}), ElementsAre("BY."));
}

}  // namespace
}  // namespace qlm::test
