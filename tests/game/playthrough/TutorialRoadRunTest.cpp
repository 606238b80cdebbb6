// The tutorial as a new player plays it, from the program's start to the town.
#include <string>

#include "tests/game/playthrough/TutorialRoad.h"

namespace playthrough {
namespace {

// From the title to the town, by input alone: conversation 0 read by Space, the fade makes the
// lesson's stage, each waiting line of the lesson is passed by the action it asks, the fight is
// played to the dummy's fall, the spoils taken end the lesson, and the closing words read by
// Space lead through the fade to the town.
TEST_F(TutorialRoad, TheTutorialIsPlayedByInputThroughItsClosingWordsToTheTown) {
  PlayThroughTheTutorialToTheTown();
  // The screens' pictures show them at rest: the story's box slid in, the spoils' shutters open
  // (the fades between them are pictured as they fade).
  for (const std::string& moving : player->ScreensLeftMoving()) {
    EXPECT_EQ(moving.rfind("the fade", 0), 0u) << "the " << moving << " pictured mid-fade or mid-slide";
  }
}

// Space on a lesson hint with a button moves the lesson on once: pressed again while the hint
// slides out, it would pass over the next line before the player ever saw it; the hint's button
// leaves with it.
TEST_F(TutorialRoad, ASecondSpaceWhileAHintSlidesOutPassesNoLineOver) {
  ReachTheLessonAsTheFighter();
  ASSERT_FALSE(HasFatalFailure());
  game_test::GameRun& game = Game();
  const auto hintInPlace = [&] {
    return PointerHasAButton() && Line(game) != 8 && Game().Variable(Pointer(), "time").Real() > 1;
  };
  // The lesson as the road plays it, up to a hint with a button standing in its place.
  for (int32_t step = 0; step < 4000 && game.Running() && !hintInPlace(); ++step) {
    if (PointerHasAButton() && Line(game) != 8) {
      player->Wait(1);
    } else {
      LessonStep();
    }
  }
  ASSERT_TRUE(hintInPlace()) << "a lesson hint with a button stands";
  const double line = Line(game);
  const ksl::Value button = game.Variable(Pointer(), "button");
  player->Press(kKeySpace);
  player->Wait(3);
  ASSERT_EQ(Line(game), line + 1) << "the first Space moves the lesson on";
  ASSERT_NE(Pointer(), nullptr) << "the hint slides out";
  player->Press(kKeySpace);
  player->Wait(40);
  EXPECT_EQ(Line(game), line + 1) << "the next line is shown, not passed over";
  EXPECT_FALSE(game_test::CallBuiltin("instance_exists", {button}).Truth()) << "no stray button outlives its hint";
}

}  // namespace
}  // namespace playthrough
