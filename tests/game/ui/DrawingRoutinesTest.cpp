// The small drawing routines: outlined and arched text, tinted rectangles, the corner pieces of
// map tiles and the fade share of an attack animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjPlain = 2;  // an object without events

struct Corners {
  std::vector<std::pair<double, double>> colliding;  // the points that collide
  // Each queried point in call order, repeats included, so its size is the number of collision
  // tests made.
  std::vector<std::pair<double, double>> asked;
};
Corners g_Corners;

// Notes the point, then answers whether it is in the colliding list. Exact comparison of doubles
// works because the test uses whole coordinates, such as 240 - 24 = 216. The script must pass at
// least two arguments, as argc is not checked.
RValue* CornerCollision(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  const double x = ksl::Value(args[0]).Real(), y = ksl::Value(args[1]).Real();
  g_Corners.asked.emplace_back(x, y);
  bool hit = false;
  for (const auto& p : g_Corners.colliding) hit |= p.first == x && p.second == y;
  return ksl::Return(result, ksl::Value(hit));
}

class DrawingRoutines : public UiTextRun {};

TEST_F(DrawingRoutines, AnOutlineIsDrawnEightTimesAroundThenTheTextInItsColour) {
  Mark();
  Call("draw_text_outline", {100, 50, 0, 255, "Hi"});
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 9u);
  // The order counts too, since draw i is compared with offset i: the first copy lands at (101,
  // 51), the second at (99, 49).
  const int offsets[8][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(drawn[i].record.x, 100 + offsets[i][0]) << i;
    EXPECT_EQ(drawn[i].record.y, 50 + offsets[i][1]) << i;
    EXPECT_EQ(drawn[i].record.colour, 0u);
    EXPECT_EQ(drawn[i].text, "Hi");
  }
  // The coloured text must be the last draw, or the outline copies would cover it.
  EXPECT_STREQ(drawn[8].record.call, "draw_text_ext");
  EXPECT_EQ(drawn[8].record.x, 100);
  EXPECT_EQ(drawn[8].record.colour, 255u);
  // The text's colour stays set as the drawing colour after the script returns.
  EXPECT_EQ(CallBuiltin("draw_get_color", {}).Real(), 255);
}

TEST_F(DrawingRoutines, WavedTextArchesFromTheInstancesPlace) {
  // Placed away from the origin so that the instance's position can be told from the zeros passed
  // to the script.
  CInstance* self = Make(kObjPlain, 30, 40);
  Mark();
  CallScript(ScriptNamed("draw_text_wave"), {0, 0, "abc", 0}, self);
  // An empty string adds no draw, so the count below stays at the three letters of "abc".
  CallScript(ScriptNamed("draw_text_wave"), {0, 0, "", 0}, self);
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  // Each character's share of the text, (i + 1) / 3. At 1/3 and 2/3 the arch term is 16/9 - 1.5,
  // about 0.28, so both letters sit near y 39.72; at 1 it is -1.5, giving 41.5.
  const double hs[] = {1 / 3.0, 2 / 3.0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(drawn[i].record.y, float(40 - (8 * hs[i] - 8 * hs[i] * hs[i] - 1.5))) << i;
    EXPECT_EQ(drawn[i].text, std::string(1, "abc"[i]));
  }
  EXPECT_EQ(drawn[0].record.x, 30);
  EXPECT_EQ(drawn[1].record.x, 30 + CallBuiltin("string_width", {"a"}).Real());
  EXPECT_FLOAT_EQ(drawn[2].record.y, 41.5f) << "the last character sits 1.5 below";
}

