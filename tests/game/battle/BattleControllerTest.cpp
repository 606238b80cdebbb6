// The battle controller's own events on a battle run: the opponent each kind of battle sets up,
// the pump's cadence, the exchange's holds and steps, the draft tags' handlers and the end of a
// battle through the alarms and the game controller's shutters.
#include <string>
#include <vector>

#include "tests/game/battle/TurnsSupport.h"

void ksl_Object_obj_battle_Alarm_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_Other_5(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_Other_24(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_KeyRelease_96(KVObjectBase* self, KVObjectBase* other);

namespace battle_test {
namespace {

using namespace battle;

inline int32_t g_chapter = 1;
RValue* Chapter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, g_chapter); }

class BattleController : public TurnsRun {
 protected:
  void SetUp() override {
    TurnsRun::SetUp();
    if (!run) return;
    g_chapter = 1;
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    run->LogInsteadOf<"dialog_create">();
    run->SetGlobal("fastest_player", 0);
    run->SetGlobal("attack_buff", false);
    run->SetGlobal("attack_result", "_hurt");
  }
  // A new battle controller started from the run state the test set.
  void Restart() {
    for (int32_t object : {kObjBattle, 82, kObjStaminaBtn, kObjWoundBtn, kObjStatusEffect}) {
      game_test::CallBuiltin("instance_destroy", {object});
    }
    battleId = Make(kObjBattle);
    battleSelf = reinterpret_cast<KVObjectBase*>(run->Instances(kObjBattle).at(0));
  }
  CInstance* BattleInstance() const { return run->Instances(kObjBattle).at(0); }
  int32_t BattleAlarm(int32_t n) const { return run->Alarm(BattleInstance(), n); }
  // Frames (of at most `limit`) on which the pump took an entry.
  std::vector<int32_t> PumpFrames(int32_t limit) {
    std::vector<int32_t> out;
    for (int32_t frame = 1; frame <= limit; ++frame) {
      if (!PumpFrame().empty()) out.push_back(frame);
    }
    return out;
  }
  double BaseSum(int32_t side) const {
    double sum = 0;
    for (int32_t k = 0; k < 4; ++k) sum += Cell("g_base_value", k, side).Real();
    return sum;
  }
};

TEST_F(BattleController, EachKindOfOpponentStartsFromItsOwnState) {
  run->LogInsteadOf<"parallax_init">();
  run->LogInsteadOf<"create_bottom_bar_btn">();
  // A chest challenge of chapter 1: 18 increments over four base values of 1.
  run->SetGlobal("challenge", true);
  Restart();
  EXPECT_FALSE(Global("in_building").Truth());
  EXPECT_EQ(battle::At(Global("g_character_name"), kEnemy).Text(), std::string("chest"));
  EXPECT_EQ(battle::At(Global("g_life"), kEnemy).Real(), 3);
  EXPECT_EQ(BaseSum(kEnemy), 22);
  EXPECT_EQ(Global("challenge_rerolls").Real(), 3);
  EXPECT_EQ(CallsOf("create_bottom_bar_btn").size(), 1u);
  EXPECT_EQ(BattleAlarm(11), 40);

  // An enemy: the battle's widgets, its first draft queued and the battle paused.
  run->SetGlobal("challenge", false);
  run->SetGlobal("boss", false);
  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  Restart();
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_EQ(Global("g_AI_level").Real(), 1);
  EXPECT_EQ(run->Instances(82).size(), 8u);      // nests
  EXPECT_EQ(run->Instances(kObjStaminaBtn).size(), 8u);
  EXPECT_GT(QueueSize(), 0);
  EXPECT_GT(DraftTime(), 0);
  EXPECT_EQ(Field(battleId, "turn_extend").Real(), 30);
  EXPECT_FALSE(Field(battleId, "magic_mirror_triggered").Truth());
  EXPECT_TRUE(Field(battleId, "init").Truth());

  // The chapter-1 boss scrolls its backdrop and loops its sound; on difficulty 1 the AI is level 2.
  run->SetGlobal("boss", true);
  Restart();
  EXPECT_EQ(Global("g_AI_level").Real(), 2);
  EXPECT_EQ(Field(battleId, "cart_time").Real(), 0);
  EXPECT_EQ(Field(battleId, "kohler_x").Real(), 0);
  bool looped = false;
  for (const game_test::LoggedCall& call : CallsOf("sound_play")) looped |= call.args.at(0) == Value(110);
  EXPECT_TRUE(looped);

  // The chapter-3 boss deep in the dungeon takes its stats from its own table.
  g_chapter = 3;
  run->SetGlobal("g_dungeon_floor", 4);
  run->SetGlobal("g_quest_intro", Array({0, 0, 0}));
  Restart();
  const Value stats = Battle("set_enemy_stats", {"weasel", Value(), Value(), Value()});
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(Cell("g_base_value", k, kEnemy), battle::At(stats, k)) << k;
  EXPECT_EQ(battle::At(Global("g_life"), kEnemy), battle::At(stats, 5));

  // The chapter-6 boss deep in the dungeon gets Greed's four dice lists.
  g_chapter = 6;
  run->SetGlobal("g_dungeon_floor", 4);
  Restart();
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(game_test::CallBuiltin("ds_exists", {battle::At(Global("g_character_dice"), k), 2}).Truth()) << k;
  }

  // Greed before the finale comes in as the necromancer, with the necromancer's ability.
  run->SetGlobal("boss", false);
  run->SetGlobal("finale_progression", 0);
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  run->LogInsteadOf<"generate_enemy">();
  Restart();
  EXPECT_EQ(battle::At(Global("g_character_name"), kEnemy).Text(), std::string("greed"));
  ASSERT_EQ(CallsOf("generate_enemy").size(), 1u);
  EXPECT_EQ(CallsOf("generate_enemy")[0].args.at(0).Text(), std::string("necromancer"));
}

TEST_F(BattleController, APumpTakesAGrantedDieAfterSeventyStepsAndTheNextOnTheFollowingStep) {
  Drain();
  Enqueue({"NECROMANCER", "GRANTED_DICE", "CRABS_CLAW"});
  SetField(battleId, "new_draft_time", 1);
  EXPECT_EQ(PumpFrames(100), (std::vector<int32_t>{1, 71, 72}));
  EXPECT_EQ(taken, (std::vector<std::string>{"NECROMANCER", "GRANTED_DICE", "CRABS_CLAW"}));
  EXPECT_EQ(DraftTime(), 0);  // the pump rests on the empty queue
}

TEST_F(BattleController, TheExchangeHoldsOnANegativeWaitAndEndsItsSecondAttackWithThirtySteps) {
  run->LogInsteadOf<"inflict_wound">();
  run->LogInsteadOf<"new_draft">();
  const size_t drafts = CallsOf("new_draft").size();  // the controllers' first drafts, held
  SetField(battleId, "wait", -4);
  run->Frames(50);
  EXPECT_EQ(Field(battleId, "wait").Real(), -4);
  EXPECT_EQ(Field(battleId, "state").Real(), 0);
  ASSERT_TRUE(CallsOf("inflict_wound").empty());

  SetField(battleId, "state", 1);
  SetField(battleId, "wait", 1);
  run->Frames(1);
  ASSERT_EQ(CallsOf("inflict_wound").size(), 1u);
  EXPECT_EQ(CallsOf("inflict_wound")[0].args.at(0).Real(), 1);  // the second attacker's
  EXPECT_EQ(Field(battleId, "wait").Real(), 30);
  EXPECT_EQ(Field(battleId, "state").Real(), 2);
  run->Frames(29);
  EXPECT_EQ(CallsOf("new_draft").size(), drafts);
  run->Frames(1);
  EXPECT_EQ(CallsOf("new_draft").size(), drafts + 1);
}

// The second attack of a turn fells the hero (a blow that hurts its own striker): the fall has
// stopped the turn, and no new draft comes while the defeat fades out.
inline Value g_falling_battle;
RValue* FallOnTheSecondAttack(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  SetField(g_falling_battle, "wait", -1);  // as the hero's death leaves the battle
  return Answer(result, Value());
}

TEST_F(BattleController, AFallOnTheSecondAttackStopsTheTurnWithNoNewDraft) {
  run->LogInsteadOf<"new_draft">();
  g_falling_battle = battleId;
  run->OverrideScript("ksl_Script_inflict_wound", FallOnTheSecondAttack);
  const size_t drafts = CallsOf("new_draft").size();
  SetField(battleId, "state", 1);
  SetField(battleId, "wait", 1);
  run->Frames(60);
  EXPECT_EQ(Field(battleId, "wait").Real(), -1);
  EXPECT_EQ(Field(battleId, "state").Real(), 1);
  EXPECT_EQ(CallsOf("new_draft").size(), drafts);
}

TEST_F(BattleController, FleetPaysItsStaminaOncePerTurn) {
  run->LogInsteadOf<"buff_stamina">();
  run->LogInsteadOf<"die_change_color">();
  auto freeDie = [&] {
    const Value die = Make(kObjDie);
    for (const auto& [field, value] : {std::pair<const char*, Value>{"from_draft", false}, {"anchored", false},
                                       {"alignment", kHero}, {"color", 1}}) {
      SetField(die, field, value);
    }
    return die;
  };
  std::vector<Value> dice = {freeDie(), freeDie(), freeDie()};
  Drain();
  for (int32_t pass = 0; pass < 2; ++pass) {
    if (pass == 1) dice.push_back(freeDie());
    Enqueue({"FLEET"});
    SetField(battleId, "new_draft_time", 1);
    PumpFrame();
    for (const Value& die : dice) EXPECT_EQ(Field(die, "next_color").Real(), 4) << pass;
  }
  EXPECT_EQ(CallsOf("die_change_color").size(), 7u);
  ASSERT_EQ(CallsOf("buff_stamina").size(), 1u);
  EXPECT_EQ(CallsOf("buff_stamina")[0].args.at(1).Real(), -1);
}

TEST_F(BattleController, VoracitySendsTheHighestDiceToTheOpenCellsThirtyStepsApart) {
  const struct {
    int32_t bag, equipment, cells;       // the hero's container sizes; cells beyond them
    std::vector<int32_t> alarms;         // alarm 5 of the dice of values 6, 5, 4 (-1: stays)
    double draftTime;
  } kCases[] = {
      {2, 0, 3, {1, 31, 61}, 0},
      {2, 0, 1, {1, -1, -1}, 0},     // fewer cells than dice: only what fits
      {9, 3, 3, {-1, -1, -1}, 70},   // no open slot: nothing taken, the pump goes on
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cells);
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    game_test::CallBuiltin("instance_destroy", {kObjInvBtn});
    Value sizes = Array({0, 0, c.bag, 0, 0, 0, c.equipment, 0, 0, 0});
    run->SetGlobal("g_inv_size", sizes);
    for (int32_t value : {3, 6, 1, 5, 4}) {
      const Value die = Make(kObjDie);
      SetField(die, "alignment", kEnemy);
      SetField(die, "anchored", false);
      SetField(die, "value", value);
    }
    for (int32_t i = 0; i < c.cells; ++i) {
      const Value cell = Make(kObjInvBtn);
      SetField(cell, "visible", true);
      SetField(cell, "alignment", 2);
      SetField(cell, "type", 5 + i);
    }
    Drain();
    Enqueue({"VORACITY"});
    SetField(battleId, "new_draft_time", 1);
    PumpFrame();
    for (int32_t k = 0; k < 3; ++k) {
      CInstance* die = nullptr;
      for (CInstance* d : run->Instances(kObjDie)) {
        if (run->Variable(d, "value") == Value(6 - k)) die = d;
      }
      ASSERT_NE(die, nullptr);
      EXPECT_EQ(run->Alarm(die, 5), c.alarms[k]) << 6 - k;
    }
    EXPECT_EQ(DraftTime(), c.draftTime);
  }
}

