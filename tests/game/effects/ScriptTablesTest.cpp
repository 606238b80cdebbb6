// The effect scripts that compute or only write their owners' fields, as tables of cases: easing,
// sprite easing, shadow offsets, the fade, flash and shake, the HUD numbers, the highlights, the
// parallax pieces and the effect anchors.
#include <cmath>

#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

// Adds nothing to EffectsRun; it gives these tests a suite name of their own on the same
// battle-room setup.
class ScriptTables : public EffectsRun {};

TEST_F(ScriptTables, EasingCurvesGoOnAsPolynomialsOutsideTheirRange) {
  // Each expected value is 10 + 20 * f(t), with f(t) = t * (2 - t) for ease_out_quad, t * t for
  // ease_in_quad and 1 + (t - 1)^3 for ease_out_cubic. At t = 2 the last gives 10 + 20 * 2 = 50,
  // and at t = -1 it gives 10 - 140 = -130, so t must not be clamped to 0 to 1.
  const struct {
    const char* curve;
    double t, expected;  // from 10 to 30
  } kCases[] = {
      {"ease_out_quad", 0, 10},   {"ease_out_quad", 0.5, 25},   {"ease_out_quad", 1, 30},
      {"ease_out_quad", 2, 10},   {"ease_out_quad", -1, -50},   {"ease_in_quad", 0, 10},
      {"ease_in_quad", 0.5, 15},  {"ease_in_quad", 1, 30},      {"ease_in_quad", 2, 90},
      {"ease_in_quad", -1, 30},   {"ease_out_cubic", 0, 10},    {"ease_out_cubic", 0.5, 27.5},
      {"ease_out_cubic", 1, 30},  {"ease_out_cubic", 2, 50},    {"ease_out_cubic", -1, -130},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(Call(c.curve, {c.t, 10, 30}).Real(), c.expected, 1e-9) << c.curve << " at " << c.t;
  }
}

TEST_F(ScriptTables, SpriteEasingBlendsASineIntoTheFramesByAnimationAndName) {
  // The default data's figures: idles 8 frames, attacks 14, parries and hurts 6.
  const struct {
    const char* name;
    const char* anim;
    Value frame;
    double expected;
  } kCases[] = {
      {"slade", "_attack", 4, 5},     // speed 0.3: 4.61
      {"fleet", "_attack", 4, 4},     // speed 0.15: 4.31
      {"spearman", "_attack", 5, 5},  // speed 0.1: 5.24
      {"hamir", "_attack", 5, 6},     // 0.3: 5.72
      {"fleet", "_idle_1", 4, 4},     // ease-in at 0.15: 3.80
      {"slade", "_idle_2", 1, 1},     // ease-in at 0.3: 0.75
      {"fleet", "_hurt", 3, 3},       // 0.1: 3.10
      {"slade", "_parry", 5, 5},      // the last frame stays the last
      {"fleet", "_idle_1", 12, 7},    // past the last frame: the last
      {"fleet", "_death", 12, 12},    // not eased
      {"fleet", "_dodge", 3, 3},
      {"nobody", "_attack", 3, 3},    // no such sprite
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Call("sprite_get_ease", {c.name, c.anim, c.frame}).Real(), c.expected) << c.name << c.anim << " "
                                                                                     << c.frame.Real();
  }
}

