// What a die draws, read from the draw recorder of the running battle: the body through the dice
// palette shader (set for the body, reset before the face), the face by name, the overlays in
// their order, the drop targets' tint, and the preview dice of the Draw End.
#include <string>

#include "tests/game/battle/DiceTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace battle_test {
namespace {

using namespace battle;

constexpr int32_t kAtX = 400, kAtY = 200;
// The recorder gives the index of the shader set during a draw, and -1 when none is set.
constexpr int32_t kPaletteShader = 3;

// Each test lays a die at one fixed point, runs a frame and compares what the recorder saw around
// that point, in drawing order. The lists are compared whole, so an additional draw fails as
// surely as a lacking one. That needs a point where nothing else draws, and one die there at a
// time.
class DieDraw : public DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    if (!run) return;
    // Dice draw nothing while the battle's display is hidden, so it has to be on before the first
    // frame.
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("can_discard", 0);
  }
  // A die at the place the test reads, still (its Step moves nothing).
  Value StillDie(int32_t side, int32_t colour, int32_t value) {
    const Value die = Die(side, colour, value);
    // Place and home are the same, so the die has no way to go and stays where DrawnThere looks.
    for (const char* f : {"x", "xnest"}) SetField(die, f, kAtX);
    for (const char* f : {"y", "ynest"}) SetField(die, f, kAtY);
    return die;
  }
  // The die's own draws at its place (or one pixel off, the numerals' shadows) in the last frame;
  // not the shadow the battle draws under it.
  std::vector<DrawRecord> DrawnThere() const {
    // The battle draws these shadows at nearly the same place as the die, so position alone would
    // not keep them out.
    const int32_t shadows[] = {Sprite("spr_die_shadow"), Sprite("spr_die_shadow_reroll")};
    std::vector<DrawRecord> out;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == shadows[0] || d.record.sprite == shadows[1]) continue;
      // The margin of four pixels takes in the offset draws of a numeral or an overlay.
      if (d.record.x >= kAtX - 4 && d.record.x <= kAtX + 4 && d.record.y >= kAtY - 4 && d.record.y <= kAtY + 4) {
        out.push_back(d.record);
      }
    }
    return out;
  }
  // Looked up by name, so that the expected lists do not depend on the order of the sprites in the
  // data.
  static int32_t Sprite(const std::string& name) {
    return game_test::CallBuiltin("asset_get_index", {name.c_str()}).Int();
  }
  static std::vector<int32_t> Sprites(const std::vector<DrawRecord>& draws) {
    std::vector<int32_t> out;
    for (const DrawRecord& d : draws) out.push_back(d.sprite);
    return out;
  }
};