TEST_F(BattleController, AStunTakesTheFirstAttackOrEndsTheExchangeAndGreedsTemptationStopsThePump) {
  run->LogInsteadOf<"calculate_attack_result">();
  run->LogInsteadOf<"vfx_create">();
  run->LogInsteadOf<"new_draft">();
  // At state 1 the exchange ends in the same step: its countdown follows the pump.
  const struct {
    double state;
    double stateAfter, waitAfter;
    size_t attacks, drafts;  // calculate_attack_result and new_draft calls
  } kStuns[] = {{0, 1, 0, 1, 0}, {1, 2, 0, 0, 1}};
  for (const auto& c : kStuns) {
    SCOPED_TRACE(c.state);
    const size_t before = CallsOf("calculate_attack_result").size();
    const size_t drafts = CallsOf("new_draft").size();
    SetField(battleId, "state", c.state);
    SetField(battleId, "wait", 0);
    Drain();
    Enqueue({"STUN"});
    SetField(battleId, "new_draft_time", 1);
    PumpFrame();
    EXPECT_EQ(Field(battleId, "state").Real(), c.stateAfter);
    EXPECT_EQ(Field(battleId, "wait").Real(), c.waitAfter);
    EXPECT_EQ(CallsOf("calculate_attack_result").size() - before, c.attacks);
    EXPECT_EQ(CallsOf("new_draft").size() - drafts, c.drafts);
  }
  SetField(battleId, "state", 2);
  SetField(battleId, "wait", 0);
  // An item slot with no dice to grant makes none; the temptation holds the tags behind it.
  const Value slot = Make(kObjInvBtn);
  SetField(slot, "dice_spawn", 0);
  const size_t dice = run->Instances(kObjDie).size();
  Drain();
  taken.clear();
  Enqueue({"ITEM", slot, "GREED_TEMPT", "END"});
  SetField(battleId, "new_draft_time", 1);
  PumpFrames(200);
  EXPECT_EQ(run->Instances(kObjDie).size(), dice);
  EXPECT_FALSE(Field(slot, "dice_spawn").Truth());
  EXPECT_EQ(taken, (std::vector<std::string>{"ITEM " + Text(slot), "GREED_TEMPT"}));
  EXPECT_EQ(DraftTime(), 0);
  EXPECT_EQ(QueueSize(), 1);  // "END" waits for the greed fight's buttons
  EXPECT_EQ(battle::At(Field(battleId, "current_state"), kEnemy).Text(), std::string("_tempt"));  // it loops
}