TEST_F(ScriptTables, ShadowShiftsByNameAndTheNecromancersByItsHeight) {
  const struct {
    const char* name;
    double shift;
  } kCases[] = {{"fleet", -2},  {"chest", -4},       {"weasel", -5}, {"corrupted_badger", -5}, {"skeleton", -5},
                {"crab", -6},   {"graverobber", -6}, {"insect", -15}, {"greed", -3},           {"slade", -3}};
  for (const auto& c : kCases) EXPECT_EQ(Call("get_shadow_yshift", {c.name}).Real(), c.shift) << c.name;
  // The necromancer's shift follows necro_y: a height of 200 gives 115, and a second argument of
  // 10 is taken off that, giving 105.
  SetField(battleId, "necro_y", 200);
  EXPECT_EQ(Call("get_shadow_yshift", {"necromancer", 10}).Real(), 105);
  EXPECT_EQ(Call("get_shadow_yshift", {"necromancer"}).Real(), 115);
  // The name is passed only during a battle: without the battle object the read of its height is
  // the runtime's script error for a missing instance.
  DestroyAll(kObjBattle);
  // The script is called directly because Call catches KVKSLException and turns it into a test
  // failure, so EXPECT_THROW would never see it. The pointers refer to the vector's elements, so
  // they are taken once it is complete.
  std::vector<Value> arguments = {"necromancer", 10};
  std::vector<RValue*> pointers;
  for (Value& v : arguments) pointers.push_back(v.Raw());
  Value result;
  EXPECT_THROW(Script("get_shadow_yshift")(g_GlobalObject, g_GlobalObject, result.Raw(), 2, pointers.data()),
               KVKSLException);
}

TEST_F(ScriptTables, TheShakeTakesPowerAndSecondsWithDefaultsOnlyForMissingArguments) {
  // Seconds become steps at 60 to the second, without rounding: 2 gives 120 and 0.01 gives 0.6.
  // Left out, they default to 30 steps, and the power to 20. A passed 0 is a real value and must
  // not bring the default back.
  const struct {
    std::vector<Value> arguments;
    double steps, power;
  } kCases[] = {{{}, 30, 20}, {{5}, 30, 5}, {{10, 2}, 120, 10}, {{10, 0}, 0, 10}, {{8, 0.01}, 0.6, 8}};
  for (const auto& c : kCases) {
    const std::vector<Value>& a = c.arguments;
    Call("set_screenshake", a);
    EXPECT_NEAR(Field(bg, "atk_shake_dur").Real(), c.steps, 1e-9) << a.size();
    EXPECT_NEAR(Field(bg, "atk_shake_countdown").Real(), c.steps, 1e-9) << a.size();
    EXPECT_EQ(Field(bg, "atk_shake_power").Real(), c.power) << a.size();
  }
  Call("set_screenshake", {Value()});  // a passed undefined is stored as it is
  EXPECT_TRUE(Field(bg, "atk_shake_power").IsUndefined());
}

TEST_F(ScriptTables, TheFadeStartsOneStepInAndTheFlashRestarts) {
  // The fields start as if a fade were halfway back, so each check below fails unless the script
  // resets that field. The new time equals one fade_speed, not 0.
  SetField(control, "fade_speed", 0.02);
  SetField(control, "fade_time", 0.6);
  SetField(control, "fade_inc", -1);
  SetField(control, "fade_skip", 1);
  Call("screen_fade", {});
  EXPECT_EQ(Field(control, "fade_time").Real(), 0.02);
  EXPECT_EQ(Field(control, "fade_inc").Real(), 1);
  EXPECT_EQ(Field(control, "fade_skip").Real(), 0);
  SetField(control, "flash_speed", 0.03);
  SetField(control, "flash_time", 0.5);
  Call("screen_flash", {});
  EXPECT_EQ(Field(control, "flash_time").Real(), 0.03);
  // Without a controller nothing happens and nothing is reported.
  DestroyAll(76);
  // There is nothing to read back here: Call reports a script error as a failure, so returning
  // quietly is the whole check.
  Call("screen_fade", {});
  Call("screen_flash", {});
}

