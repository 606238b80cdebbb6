// The finale's way in by input alone: Greed's last fight set up at its first stage, as the boss's
// way in leaves it, then by the mouse and Space only: the dice and the first attack open the
// closing conversation, read to its end by Space, the necromancer's fall, and the story's next
// words; the fight then stands at its last stage, against Greed himself.
#include <string>

#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/ScriptedPlayer.h"

namespace {

using battle_test::PlayedFight;

constexpr uint32_t kSeed = 2;
constexpr int32_t kFightStage = 1, kLastStage = 3;

class FinaleByInput : public PlayedFight {
 protected:
  FinaleByInput() : PlayedFight("kv_finale_by_input") {}
  double Stage() const { return run->Global("finale_progression").Real(); }
  bool Talking() const { return !run->Instances(battle::kObjDialog).empty(); }
};

TEST_F(FinaleByInput, GreedsLastFightIsPlayedThroughTheClosingConversationToItsLastStage) {
  StartFight("greed", kSeed, 0, [&] {
    run->SetGlobal("boss", true);
    run->SetGlobal("finale_progression", kFightStage);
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
}

}  // namespace
