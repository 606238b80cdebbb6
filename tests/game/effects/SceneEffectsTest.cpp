// The scene background's attack effects, called as the scene's drawing calls them and read from
// the draw recorder: the layer's fade and its streaks' wrap, the hit effect's box, ring and life,
// the shards' trail and outline, the ailment's icon, and nothing outside the rooms that show them.
#include <cmath>

#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kVictoryRoom = 5;
constexpr int32_t kSprFill = 1074, kSprShards = 363, kSprWoundIcons = 346;

RValue* ClockAtZero(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return battle_test::Answer(result, 0);
}

class SceneEffects : public EffectsRun {
 protected:
  void SetUp() override {
    EffectsRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_get_sec", ClockAtZero);  // the orbits at angle 0
  }
  double Num(const char* field) const { return Field(bg, field).Real(); }
  double Element(const char* field, int32_t i) const { return battle::At(Field(bg, field), i).Real(); }
  // Element i of one of the background's arrays, written through a fresh copy of the array.
  void SetElement(const char* field, int32_t i, double value) {
    const Value old = Field(bg, field);
    const int32_t n = game_test::ArrayLength(old);
    Value copy = game_test::CallBuiltin("array_create", {n, 0});
    for (int32_t k = 0; k < n; ++k) game_test::CallBuiltin("array_set", {copy, k, k == i ? Value(value) : battle::At(old, k)});
    SetField(bg, field, copy);
  }
  // The draws one call made.
  std::vector<DrawRecord> DrawsOf(const char* script, std::vector<Value> arguments) {
    const size_t from = run->Draws().size();
    Call(script, std::move(arguments));
    std::vector<DrawRecord> out;
    for (size_t i = from; i < run->Draws().size(); ++i) out.push_back(run->Draws()[i].record);
    return out;
  }
  static int32_t OfSprite(const std::vector<DrawRecord>& draws, int32_t sprite) {
    int32_t n = 0;
    for (const DrawRecord& d : draws) n += d.sprite == sprite ? 1 : 0;
    return n;
  }
};

TEST_F(SceneEffects, ALayerOfOneSecondFadesInOverTwentyStepsAndOutFromStepSixty) {
  Call("set_particles", {1, 1, 0});
  EXPECT_EQ(Num("prt_dur"), 60);
  EXPECT_EQ(Num("prt_dir"), 1);
  for (int32_t step = 1; step <= 80; ++step) {
    Call("draw_attack_fx", {});
    const double alpha = Num("prt_alpha");
    if (step <= 20) {
      EXPECT_NEAR(alpha, 0.05 * step, 1e-9) << step;
    } else if (step < 60) {
      EXPECT_NEAR(alpha, 1, 1e-9) << step;
    } else if (step < 79) {
      EXPECT_NEAR(alpha, 1 - 0.05 * (step - 59), 1e-9) << step;
      EXPECT_EQ(Num("prt_dur"), 60) << step;
    } else {
      EXPECT_EQ(Num("prt_dur"), 0) << "ended at step " << step;
      EXPECT_EQ(Num("prt_timer"), 0);
    }
  }
}

TEST_F(SceneEffects, AStreakPastTheRightEdgeWrapsToTheLeftWithANewHeight) {
  Call("set_particles", {1, 1, 0});
  SetElement("prt_x", 0, 550);
  SetElement("prt_hsp", 0, 30);
  const std::vector<DrawRecord> draws = DrawsOf("draw_attack_fx", {});
  EXPECT_EQ(Element("prt_x", 0), 20);
  EXPECT_GE(Element("prt_y", 0), 120);
  EXPECT_LE(Element("prt_y", 0), 270);
  // The overlay under the layer's sixteen particles.
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.front().sprite, kSprFill);
  EXPECT_EQ(OfSprite(draws, 1020), 16);
}

TEST_F(SceneEffects, AHitOnTheEnemyFliesFromItsBoxToItsRingForEightyDraws) {
  Call("hfx_set", {0, 0});
  ASSERT_EQ(Num("hfx_count"), 16);
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_GE(Element("hfx_xstart", i), 303);
    EXPECT_LE(Element("hfx_xstart", i), 313);
    EXPECT_GE(Element("hfx_ystart", i), 170);
    EXPECT_LE(Element("hfx_ystart", i), 180);
    EXPECT_LE(std::hypot(Element("hfx_xend", i) - 328, Element("hfx_yend", i) - 165), 80 + 1e-9) << i;
  }
  // Every square on the first draw, at full alpha, additively; the effect ends after 80 draws.
  const std::vector<DrawRecord> first = DrawsOf("hfx_draw", {});
  ASSERT_EQ(OfSprite(first, kSprFill), 16);
  for (const DrawRecord& d : first) {
    EXPECT_EQ(d.blend, 1);
    EXPECT_FLOAT_EQ(d.alpha, 1);
  }
  for (int32_t draw = 2; draw <= 79; ++draw) Call("hfx_draw", {});
  EXPECT_GE(Num("hfx_tween"), 0);
  Call("hfx_draw", {});
  EXPECT_EQ(Num("hfx_tween"), -1);
  EXPECT_TRUE(DrawsOf("hfx_draw", {}).empty());
}

