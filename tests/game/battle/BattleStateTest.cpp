// The battle state a battle starts from, the draft queue's contract, the combatants' figures in
// the default data, and what the neighbouring stand-ins answer the battle rules.
#include "game/battle/DraftQueue.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// Checks the battle controller's scripts, the draft queue and the default data against a live run
// that the base class sets up afresh for each test. The tests write globals and controller fields,
// call a script by name and read the same places back. The draft queue test calls the C++
// functions directly, but they work on the same g_new_draft_queue that the reset replaces. The
// base class also fails a test at its end if the run has collected script errors, so a passing
// body alone is not enough.
class BattleState : public BattleRun {};

TEST_F(BattleState, TheBattleResetLeavesExactlyTheStartingValues) {
  // The fills differ from what the reset must write, so a cell it skips shows up. Two are meant to
  // survive: the 5 in the kSta row of g_stat_value and the 4 throughout g_base_value.
  run->SetGlobal("g_stamina", Table(4, 2, 5));
  run->SetGlobal("g_stat_value", Table(5, 2, 5));
  run->SetGlobal("g_stat_multiplier", Table(5, 2, 2));
  run->SetGlobal("g_body", Table(60, 2, 3));
  run->SetGlobal("g_base_value", Table(5, 2, 4));
  run->SetGlobal("draft", true);
  run->SetGlobal("DEF_is_ATK", true);
  for (const char* flag : {"trap_is_active", "trap_is_active_enemy", "trap_is_active_player"}) {
    SetField(battleId, flag, true);
  }
  SetField(battleId, "trap_id", 12);
  for (const char* flags : {"used_sta_this_turn", "stun_spawn", "tech_used", "buff_used"}) {
    SetField(battleId, flags, Array({true, true}));
  }
  // Side 0 holds one debuff entry and side 1 none, so the length check below covers both a list
  // that must be emptied and one that is empty already.
  SetField(battleId, "debuff_array", Array({Array({Array({0, 1})}), Array({})}));
  // The id is kept and an entry is added, because the reset must put a different, empty queue in
  // the global. Code that holds the old id across a reset would no longer be using the battle's
  // queue.
  const Value oldQueue = Global("g_new_draft_queue");
  game_test::CallBuiltin("ds_queue_enqueue", {oldQueue, "END"});

  Battle("battle_state_reset", {});
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t stat = 0; stat < 4; ++stat) {
      EXPECT_EQ(Cell("g_stamina", stat, side).Real(), 0) << stat << " " << side;
      EXPECT_EQ(Cell("g_stat_value", stat, side).Real(), 0) << stat << " " << side;
    }
    EXPECT_EQ(Cell("g_stat_value", kSta, side).Real(), 5) << "the pool is the set-up's";
    for (int32_t stat = 0; stat < 5; ++stat) {
      EXPECT_EQ(Cell("g_stat_multiplier", stat, side).Real(), 1) << stat << " " << side;
      EXPECT_EQ(Cell("g_base_value", stat, side).Real(), 4) << "the base values are the set-up's";
    }
    for (int32_t slot = 0; slot < 60; ++slot) EXPECT_EQ(Cell("g_body", slot, side).Real(), 0) << slot;
    for (const char* flags : {"used_sta_this_turn", "stun_spawn", "tech_used", "buff_used"}) {
      EXPECT_FALSE(battle::At(Field(battleId, flags), side).Truth()) << flags << " " << side;
    }
    EXPECT_EQ(game_test::CallBuiltin("array_length", {battle::At(Field(battleId, "debuff_array"), side)}).Real(), 0);
  }
  EXPECT_FALSE(Global("draft").Truth());
  EXPECT_FALSE(Global("DEF_is_ATK").Truth());
  for (const char* flag : {"trap_is_active", "trap_is_active_enemy", "trap_is_active_player"}) {
    EXPECT_FALSE(Field(battleId, flag).Truth()) << flag;
  }
  EXPECT_EQ(Field(battleId, "trap_id").Real(), -4);
  const Value queue = Global("g_new_draft_queue");
  EXPECT_NE(queue.Real(), oldQueue.Real());
  EXPECT_EQ(game_test::CallBuiltin("ds_queue_size", {queue}).Real(), 0);
}