TEST_F(ScriptTables, BuffNumbersQueueBySideWithTheSignOfTheirAmountOnceTheBattleIsSetUp) {
  SetField(battleId, "hud_buff_left", game_test::CallBuiltin("array_create", {0}));
  SetField(battleId, "hud_buff_right", game_test::CallBuiltin("array_create", {0}));
  SetField(battleId, "init", false);
  Call("spawn_buff_num", {0, 2, 3});
  EXPECT_EQ(game_test::ArrayLength(Field(battleId, "hud_buff_left")), 0);  // not set up yet
  SetField(battleId, "init", true);
  // Side 0 queues on the left and the other sides used here, 1 and 5, on the right. Without a
  // fourth argument the sign is true from 0 upwards and false for a negative or undefined value. A
  // passed sign wins over the value, so -1 with true is stored as true.
  const struct {
    std::vector<Value> arguments;  // side, stat, value, [sign]
    bool left;
    bool sign;
  } kCases[] = {{{0, 2, 3}, true, true},    {{0, 1, 0}, true, true},       {{1, 0, -2}, false, false},
                {{5, 4, 1}, false, true},   {{0, 3, -1, true}, true, true}, {{1, 3, 4, false}, false, false},
                {{0, 1, Value()}, true, false}};
  std::vector<double> left, right;
  for (const auto& c : kCases) {
    const std::vector<Value>& a = c.arguments;
    Call("spawn_buff_num", a);
    const Value queue = Field(battleId, c.left ? "hud_buff_left" : "hud_buff_right");
    // A new number is appended, so the record just made is the last of its queue.
    const Value record = game_test::ArrayAt(queue, int32_t(game_test::ArrayLength(queue)) - 1);
    EXPECT_EQ(game_test::CallBuiltin("variable_struct_get", {record, "_stat"}).Real(), a[1].Real());
    EXPECT_EQ(game_test::CallBuiltin("variable_struct_get", {record, "_sign"}).Truth(), c.sign) << a[2].Real();
    (c.left ? left : right).push_back(a[1].Real());
  }
  // In call order, oldest first.
  const Value queue = Field(battleId, "hud_buff_left");
  // Four of the cases go left, with stats 2, 1, 3, 1. The exact length also shows that the call
  // made before init was set has not turned up late.
  ASSERT_EQ(game_test::ArrayLength(queue), double(left.size()));
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(game_test::CallBuiltin("variable_struct_get", {game_test::ArrayAt(queue, int32_t(i)), "_stat"}).Real(),
              left[i]);
  }
  EXPECT_EQ(game_test::ArrayLength(Field(battleId, "hud_buff_right")), double(right.size()));
}

TEST_F(ScriptTables, ADamageNumberRestartsAndKeepsItsSuffixUnlessGivenANewOne) {
  SetField(battleId, "hud_damage_val", Array({-1, -1}));
  SetField(battleId, "hud_damage_time", Array({0, 0}));
  SetField(battleId, "hud_damage_type", Array({0, 0}));
  SetField(battleId, "hud_damage_suffix", Array({"", ""}));
  Call("spawn_damage_num", {1, 4, "!"});
  // Time 12 and type 1 stand for a number already on its way, so the later 1 and 0 can come only
  // from the restart.
  game_test::CallBuiltin("array_set", {Field(battleId, "hud_damage_time"), 1, 12});
  game_test::CallBuiltin("array_set", {Field(battleId, "hud_damage_type"), 1, 1});
  Call("spawn_damage_num", {1, 6});
  Call("spawn_damage_num", {1, 7, ""});
  EXPECT_EQ(battle::At(Field(battleId, "hud_damage_val"), 1).Real(), 7);
  EXPECT_EQ(battle::At(Field(battleId, "hud_damage_time"), 1).Real(), 1);
  EXPECT_EQ(battle::At(Field(battleId, "hud_damage_type"), 1).Real(), 0);
  // The "!" of the first call outlasts both later calls, although the value has moved on to 7.
  EXPECT_STREQ(battle::At(Field(battleId, "hud_damage_suffix"), 1).Text(), "!");
  EXPECT_EQ(battle::At(Field(battleId, "hud_damage_val"), 0).Real(), -1);  // the other side's untouched
}

