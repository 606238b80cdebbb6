// The way into a boss fight from the map, the end of the greed's trade and the greed's passive.
#include <string>

#include "tests/game/battle/RulesFakes.h"

namespace battle_test {
namespace {

using namespace battle;

// Runs the scripts that start a boss fight, close the greed's trade and pick its next passive,
// then checks the globals, instance fields and recorded calls they leave behind. The chapter
// script is replaced by one that answers g_chapter, so a case sets its chapter directly. The
// set-up adds a map controller to the base class's run, because the boss start writes its transit
// fields. Steps within a test share one run and one call log, so they reset the globals they
// compare and count calls from a starting point.
inline Value g_chapter;  // get_chapter answers
inline RValue* Chapter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return Answer(result, g_chapter);
}

class BossBattle : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    // A skip in the base set-up returns only from that function, so this one would carry on with a
    // null run when the data file is not built.
    if (!run) return;
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    // The map controller's status icons stand above the hero's attack slots outside the map.
    run->SetGlobal("g_attack_number", game_test::CallBuiltin("array_create", {2, 3}));
    map = Make(kObjMap);
    SetField(map, "boss_transit_dur", 120);
    SetField(map, "boss_transit_countdown", 0);
    run->SetGlobal("g_bg_object", game_test::CallBuiltin("ds_list_create", {}));
    run->SetGlobal("boss", false);
    run->SetGlobal("boss_music", false);
  }
  // Booleans become 1 or 0, so a single vector comparison covers mixed arguments: a call with 124
  // and true reads as {124, 1}.
  std::vector<double> Numbers(const game_test::LoggedCall& call) const {
    std::vector<double> out;
    for (const Value& v : call.args) out.push_back(v.Kind() == KIND_BOOL ? double(v.Truth()) : v.Real());
    return out;
  }
  Value map;
};

