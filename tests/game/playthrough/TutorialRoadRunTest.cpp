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

}  // namespace
}  // namespace playthrough