TEST_F(BattleState, TheDraftQueueCarriesEachTagWithItsPayload) {
  ksl::Context ksl(battleSelf, battleSelf);
  EXPECT_TRUE(EnqueueDraft(ksl, "FX", {true, 5, 0}));
  EXPECT_TRUE(EnqueueDraft(ksl, "ITEM", {3}));
  EXPECT_TRUE(EnqueueDraft(ksl, "MAGIC MIRROR"));
  EXPECT_FALSE(EnqueueDraft(ksl, "FX", {true}));  // out of step with the table
  EXPECT_FALSE(EnqueueDraft(ksl, "NO SUCH TAG"));
  // A tag and its payload values are separate queue entries: FX takes 1 + 3, ITEM 1 + 1 and MAGIC
  // MIRROR 1, which makes 7. The two refused calls must add nothing, not even their tag, or every
  // later read would be out of step.
  EXPECT_EQ(game_test::CallBuiltin("ds_queue_size", {Global("g_new_draft_queue")}).Real(), 7);
  const struct {
    const char* tag;
    std::vector<double> payload;
  } kExpected[] = {{"FX", {1, 5, 0}}, {"ITEM", {3}}, {"MAGIC MIRROR", {}}};
  for (const auto& e : kExpected) {
    const DraftEntry entry = DequeueDraft(ksl);
    EXPECT_STREQ(entry.tag.Text(), e.tag);
    ASSERT_EQ(entry.payload.size(), e.payload.size()) << e.tag;
    for (size_t i = 0; i < e.payload.size(); ++i) EXPECT_EQ(entry.payload[i].Real(), e.payload[i]) << e.tag;
  }
  // Reading an empty queue gives an undefined tag, which also shows that the three reads above
  // took exactly the 7 entries.
  EXPECT_TRUE(DequeueDraft(ksl).tag.IsUndefined());
  EXPECT_EQ(DraftPayloadCount("DROP_OF_NOURISHMENT"), 1);
  EXPECT_EQ(DraftPayloadCount("END"), 0);
  // Tags are matched by case. An unknown tag answers -1 while a known tag without payload answers
  // 0, so a caller must not treat the two alike.
  EXPECT_EQ(DraftPayloadCount("fx"), -1);
}

TEST_F(BattleState, EveryHeroFigureAndItsGemLayerIsInTheDefaultData) {
  const struct {
    const char* state;
    int32_t frames;
  } kStates[] = {{"_idle_1", 8}, {"_idle_2", 8}, {"_attack", 14}, {"_hurt", 6},
                 {"_parry", 6}, {"_dodge", 6}, {"_death", 15}};
  for (const char* hero : {"fleet", "hamir", "slade", "artemis"}) {
    for (const auto& s : kStates) {
      // Artemis's second idle has 14 frames where the other heroes have 8. The gem layer is held
      // to the same count as its figure.
      const int32_t frames = std::string(hero) == "artemis" && std::string(s.state) == "_idle_2" ? 14 : s.frames;
      for (const char* layer : {"", "_gem"}) {
        const std::string name = std::string("spr_") + hero + s.state + layer;
        const Value sprite = game_test::CallBuiltin("asset_get_index", {name.c_str()});
        // asset_get_index answers -1 for a name the data lacks, so the test stops here rather than
        // ask for the frame count of a sprite that does not exist.
        ASSERT_GE(sprite.Real(), 0) << name;
        EXPECT_EQ(game_test::CallBuiltin("sprite_get_number", {sprite}).Real(), frames) << name;
      }
    }
  }
  EXPECT_GE(game_test::CallBuiltin("asset_get_index", {"spr_chest"}).Real(), 0);
}

TEST_F(BattleState, TheNeighboursAnswerNeutrally) {
  game_test::CallScript(Script("sound_play"), {12});  // a packed sound: it plays on the null device
  const Value box = game_test::CallScript(Script("dialog_create"), {94});  // a real box now
  EXPECT_TRUE(game_test::CallBuiltin("instance_exists", {box}).Truth());
  EXPECT_EQ(CallsOf("sound_play").size(), 1u);
  EXPECT_EQ(CallsOf("dialog_create").at(0).args.at(0).Real(), 94);
  const struct {
    bool challenge;
    double floor, progression;
    double chapter;
  } kChapters[] = {
      {true, 2, 0, 1}, {true, 3, 0, 2}, {true, 4, 0, 3}, {true, 6, 0, 4}, {true, 7, 0, 5}, {true, 8, 0, 6},
      {false, 9, 99, 1}, {false, 9, 100, 2}, {false, 9, 29999, 3}, {false, 9, 30003, 4}, {false, 9, 30008, 5},
      {false, 9, 30009, 6},
  };
  // In challenge mode the floor decides the chapter; otherwise the progression does, with the
  // floor held at 9 throughout. The neighbouring values pin the steps: 99 is still chapter 1 and
  // 100 is chapter 2, 30008 is chapter 5 and 30009 is chapter 6.
  for (const auto& c : kChapters) {
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_dungeon_floor", c.floor);
    run->SetGlobal("g_quest_progression", c.progression);
    EXPECT_EQ(game_test::CallScript(Script("get_chapter"), {}).Real(), c.chapter) << c.floor << " " << c.progression;
  }
  run->SetGlobal("g_challenge_mode", false);
  // The progression is still 30009 from the last row, which would give chapter 6, so an answer of
  // 4 can only come from the map testing setting.
  run->SetGlobal("DIP_map_testing_enabled", true);
  run->SetGlobal("DIP_current_chapter", 4);
  EXPECT_EQ(game_test::CallScript(Script("get_chapter"), {}).Real(), 4);
}

}  // namespace
}  // namespace battle_test