TEST_F(BattleController, KohlerTalksOnceAndTheSecondEndClosesTheShuttersTowardsTheVictoryRoom) {
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  run->SetGlobal("kohler_defeated_dialogue_played", false);
  run->SetGlobal("g_challenge_mode", false);
  ksl_Object_obj_battle_Alarm_0(battleSelf, battleSelf);
  ASSERT_EQ(CallsOf("dialog_create").size(), 1u);
  EXPECT_EQ(CallsOf("dialog_create")[0].args.at(0).Real(), 12);
  EXPECT_NE(Field(control, "shutters_room").Real(), kVictoryRoom);
  ksl_Object_obj_battle_Alarm_0(battleSelf, battleSelf);
  EXPECT_EQ(CallsOf("dialog_create").size(), 1u);
  EXPECT_EQ(Field(control, "shutters_inc").Real(), 1);
  EXPECT_EQ(Field(control, "shutters_room").Real(), kVictoryRoom);
}

TEST_F(BattleController, TheDeathPictureBurstsIntoOneParticlePerColouredCellOnceItIsBuilt) {
  constexpr int32_t kObjPixelPart = 59;
  run->LogInsteadOf<"dialog_flash">();
  // Before the picture is built nothing happens, not even the flash.
  ksl_Object_obj_battle_Other_24(battleSelf, battleSelf);
  EXPECT_TRUE(CallsOf("dialog_flash").empty());
  // A picture of 2 rows by 3 columns with three coloured cells; the bottom row's speed is halved.
  Value picture = Array({Array({0, 255, 0}), Array({65280, 0, 1})});
  SetField(battleId, "arr_necrodeath", picture);
  SetField(battleId, "arr_necrodeath_init", true);
  SetField(battleId, "necrodeath_w", 3);
  SetField(battleId, "necrodeath_h", 2);
  ksl_Object_obj_battle_Other_24(battleSelf, battleSelf);
  EXPECT_EQ(CallsOf("dialog_flash").size(), 1u);
  const auto parts = run->Instances(kObjPixelPart);
  ASSERT_EQ(parts.size(), 3u);
  const struct {
    double x, y, col, k;
  } kParts[] = {{253, 136, 255, 1}, {252, 137, 65280, 0.5}, {254, 137, 1, 0.5}};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(run->Variable(parts[i], "x").Real(), kParts[i].x) << i;
    EXPECT_EQ(run->Variable(parts[i], "y").Real(), kParts[i].y) << i;
    EXPECT_EQ(run->Variable(parts[i], "col").Real(), kParts[i].col) << i;
    const double hsp = run->Variable(parts[i], "hsp").Real();
    EXPECT_TRUE(hsp >= 1.01 && hsp <= 2) << hsp;
    EXPECT_LE(-run->Variable(parts[i], "vsp").Real(), 2 * kParts[i].k) << i;
    EXPECT_LE(run->Variable(parts[i], "hac").Real(), 0.1 * kParts[i].k) << i;
  }
}

