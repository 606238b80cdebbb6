// The slot buttons' set and their own state: the fields a fresh button starts with, the alarms
// other code starts on it, and one set of buttons for the whole session however often a game
// is started.
#include <map>

#include "tests/game/items/SlotButtonSupport.h"

KV_DECLARE_SCRIPT(game_start);

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

constexpr int32_t kObjSpeechBubble = 10;
constexpr int32_t kObjGreedPointer = 86;

TEST_F(SlotButtonRun, AFreshButtonWaitsForItsCreatorAndTheContainers) {
  const Value b = MakeInstance(kObjInvBtn);
  EXPECT_EQ(Get(b, "ind").Real(), -1);
  EXPECT_EQ(Get(b, "pos").Real(), -1);
  EXPECT_EQ(Get(b, "owner").Real(), -1);
  EXPECT_EQ(Get(b, "mouseover_time").Real(), 4);
  EXPECT_EQ(Get(b, "mouseover_max").Real(), 4);  // the parent's 6 is overridden
  EXPECT_EQ(Get(b, "hover_sound").Real(), 68);
  EXPECT_EQ(Get(b, "depth").Real(), -3);
  EXPECT_EQ(Get(b, "ping_max_time").Real(), 12);
  EXPECT_TRUE(Get(b, "active").Truth());
  EXPECT_FALSE(Get(b, "mouseover").Truth());
  const Value places = Get(b, "gp_pos_def");
  ASSERT_EQ(game_test::ArrayLength(places), 11);
  EXPECT_EQ(At(places, 0).Real(), 134);
  EXPECT_EQ(At(places, 10).Real(), 379);
  EXPECT_EQ(game_test::ArrayLength(Get(b, "gp_pos")), 0);
}

TEST_F(SlotButtonRun, AlarmsHealBumpConsumeAndGiveTheStartingGemBack) {
  const Value b = SetButton(2, 1);
  FillBag({9});
  run->SetGlobal("g_wounds", Array({2, 0}));
  run->SetGlobal("g_amsidian_tutorial", true);
  // The greed merchant's pointers: the paid-off one goes with alarm 0.
  const Value paid = MakeInstance(kObjGreedPointer);
  Set(paid, "payoff", true);
  const Value kept = MakeInstance(kObjGreedPointer);
  Set(kept, "payoff", false);

  Set(b, "pan_heal", 0);
  StartAlarm(b, 2);
  run->Frames(1);
  EXPECT_EQ(At(run->Global("g_wounds"), 0).Real(), 2) << "a pan_heal of 0 heals nothing";
  EXPECT_EQ(Get(b, "pan_heal").Real(), 0);

  Set(b, "pan_heal", 1);
  StartAlarm(b, 2);
  StartAlarm(b, 1);
  StartAlarm(b, 4);
  run->Frames(1);
  EXPECT_EQ(At(run->Global("g_wounds"), 0).Real(), 1);
  EXPECT_EQ(Get(b, "pan_heal").Real(), 0);
  EXPECT_FALSE(run->Global("g_amsidian_tutorial").Truth());
  EXPECT_GT(Get(b, "bump_time").Real(), 0);  // 10, then counted down by the drawing

  StartAlarm(b, 3);
  run->Frames(2);
  EXPECT_TRUE(Get(b, "consumed").Truth());
  EXPECT_FALSE(Get(b, "draw").Truth()) << "a consumed item is not drawn";

  StartAlarm(b, 0);
  run->Frames(1);
  EXPECT_EQ(Sounds(57), 1);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), kStartingGem);
  const auto bubbles = run->Instances(kObjSpeechBubble);
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_FLOAT_EQ(bubbles[0]->x, 121);
  EXPECT_FLOAT_EQ(bubbles[0]->y, 198);
  EXPECT_STREQ(run->Variable(bubbles[0], "text").Text(), "T957");
  EXPECT_FALSE(game_test::CallBuiltin("instance_exists", {paid}).Truth());
  EXPECT_TRUE(game_test::CallBuiltin("instance_exists", {kept}).Truth());
}

// Two games started in one session (a new game, then another after returning to the title) leave
// exactly one set of slot buttons: they are persistent and the set-up makes them once.
class SlotButtonSession : public game_test::DefaultDataRunTest {};

TEST_F(SlotButtonSession, TwoGamesStartedInOneSessionLeaveOneSetOfSlotButtons) {
  // A floor's loot button (container 0) does not stand for the set.
  const Value loot = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kObjInvBtn});
  game_test::CallBuiltin("variable_instance_set", {loot, "alignment", 0});
  game_test::CallScript(ksl_Script_game_start, {true});
  run->Frames(2);
  ASSERT_EQ(run->Instances(kObjInvBtn).size(), 72u);
  game_test::CallBuiltin("instance_destroy", {loot});
  run->EnterRoom(1);
  run->Frames(1);
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), 71u) << "the buttons outlive the room";
  game_test::CallScript(ksl_Script_game_start, {true});
  run->Frames(2);
  std::map<int32_t, int32_t> perContainer;
  for (CInstance* b : run->Instances(kObjInvBtn)) ++perContainer[run->Variable(b, "alignment").Int()];
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), 71u);
  EXPECT_EQ(perContainer[1], 31);
  for (int32_t k = 2; k <= 5; ++k) EXPECT_EQ(perContainer[k], 7) << k;
  for (int32_t k = 6; k <= 9; ++k) EXPECT_EQ(perContainer[k], 3) << k;
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace items_test
