// What blits of a loaded picture cost the renderer: texture binds, uploads, and allocations
// through operator new, which is how the engine allocates.

#include <string_view>
#include <utility>

#include "media/gl/functions.h"
#include "media/gl/gl_test.h"
#include "support/allocations.h"

namespace qlm::test {
namespace {

/// The calls of the entry points that bind and upload textures, since the last reset.
struct Calls {
  int binds = 0;
  GLuint bound = 0;  ///< The texture bound last.
  int uploads = 0;
};

Calls calls;

decltype(&::glBindTexture) bind_texture = nullptr;
decltype(&::glTexImage2D) tex_image = nullptr;
decltype(&::glTexSubImage2D) tex_sub_image = nullptr;

void CountedBindTexture(GLenum target, GLuint texture) {
  ++calls.binds;
  calls.bound = texture;
  bind_texture(target, texture);
}

void CountedTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const GLvoid* pixels) {
  ++calls.uploads;
  tex_image(target, level, internal_format, width, height, border, format, type, pixels);
}

void CountedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                          GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  ++calls.uploads;
  tex_sub_image(target, level, x, y, width, height, format, type, pixels);
}

/// Stands in for `real` in the table, and keeps `real` for the counter to forward to.
template <class Function>
void* Counted(void* real, Function& kept, Function counter) {
  kept = reinterpret_cast<Function>(real);
  return real ? reinterpret_cast<void*>(counter) : nullptr;
}

void* FindCounted(const char* name) {
  void* real = SDL_GL_GetProcAddress(name);
  const std::string_view wanted = name;
  if (wanted == "glBindTexture") return Counted(real, bind_texture, &CountedBindTexture);
  if (wanted == "glTexImage2D") return Counted(real, tex_image, &CountedTexImage2D);
  if (wanted == "glTexSubImage2D") return Counted(real, tex_sub_image, &CountedTexSubImage2D);
  return real;
}

/// Has the video mode load the counters into its table; a base, so as to come before the screen.
class CountedFunctions {
 protected:
  CountedFunctions() : previous_(std::exchange(gl::find_function, FindCounted)) { calls = {}; }
  ~CountedFunctions() { gl::find_function = previous_; }

 public:
  CountedFunctions(const CountedFunctions&) = delete;
  CountedFunctions& operator=(const CountedFunctions&) = delete;

 private:
  void* (*previous_)(const char*);
};

class GlCounts : public CountedFunctions, public GlTest {};

/// 32x32: a keyed top row over stripes of colour.
Rows Stripes() {
  Rows rows(32, std::string(32, ' '));
  rows[0] = std::string(32, 'M');
  for (std::size_t y = 1; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = "RGBYCW"[(x + y) % 6];
  }
  return rows;
}

TEST_F(GlCounts, BlitsOfALoadedPictureBindItsTextureOnceAndUploadAndAllocateNothing) {
  const Rows stripes = Stripes();
  Add("sprite", "IMG", demo::EncodeImage(*Keyed(Paint(stripes, 24))));
  Add("other", "IMG", demo::EncodeImage(*Paint({"RG", "BY"}, 24)));
  const SurfacePtr sprite(IImage->Load(handle, "sprite"));
  const SurfacePtr other(IImage->Load(handle, "other"));
  ASSERT_TRUE(sprite && other);
  ASSERT_TRUE(qlmGL_HasTexture(sprite.get()) && qlmGL_HasTexture(other.get()));
  int failures = 0;
  const auto blit_a_thousand_times = [&] {
    for (int blit = 0; blit < 1000; ++blit) {
      SDL_Rect place{static_cast<Sint16>(blit % 33), static_cast<Sint16>(blit % 17), 0, 0};
      failures += SDL_BlitSurface(sprite.get(), nullptr, Quillmar.screen, &place) != 0;
    }
  };
  // OpenGL compiles code the first time that it draws something new, allocating as it pleases. A
  // first round of the same, drawn to the end by the flip, leaves it nothing new; the other
  // picture's blit leaves its texture bound.
  calls = {};
  blit_a_thousand_times();
  ASSERT_EQ(calls.binds, 1);
  ASSERT_EQ(calls.uploads, 0);  // The texture was made as the picture loaded.
  const GLuint texture = calls.bound;
  SDL_Rect corner{0, 0, 0, 0};
  ASSERT_EQ(SDL_BlitSurface(other.get(), nullptr, Quillmar.screen, &corner), 0);
  ASSERT_EQ(calls.binds, 2);
  ASSERT_NE(calls.bound, texture);
  ASSERT_EQ(SDL_Flip(Quillmar.screen), 0);

  calls = {};
  const Allocations allocations = CountAllocations(blit_a_thousand_times);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(calls.binds, 1);
  EXPECT_EQ(calls.bound, texture);
  EXPECT_EQ(calls.uploads, 0);
  EXPECT_EQ(allocations.count, 0U);

  // The last blit, at (9, 13), lies on top of the others but for its keyed top row.
  EXPECT_EQ(Screen({9, 14, 32, 31}), Rows(stripes.begin() + 1, stripes.end()));
}

}  // namespace
}  // namespace qlm::test