// The palette shader recolours the body only; a face drawn with it still set would be recoloured
// as well. While a die rerolls, two faces are drawn, the old and the appearing one: value 3 gives
// face 3 and then 4, and the reroll without update gives 2 and 2. The frozen body has its own
// colours and uses no shader, and value 0 leaves the body alone.
TEST_F(DieDraw, EachStateDrawsItsBodyThroughThePaletteAndItsFace) {
  const struct {
    const char* what;
    const char* state;
    int32_t value;
    std::vector<std::string> sprites;  // body, then the faces
    bool palette;
  } kCases[] = {
      {"an idle die", "", 3, {"spr_die_degrade", "spr_die_3"}, true},
      {"a rerolling die and its rising face", "_reroll", 3, {"spr_die_reroll", "spr_die_3_reroll", "spr_die_4_reroll_appear"}, true},
      {"a reroll that keeps its face", "_reroll_no_update", 2, {"spr_die_reroll", "spr_die_2_reroll", "spr_die_2_reroll_appear"}, true},
      {"a frozen die in its own colours", "_frozen", 5, {"spr_die_frozen", "spr_die_5_frozen"}, false},
      {"a die of no value", "", 0, {"spr_die_degrade"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Value die = StillDie(kHero, 1, c.value);
    if (*c.state) {
      game_test::CallScript(Script("die_anim"), {c.state}, Self(die));
      SetField(die, "value", c.value);  // the reroll no-update keeps the face it had
    }
    run->Frames(1);
    const std::vector<DrawRecord> draws = DrawnThere();
    std::vector<int32_t> expected;
    for (const std::string& name : c.sprites) expected.push_back(Sprite(name));
    // An assertion that stops the test, since draws[0] below needs at least one record.
    ASSERT_EQ(Sprites(draws), expected);
    EXPECT_STREQ(draws[0].call, "draw_sprite");
    EXPECT_EQ(draws[0].shader, c.palette ? kPaletteShader : -1);
    for (size_t i = 1; i < draws.size(); ++i) EXPECT_EQ(draws[i].shader, -1) << "reset after the body";
    // The next case uses the same point, and two dice there would mix their draws.
    game_test::CallBuiltin("instance_destroy", {die});
  }
}

TEST_F(DieDraw, AnAnchoredBaseDieShowsItsNumeralOnItsShadow) {
  const Value die = StillDie(kHero, 2, 4);
  SetField(die, "anchored", true);
  run->Frames(1);
  const std::vector<DrawRecord> draws = DrawnThere();
  const int32_t numeral = Sprite("spr_die_4_arabic_degrade");
  ASSERT_EQ(Sprites(draws), (std::vector<int32_t>{Sprite("spr_die_degrade"), numeral, numeral}));
  // The numeral is drawn twice: first one pixel to the right in the dark tone of the die's colour,
  // then at its own place on top of that.
  EXPECT_EQ(draws[1].x, kAtX + 1);
  EXPECT_EQ(draws[1].colour, uint32_t(battle::At(Global("g_dk_dice_colors"), 2).Real()));
  EXPECT_EQ(draws[2].x, kAtX);
}

TEST_F(DieDraw, TheOverlaysOfAnIdleDieDrawInTheirOrderAndGoWhileItIsHeld) {
  g_gem = 7;  // the yellow-eating gem smokes a yellow die in the tray
  const Value die = StillDie(kHero, 4, 3);
  SetField(die, "stamina_time", 6);
  SetField(die, "locked", true);
  SetField(die, "lock_time", 1);
  SetField(die, "fishnet", true);
  run->Frames(1);
  const int32_t body = Sprite("spr_die_degrade"), face = Sprite("spr_die_3");
  // Sprites drawn later lie on top, so this order is what the player sees. Of the four overlays
  // only 324 remains while the die is held.
  EXPECT_EQ(Sprites(DrawnThere()), (std::vector<int32_t>{body, face, 324, 286, 861, 120}));
  // The frame that draws the overlays also moves their counters on by one, as lock_time shows,
  // going from 1 to 2.
  EXPECT_EQ(F(die, "smoke_time"), 1);
  EXPECT_EQ(F(die, "lock_time"), 2);
  EXPECT_EQ(F(die, "fishnet_time"), 1);
  SetField(die, "dragged", true);
  // Without the move the held die would go to wherever the pointer was, outside the area that is
  // read.
  run->MouseMove(kAtX, kAtY);  // the held die follows the pointer
  run->Frames(1);
  EXPECT_EQ(Sprites(DrawnThere()), (std::vector<int32_t>{body, face, 324}));
  SetField(die, "dragged", false);
  run->SetGlobal("can_discard", 1);
  SetField(die, "alignment", kEnemy);
  run->Frames(1);
  const std::vector<int32_t> enemys = Sprites(DrawnThere());
  ASSERT_FALSE(enemys.empty());
  // Only the last sprite is checked: the mark lies over everything else drawn on the die.
  EXPECT_EQ(enemys.back(), 448) << "an enemy die the hero may take";
}

TEST_F(DieDraw, TheLockAndTheNetCloseAndOpen) {
  const Value die = StillDie(kHero, 0, 2);
  SetField(die, "locked", true);
  SetField(die, "lock_time", 1);
  run->Frames(30);
  // Thirty frames from 1 would reach 31 if the count did not stop at 21.
  EXPECT_EQ(F(die, "lock_time"), 21) << "closed, it holds";
  SetField(die, "lock_opening", true);
  run->Frames(30);
  EXPECT_FALSE(Field(die, "locked").Truth()) << "opened to its last frame, the lock is gone";

  SetField(die, "fishnet", true);
  SetField(die, "fishnet_time", 4);
  SetField(die, "fishnet_inc", -1);
  // Four frames at -1 bring the count from 4 to 0, and there the net is taken off.
  run->Frames(4);
  EXPECT_FALSE(Field(die, "fishnet").Truth());
}

TEST_F(DieDraw, WhatDrawsNothing) {
  const Value delayed = StillDie(kHero, 0, 2);
  SetField(delayed, "spawn_delay", 5);
  // The lock would have an overlay of its own, so an empty list shows that the overlays are held
  // back along with the body.
  SetField(delayed, "locked", true);
  run->Frames(1);
  EXPECT_TRUE(DrawnThere().empty()) << "a delayed die";
  // Each cause is cleared before the next is set, so that each empty result has a single
  // explanation.
  SetField(delayed, "spawn_delay", 0);
  SetField(delayed, "hidden", true);
  run->Frames(1);
  EXPECT_TRUE(DrawnThere().empty()) << "a hidden die";
  SetField(delayed, "hidden", false);
  game_test::HideTheBattleInterface(*run);
  run->Frames(1);
  EXPECT_TRUE(DrawnThere().empty()) << "the battle's display hidden";
}

// A target draws one tinted sprite and neither body nor face. The die has colour 1, which DEF
// takes and ATK does not. The tint is written 0xBBGGRR, so C59C9B has more blue than red.
TEST_F(DieDraw, ADropTargetIsWhiteWhereTheColourFitsAndGreyBlueElsewhere) {
  for (const auto& [nest, colour] : {std::pair{kDef, 0xFFFFFFu}, std::pair{kAtk, 0xC59C9Bu}}) {
    const Value target = StillDie(kHero, 1, 0);
    SetField(target, "target", true);
    SetField(target, "nest", nest);
    run->Frames(1);
    const std::vector<DrawRecord> draws = DrawnThere();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].sprite, 819);
    EXPECT_EQ(draws[0].colour, colour);
    game_test::CallBuiltin("instance_destroy", {target});
  }
}

