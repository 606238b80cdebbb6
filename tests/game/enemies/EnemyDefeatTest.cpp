// The enemy's defeat: the call sequences of its cry, music, stamina reward and achievements by
// opponent and run, the mutual-defeat and fade stops, the battle's end timer, the lasting flags,
// and a battle against "weasel" whose last heart falls in the running game.
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/battle/RulesFakes.h"
#include "tests/game/harness/CallSequence.h"

namespace enemies_test {
namespace {

using namespace battle;
using battle_test::Array;
using battle_test::Field;
using battle_test::SetField;
using ksl::Value;

class EnemyDefeat : public battle_test::RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_set_icon_shine", battle_test::LoggedShine);
    run->LogInsteadOf<"buff_stamina">();
    run->LogInsteadOf<"advance_finale_progression">();
    for (const char* flag : {"challenge", "boss_music", "boss", "boss_slain", "fleet_defeated", "g_paused",
                             "g_difficulty_changed", "kohler_defeated_dialogue_played"}) {
      run->SetGlobal(flag, false);
    }
    run->SetGlobal("g_difficulty", 1);
    run->SetGlobal("g_total_deaths", 1);
    run->SetGlobal("g_total_amsidian_used", 1);
    run->SetGlobal("g_enemy_ability", 3);
    run->SetGlobal("g_greed_voracity_pause", true);
    SetField(battleId, "wait", 12);
  }
  // AI_die on the battle controller; the calls it made to the audio, items and platform, in order.
  std::vector<std::string> Die(const char* enemy) {
    run->SetGlobal("g_character_name", Array({"fleet", enemy}));
    run->LogInsteadOf<"award_achievement">();
    const size_t from = run->Calls().size();
    Battle("AI_die", {});
    static const char* const kShown[] = {"sound_play",     "sound_stop",        "bgm_play",
                                         "buff_stamina",   "set_icon_shine",    "award_achievement",
                                         "advance_finale_progression"};
    return game_test::CallSequence(*run, from, kShown);
  }
  static void SetAlarm(CInstance* instance, int32_t n, int32_t steps) {
    ksl::Member(reinterpret_cast<KVObjectBase*>(instance), Variable_GetSlotForName("alarm"), n) = Value(steps);
  }
  int32_t EndAlarm() const { return run->Alarm(run->Instances(kObjBattle).at(0), 0); }
  static std::string Cry(const char* enemy) {
    const Value sound = game_test::CallBuiltin("asset_get_index", {(std::string("snd_") + enemy + "_death").c_str()});
    EXPECT_GE(sound.Real(), 0) << enemy << " has no death cry in the data";
    return "sound_play(" + game_test::ValueText(sound) + ")";
  }
};

