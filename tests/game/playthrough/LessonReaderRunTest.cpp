// The tutorial fight played by a player who does only what the lesson's hint boxes say. Lines of
// the conversation box are read on with Space; at a hint box the player reads its words (the
// headline and text the box draws) and does the one action they name (HintFollower.h), or presses
// the box's Next button when it shows one. Words the player cannot act on fail the run with those
// words, as a stuck player would report them. The fight is then played to the dummy's fall and
// the spoils taken as their box says, which ends the tutorial fight.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/playthrough/TutorialRoad.h"

namespace playthrough {
namespace {

class LessonReader : public TutorialRoad {};

TEST_F(LessonReader, TheTutorialFightIsPassedByDoingWhatItsHintBoxesSay) {
  ReachTheLessonAsTheFighter();
  ASSERT_FALSE(HasFatalFailure());
  game_test::GameRun& game = Game();
  const HintFollower::Reading reading(hints, game);
  player->Screen("the battle lesson read by its hint boxes", shows::Talk(game, "the lesson's box"));

  std::vector<double> followed;  // the lines whose hint box the player acted on
  // The box stays open past its last line (the lesson has no end of its own) while the fight goes on.
  for (int32_t step = 0; step < 3000 && game.Running() && Conversation(game) == 1 && Line(game) < kLessonLines; ++step) {
    const double line = Line(game);
    if (Pointer() == nullptr) {
      player->Press(kKeySpace);
      player->Wait(8);
    } else if (!hints.BoxSettled()) {
      player->Wait(1);
    } else {
      const std::string words = hints.Words();
      if (followed.empty() || followed.back() != line) {
        followed.push_back(line);
        player->Keep("lesson_" + std::to_string(int32_t(line)));
      }
      ASSERT_TRUE(hints.Follow()) << "at lesson line " << line << " the hint box says \"" << words << "\"";
    }
    ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  }
  EXPECT_EQ(followed, (std::vector<double>{8, 10, 12, 23, 27, 31})) << "every waiting line passed by its own words";
  EXPECT_EQ(Stage(), 2) << "the lesson's stage";

  // The fight, played on by the battle's own player, to the dummy's fall.
  player->Screen("the tutorial fight after the lesson", shows::Fight(game));
  for (int32_t step = 0; step < 20000 && game.Running() && game.Room() == battle::kBattleRoom; ++step) {
    if (!fighter.Move()) fighter.Watch(1);
    ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  }
  ASSERT_EQ(game.Room(), kRoomSpoils) << "the dummy beaten";

  // The spoils' hint box says to click each item: the first slot of the spoils, until it passes.
  player->Screen("the spoils", shows::Room(game, shows::kRoomSpoils, "the spoils"));
  ASSERT_TRUE(player->Until("the spoils' hint box", [&] { return Conversation(game) == 68 && hints.BoxSettled(); }));
  EXPECT_EQ(hints.Words(), "Spoils / Click each item to take it.");
  player->Keep("spoils_hint");
  {
    // The spoils panel is drawn at the view's corner: it has to reach the row of spoils it holds
    // (its first slot at 160, 136), or it is a stray box up there.
    constexpr int32_t kSprSpoilsPanel = 374;
    const std::vector<game_test::RecordedDraw> draws = game.DrawsOfFrame(game.FrameCount());
    const auto panel = std::find_if(draws.begin(), draws.end(), [](const game_test::RecordedDraw& d) { return d.record.sprite == kSprSpoilsPanel; });
    ASSERT_NE(panel, draws.end()) << "the spoils panel drawn";
    EXPECT_GT(panel->record.x + game_test::CallBuiltin("sprite_get_width", {kSprSpoilsPanel}).Real(), 160);
    EXPECT_GT(panel->record.y + game_test::CallBuiltin("sprite_get_height", {kSprSpoilsPanel}).Real(), 136);
  }
  TakeTheSpoilsByTheirFirstSlot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Stage(), 3) << "the spoils taken end the tutorial fight";
  ASSERT_TRUE(player->Until("the closing words", [&] { return Conversation(game) == 2; }, 120));
  EXPECT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  run = std::move(fighter.run);
}

}  // namespace
}  // namespace playthrough
