/*
 * Checks how a sprite steps its animations, glides, restores the screen and takes alpha, color
 * keys and effects, by drawing tiny sheets of colored pixels and reading the screen back as
 * letters. Each sheet is encoded into the package and loaded from there, so the stored format is
 * tested along with the drawing. Tests move `ticks` and the logic fraction by hand, so what a Draw
 * shows does not hang on the machine's speed. Where they need a state directly, they set it
 * through `Internals` before the Draw that is to show it.
 */
#include "media/sprite_state.h"
#include "support/media_test.h"

namespace qlm::test {
namespace {

class Sprite : public MediaTest {
 protected:
  /// Loads a sheet into a new sprite.
  std::unique_ptr<Quillmar_CSprite> Make(const SurfacePtr& sheet,
                                         const demo::SpriteLayout& layout) {
    // A new name for each sheet lets one test hold several sprites. The log uses it too: the
    // second sprite made is '2'.
    const std::string name = std::to_string(++made_);
    Add(name, "SPR2", demo::EncodeSprite(*sheet, layout));
    auto sprite = std::make_unique<Quillmar_CSprite>();
    EXPECT_EQ(sprite->Load(handle, name.c_str(), "SPR2"), layout.animations.size());
    return sprite;
  }

  /// A sprite of one frame.
  std::unique_ptr<Quillmar_CSprite> Still(const SurfacePtr& frame, int anchor_x = 0,
                                          int anchor_y = 0) {
    return Make(frame, {frame->w, frame->h, {{0, {0}, 0, 1, anchor_x, anchor_y}}});
  }

  /// Draws, and tells how far right the sprite has come.
  static std::size_t DrawnX(Quillmar_CSprite& sprite) {
    // The leftmost W is the new place only because Draw puts back what the sprite covered before.
    // Otherwise a move from 10 to 24 would still find the W at 10.
    sprite.Draw();
    return Corner(64, 1)[0].find('W');
  }

