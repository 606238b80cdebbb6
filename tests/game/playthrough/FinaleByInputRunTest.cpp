// The finale's way in by input alone: Greed's last fight set up at its first stage, as the boss's
// way in leaves it, then by the mouse and Space only: the dice and the first attack open the
// closing conversation, read to its end by Space, the necromancer's fall, and the story's next
// words; the fight then stands at its last stage, against Greed himself. There Greed tempts the
// hero: the player takes one of the items he offers, accepts his voracity on the tooltip that
// follows, and the dice come again until the hero's attack wounds him.
#include <string>

#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/ScriptedPlayer.h"

namespace {

using battle_test::PlayedFight;

constexpr uint32_t kSeed = 2;
constexpr int32_t kFightStage = 1, kLastStage = 3;
constexpr int32_t kSmithUpgrades = 4;  // each stat of each hero, as a last-chapter hero has them

class FinaleByInput : public PlayedFight {
 protected:
  FinaleByInput() : PlayedFight("kv_finale_by_input") {}
  double Stage() const { return run->Global("finale_progression").Real(); }
  bool Talking() const { return !run->Instances(battle::kObjDialog).empty(); }
  double GreedsWounds() const { return Cell(run->Global("g_wounds"), battle::kEnemy); }
  bool HeroFell() const { return Cell(run->Global("g_wounds"), battle::kHero) >= Cell(run->Global("g_life"), battle::kHero); }

  // Greed's temptation, by the mouse: while his trade is open, the first item he offers is taken;
  // on the tooltip that follows, his voracity is accepted.
  bool Trade() {
    if (Flag("g_paused")) return false;
    if (Flag("g_greed_trading")) {
      if (Cell(run->Global("g_inv_size"), kOffer) < 1) return false;
      for (CInstance* b : run->Instances(kObjInvBtn)) {
        if (run->Variable(b, "alignment").Real() != kOffer || run->Variable(b, "type").Real() != 0) continue;
        Click(b);
        ++itemsTaken;
        return true;
      }
      return false;
    }
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() != kAcceptVoracity) continue;
      Click(b);
      ++voracityAccepted;
      return true;
    }
    return false;
  }
  void Click(CInstance* button) {
    const Point at = Middle(button);
    Drag(at, at);
    Watch(10);
  }

  static constexpr int32_t kObjInvBtn = 90, kObjBtn = 84;
  static constexpr int32_t kOffer = 1;             // the container of Greed's stock
  static constexpr int32_t kAcceptVoracity = 186;  // the tooltip's button after the trade
  int32_t itemsTaken = 0, voracityAccepted = 0;
};

TEST_F(FinaleByInput, GreedsLastFightIsPlayedThroughTheClosingConversationAndHisTemptationToHisFirstWound) {
  StartFight("greed", kSeed, 0, [&] {
    run->SetGlobal("boss", true);
    run->SetGlobal("finale_progression", kFightStage);
    ksl::Value buffs = game_test::CallBuiltin("array_create", {4, 0});
    for (int32_t hero = 0; hero < 4; ++hero) {
      game_test::CallBuiltin("array_set", {buffs, hero, game_test::CallBuiltin("array_create", {4, kSmithUpgrades})});
    }
    run->SetGlobal("g_smith_buff", buffs);
    game_test::CallScript(game_test::ScriptNamed("set_char_stats"), {});
  });
  ASSERT_FALSE(HasFatalFailure());
  playthrough::ScriptedPlayer player(*run, dir);
  player.Screen("the last fight");
  double stage = kFightStage;
  for (int32_t step = 0; step < 20000 && run->Running() && run->Room() == battle::kBattleRoom; ++step) {
    if (!run->ScriptErrors().empty() || (Stage() == kLastStage && !Talking())) break;
    if (Stage() != stage) {
      stage = Stage();
      player.Keep("finale_stage_" + std::to_string(int32_t(stage)));
      player.Screen("the finale at stage " + std::to_string(int32_t(stage)));
    }
    if (Talking()) {
      player.Press(playthrough::kKeySpace);
      Watch(19);
    } else if (!PlayOneMove()) {
      Watch(1);
    }
  }
  ASSERT_EQ(Stage(), kLastStage) << "the closing conversation read to its end";
  EXPECT_FALSE(Talking());
  EXPECT_EQ(run->Room(), battle::kBattleRoom);
  EXPECT_EQ(std::string(battle::At(run->Global("g_character_name"), battle::kEnemy).Text()), "greed");
  player.Wait(30);
  const playthrough::Picture resumed = player.Keep("the_last_stage");
  EXPECT_GT(resumed.Colours(0, 0, 479, 269), 8u);
  EXPECT_TRUE(player.Sees("Greed")) << "his name plate";

  // Greed's temptation and the next turns, until the hero's attack wounds him.
  player.Screen("Greed's temptation");
  for (int32_t step = 0; step < 4000 && run->Running() && GreedsWounds() == 0 && !HeroFell(); ++step) {
    if (!run->ScriptErrors().empty()) break;
    if (Talking()) {
      player.Press(playthrough::kKeySpace);
      Watch(19);
    } else if (!Trade() && !PlayOneMove()) {
      Watch(1);
    }
  }
  EXPECT_GT(itemsTaken, 0) << "an item Greed offered taken";
  EXPECT_GT(voracityAccepted, 0) << "his voracity accepted";
  EXPECT_FALSE(Flag("g_greed_trading"));
  ASSERT_GT(GreedsWounds(), 0) << "the hero's attack wounds Greed";
  EXPECT_FALSE(HeroFell());
  EXPECT_EQ(run->Room(), battle::kBattleRoom);
  player.Wait(30);
  const playthrough::Picture wounded = player.Keep("greed_wounded");
  EXPECT_GT(wounded.Colours(0, 0, 479, 269), 8u);
  EXPECT_TRUE(player.Sees("Greed")) << "his name plate";
}

}  // namespace
