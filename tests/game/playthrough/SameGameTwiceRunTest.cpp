// The same seed and the same input give the same game: the road from the title through the
// tutorial, the town and the quest board to the first floor and its first fight won, played twice
// through the real start-up. Each screen's kept frame, the frame it came at, the save area's files
// byte for byte (the slot, its checkpoint and the floor's save the game wrote on the way) and the
// run's state must match.
#include <map>
#include <string>
#include <vector>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/PlayedRoad.h"

namespace playthrough {
namespace {

class SameGameTwice : public CampaignRoad {
 protected:
  // One road from a fresh save area (a returning player's options) to the floor after the first
  // fight; what it left behind.
  PlayedRoad PlayOnce(const std::string& homeFolder) {
    home = homeFolder;
    walked = {};
    PlayTheRoadToTheFirstFightWon();
    if (HasFatalFailure() || !run) return {};
    PlayedRoad played = Played(*run, player->Kept(), SaveArea());
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    player.reset();
    run.reset();
    return played;
  }

  // The program's start with the road's seed, the tutorial, the town, the first floor.
  void PlayTheRoadToTheFirstFightWon() {
    PlayThroughTheTutorialToTheTown();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheTownToTheFirstFloor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WalkTheFloors("the first fight won", [&] {
      return walked.spoils >= 1 && run->Room() == kRoomMap && FloorBuilt();
    }));
    ASSERT_EQ(walked.won, 1);
    player->Wait(60);
    player->Keep("floor_after_the_fight");
  }
};

TEST_F(SameGameTwice, TheRoadToTheFirstFightWonPlaysTheSameFramesAndSavesTheSameBytes) {
  const PlayedRoad first = PlayOnce("home_first");
  ASSERT_FALSE(HasFatalFailure());
  const PlayedRoad second = PlayOnce("home_second");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(first.screens.empty());
  ExpectTheSameRoad(first, second);
}

}  // namespace
}  // namespace playthrough
