// The two scene props on the default data, moved by the runtime's own motion step: a parallax
// piece draws its picture and goes once it is drawn past the right edge; the pilot rises for 24
// frames, falls back, stops on the line 198, skids to a halt and freezes on frame 20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjPiece = 33;
constexpr int32_t kObjPilot = 106;

class SceneProps : public SceneRun {
 protected:
  void SetUp() override {
    SceneRun::SetUp();
    if (run == nullptr) return;
    Enter(kRoomBattle);
    SetFight(0, "goblin");
  }
  CInstance* MakeAt(int32_t object, double x, double y) {
    const ksl::Value made = CallBuiltin("instance_create_depth", {x, y, 0, object});
    for (CInstance* i : run->Instances(object)) {
      if (i->id == made.Int()) return i;
    }
    return nullptr;
  }
  bool Exists(int32_t id) { return CallBuiltin("instance_exists", {id}).Truth(); }
};

TEST_F(SceneProps, PieceIsDrawnUntilTheFrameItPassesTheRightEdge) {
  const int32_t rocks = CallBuiltin("asset_get_index", {"spr_bgkohler_rocks_2"}).Int();
  ASSERT_GE(rocks, 0);
  struct Case {
    double x, hspeed;
    std::vector<double> drawnAt;
  } cases[] = {
      {500, 0, {500}},            // beyond the edge: drawn once, on its way out
      {470, 4, {474, 478, 482}},  // the removal comes after the drawing
      {100, 0, {100, 100, 100, 100, 100}},  // a stopped piece stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    CInstance* piece = MakeAt(kObjPiece, c.x, 60);
    ASSERT_NE(piece, nullptr);
    const int32_t id = piece->id;
    Set(piece, "sprite", rocks);
    Set(piece, "hspeed", c.hspeed);
    Mark();
    run->Frames(5);
    std::vector<double> drawn;
    for (const RecordedDraw& d : DrawsOf(rocks)) {
      EXPECT_EQ(d.record.frame, 0);
      EXPECT_EQ(d.record.y, 60);
      drawn.push_back(d.record.x);
    }
    EXPECT_EQ(drawn, c.drawnAt);
    EXPECT_EQ(Exists(id), c.drawnAt.back() <= 480);
    if (Exists(id)) CallBuiltin("instance_destroy", {id});
  }
}

TEST_F(SceneProps, PilotRisesFallsStopsOnTheLineAndFreezesOnFrame20) {
  CInstance* pilot = MakeAt(kObjPilot, 300, 150);
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(run->Variable(pilot, "vspeed").Real(), -5);
  EXPECT_EQ(run->Variable(pilot, "hspeed").Real(), -2);
  EXPECT_EQ(pilot->depth, 4);
  EXPECT_GE(CallBuiltin("sprite_get_number", {run->Variable(pilot, "sprite_index")}).Real(), 21);
  // It rises while the gravity of each Step has not yet used up its upward speed of 5.
  std::vector<double> ys;
  for (int32_t frame = 0; frame < 80 && CallBuiltin("instance_exists", {pilot->id}).Truth(); ++frame) {
    run->Frames(1);
    ys.push_back(run->Variable(pilot, "y").Real());
  }
  ASSERT_EQ(ys.size(), 80u);
  for (int32_t k = 1; k < 24; ++k) EXPECT_LT(ys[k], ys[k - 1]) << "rising at frame " << k + 1;
  EXPECT_NEAR(ys[23], 150 - 5 * 24 + 0.1 * 24 * 25, 1e-6) << "the top, after 24 frames";
  EXPECT_NEAR(ys[24], ys[23], 1e-6);
  EXPECT_GT(ys[30], ys[24]) << "falling back";
  // Past the line it moves no more, and its sideways speed halves each frame.
  size_t landed = 0;
  while (landed < ys.size() && !(ys[landed] > 198)) ++landed;
  ASSERT_LT(landed + 2, ys.size());
  EXPECT_EQ(ys.back(), ys[landed]);
  EXPECT_NEAR(run->Variable(pilot, "hspeed").Real(), 0, 1e-5) << "slid to a stop";
  // Its animation played to its end once and stays on frame 20.
  EXPECT_EQ(run->Variable(pilot, "image_index").Real(), 20);
  EXPECT_EQ(run->Variable(pilot, "image_speed").Real(), 0);
  CallBuiltin("instance_destroy", {pilot->id});

  // A pilot placed below the line never moves up or down: -1, -0.5, -0.25 sideways.
  pilot = MakeAt(kObjPilot, 300, 210);
  ASSERT_NE(pilot, nullptr);
  double x = 300;
  for (double h : {-1.0, -0.5, -0.25}) {
    run->Frames(1);
    x += h;
    EXPECT_EQ(run->Variable(pilot, "hspeed").Real(), h);
    EXPECT_EQ(run->Variable(pilot, "x").Real(), x);
    EXPECT_EQ(run->Variable(pilot, "y").Real(), 210);
  }
  CallBuiltin("instance_destroy", {pilot->id});
}

}  // namespace
}  // namespace game_test
