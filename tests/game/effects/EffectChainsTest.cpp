// The effect chains as they play over the frames of a running battle room: the three smoke stages
// with the stat's icon, the dice effects of one to three dice, and the one-shot ofx.
#include <map>

#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

// Adds a helper to the shared fixture that turns a running chain into a list of (frame, sprite)
// pairs, so that order and timing can be checked together.
class EffectChains : public EffectsRun {
 protected:
  // Runs frames until no effect is left (at most `limit`); each effect's sprite name with the
  // frame it was first seen in, in the order they appeared.
  std::vector<std::pair<int32_t, std::string>> PlayOut(int32_t limit = 400) {
    std::vector<std::pair<int32_t, std::string>> seen;
    // Keyed by the effect's numeric value. Effects alive at the call are marked first, so the list
    // holds only the ones that appear later; a value not met yet reads as false through
    // operator[].
    std::map<double, bool> known;
    for (const Value& fx : Effects()) known[fx.Real()] = true;
    // One frame at a time, so the recorded number is exact; frame 1 is the first one run after the
    // call. Reaching the limit isn't reported: the caller just gets what was seen so far.
    for (int32_t frame = 1; frame <= limit && !Effects().empty(); ++frame) {
      run->Frames(1);
      for (const Value& fx : Effects()) {
        if (known[fx.Real()]) continue;
        known[fx.Real()] = true;
        seen.emplace_back(frame, SpriteName(Field(fx, "sprite_index")));
      }
    }
    return seen;
  }
};

// The first argument is the side and the second the stat. With stat 3 the sprites carry that
// number, a third argument of false selects the debuff set, and a stat of -1 or none at all gives
// the dice smokes without an icon.
TEST_F(EffectChains, AStatBuffPlaysThreeSmokesAndTheIconStartsWithTheSecond) {
  const struct {
    std::vector<Value> arguments;
    std::vector<std::string> chain;
    std::string icon;  // "": none
  } kCases[] = {
      {{0, 3}, {"spr_buff_3_smoke_0", "spr_buff_3_smoke_1", "spr_buff_3_smoke_2"}, "spr_buff_3"},
      {{1, 2, false}, {"spr_debuff_smoke_0", "spr_debuff_smoke_1", "spr_debuff_smoke_2"}, "spr_debuff_2"},
      {{0, -1}, {"spr_buff_dice_smoke_0", "spr_buff_dice_smoke_1", "spr_buff_dice_smoke_2"}, ""},
      {{1}, {"spr_buff_dice_smoke_0", "spr_buff_dice_smoke_1", "spr_buff_dice_smoke_2"}, ""},
  };
  for (const auto& c : kCases) {
    const std::vector<Value>& a = c.arguments;
    Call("attack_vfx_create", a);
    // Holds for the later cases because PlayOut has run the previous chain until no effect was
    // left.
    ASSERT_EQ(Effects().size(), 1u);
    const Value first = Effects().front();
    const Value side = a[0];
    EXPECT_EQ(SpriteName(Field(first, "sprite_index")), c.chain[0]);
    EXPECT_EQ(Field(first, "x").Real(), Call("get_character_x", {side}).Real());
    EXPECT_EQ(Field(first, "y").Real(), Call("get_character_y", {side}).Real() + 40);
    EXPECT_EQ(Field(first, "depth").Real(), 4);
    // The handle is read now because the first effect is gone by the time the queue is checked.
    const Value queue = Field(first, "vfx_stack");

    const auto seen = PlayOut();
    std::vector<std::string> stages;
    int32_t secondAt = -1, iconAt = -1;
    for (const auto& [frame, sprite] : seen) {
      if (sprite == c.icon) {
        iconAt = frame;
      } else {
        stages.push_back(sprite);
        // PlayOut leaves out the effect that was already there, so the first smoke it reports is
        // chain[1], the second stage. For the same reason the expected list below begins at
        // chain.begin() + 1.
        if (stages.size() == 1) secondAt = frame;
      }
    }
    EXPECT_EQ(stages, std::vector<std::string>(c.chain.begin() + 1, c.chain.end())) << c.chain[0];
    if (c.icon.empty()) {
      EXPECT_EQ(seen.size(), 2u) << "no icon";
    } else {
      EXPECT_EQ(iconAt, secondAt) << c.icon << " starts with the second stage";
      EXPECT_EQ(seen.size(), 3u);
    }
    EXPECT_FALSE(game_test::CallBuiltin("ds_exists", {queue, 4}).Truth()) << "the last hand-over frees the queue";
    EXPECT_TRUE(run->ScriptErrors().empty());
  }
}