TEST_F(ScriptTables, HighlightsSwitchOnAndOffOnTheBattleObject) {
  SetField(battleId, "hicircle_width", 1000);
  SetField(battleId, "hicircle_width_max", 1000);
  Call("hicircle_set", {120, 80});
  EXPECT_EQ(Field(battleId, "hicircle_state").Real(), 1);
  EXPECT_EQ(Field(battleId, "hicircle_x").Real(), 120);
  EXPECT_EQ(Field(battleId, "hicircle_y").Real(), 80);
  // 48 is the target width when none is passed.
  EXPECT_EQ(Field(battleId, "hicircle_width_dest").Real(), 48);
  EXPECT_EQ(Field(battleId, "hicircle_width").Real(), 1000);  // closes in from its current size
  Call("hicircle_set", {10, 20, 64});
  EXPECT_EQ(Field(battleId, "hicircle_width_dest").Real(), 64);
  // Kept apart from the maximum of 1000, so that a jump to the full width can be told from a width
  // left alone.
  SetField(battleId, "hicircle_width", 300);
  // Left out, 0 and 2 all leave the width to change gradually. Of the values tried, just true
  // jumps to the maximum, so a nonzero number must not be taken for it.
  for (const Value& instant : {Value(), Value(0), Value(2)}) {
    if (instant.IsUndefined()) {
      Call("hicircle_reset", {});
    } else {
      Call("hicircle_reset", {instant});
    }
    EXPECT_EQ(Field(battleId, "hicircle_state").Real(), 2);
    EXPECT_EQ(Field(battleId, "hicircle_width").Real(), 300);
  }
  Call("hicircle_reset", {true});
  EXPECT_EQ(Field(battleId, "hicircle_width").Real(), 1000);

  Call("hidot_set", {1, 2, 3, 4});
  // A running time other than 0, so that the 0 read after the second hidot_set proves a restart.
  SetField(battleId, "hidots_time", 33);
  Call("hidot_reset", {});
  EXPECT_FALSE(Field(battleId, "hidots_enabled").Truth());
  EXPECT_EQ(Field(battleId, "hidots_x2").Real(), 3);  // the end points stay
  Call("hidot_set", {5, 6, 7, 8});
  EXPECT_TRUE(Field(battleId, "hidots_enabled").Truth());
  EXPECT_EQ(Field(battleId, "hidots_time").Real(), 0);
  EXPECT_EQ(Field(battleId, "hidots_y2").Real(), 8);
}