TEST_F(SceneEffects, ABuffGathersFromItsRingSoItsFirstDrawShowsNothing) {
  SetField(bg, "buf_col", 255);
  SetField(bg, "buf_col2", 0);
  Call("hfx_set", {3, 1});
  EXPECT_EQ(Num("hfx_col1"), 255);
  EXPECT_EQ(Num("hfx_col2"), 255) << "no second buff colour: the first for both";
  EXPECT_EQ(OfSprite(DrawsOf("hfx_draw", {}), kSprFill), 0);
  const std::vector<DrawRecord> second = DrawsOf("hfx_draw", {});
  EXPECT_EQ(OfSprite(second, kSprFill), 2) << "particles 0 and 1 appear";
}

TEST_F(SceneEffects, TheShardsTrailEverySixthCallAndOutlineAtTheFourthPowerOfTheirAlpha) {
  // One shard at angle 0: in front, at the orbit's middle.
  const std::vector<Value> front = {296, 168, 1, true, false, false, false, 1, 0, 1, 0.5};
  const std::vector<DrawRecord> draws = DrawsOf("draw_shard_fx", front);
  int32_t outlines = 0;
  for (const DrawRecord& d : draws) {
    if (d.sprite != kSprShards || d.blend != 0) continue;
    if (d.colour == 0) {
      ++outlines;
      EXPECT_FLOAT_EQ(d.alpha, 0.0625f);
    } else {
      EXPECT_FLOAT_EQ(d.alpha, 0.5f);
      EXPECT_FLOAT_EQ(d.x, 296);
    }
  }
  EXPECT_EQ(outlines, 4);
  EXPECT_EQ(Element("shard_x", 0), 296) << "recorded on the first call";
  EXPECT_EQ(Element("shard_trail_cur", 0), 1);
  // Calls 2 to 6 record nothing; call 7 shifts the trail on.
  for (int32_t call = 2; call <= 6; ++call) Call("draw_shard_fx", front);
  EXPECT_EQ(Element("shard_x", 1), 0);
  EXPECT_EQ(Element("shard_trail_cur", 0), 0);
  Call("draw_shard_fx", front);
  EXPECT_EQ(Element("shard_x", 1), 296);
  // The back layer has nothing of a shard in front but its shadow, when asked for.
  EXPECT_EQ(OfSprite(DrawsOf("draw_shard_fx", {296, 168, 0, true, false, false, false, 1, 1, 1, 0.5}), kSprShards), 1 + 6)
      << "the shadow and the six trail entries not yet recorded, still at the back";
  // No shard on: nothing drawn, the counter stays.
  EXPECT_TRUE(DrawsOf("draw_shard_fx", {296, 168, 1, false, false, false, false}).empty());
}

TEST_F(SceneEffects, TheAilmentIconIsInFrontAtAngleZeroWithItsOutline) {
  const std::vector<DrawRecord> front = DrawsOf("draw_ailment_fx", {21, 166, 166, 1, 0.5});
  ASSERT_EQ(OfSprite(front, kSprWoundIcons), 5);
  for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(front[i].alpha, 0.0625f);
  EXPECT_FLOAT_EQ(front[4].alpha, 0.5f);
  EXPECT_EQ(front[4].frame, 21);
  EXPECT_FLOAT_EQ(front[4].x, 166);
  EXPECT_TRUE(DrawsOf("draw_ailment_fx", {21, 166, 166, 0}).empty());
  EXPECT_TRUE(DrawsOf("draw_ailment_fx", {21, 166, 166, 2}).empty()) << "no such layer";
}

TEST_F(SceneEffects, OutsideTheBattleAndTheTitleNothingIsDrawnOrAdvanced) {
  run->EnterRoom(kVictoryRoom);
  const Value scene = InstanceValue(run->Instances(kObjBg).front());
  Call("set_particles", {1, 1, 0});
  Call("hfx_set", {0, 0});
  EXPECT_TRUE(DrawsOf("draw_attack_fx", {}).empty());
  EXPECT_TRUE(DrawsOf("hfx_draw", {}).empty());
  EXPECT_EQ(Field(scene, "prt_timer").Real(), 0);
  EXPECT_EQ(Field(scene, "hfx_tween").Real(), 0);
}

}  // namespace
}  // namespace effects_test
