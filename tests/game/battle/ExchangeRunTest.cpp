// One exchange of a turn against the weasel, as the battle runs it: the hero's attack is
// announced and resolved, carried out on the battle controller, and the game controller's alarm 6
// brings the weasel's answer some frames later; both sides end a heart down.
#include "tests/game/battle/AttackFakes.h"

namespace battle_test {
namespace {

class Exchange : public AttackRun {
 protected:
  void SetUp() override {
    AttackRun::SetUp();
    if (!run) return;
    // One game controller runs beside the battle, as in the game: the test's own.
    for (CInstance* c : run->Instances(kObjControl)) {
      const Value id = run->Variable(c, "id");
      if (id.Real() != control.Real()) game_test::CallBuiltin("instance_destroy", {id});
    }
    ASSERT_EQ(run->Instances(kObjControl).size(), 1u);
  }
  Value Panel(int32_t side) {
    const Value panel = Make(kObjHearts);
    SetField(panel, "in_battle", true);
    SetField(panel, "alignment", side);
    return panel;
  }
  // What the battle controller's step does once the attack's wait has run out.
  void Impact(int32_t side) { Battle("inflict_wound", {side}); }
};

TEST_F(Exchange, TheFasterHeroHitsFirstAndTheWeaselAnswersThroughAlarmSix) {
  const Value heroPanel = Panel(kHero);
  const Value enemyPanel = Panel(kEnemy);
  Arm(kHero, 1, {.id = 0, .damage = 1, .duration = 2});
  Arm(kEnemy, 1, {.id = 0, .damage = 1, .duration = 3});
  Stats(kHero, {5, 1, 3, 2, 4});
  Stats(kEnemy, {4, 1, 2, 1, 0});
  run->SetGlobal("fastest_player", 0);
  const size_t from = run->Calls().size();

  Battle("calculate_attack_result", {kHero});
  EXPECT_EQ(Result(), "_hurt");
  EXPECT_EQ(Field(battleId, "wait").Real(), 18);
  Impact(kHero);
  EXPECT_EQ(Of("g_wounds", kEnemy).Real(), 1);
  EXPECT_EQ(Field(enemyPanel, "damage_time").Real(), 1);
  EXPECT_EQ(Field(enemyPanel, "damage").Real(), 1);
  EXPECT_EQ(Cell("g_body", 1, kEnemy).Real(), 2);
  EXPECT_EQ(Field(battleId, "wait").Real(), -4);
  EXPECT_EQ(ControlAlarm(6), 70);

  // 70 frames later the game controller resolves the slower side's attack.
  run->Frames(69);
  EXPECT_EQ(Field(battleId, "state").Real(), 0);
  run->Frames(1);
  EXPECT_EQ(Field(battleId, "state").Real(), 1);
  EXPECT_EQ(Field(battleId, "hud_attack_side").Real(), kEnemy);
  EXPECT_EQ(Result(), "_hurt");
  EXPECT_EQ(Field(battleId, "wait").Real(), 11);  // 12, and the controller's step has counted one
  Impact(kEnemy);
  EXPECT_EQ(Of("g_wounds", kHero).Real(), 1);
  EXPECT_EQ(Field(heroPanel, "damage_time").Real(), 1);
  EXPECT_EQ(Cell("g_body", 1, kHero).Real(), 3);
  EXPECT_EQ(Field(battleId, "wait").Real(), 11);  // the second attack schedules nothing
  EXPECT_LE(ControlAlarm(6), 0);

  const double heroVoice = game_test::CallBuiltin("asset_get_index", {"snd_fleet_attack"}).Real();
  const double weaselVoice = game_test::CallBuiltin("asset_get_index", {"snd_weasel_attack"}).Real();
  ASSERT_GE(heroVoice, 0);
  ASSERT_GE(weaselVoice, 0);
  std::vector<std::string> effects;
  for (size_t i = from; i < run->Calls().size(); ++i) {
    const game_test::LoggedCall& call = run->Calls()[i];
    for (const char* name : {"sound_play", "set_screenshake", "play_hit_sound", "vfx_create", "hfx_set",
                             "spawn_damage_num"}) {
      if (call.name != name) continue;
      std::string line = call.name;
      for (const Value& v : call.args) line += " " + std::to_string(int(v.IsNumber() ? v.Real() : -999));
      effects.push_back(line);
    }
  }
  const auto voice = [](double sound) { return "sound_play " + std::to_string(int(sound)); };
  const std::string enemyAt = std::to_string(game_test::CallScript(Script("get_character_x"), {kEnemy}).Int());
  const std::string heroAt = std::to_string(game_test::CallScript(Script("get_character_x"), {kHero}).Int());
  const std::string enemyY = std::to_string(game_test::CallScript(Script("get_character_y"), {kEnemy}).Int());
  const std::string heroY = std::to_string(game_test::CallScript(Script("get_character_y"), {kHero}).Int());
  EXPECT_EQ(effects, (std::vector<std::string>{
                         voice(heroVoice),
                         "set_screenshake 0 0",
                         "play_hit_sound 1",
                         "spawn_damage_num 0 1",
                         "vfx_create " + enemyAt + " " + enemyY + " 935 3",
                         "hfx_set 0 0",
                         "spawn_damage_num 0 1",
                         voice(weaselVoice),
                         "set_screenshake 0 0",
                         "play_hit_sound 0",
                         "spawn_damage_num 1 1",
                         "vfx_create " + heroAt + " " + heroY + " 935 3",
                         "hfx_set 0 1",
                         "spawn_damage_num 1 1",
                     }));
}

TEST_F(Exchange, TheFasterEnemyHitsFirstAndTheHeroAnswers) {
  Arm(kHero, 1, {.id = 0, .damage = 1});
  Arm(kEnemy, 1, {.id = 0, .damage = 1});
  Stats(kHero, {5, 1, 3, 0, 0});
  Stats(kEnemy, {4, 1, 2, 0, 0});
  run->SetGlobal("fastest_player", 1);
  Battle("calculate_attack_result", {kEnemy});
  Impact(kEnemy);
  EXPECT_EQ(ControlAlarm(6), 70);
  run->Frames(70);
  EXPECT_EQ(Field(battleId, "hud_attack_side").Real(), kHero);
  EXPECT_EQ(Field(battleId, "state").Real(), 1);
}

}  // namespace
}  // namespace battle_test