// Three dice are created at -26, +26 and 0 from the character, with secondary 1, 2 and false: the
// last one created sits at the centre and is the only one whose secondary is false. A single die
// is just that last one.
TEST_F(EffectChains, DiceEffectsStartOneToThreeDiceAtTheirOffsets) {
  const struct {
    std::vector<Value> arguments;  // side, then colour and value pairs
    std::vector<double> offsets;   // in creation order
    std::vector<Value> secondary;
  } kCases[] = {
      {{1, 2, 5}, {0}, {false}},
      {{0, 1, 3, 2, 4}, {0, 0}, {1, false}},
      {{1, 0, 1, 4, 2, 5, 3}, {-26, 26, 0}, {1, 2, false}},
  };
  for (const auto& c : kCases) {
    // These effects aren't played to their end, so the previous case's dice would otherwise be
    // counted with this one's.
    DestroyAll(kObjFx);
    run->Frames(1);
    const std::vector<Value>& a = c.arguments;
    Call("dice_vfx_create", a);
    const double anchorX = Call("get_character_x", {a[0]}).Real();
    const double anchorY = Call("get_character_y", {a[0]}).Real();
    std::vector<Value> dice;
    for (const Value& fx : Effects()) {
      // The call also starts a smoke, which comes first in the list; filtering by sprite keeps the
      // dice in creation order, as the offsets table expects.
      if (Field(fx, "sprite_index").Real() == 733) dice.push_back(fx);
    }
    EXPECT_EQ(EffectSprites().front(), "spr_buff_dice_smoke_0");
    ASSERT_EQ(dice.size(), c.offsets.size());
    for (size_t i = 0; i < dice.size(); ++i) {
      EXPECT_EQ(Field(dice[i], "x").Real() - anchorX, c.offsets[i]) << i;
      EXPECT_EQ(Field(dice[i], "y").Real(), anchorY) << i;
      const Value secondary = Field(dice[i], "secondary");
      // The kind is compared as well, since false and the number 0 both read as 0 through Real().
      EXPECT_EQ(secondary.Kind(), c.secondary[i].Kind()) << i;
      EXPECT_EQ(secondary.Real(), c.secondary[i].Real()) << i;
      EXPECT_TRUE(Field(dice[i], "is_dice_VFX").Truth());
      EXPECT_EQ(Field(dice[i], "player").Real(), a[0].Real());
      EXPECT_EQ(Field(dice[i], "depth").Real(), 3);
      EXPECT_FALSE(Field(dice[i], "from_tempt").Truth());
    }
    // The first die (the first pair) is the last started.
    EXPECT_EQ(Field(dice.back(), "color").Real(), a[1].Real());
    EXPECT_EQ(Field(dice.back(), "value").Real(), a[2].Real());
  }
  // Started from a point, the die keeps the given 50, 60 as its place and has from_tempt set,
  // unlike the dice above.
  const Value fromPoint = Call("dice_vfx_spawn_from_pos", {50, 60, 1, 2, 3});
  EXPECT_EQ(Field(fromPoint, "x").Real(), 50);
  EXPECT_EQ(Field(fromPoint, "y").Real(), 60);
  EXPECT_TRUE(Field(fromPoint, "from_tempt").Truth());
  EXPECT_TRUE(Field(fromPoint, "is_dice_VFX").Truth());
}

TEST_F(EffectChains, AnOfxShowsEachImageForThreeStepsAndFollowsTheScene) {
  HoldSceneOffset(7, -3);
  const Value ofx = game_test::CallBuiltin("instance_create_depth", {100, 50, 0, 34});
  SetField(ofx, "sprite_index", 363);  // four images
  std::vector<int32_t> images;
  // Four images of three steps need 12 frames; the limit of 20 leaves room for the instance to end
  // by itself, which the last check requires.
  for (int32_t frame = 1; frame <= 20 && battle_test::Exists(ofx); ++frame) {
    run->Frames(1);
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == 363 && std::string(d.record.call) == "draw_sprite_ext") {
        images.push_back(d.record.frame);
        // The scene offset is subtracted from the instance's place: 100 - 7 = 93 and 50 - (-3) =
        // 53.
        EXPECT_EQ(d.record.x, 93);
        EXPECT_EQ(d.record.y, 53);
      }
    }
  }
  // The exact list also proves one such draw per frame: a repeated draw or a fourth step on an
  // image would make it longer.
  EXPECT_EQ(images, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
  EXPECT_FALSE(battle_test::Exists(ofx));
}

}  // namespace
}  // namespace effects_test