 private:
  int made_ = 0;
};

// With delays of 9 and draws 10 ticks apart, every Draw after the first is due a step and returns
// 1; the first returns 2. `end` is one past the last frame. Ping-pong turns without showing an end
// twice: 0 to 4 gives RGBW, then BG, then R again. An unknown type, here 77, stays on `first`.
TEST_F(Sprite, PlaysEachKindOfAnimation) {
  const struct {
    int type, first, end;
    std::string frames;
  } cases[] = {
      {demo::kLoop, 1, 4, "GBWGBWGB"},
      {demo::kPingPong, 0, 4, "RGBWBGRG"},
      {demo::kPingPong, 1, 4, "GBWBGBWB"},
      {demo::kPingPong, 2, 4, "BWBWBWBW"},
      {demo::kPingPong, 0, 1, "RRRRRRRR"},
      {demo::kStopAtEnd, 0, 3, "RGBBBBBB"},
      {77, 2, 4, "BBBBBBBB"},
  };
  for (const auto& [type, first, end, frames] : cases) {
    const auto sprite = Make(Paint({"RGBWY"}, 24), {1, 1, {{type, {9, 9, 9, 9, 9}, first, end}}});
    std::string seen;
    for (; seen.size() < frames.size(); ticks += 10) {
      EXPECT_EQ(sprite->Draw(), seen.empty() ? 2 : 1);
      seen += Corner(1, 1)[0];
    }
    EXPECT_EQ(seen, frames);
  }
}

TEST_F(Sprite, ShowsEachFrameForJustOverItsDelayAlsoWhenTheTicksWrap) {
  // A frame gives way once more ticks than its delay have passed: a delay of 3 lasts 4 ticks and a
  // delay of 1 lasts 2, hence RRRRGG.
  const auto sprite =
      Make(Paint({"RG", "BW"}, 24), {1, 1, {{demo::kLoop, {3, 1}}, {demo::kLoop, {6, 2}}}});
  const auto play = [&] {
    std::string seen;
    for (; seen.size() < 12; ++ticks) seen += (sprite->Draw(), Corner(1, 1)[0]);
    return seen;
  };
  // The counter wraps to 0 after two ticks, in the middle of the first R, so elapsed time must be
  // taken as an unsigned difference.
  ticks = 0xFFFFFFFE;
  EXPECT_EQ(play(), "RRRRGGRRRRGG");

  SpriteState& state = Internals::Of(*sprite);
  state.animation = 1;
  // Speed 2 halves the delays 6 and 2 to 3 and 1, which gives the same rhythm as before.
  state.speed = 2;
  state.frame_start.reset();
  EXPECT_EQ(play(), "BBBBWWBBBBWW");
}

TEST_F(Sprite, AnAnimationWithoutFramesNeverSteps) {
  const auto sprite = Make(Paint({"R"}, 24), {1, 1, {{demo::kLoop, {}}}});
  // Even 1000 ticks on, Draw returns the 2 of a first draw, not the 1 of a step.
  for (int i = 0; i < 3; ++i, ticks += 1000) EXPECT_EQ(sprite->Draw(), 2);
}

TEST_F(Sprite, GlidesForwardWithinOneLogicFrame) {
  const auto sprite = Still(Paint({"W"}, 24));
  sprite->SetPosition(10, 0);
  EXPECT_EQ(DrawnX(*sprite), 10);
  sprite->SetPosition(60, 0, 1);
  // The fraction is in thousandths of the way: 290 of 50 pixels is 14.5, and 10 + 14.5 is cut to
  // 24. The fall from 580 to 100 means that another logic frame has begun, so the glide is over
  // and the sprite stays at 60.
  const std::pair<int, std::size_t> steps[] = {{0, 10}, {290, 24}, {580, 39}, {100, 60}, {900, 60}};
  for (const auto& [fraction, x] : steps) {
    SetFraction(fraction);
    EXPECT_EQ(DrawnX(*sprite), x) << fraction;
  }
  sprite->SetPosition(0, 0, 1);
  SetFraction(510);
  EXPECT_EQ(DrawnX(*sprite), 29);
}

TEST_F(Sprite, PutsBackWhatItCoveredOnASingleBufferedScreenOnly) {
  for (const bool double_buffered : {false, true}) {
    Clear('B');
    // The flag is up only while the sprite is made, so that is when it decides whether to save its
    // background.
    if (double_buffered) Quillmar.screen->flags |= SDL_DOUBLEBUF;
    const auto sprite = Still(Keyed(Paint({"RM", "RR"}, 24)), 1, 1);
    Quillmar.screen->flags &= ~Uint32{SDL_DOUBLEBUF};
    sprite->Draw();
    sprite->SetPosition(3, 1);
    sprite->Draw();
    // The anchor is subtracted from the position: at (0, 0) just the lower right R is on the
    // screen, in the corner. After the move it remains only in the double-buffered case.
    EXPECT_THAT(Corner(4, 2), ElementsAre(double_buffered ? "RBRB" : "BBRB", "BBRR"));
  }
}

TEST_F(Sprite, TakesAKeyAndAnAlphaUnlessItHasAnAlphaChannel) {
  for (const int depth : {24, kRgba}) {
    Clear('.');
    const auto sprite = Still(Keyed(Paint({"RM"}, depth)));
    const auto drawn = [&] { return sprite->Draw(), Corner(2, 1)[0]; };
    sprite->SetColorKey(static_cast<int>(Color(*sprite->GetSurface(), 'R')));
    // Alphas outside 0 to 255 change nothing, whereas the key of -1 below removes the key.
    sprite->SetAlpha(-1);
    sprite->SetAlpha(256);
    EXPECT_EQ(drawn(), depth == 24 ? ".M" : "RM");
    sprite->SetColorKey(-1);
    sprite->SetAlpha(128);
    EXPECT_EQ(drawn(), depth == 24 ? "??" : "RM");
  }
}

TEST_F(Sprite, IsConvertedAnewWhenTheRendererHasToKnow) {
  const std::string warning =
      ")] Warning: on-the-fly surface conversion. It may affect to the performance.\n";
  const auto sprite = Still(Keyed(Paint({"RM"}, 24)));
  const PretendVideoMemory video_memory;
  // Only a change between opaque and translucent converts: 255 to 100 and 50 to 255 do, 100 to 50
  // does not.
  for (const int alpha : {255, 100, 50, 255}) sprite->SetAlpha(alpha);
  EXPECT_EQ(TakeLog(),
            " . [CSprite::SetAlpha(100" + warning + " . [CSprite::SetAlpha(255" + warning);

  Internals::Of(Quillmar).opengl = true;
  sprite->SetAlpha(7);
  for (const int key : {0xFF00FF, 5, 5}) sprite->SetColorKey(key);
  EXPECT_EQ(TakeLog(), " . [CSprite::SetColorKey(5" + warning);
  EXPECT_EQ(sprite->GetSurface()->format->alpha, 7);
}

TEST_F(Sprite, DrawsItsFrameThroughAnEffect) {
  using Kind = SpriteEffect::Kind;
  // Scaling works about the anchor: a zoom of 2 by 1 moves the anchor's x from 1 to 2, so at
  // position 2 the picture starts at column 0.
  const struct {
    Kind kind;
    double first, second;
    Rows rows;
  } cases[] = {
      {Kind::kFlipUpDown, 0, 0, {"....", ".BW.", ".RG.", "...."}},
      {Kind::kFlipLeftRight, 0, 0, {"....", ".GR.", ".WB.", "...."}},
      {Kind::kZoom, 2, 1, {"....", "RRGG", "BBWW", "...."}},
      {Kind::kRotate, 0, 0, {"....", ".RG.", ".BW.", "...."}},
      {Kind::kRotoZoom, 0, 2, {"RRGG", "RRGG", "BBWW", "BBWW"}},
  };
  const auto sprite = Still(Paint({"RG", "BW"}, 24), 1, 1);
  sprite->SetPosition(2, 2);
  for (const auto& [kind, first, second, rows] : cases) {
    Internals::Of(*sprite).effect = {kind, false, first, second, nullptr};
    sprite->Draw();
    EXPECT_EQ(Corner(4, 4), rows);
  }
}

TEST_F(Sprite, ACloneDrawsItsMastersSheetWithItsOwnAlphaWhileTheMasterLives) {
  auto master = Still(Paint({"W"}, 24));
  const auto clone = Still(Paint({"R"}, 24));
  // Makes a clone by hand: it gives up its own sheet and refers to the master's without keeping
  // that alive.
  Internals::Of(*clone).own_sheet.reset();
  Internals::Of(*clone).master_sheet = Internals::Of(*master).own_sheet;
  clone->SetPosition(1, 0);
  // Both draw from one surface, so the clone comes out opaque only if its own alpha is in force
  // during its Draw.
  master->SetAlpha(128);
  clone->Draw();
  master->Draw();
  EXPECT_THAT(Corner(2, 1), ElementsAre("?W"));

  master.reset();
  EXPECT_EQ(clone->GetSurface(), nullptr);
  EXPECT_EQ(clone->Draw(), 0);
  EXPECT_EQ(
      TakeLog(),
      ". [CSprite::ValidateClone()] Error: '2' slave sprite has lost its master sprite. Check "
      "your code to avoid it.\n");
}

}  // namespace
}  // namespace qlm::test