TEST_F(EnemyDefeat, CallSequencesByOpponentAndRun) {
  struct Case {
    const char* what;
    const char* enemy;
    bool challenge = false, bossMusic = false, challengeRun = false, changed = false;
    int32_t difficulty = 1, deaths = 1, amsidian = 1, held84 = 0;
    std::vector<std::string> calls;
    int32_t alarm = 150;
  };
  const std::string weasel = Cry("weasel");
  const std::string kohler = Cry("kohler");
  const std::string greed = Cry("greed");
  const Case cases[] = {
      {.what = "an ordinary win", .enemy = "weasel", .calls = {weasel, "bgm_play(8,1)"}},
      {.what = "a digger cries with sound 14", .enemy = "water_digger", .calls = {"sound_play(14)", "bgm_play(8,1)"}},
      {.what = "every _digger id", .enemy = "corrupted_lava_digger", .calls = {"sound_play(14)", "bgm_play(8,1)"}},
      {.what = "a challenge encounter", .enemy = "weasel", .challenge = true, .calls = {weasel, "bgm_play(116,1)"}},
      {.what = "the boss music wins over the challenge", .enemy = "weasel", .challenge = true, .bossMusic = true,
       .calls = {weasel, "bgm_play(129,1)"}},
      {.what = "two items 84: two stamina, one shine", .enemy = "weasel", .held84 = 2,
       .calls = {weasel, "bgm_play(8,1)", "buff_stamina(0,2)", "set_icon_shine(true,84,0)"}},
      {.what = "no stamina in a challenge encounter", .enemy = "weasel", .challenge = true, .held84 = 2,
       .calls = {weasel, "bgm_play(116,1)"}},
      {.what = "kohler in a story run", .enemy = "kohler",
       .calls = {kohler, "bgm_play(8,1)", "award_achievement(\"CHAPTER_1\")", "sound_stop(110)"}, .alarm = 200},
      {.what = "kohler in a challenge run", .enemy = "kohler", .challengeRun = true,
       .calls = {kohler, "bgm_play(8,1)", "sound_stop(110)"}, .alarm = 200},
      {.what = "greed in a flawless story run on difficulty 2", .enemy = "greed", .difficulty = 2, .deaths = 0,
       .amsidian = 0,
       .calls = {greed, "award_achievement(\"CHAPTER_6\")", "award_achievement(\"HARD\")",
                 "award_achievement(\"ONE_SHOT\")",
                 "award_achievement(\"NO_AMSIDIAN\")", "bgm_play(119)", "advance_finale_progression()"},
       .alarm = 540},
      {.what = "greed after a changed difficulty", .enemy = "greed", .changed = true, .difficulty = 2, .deaths = 0,
       .calls = {greed, "award_achievement(\"CHAPTER_6\")", "award_achievement(\"ONE_SHOT\")", "bgm_play(119)",
                 "advance_finale_progression()"},
       .alarm = 540},
      {.what = "greed in a challenge run", .enemy = "greed", .challengeRun = true, .difficulty = 2, .deaths = 0,
       .amsidian = 0, .calls = {greed, "bgm_play(119)", "advance_finale_progression()"}, .alarm = 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run->SetGlobal("challenge", c.challenge);
    run->SetGlobal("boss_music", c.bossMusic);
    run->SetGlobal("g_challenge_mode", c.challengeRun);
    run->SetGlobal("g_difficulty_changed", c.changed);
    run->SetGlobal("g_difficulty", c.difficulty);
    run->SetGlobal("g_total_deaths", c.deaths);
    run->SetGlobal("g_total_amsidian_used", c.amsidian);
    run->SetGlobal("g_paused", false);
    battle_test::g_held = {{84, c.held84}};
    EXPECT_EQ(Die(c.enemy), c.calls);
    EXPECT_EQ(EndAlarm(), c.alarm);
    EXPECT_EQ(Global("g_paused").Truth(), std::string(c.enemy) == "greed");
  }
}

TEST_F(EnemyDefeat, TheFlagsThatOutlastTheBattle) {
  const Value bg = battle_test::Make(kObjBg);
  SetField(bg, "parallax_speed", 0.2);
  SetField(bg, "bg_focus_side", 1);
  const Value fx = battle_test::Make(96);
  SetField(fx, "is_dice_VFX", true);
  SetField(fx, "anim_speed", 1);
  SetAlarm(run->Instances(kObjControl).at(0), 6, 9);

  run->SetGlobal("boss", true);
  Die("fleet");
  EXPECT_FALSE(Global("boss").Truth());
  EXPECT_TRUE(Global("boss_slain").Truth());
  EXPECT_TRUE(Global("fleet_defeated").Truth());
  EXPECT_DOUBLE_EQ(Field(bg, "parallax_speed").Real(), 0.9);
  EXPECT_EQ(Field(bg, "bg_focus_side").Real(), 1);
  // The pending steps end: the dice effects hurry, the battle's wait and the attack's resolution stop.
  EXPECT_EQ(Field(fx, "anim_speed").Real(), 3);
  EXPECT_FALSE(Field(fx, "is_dice_VFX").Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), -1);
  EXPECT_EQ(run->Alarm(run->Instances(kObjControl).at(0), 6), -1);
  EXPECT_EQ(Global("g_enemy_ability").Real(), -1);
  EXPECT_FALSE(Global("g_greed_voracity_pause").Truth());

  run->SetGlobal("g_challenge_mode", true);
  Die("kohler");
  EXPECT_TRUE(Global("kohler_defeated_dialogue_played").Truth());
  Die("greed");
  EXPECT_EQ(Field(bg, "bg_focus_side").Real(), 0);
}