TEST_F(BattleController, RoomEndPutsTheHerosSlotsBackAndTheDebugKeyNeedsTheSwitch) {
  const Value slot = Make(kObjInvBtn);
  SetField(slot, "player", true);
  SetField(slot, "x", 100);
  SetField(slot, "dice_spawn", 2);
  const Value offer = Make(kObjInvBtn);
  SetField(offer, "player", false);
  SetField(offer, "equipable", false);
  SetField(offer, "x", 100);

  run->SetGlobal("g_gold", 10);
  run->SetGlobal("g_debug_enabled", false);
  ksl_Object_obj_battle_KeyRelease_96(battleSelf, battleSelf);
  EXPECT_EQ(Global("g_gold").Real(), 10);
  run->SetGlobal("g_debug_enabled", true);
  ksl_Object_obj_battle_KeyRelease_96(battleSelf, battleSelf);
  EXPECT_EQ(Global("g_gold").Real(), 60);

  ksl_Object_obj_battle_Other_5(battleSelf, battleSelf);
  run->Frames(1);
  EXPECT_EQ(Field(slot, "x").Real(), 124);
  EXPECT_FALSE(Field(slot, "dice_spawn").Truth());
  EXPECT_EQ(Field(offer, "x").Real(), 100);
  EXPECT_TRUE(run->Instances(kObjBattle).empty());
}

}  // namespace
}  // namespace battle_test