TEST_F(DieDraw, APreviewDieDrawsInTheDrawEndEvenWithTheBattleHidden) {
  // An ordinary die would draw nothing now, so what is recorded comes from the preview's own path.
  // It still sets the shader for the body and resets it before the face.
  game_test::HideTheBattleInterface(*run);
  const Value preview = StillDie(kHero, 3, 6);
  SetField(preview, "colorblind", true);
  run->Frames(1);
  // Set by the frame itself; the test gives the die no depth.
  EXPECT_EQ(F(preview, "depth"), -10000002);
  const std::vector<DrawRecord> draws = DrawnThere();
  ASSERT_EQ(Sprites(draws), (std::vector<int32_t>{Sprite("spr_die_degrade"), Sprite("spr_die_6")}));
  EXPECT_EQ(draws[0].shader, kPaletteShader);
  EXPECT_EQ(draws[1].shader, -1);
}

TEST_F(DieDraw, ADieWithoutAnAnimationSpeedShowsItsFirstFrame) {
  const Value die = StillDie(kHero, 0, 2);
  game_test::CallScript(Script("die_anim"), {"_spawn"}, Self(die));
  // A frame other than 0 is needed here: the record has to show 0 because the speed is 0, not
  // because the animation has just begun.
  SetField(die, "frame", 5);
  SetField(die, "anim_speed", 0);
  run->Frames(1);
  const std::vector<DrawRecord> draws = DrawnThere();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].frame, 0);
  // A speed of 0 must not raise a script error either, which the drawn frame alone would not
  // reveal.
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace battle_test
