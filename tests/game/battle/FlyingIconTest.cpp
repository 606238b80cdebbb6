// The flying icon on the running battle: hidden for its first steps, then along its curve to its
// target, and what each kind does when it arrives.
#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// Creates flying icons at a fixed start, steps the battle, and checks the wait, the flight and
// what happens on arrival. The sprite given to the icon after its creation selects the kind, and
// spd sets how many steps the flight takes. Scripts that would change the inventory or a
// character's animation are logged instead, so the tests read the arrival from those logs, from
// the die or effect it touches, and from whether the icon still exists.
constexpr int32_t kObjFlyingIcon = 64;

class FlyingIcon : public DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    if (!run) return;
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"inv_delete">();
    run->LogInsteadOf<"set_anim_state">();
  }
  Value Icon(int32_t sprite) {
    const Value icon = game_test::CallScript(Script("instance_create"), {40, 100, kObjFlyingIcon});
    // Set after the Create event has run, so what depends on the sprite is decided in later steps.
    SetField(icon, "sprite_index", sprite);
    return icon;
  }
};

TEST_F(FlyingIcon, ItWaitsTenStepsHiddenThenFliesToItsTargetInThirtyFour) {
  const Value icon = Icon(599 + 1);  // no arrival effect of its own
  EXPECT_EQ(F(icon, "spd"), 0.03);
  EXPECT_EQ(F(icon, "target_x"), 310);
  EXPECT_EQ(F(icon, "target_y"), 180);
  EXPECT_TRUE(Field(icon, "curve") == Global("g_AI_pick_curve"));
  run->Frames(9);
  EXPECT_FALSE(Field(icon, "visible").Truth());
  EXPECT_EQ(F(icon, "time"), 0) << "still";
  // The tenth frame both shows the icon and is the first step of its flight, at the start of the
  // curve, hence x is still 40.
  run->Frames(1);
  EXPECT_TRUE(Field(icon, "visible").Truth());
  EXPECT_EQ(F(icon, "x"), 40) << "the curve starts at its start";
  double lastX = 40;
  // With spd 0.03 the time is 33 * 0.03 = 0.99 after step 33, just short of the end, and step 34
  // passes 1.
  for (int32_t step = 2; step <= 33; ++step) {
    run->Frames(1);
    ASSERT_TRUE(Exists(icon)) << step;
    EXPECT_GE(F(icon, "x"), lastX);
    lastX = F(icon, "x");
  }
  EXPECT_GT(lastX, 290);
  run->Frames(1);
  EXPECT_FALSE(Exists(icon)) << "arrived on its 34th step";
}

TEST_F(FlyingIcon, TheVoracityIconStrikesItsDieAndTheGemIconWearsTheGem) {
  const Value die = Die(kHero, 0, 3);
  const Value voracity = Icon(599);
  SetField(voracity, "voracity_target_id", die);
  // At 0.5 the flight takes two steps, the tenth and eleventh frames, so 11 frames bring both
  // icons home.
  SetField(voracity, "spd", 0.5);
  const Value gem = Icon(50);
  SetField(gem, "spd", 0.5);
  run->Frames(11);
  EXPECT_FALSE(Exists(voracity));
  EXPECT_FALSE(Exists(gem));
  // This is the link into the die's voracity chain: the icon arms alarm 6, which hides the die.
  EXPECT_EQ(run->Alarm(Instance(die), 6), 6);
  EXPECT_EQ(CallsOf("vfx_create").back().args.at(2).Real(), 763);
  EXPECT_EQ(CallsOf("sound_play").back().args.at(0).Real(), 136);
  EXPECT_EQ(CallsOf("decrease_gem_dur").size(), 1u) << "once, for the gem icon only";
}