TEST_F(ScriptTables, AParallaxPieceTakesItsLayersRowAndSchedulesTheNextByTheScenesSpeed) {
  Value sizes = game_test::CallBuiltin("array_create", {9, 256});
  // Layer 5 gets a size of its own because a piece without a passed x starts one size left of 0:
  // here at -128, the others at -256.
  game_test::CallBuiltin("array_set", {sizes, 5, 128});
  SetField(bg, "parallax_size", sizes);
  SetField(bg, "parallax_time", game_test::CallBuiltin("array_create", {9, 0}));
  // Where no interval is drawn, next fits size * speed / ispeed, rounded: 128 * 0.5 / 3 = 21.3
  // gives 21, and 256 * 0.3 / 3 = 25.6 gives 26. A speed of 0 gives 0. The piece's hspeed is
  // ispeed * speed, as in 3 * 0.5 = 1.5.
  const struct {
    int32_t layer;
    double speed;
    Value x;           // undefined: not passed
    double randomAnswer;  // the interval (irandom_range) or the variant (choose); -1: none drawn
    const char* sprite;   // by name; null: by number
    int32_t spriteNumber;
    double px, py, ispeed, hspeed, depth, next;
  } kCases[] = {
      {0, 1, Value(), -1, nullptr, 37, -256, 0, 1, 1, 10, 256},
      {5, 0.5, Value(), -1, nullptr, 768, -128, 213, 3, 1.5, 5, 21},
      {1, 0.3, Value(), 2, "spr_bgkohler_wall_2", 0, -256, 80, 3, 0.9, 9, 26},
      {8, 1, Value(), 3, "spr_bgkohler_rocks_3", 0, -256, 270, 5, 5, 2, 200},
      {2, 1, 40, 50, nullptr, 193, 40, 0, 3, 3, 8, 50},
      {7, 0, Value(), -1, nullptr, 79, -256, 230, 3, 0, 3, 0},
  };
  for (const auto& c : kCases) {
    SetField(bg, "parallax_speed", c.speed);
    if (c.randomAnswer >= 0) {
      if (c.sprite != nullptr) {
        run->Random().Choose(c.randomAnswer);
        // Layer 8 draws twice, a variant and an interval, so it needs a second queued answer; that
        // 200 is the row's next.
        if (c.layer == 8) run->Random().Irandom(200);
      } else {
        run->Random().Irandom(c.randomAnswer);
      }
    }
    // Clears the previous row's piece, so the one instance found below is this row's.
    DestroyAll(33);
    if (c.x.IsUndefined()) {
      Call("parallax_spawn_object", {c.layer}, Object(bg));
    } else {
      Call("parallax_spawn_object", {c.layer, c.x}, Object(bg));
    }
    // An answer left in the queue would mean the script drew less often than the row says, and it
    // would leak into the next row.
    EXPECT_EQ(run->Random().Pending(), 0u) << c.layer;
    ASSERT_EQ(run->Instances(33).size(), 1u);
    const Value piece = InstanceValue(run->Instances(33).front());
    const Value sprite = c.sprite != nullptr ? Sprite(c.sprite) : Value(c.spriteNumber);
    // asset_get_index gives -1 for an unknown name; without this check a misspelt sprite could
    // match a piece that has -1 too.
    EXPECT_GE(sprite.Real(), 0) << c.layer;
    EXPECT_EQ(Field(piece, "sprite").Real(), sprite.Real()) << c.layer;
    EXPECT_EQ(Field(piece, "x").Real(), c.px) << c.layer;
    EXPECT_EQ(Field(piece, "y").Real(), c.py) << c.layer;
    EXPECT_EQ(Field(piece, "ispeed").Real(), c.ispeed) << c.layer;
    EXPECT_NEAR(Field(piece, "hspeed").Real(), c.hspeed, 1e-6) << c.layer;  // a float of the instance
    EXPECT_EQ(Field(piece, "depth").Real(), c.depth) << c.layer;
    EXPECT_EQ(battle::At(Field(bg, "parallax_time"), c.layer).Real(), c.next) << c.layer;
  }
  // The scattered layer's intervals are drawn between their bounds, both included.
  SetField(bg, "parallax_speed", 1);
  // Nothing is queued for these calls, so the intervals come from the generator itself and are
  // held to their range, not to exact values.
  for (int32_t i = 0; i < 40; ++i) {
    Call("parallax_spawn_object", {8}, Object(bg));
    const double next = battle::At(Field(bg, "parallax_time"), 8).Real();
    EXPECT_TRUE(next >= 20 && next <= 200) << next;
  }
  EXPECT_TRUE(Call("parallax_spawn_object", {9}, Object(bg)).IsUndefined());  // no such layer: nothing made
}

TEST_F(ScriptTables, TheEffectAnchorOfTheHeroAsAnOpponentIsFixed) {
  // The anchor maps are keyed by name, so two fleets would share the hero's entry, 120 from the
  // setup. Side 1 therefore gets the fixed 305 when its name is the hero's, and the map's value
  // for another name, as slime shows below.
  run->SetGlobal("g_character_name", Array({"fleet", "fleet"}));
  const Value map = run->Global("g_character_VFX_x");
  const double hero = game_test::CallBuiltin("ds_map_find_value", {map, "fleet"}).Real();
  EXPECT_EQ(Call("get_character_x", {1}).Real(), 305);
  EXPECT_EQ(Call("get_character_x", {0}).Real(), hero);
  // Guards the checks above: if the map held 305 as well, they could not tell the fixed place from
  // a lookup.
  EXPECT_NE(hero, 305);
  run->SetGlobal("g_character_name", Array({"fleet", "slime"}));
  EXPECT_EQ(Call("get_character_x", {1}).Real(),
            game_test::CallBuiltin("ds_map_find_value", {map, "slime"}).Real());
}

}  // namespace
}  // namespace effects_test