TEST_F(DrawingRoutines, RectanglesStretchTheWhiteBlock) {
  Mark();
  Call("draw_rect_ext", {0, 0, 16, 16, 255, 0.5});
  // The block is 16 by 16, so a size of 8 by 32 gives scales 0.5 and 2. The colour's fraction is
  // dropped, not rounded: 65280.7 becomes 65280, where rounding would give 65281.
  Call("draw_rect_ext", {10, 20, 8, 32, 65280.7, 1});
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].record.sprite, 25);
  EXPECT_FLOAT_EQ(drawn[0].record.xScale, 1);
  EXPECT_FLOAT_EQ(drawn[0].record.alpha, 0.5f);
  EXPECT_FLOAT_EQ(drawn[1].record.xScale, 0.5f);
  EXPECT_FLOAT_EQ(drawn[1].record.yScale, 2);
  EXPECT_EQ(drawn[1].record.colour, 65280u) << "the colour is made whole";
}

TEST_F(DrawingRoutines, CornerPiecesGoWhereTheDiagonalCellCollidesAndTheSideOneDoesNot) {
  run->OverrideScript("ksl_Script_corner_collision", CornerCollision);
  // The neighbouring cells are 24 away: the diagonals lie at 216 or 264 by 96 or 144, and the
  // right side at (264, 120).
  CInstance* tile = Make(kObjPlain, 240, 120);
  // Every diagonal collides; of the sides only the right one.
  const std::vector<std::pair<double, double>> diagonals = {{216, 96}, {264, 96}, {216, 144}, {264, 144}};
  const struct {
    double tile;
    std::vector<int32_t> frames;
  } kTiles[] = {{16, {0, 2}}, {24, {0}}, {28, {0}}, {17, {2}}, {21, {2}}, {20, {0, 2}}, {5, {}}};
  for (const auto& t : kTiles) {
    // Starts each tile with an empty query list and the same colliding cells. The colliding right
    // side rules out the right-hand pieces, frames 1 and 3, so no row of the table expects them.
    g_Corners = {diagonals, {}};
    g_Corners.colliding.emplace_back(264, 120);
    Set(tile, "tile", t.tile);
    Mark();
    CallScript(ScriptNamed("draw_corners"), {100, 60, 0, true}, tile);
    std::vector<int32_t> frames;
    for (const auto& d : Drawn()) {
      EXPECT_EQ(d.record.sprite, 811);
      frames.push_back(d.record.frame);
      // The frame number gives the quarter of a 24 by 24 tile: its lowest bit picks the column and
      // its half the row. Frame 2 therefore goes to (100, 72).
      EXPECT_EQ(d.record.x, 100 + (d.record.frame % 2) * 12);
      EXPECT_EQ(d.record.y, 60 + (d.record.frame / 2) * 12);
    }
    // Compares the order as well as the set of frames; for tile 5 both lists must be empty.
    EXPECT_EQ(frames, t.frames) << "tile " << t.tile;
  }
  // The side cell is tested only when the diagonal collides.
  g_Corners = {{}, {}};
  Set(tile, "tile", 16);
  CallScript(ScriptNamed("draw_corners"), {100, 60, 0, true}, tile);
  // With nothing colliding, tile 16 asks about its four diagonals and stops there; a side tested
  // as well would raise the count.
  EXPECT_EQ(g_Corners.asked.size(), 4u);
}

TEST_F(DrawingRoutines, TheFadeShareFallsOverTheSpanBeforeTheTarget) {
  // At frame 11, two of the four span frames remain, so the share is 0.5. Frame 12 with tick 3
  // gives 0.125, which fits a tick of a sixth of a frame: (13 - 12 - 0.5) / 4. Outside the span
  // the share stays at 1 or 0, and a span of 0 becomes a plain step at the target.
  const struct {
    double frame, tick, target, span, share;
  } kCases[] = {{9, 0, 13, 4, 1}, {11, 0, 13, 4, 0.5}, {13, 0, 13, 4, 0}, {14, 3, 13, 4, 0},
                {5, 0, 13, 4, 1}, {12, 3, 13, 4, 0.125}, {12, 0, 13, 0, 1}, {14, 0, 13, 0, 0}};
  for (const auto& c : kCases) {
    EXPECT_DOUBLE_EQ(Call("interp", {c.frame, c.tick, c.target, c.span}).Real(), c.share)
        << c.frame << " " << c.tick << " " << c.target << " " << c.span;
  }
}

}  // namespace
}  // namespace game_test