TEST_F(FlyingIcon, AnItemsIconTakesItsItemWhenItShowsAndStaysForItsEffect) {
  run->OverrideScript("ksl_Script_vfx_create", nullptr);  // the item effect is made for real
  const Value button = Make(kObjInvBtn);
  // The alignment and type of the button are what the icon passes to inv_delete, and what the item
  // effect later carries as inv_alignment and inv_type.
  SetField(button, "alignment", 6);
  SetField(button, "type", 2);
  const Value pointer = Make(kObjGreedPointer);
  run->SetGlobal("attack_buff", false);
  const Value icon = Icon(146);
  SetField(icon, "item", true);
  SetField(icon, "parent_obj", button);
  SetField(icon, "rarity", 1);
  SetField(icon, "spd", 0.5);
  run->Frames(10);
  ASSERT_EQ(CallsOf("inv_delete").size(), 1u) << "as soon as it shows";
  EXPECT_EQ(CallsOf("inv_delete")[0].args.at(0).Real(), 6);
  EXPECT_EQ(CallsOf("inv_delete")[0].args.at(1).Real(), 2);
  EXPECT_FALSE(Exists(pointer)) << "the greed's pointers go with it";
  run->Frames(1);
  std::vector<CInstance*> effects;
  for (CInstance* fx : run->Instances(96)) {
    // Other effects may share object 96, so the item's own is told apart by its sprite, 970.
    if (run->Variable(fx, "sprite_index").Real() == 970) effects.push_back(fx);
  }
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(run->Variable(effects[0], "sprite_index").Real(), 970);
  EXPECT_EQ(run->Variable(effects[0], "inv_alignment").Real(), 6);
  EXPECT_EQ(run->Variable(effects[0], "inv_type").Real(), 2);
  // The icon keeps stepping at its target, but makes no second effect.
  const double first = run->Variable(effects[0], "id").Real();
  // Comparing ids catches a second effect even if the first had already gone, which a count of one
  // would miss.
  for (int32_t i = 0; i < 20; ++i) {
    run->Frames(1);
    for (CInstance* fx : run->Instances(96)) {
      if (run->Variable(fx, "sprite_index").Real() == 970) {
        EXPECT_EQ(run->Variable(fx, "id").Real(), first);
      }
    }
  }
  EXPECT_TRUE(Exists(icon));
  EXPECT_TRUE(CallsOf("set_anim_state").empty());
  // The icon outstays its arrival on frame 11 by 21 frames and goes on frame 32. The attack
  // animation is asked for at that moment, not on arrival.
  run->Frames(1);
  EXPECT_FALSE(Exists(icon));
  ASSERT_EQ(CallsOf("set_anim_state").size(), 1u);
  EXPECT_EQ(CallsOf("set_anim_state")[0].args.at(0).Real(), 1);
  EXPECT_STREQ(CallsOf("set_anim_state")[0].args.at(1).Text(), "_attack");
}

TEST_F(FlyingIcon, AnItemsIconDrawsInItsRaritysBorder) {
  const Value icon = Icon(146);
  SetField(icon, "item", true);
  SetField(icon, "rarity", 2);
  SetField(icon, "visible", true);
  // A speed of 0 holds the icon at its start, so its draws can be found by position. Setting
  // visible by hand skips the ten-step wait.
  SetField(icon, "spd", 0);
  run->Frames(1);
  std::vector<DrawRecord> draws;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
    // A small box around the start at 40, 100 leaves out the rest of the screen. It reaches left
    // and up because the border is drawn 3 pixels to the left, at 37.
    if (d.record.x >= 36 && d.record.x <= 40 && d.record.y >= 97 && d.record.y <= 100) draws.push_back(d.record);
  }
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sprite, game_test::CallScript(Script("get_items_border"), {2}).Int());
  EXPECT_EQ(draws[0].x, 37);
  // The border has to come first in the frame, or it would be painted over the icon.
  EXPECT_STREQ(draws[1].call, "draw_self");
  EXPECT_EQ(draws[1].sprite, 146);
}

}  // namespace
}  // namespace battle_test
