// What the terrain draws and how it moves: lava rows by its volcano's stage and its eruption,
// decorations as they stand, and the whirlpool spin's flight.
#include <string>

#include "game/map/terrain/LavaFrame.h"
#include "tests/game/map/TerrainTestSupport.h"

namespace floor_test {
namespace {

using map_terrain::LavaFrame;
using map_terrain::NextLavaFrame;
using TerrainDraw = TerrainRun;

// A row of the sheet lasts six draws, and an eruption ends when its trigger reaches 54, nine rows
// of six.
constexpr int32_t kSpeed = 6, kMaxTrigger = 54;

// The rows of `draws` draws from the counters, the counters carried from draw to draw.
std::vector<int32_t> Rows(int32_t stage, int32_t draws, LavaFrame* f) {
  std::vector<int32_t> rows;
  // Only time and trigger feed the next draw. They stay in the caller's frame, so a test can check
  // them afterwards or carry them into another call.
  for (int32_t i = 0; i < draws; ++i) {
    *f = NextLavaFrame(stage, f->time, f->trigger, kSpeed, kMaxTrigger);
    rows.push_back(f->row);
  }
  return rows;
}
std::vector<int32_t> Repeated(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
  std::vector<int32_t> out;
  for (auto [row, count] : runs) out.insert(out.end(), size_t(count), row);
  return out;
}

// Stage 1 shows row 9 plus time / 6, wrapped at eight, while time itself runs on: 45 to 47 give 9
// + 7 = 16, then 48 wraps to row 9 and the counter ends at 49. In stages 0, 2 and 4 the counter
// stays where it was.
TEST(LavaFrames, TheStagesLoopTheirRowsAndStageTwoHoldsOne) {
  struct Case {
    int32_t stage, startTime, draws;
    std::vector<int32_t> rows;
    int32_t endTime;
  };
  const Case cases[] = {
      {1, 0, 13, Repeated({{9, 6}, {10, 6}, {11, 1}}), 13},
      {1, 45, 4, Repeated({{16, 3}, {9, 1}}), 49},  // the loop wraps after eight rows
      {3, 6, 7, Repeated({{18, 6}, {19, 1}}), 13},
      {2, 30, 5, Repeated({{25, 5}}), 30},
      {0, 7, 3, Repeated({{-1, 3}}), 7},  // a volcano before its first stage: nothing drawn
      {4, 7, 1, Repeated({{-1, 1}}), 7},
  };
  for (const Case& c : cases) {
    LavaFrame f{-1, c.startTime, 0};
    EXPECT_EQ(Rows(c.stage, c.draws, &f), c.rows) << "stage " << c.stage;
    EXPECT_EQ(f.time, c.endTime) << "stage " << c.stage;
    EXPECT_EQ(f.trigger, 0);
  }
}

// The trigger starts at 1, so row 0 gets only the draws 1 to 5 and the other eight rows get six
// each: 5 + 8 * 6 = 53. Reaching 54 clears both counters. Stage 0 is included because an eruption
// shows even where the loop would draw nothing.
TEST(LavaFrames, AnEruptionShowsItsNineRowsFor53DrawsThenTheLoopRestarts) {
  for (const int32_t stage : {1, 2, 3, 0}) {
    LavaFrame f{-1, 20, 1};
    const std::vector<int32_t> eruption =
        Repeated({{0, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}});
    EXPECT_EQ(Rows(stage, 53, &f), eruption) << stage;
    EXPECT_EQ(f.trigger, 0) << stage;
    EXPECT_EQ(f.time, 0) << stage;
  }
  // Had time kept its 20 through the eruption, the next row would be 9 + 20 / 6 = 12.
  LavaFrame f{-1, 20, 1};
  Rows(1, 53, &f);
  EXPECT_EQ(Rows(1, 1, &f), std::vector<int32_t>{9}) << "stage 1 from its first row";
}

TEST_F(TerrainDraw, LavaDrawsItsCellOnceAFrameOnlyOnceItsVolcanoHasAStage) {
  EnterTerrainZone(2);
  const Value room = Node(1, 1);
  Floors(room, 10, 10, 1, 1);
  const Value volcano = Volcano(room, 10, 10, 0);
  const Value lava = LavaAt(10, 10, volcano);
  // Counts the draws of sprite 785 at cell (10, 10), pixel 240, that the given frames add. The
  // draw list keeps growing, so the count starts from its size before them.
  const auto drawn = [&](int32_t frames) {
    const size_t before = run->Draws().size();
    run->Frames(frames);
    int32_t n = 0;
    for (size_t i = before; i < run->Draws().size(); ++i) {
      const DrawRecord& d = run->Draws()[i].record;
      if (d.sprite == 785 && std::string(d.call) == "draw_sprite_part" && d.x == 240 && d.y == 240) ++n;
    }
    return n;
  };
  EXPECT_EQ(drawn(3), 0) << "no tile before the tile pass";
  Set(lava, "tile", 15);  // as the pass leaves a cell it keeps
  EXPECT_EQ(drawn(3), 0) << "stage 0: no row of the sheet";
  Set(volcano, "volcano_stage", 2);
  EXPECT_EQ(drawn(4), 4);
  // Stage 2 holds its row without moving the counter, so stage 3 below starts from 0 and reaches 5
  // after five draws.
  EXPECT_EQ(Get(lava, "time").Real(), 0);
  Set(volcano, "volcano_stage", 3);
  EXPECT_EQ(drawn(5), 5);
  EXPECT_EQ(Get(lava, "time").Real(), 5);
  Set(lava, "trigger_time", 1);
  EXPECT_EQ(drawn(53), 53);
  EXPECT_EQ(Get(lava, "trigger_time").Real(), 0);
  EXPECT_EQ(Get(lava, "time").Real(), 0);
}

TEST_F(TerrainDraw, ADecorationKeepsItsSubImageAndDrawsMirroredAsItStands) {
  EnterTerrainZone(0);
  const Value sheet = Sprite("spr_map_decorations_0");
  const Value plain = Make(kDecoration, 100, 100), mirrored = Make(kDecoration, 200, 100);
  EXPECT_EQ(Get(plain, "parent_room").Real(), -1);
  for (const Value& d : {plain, mirrored}) {
    Set(d, "sprite_index", sheet);
    Set(d, "image_index", 5);
  }
  Set(mirrored, "image_xscale", -1);
  const size_t before = run->Draws().size();
  run->Frames(10);
  EXPECT_EQ(Get(plain, "image_index").Real(), 5);
  std::vector<std::pair<float, float>> drawn;  // x, x scale
  for (size_t i = before; i < run->Draws().size(); ++i) {
    const DrawRecord& d = run->Draws()[i].record;
    if (d.sprite != sheet.Int()) continue;
    EXPECT_EQ(d.frame, 5);
    // Both decorations are drawn again in each frame, so only the last recorded frame is kept for
    // the positions, while the sub-image is checked in all ten.
    if (run->Draws()[i].frame == run->Draws().back().frame) drawn.push_back({d.x, d.xScale});
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::pair<float, float>>{{100, 1}, {200, -1}}));
}

TEST_F(TerrainDraw, TheSpinFliesFortyStepsAlongTheLightCurveAndGivesTheMapBack) {
  EnterTerrainZone(0);
  CInstance* map = Controller();
  ASSERT_NE(map, nullptr);
  const Value names = CallBuiltin("array_create", {2, "fleet"});
  run->SetGlobal("g_character_name", names);
  const Value curve = run->Global("g_light_curve");
  // The second target is the start point itself: with no distance to cover, the spin must still
  // last its forty steps.
  for (const auto& [tx, ty] : {std::pair{340.0, 220.0}, {100.0, 100.0}}) {
    Set(Value(map->id), "spinning", true);
    const Value spin = Make(kSpin, 100, 100);
    Set(spin, "target_x", tx);
    Set(spin, "target_y", ty);
    EXPECT_EQ(Get(spin, "sprite_index"), Sprite("spr_fleet_whirlpool"));
    for (int32_t step = 0; step < 40; ++step) {
      ASSERT_TRUE(CallBuiltin("instance_exists", {spin}).Truth()) << step;
      run->Frames(1);
      // The fortieth frame removes the spin, so no position is left to compare.
      if (step == 39) break;
      // Steps of 0.025 take the curve from 0 towards 1, and the first frame evaluates it at 0. For
      // the first target a curve value of 0.5 would put x at 100 + 240 * 0.5 = 220.
      const double t = CallBuiltin("animcurve_channel_evaluate", {curve, step * 0.025}).Real();
      EXPECT_NEAR(Get(spin, "x").Real(), 100 + (tx - 100) * t, 1e-3) << step;
      EXPECT_NEAR(Get(spin, "y").Real(), 100 + (ty - 100) * t, 1e-3) << step;
      EXPECT_TRUE(run->Variable(map, "spinning").Truth()) << step;
    }
    EXPECT_FALSE(CallBuiltin("instance_exists", {spin}).Truth()) << "gone after forty steps";
    EXPECT_FALSE(run->Variable(map, "spinning").Truth());
  }
  // A hero with no spinning picture gets the lookup's -1.
  CallBuiltin("array_set", {names, 0, "nobody"});
  EXPECT_EQ(Get(Make(kSpin, 0, 0), "sprite_index").Real(), -1);
}

}  // namespace
}  // namespace floor_test
