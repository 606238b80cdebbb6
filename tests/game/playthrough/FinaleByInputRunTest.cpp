// The finale's way in by input alone: Greed's last fight set up at its first stage, as the boss's
// way in leaves it, then by the mouse and Space only: the dice and the first attack open the
// closing conversation, read to its end by Space, the necromancer's fall, and the story's next
// words; the fight then stands at its last stage, against Greed himself. There Greed tempts the
// hero: the player takes one of the items he offers (the full bag's weakest food thrown away to
// make room), accepts his voracity on the tooltip that follows, and plays the turns with the
// finale's player until the hero's attack wounds him.
#include <string>

#include "tests/game/playthrough/FinalePlayer.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace {

constexpr uint32_t kSeed = 2;

class FinaleByInput : public finale_test::FinalePlayer {
 protected:
  FinaleByInput() : FinalePlayer("kv_finale_by_input") {}
};

TEST_F(FinaleByInput, GreedsLastFightIsPlayedThroughTheClosingConversationAndHisTemptationToHisFirstWound) {
  StartGreedsFight(kSeed);
  ASSERT_FALSE(HasFatalFailure());
  playthrough::ScriptedPlayer player(*run, dir);
  player.Screen("the last fight", playthrough::shows::Fight(*run));
  player.Wait(2);
  EXPECT_EQ(game_test::screen::AttackSlots(*run, battle::kEnemy), 4) << "his four fixed attacks in his column";
  double stage = kFightStage;
  for (int32_t step = 0; step < 20000 && run->Running() && run->Room() == battle::kBattleRoom; ++step) {
    if (!run->ScriptErrors().empty() || (Stage() == kLastStage && !Talking())) break;
    if (Stage() != stage) {
      stage = Stage();
      player.Keep("finale_stage_" + std::to_string(int32_t(stage)));
      player.Screen("the finale at stage " + std::to_string(int32_t(stage)), playthrough::shows::Fight(*run));
    }
    Step(player, false, [&] { return PlayOneMove(); });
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
  player.Screen("Greed's temptation", playthrough::shows::Fight(*run));
  int32_t temptingFrames = 0, greedDrawn = 0;
  for (int32_t step = 0; step < 4000 && run->Running() && Wounds(battle::kEnemy) == 0 && !HeroFell(); ++step) {
    if (!run->ScriptErrors().empty()) break;
    Step(player, true, [&] { return PlayTurnMove(); });
    if (!Flag("g_greed_trading")) continue;
    // While he tempts, his figure stands on the stage in one of his poses.
    ++temptingFrames;
    for (const game_test::RecordedDraw& d : player.LastFrameDraws()) {
      if (d.record.sprite < 0) continue;
      const std::string name = game_test::CallBuiltin("sprite_get_name", {d.record.sprite}).Text();
      if (name.rfind("spr_greed_", 0) == 0) {
        ++greedDrawn;
        break;
      }
    }
  }
  EXPECT_GT(temptingFrames, 0);
  EXPECT_EQ(greedDrawn, temptingFrames) << "Greed's figure drawn in every frame of his temptation";
  EXPECT_GT(itemsTaken, 0) << "an item Greed offered taken";
  EXPECT_GT(voracityAccepted, 0) << "his voracity accepted";
  EXPECT_FALSE(Flag("g_greed_trading"));
  ASSERT_GT(Wounds(battle::kEnemy), 0) << "the hero's attack wounds Greed";
  EXPECT_FALSE(HeroFell());
  EXPECT_EQ(run->Room(), battle::kBattleRoom);
  player.Wait(30);
  const playthrough::Picture wounded = player.Keep("greed_wounded");
  EXPECT_GT(wounded.Colours(0, 0, 479, 269), 8u);
  EXPECT_TRUE(player.Sees("Greed")) << "his name plate";
  player.Done();
  const std::string pictures = game_test::screen::UnknownPictureFaults(player.PictureFaults(), playthrough::KnownPictureFaults());
  EXPECT_TRUE(pictures.empty()) << "pictures that are not finished:\n" << pictures;
}

}  // namespace
