// The effect object obj_fx over the frames of a running battle room: hand-overs of a short queue,
// still and looping effects, dice held and released into their nests, the greed's trade offer and
// the drawing with the scene offset and the die's label.
#include "tests/game/effects/EffectsTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace effects_test {
namespace {

RValue* DropRowTen(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return battle_test::Answer(result, 10);
}

class EffectObject : public EffectsRun {
 protected:
  void SetUp() override {
    EffectsRun::SetUp();
    if (!run) return;
    SetField(bg, "ext_bg_enabled", false);
  }
  std::vector<Value> Dice() const {
    std::vector<Value> out;
    for (CInstance* i : run->Instances(kObjDie)) out.push_back(InstanceValue(i));
    return out;
  }
  // Frames until the instance is gone (at most `limit`); the number run.
  int32_t FramesUntilGone(const Value& instance, int32_t limit = 300) {
    int32_t n = 0;
    while (n < limit && battle_test::Exists(instance)) {
      run->Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(EffectObject, AOnePairQueueHandsOverOnceWithNoIcon) {
  const Value smoke = Sprite("spr_buff_3_smoke_0");
  const Value first = Call("vfx_create", {200, 100, smoke, 2, -1});
  const Value queue = game_test::CallBuiltin("ds_queue_create", {});
  game_test::CallBuiltin("ds_queue_enqueue", {queue, Sprite("spr_buff_3_smoke_1"), 3});
  SetField(first, "vfx_stack", queue);
  SetField(first, "vfx_stat", 3);
  const double frames = game_test::CallBuiltin("sprite_get_number", {smoke}).Real();
  run->Frames(int32_t(frames * 2));  // the step on which frame reaches len - 1
  const std::vector<Value> now = Effects();
  ASSERT_EQ(now.size(), 2u);
  const Value next = now.back();
  EXPECT_EQ(SpriteName(Field(next, "sprite_index")), "spr_buff_3_smoke_1");
  EXPECT_EQ(Field(next, "anim_speed").Real(), 3);
  EXPECT_EQ(Field(next, "image_xscale").Real(), -1);
  EXPECT_EQ(Field(next, "depth").Real(), 4);
  EXPECT_EQ(Field(next, "vfx_stack").Real(), -1);
  EXPECT_EQ(Field(next, "vfx_stat").Real(), -1);
  EXPECT_FALSE(game_test::CallBuiltin("ds_exists", {queue, 4}).Truth());
  run->Frames(1);
  EXPECT_FALSE(battle_test::Exists(first));  // ends the step after its hand-over
  FramesUntilGone(next);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(EffectObject, StillAndLoopingEffectsStay) {
  const Value still = Call("vfx_create", {10, 10, Sprite("spr_buff_3"), 0});
  EXPECT_EQ(Field(still, "frame").Real(), 1);
  EXPECT_EQ(Field(still, "image_xscale").Real(), 1);
  const Value leftover = Call("vfx_create", {20, 20, 889, 6});
  SetField(leftover, "depth", 10);
  // The leftover is animated by its drawing: 6 steps per image, round its 8 images and again.
  std::vector<int32_t> images;
  for (int32_t n = 0; n < 200; ++n) {
    run->Frames(1);
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == 889) images.push_back(d.record.frame);
    }
  }
  ASSERT_EQ(images.size(), 200u);
  // Its frame counter starts at -1 (image 0, truncated) and counts up as it draws; the drawing
  // takes the image index round the sprite.
  for (size_t n = 0; n < images.size(); ++n) EXPECT_EQ(images[n] % 8, (int32_t(n) - 1) / 6 % 8) << n;
  EXPECT_TRUE(battle_test::Exists(still));
  EXPECT_EQ(Field(still, "frame").Real(), 1);
  EXPECT_TRUE(battle_test::Exists(leftover));
}

TEST_F(EffectObject, TheTradeOfferFillsTheSpoilsAndHoldsOnItsThirteenthImage) {
  run->OverrideScript("ksl_Script_generate_item_drop", DropRowTen);
  run->SetGlobal("g_greed_trading", false);
  run->SetGlobal("g_paused", true);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  const double xstep = run->Global("g_inv_xstep").Real();
  std::vector<Value> buttons;
  for (int32_t type : {2, 0, 4, 1}) {
    const Value b = battle_test::Make(kObjInvBtn);
    SetField(b, "alignment", 1);
    SetField(b, "type", type);
    buttons.push_back(b);
  }
  const Value other = battle_test::Make(kObjInvBtn);
  SetField(other, "alignment", 2);
  SetField(other, "x", 5);
  const Value offer = Call("vfx_create", {240, 100, 914, 3});
  SetField(offer, "depth", 0);
  run->Frames(36);
  EXPECT_FALSE(run->Global("g_greed_trading").Truth());
  run->Frames(1);  // frame 36 = 12 × 3
  EXPECT_TRUE(run->Global("g_greed_trading").Truth());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_EQ(battle::At(run->Global("g_inv_size"), 1).Real(), 4);
  const Value spoils = Call("get_inv", {1});
  for (int32_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(battle::At(spoils, slot, 0).Real(), slot < 3 ? 10 : 74) << slot;
  }
  for (const Value& b : buttons) {
    const double type = Field(b, "type").Real();
    EXPECT_EQ(Field(b, "x").Real(), (type < 3 ? 66 : 145) + 160 + type * xstep) << type;
    EXPECT_EQ(Field(b, "y").Real(), 136);
  }
  EXPECT_EQ(Field(other, "x").Real(), 5);
  EXPECT_EQ(Field(control, "gp_current_btn").Real(), buttons[1].Real());  // type 0: the leftmost
  EXPECT_EQ(Field(offer, "anim_speed").Real(), 0);
  EXPECT_EQ(Field(offer, "last_frame").Real(), 12);
  run->Frames(100);
  EXPECT_TRUE(battle_test::Exists(offer));
}

TEST_F(EffectObject, ADieHoldsOnImageSeventeenUntilReleasedUnlessDraftedOrFromAPoint) {
  const struct {
    bool draft, fromPoint, held;
  } kCases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : kCases) {
    run->SetGlobal("draft", c.draft);
    const Value die = c.fromPoint ? Call("dice_vfx_spawn_from_pos", {100, 120, 0, 2, 3})
                                  : Call("dice_vfx_spawn", {0, 0, 2, 3});
    run->Frames(17 * 3 + 1);
    EXPECT_EQ(Field(die, "anim_speed").Real() == 0, c.held) << c.draft << c.fromPoint;
    if (c.held) {
      EXPECT_EQ(Field(die, "last_frame").Real(), 17);
      run->Frames(60);
      EXPECT_TRUE(battle_test::Exists(die));
      SetField(die, "anim_speed", 3);  // the battle hands out the granted dice
    }
    EXPECT_LE(FramesUntilGone(die), 60) << c.draft << c.fromPoint;
  }
  EXPECT_EQ(Dice().size(), 3u);
}

TEST_F(EffectObject, ADieGoesToTheNestOfItsColourOrItsPlaceAndShiftsOnTheEnemysSide) {
  SetField(bg, "ext_bg_enabled", true);
  SetField(bg, "bg_x", 4);
  SetField(bg, "bg_y", 2);
  const struct {
    double colour;
    Value secondary;
    int32_t side;
    double nest, shift;
  } kCases[] = {
      {2, false, 0, 2, 0},  {5, false, 0, 0, 0}, {4, 1, 0, 1, 0},  // side 0: never shifted
      {6, 2, 1, 2, 0},                                            // the first of nest 2 on side 1
      {2, false, 1, 2, 17}, {2, 1, 1, 2, 34},                     // one step per die before it
      {1, false, 1, 1, 0},                                        // another nest: no shift
  };
  for (const auto& c : kCases) {
    const Value fx = Call("vfx_create", {150, 130, 733, 3});
    SetField(fx, "is_dice_VFX", true);
    SetField(fx, "color", c.colour);
    SetField(fx, "value", 5);
    SetField(fx, "player", c.side);
    SetField(fx, "secondary", c.secondary);
    SetField(fx, "from_tempt", true);
    const size_t before = Dice().size();
    game_test::CallBuiltin("instance_destroy", {fx});
    ASSERT_EQ(Dice().size(), before + 1);
    const Value die = Dice().back();
    EXPECT_EQ(Field(die, "nest").Real(), c.nest) << c.colour;
    EXPECT_EQ(Field(die, "alignment").Real(), c.side);
    EXPECT_EQ(Field(die, "color").Real(), c.colour);
    EXPECT_EQ(Field(die, "value").Real(), 5);
    EXPECT_EQ(Field(die, "start_x").Real(), 146);
    EXPECT_EQ(Field(die, "start_y").Real(), 130 - 47 - 2);
    EXPECT_EQ(Field(die, "target_x").Real(), Field(die, "xnest").Real() + c.shift) << c.colour << " " << c.side;
    EXPECT_EQ(Field(die, "target_y").Real(), Field(die, "ynest").Real());
    EXPECT_TRUE(Field(die, "from_buff").Truth());
    EXPECT_FALSE(Field(die, "init").Truth());
  }
}

// The die's label: an outlined text at the die's place.
bool IsDieLabel(const game_test::LoggedCall& call) {
  return call.name == "draw_text_outline" && call.args.size() > 4 && call.args[0].Real() == 190;
}

TEST_F(EffectObject, DrawingFollowsTheSceneOutsideTheMapAndShowsTheDiesLabelInItsSecondHalf) {
  run->LogInsteadOf<"draw_text_outline">();
  HoldSceneOffset(10, 5);
  SetField(bg, "ext_bg_enabled", true);
  run->SetGlobal("g_battle_ui_visible", true);
  const Value die = Call("dice_vfx_spawn_from_pos", {200, 150, 0, 4, 3});
  const Value sign = Call("vfx_create", {60, 70, 152, 3});  // drawn at its own place
  const double images = game_test::CallBuiltin("sprite_get_number", {733}).Real();
  std::vector<int32_t> labelled;
  for (int32_t frame = 1; frame <= int32_t(images) * 3 - 1; ++frame) {
    run->Frames(1);
    int32_t dieImage = -1;
    bool label = false;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == 733) {
        dieImage = d.record.frame;
        EXPECT_EQ(d.record.x, 190);
        EXPECT_EQ(d.record.y, 145);
      }
      if (d.record.sprite == 152 && frame == 1) {
        EXPECT_EQ(d.record.x, 60);
        EXPECT_EQ(d.record.y, 70);
      }
    }
    // The battle's name plates are outlined too: the die's label is the outline at its place.
    for (const game_test::LoggedCall& call : run->Calls()) label |= IsDieLabel(call);
    if (label) labelled.push_back(dieImage);
    if (label) break;
  }
  // The label shows from the first image past the half.
  ASSERT_FALSE(labelled.empty());
  EXPECT_GT(labelled.front() / images, 0.5);
  EXPECT_LE((labelled.front() - 1) / images, 0.5);
  const auto outlines = run->Calls();
  for (const game_test::LoggedCall& call : outlines) {
    if (!IsDieLabel(call)) continue;
    EXPECT_STREQ(call.args.at(4).Text(), "+3");
  }
  // Hidden battle UI: nothing drawn.
  game_test::HideTheBattleInterface(*run);
  run->Frames(1);
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    EXPECT_NE(d.record.sprite, 733);
    EXPECT_NE(d.record.sprite, 152);
  }
  (void)sign;
}

}  // namespace
}  // namespace effects_test