TEST_F(BossBattle, EachKindStartsItsMusicAndTheMapsTransit) {
  // Each case starts on floor 3 with finale_progression at 0, so a floor of 4 means the start
  // moved it on and 3 means it was left alone. The chapter 2 case also leaves boss false. Kind 7
  // plays the normal music, yet reaches boss_transit_type unchanged.
  const struct {
    const char* name;
    int32_t chapter;
    bool challenge;
    Value kind;
    double music;
    bool sound, boss;
    double floor, finale, type;
  } kCases[] = {
      {"chapter 1 boss", 1, false, Value(), 124, true, true, 4, 0, 0},
      {"chapter 2 boss on its own floor", 2, false, Value(), 124, true, false, 3, 0, 0},
      {"chapter 3 boss", 3, false, 0, 124, true, true, 4, 0, 0},
      {"chapter 6: the necromancer", 6, false, 1, 173, false, true, 4, 0, 1},
      {"greed, story", 6, false, 2, 186, false, true, 4, 1, 2},
      {"greed, challenge", 2, true, 2, 23, false, true, 3, 3, 2},
      {"an unknown kind is the normal one", 4, false, 7, 124, true, true, 4, 0, 7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    g_chapter = c.chapter;
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_dungeon_floor", 3);
    run->SetGlobal("finale_progression", 0);
    run->SetGlobal("boss", false);
    run->SetGlobal("boss_music", false);
    game_test::CallBuiltin("ds_list_add", {Global("g_bg_object"), 12});
    const size_t music = CallsOf("bgm_play").size();
    const size_t sounds = CallsOf("sound_play").size();
    // An undefined kind stands for a call with no argument at all, which must give the same
    // transit type as an explicit 0.
    if (c.kind.IsUndefined()) {
      Battle("start_boss_battle", {});
    } else {
      Battle("start_boss_battle", {c.kind});
    }
    // The log keeps the calls of earlier cases, hence the count taken before the start. This check
    // is fatal because the next line reads the last entry.
    ASSERT_EQ(CallsOf("bgm_play").size(), music + 1);
    EXPECT_EQ(Numbers(CallsOf("bgm_play").back()), (std::vector<double>{c.music, 1}));
    EXPECT_EQ(CallsOf("sound_play").size() - sounds, c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(CallsOf("sound_play").back().args.at(0).Real(), 148);
    }
    EXPECT_TRUE(Global("boss_music").Truth());
    EXPECT_EQ(Global("boss").Truth(), c.boss);
    EXPECT_EQ(Global("g_dungeon_floor").Real(), c.floor);
    EXPECT_EQ(Global("finale_progression").Real(), c.finale);
    EXPECT_EQ(Field(map, "boss_transit_countdown").Real(), 120);
    EXPECT_EQ(Field(map, "boss_transit_type").Real(), c.type);
    EXPECT_EQ(game_test::CallBuiltin("ds_list_size", {Global("g_bg_object")}).Real(), 0);
    EXPECT_GT(game_test::CallBuiltin("audio_sound_length", {c.music}).Real(), 0);  // the data holds it
  }
  EXPECT_GT(game_test::CallBuiltin("audio_sound_length", {148}).Real(), 0);
}

TEST_F(BossBattle, ClosingTheGreedsTradeEmptiesItsStockAndWaitsOnTheTooltip) {
  run->SetGlobal("g_inv_size", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  run->SetGlobal("g_greed_trading", true);
  run->SetGlobal("g_greed_voracity_pause", false);
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  std::vector<Value> trade;
  for (int32_t i = 0; i < 2; ++i) {
    trade.push_back(Make(84));
    SetField(trade.back(), "type", 183);
  }
  // Shares the stock's object but not its type 183, so it must survive. The two effects below
  // likewise differ only in sprite_index, and just the one with 914 may speed up from 1 to 3.
  const Value other = Make(84);
  SetField(other, "type", 12);
  const Value offer = Make(96);
  SetField(offer, "sprite_index", 914);
  SetField(offer, "anim_speed", 1);
  const Value otherFx = Make(96);
  SetField(otherFx, "sprite_index", 913);
  SetField(otherFx, "anim_speed", 1);

  Battle("close_greed_menu", {});
  EXPECT_EQ(Of("g_inv_size", 1).Real(), 0);
  for (const Value& b : trade) EXPECT_FALSE(Exists(b));
  EXPECT_TRUE(Exists(other));
  EXPECT_EQ(Field(offer, "anim_speed").Real(), 3);
  EXPECT_EQ(Field(otherFx, "anim_speed").Real(), 1);
  EXPECT_FALSE(Global("g_greed_trading").Truth());
  EXPECT_TRUE(Global("g_greed_voracity_pause").Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), -2);
  EXPECT_STREQ(battle::At(Field(battleId, "current_state"), kEnemy).Text(), "_tempt_end");
  const auto tooltip = CallsOf("show_tooltip").back();
  ASSERT_EQ(tooltip.args.size(), 4u);
  EXPECT_STREQ(tooltip.args[0].Text(), "T7953");
  EXPECT_FALSE(tooltip.args[1].Truth());
  EXPECT_EQ(tooltip.args[2].Real(), 186);
  EXPECT_FALSE(tooltip.args[3].Truth());
}

TEST_F(BossBattle, TheGreedsNextPassiveIsNeverItsCurrentOne) {
  run->SetGlobal("greeds_current_ability", -4);
  run->Random().Choose(8);
  EXPECT_EQ(Battle("scr_pick_greeds_passive_ability", {}).Real(), 8);
  run->SetGlobal("greeds_current_ability", 8);
  // With 8 as the current passive, both scripted 8s must be refused and the 10 taken. No scripted
  // choice left pending proves that the script drew three times.
  run->Random().Choose(8).Choose(8).Choose(10);
  EXPECT_EQ(Battle("scr_pick_greeds_passive_ability", {}).Real(), 10);
  EXPECT_EQ(run->Random().Pending(), 0u);
  // These picks are no longer scripted. The loop counts on greeds_current_ability staying at 8
  // between calls: if the script stored its own pick, say 10, then 8 would become a valid answer
  // again.
  for (int32_t i = 0; i < 20; ++i) {
    const double pick = Battle("scr_pick_greeds_passive_ability", {}).Real();
    EXPECT_NE(pick, 8);
    EXPECT_TRUE(pick == 3 || pick == 10 || pick == 6 || pick == 9 || pick == 4) << pick;
  }
}

}  // namespace
}  // namespace battle_test