TEST_F(EnemyDefeat, AMutualDefeatOrAFadeStopsEarly) {
  // The hero at three wounds without Artemis's answer: only the cry and the pending steps.
  run->SetGlobal("g_wounds", Array({3, 3}));
  battle_test::g_held = {{84, 1}};
  run->SetGlobal("boss", true);
  EXPECT_EQ(Die("weasel"), std::vector<std::string>{Cry("weasel")});
  EXPECT_EQ(EndAlarm(), -1);
  EXPECT_EQ(Field(battleId, "wait").Real(), -1);
  EXPECT_EQ(Global("g_enemy_ability").Real(), -1);
  EXPECT_TRUE(Global("boss").Truth());
  EXPECT_FALSE(Global("boss_slain").Truth());

  // With Artemis's passive triggered the defeat goes on in full.
  SetField(battleId, "artemis_passive_triggered", true);
  EXPECT_EQ(Die("weasel"),
            (std::vector<std::string>{Cry("weasel"), "bgm_play(8,1)", "buff_stamina(0,1)",
                                      "set_icon_shine(true,84,0)"}));
  EXPECT_EQ(EndAlarm(), 150);
  EXPECT_TRUE(Global("boss_slain").Truth());

  // A screen fade under way: the music plays, the rest is the fade's.
  SetAlarm(run->Instances(kObjBattle).at(0), 0, -1);
  SetAlarm(run->Instances(kObjBattle).at(0), 2, 20);
  run->SetGlobal("boss", true);
  EXPECT_EQ(Die("weasel"), (std::vector<std::string>{Cry("weasel"), "bgm_play(8,1)"}));
  EXPECT_EQ(EndAlarm(), -1);
  EXPECT_TRUE(Global("boss").Truth());
}

// The hero's death is judged against the hero's lives, as the damage rules judge it: an armoured
// hero (four lives) who wins at three wounds wins; at four wounds it is a mutual defeat.
TEST_F(EnemyDefeat, AnArmouredHeroAtThreeWoundsStillWins) {
  const struct {
    int32_t heroLives, heroWounds;
    int32_t endAlarm;
  } kCases[] = {{4, 3, 150}, {4, 4, -1}, {3, 3, -1}, {3, 2, 150}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.heroLives * 10 + c.heroWounds);
    SetAlarm(run->Instances(kObjBattle).at(0), 0, -1);
    run->SetGlobal("g_life", Array({c.heroLives, 3}));
    run->SetGlobal("g_wounds", Array({c.heroWounds, 3}));
    Die("weasel");
    EXPECT_EQ(EndAlarm(), c.endAlarm);
  }
  // The armoured hero's last blow in the running game: the battle ends in the victory room.
  SetAlarm(run->Instances(kObjBattle).at(0), 0, -1);
  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  run->SetGlobal("g_life", Array({4, 3}));
  run->SetGlobal("g_wounds", Array({3, 2}));
  Battle("deal_damage", {kEnemy, 1});
  ASSERT_EQ(EndAlarm(), 150);
  for (int32_t frame = 0; frame < 600 && run->Running() && run->Room() == kBattleRoom; ++frame) run->Frames(1);
  EXPECT_EQ(run->Room(), kVictoryRoom) << run->ConsoleText();
}

// The whole chain in the running game: the weasel's last heart falls to a hit, the rules hand the
// defeat over, and the battle's end is armed 150 frames ahead with the victory music queued.
TEST_F(EnemyDefeat, AWeaselWhoseLastHeartFallsEndsTheBattle) {
  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  run->SetGlobal("g_wounds", Array({0, 2}));
  run->SetGlobal("g_life", Array({3, 3}));
  const size_t from = run->Calls().size();
  Battle("deal_damage", {kEnemy, 1});
  EXPECT_EQ(EndAlarm(), 150);
  bool queued = false;
  for (size_t i = from; i < run->Calls().size(); ++i) {
    const auto& call = run->Calls()[i];
    if (call.name == "bgm_play" && call.args.size() == 2 && call.args[0] == Value(8)) queued = true;
  }
  EXPECT_TRUE(queued) << "music 8 was not queued";
  // The game runs on to the battle's end with the defeat in place.
  run->Frames(10);
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  EXPECT_GT(EndAlarm(), 0);
}

}  // namespace
}  // namespace enemies_test
