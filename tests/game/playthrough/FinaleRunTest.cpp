// The campaign's last chapter by input alone, from a save the game's own saver wrote at its
// opening: the title skipped, Story, the slot, the corrupted town, the elevator's hero choice and
// quest board, Embark, and the last quest's first floor with its opening words read by Space.
#include <filesystem>
#include <string>

#include "tests/game/playthrough/FinaleRoad.h"

namespace playthrough {
namespace {

class FinaleRun : public FinaleRoad {};

TEST_F(FinaleRun, TheLastChaptersSaveLoadsIntoItsTownAndTheQuestBoardLeadsToItsFirstFloor) {
  SaveAtTheLastChapter();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(std::filesystem::exists(SaveArea() / "default" / "0.hlm")) << "slot 1's file, as the saver writes it";
  LoadTheLastChapter();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(run->Global("g_current_quest").Real(), kLastQuest);
  EXPECT_TRUE(run->Global("g_tutorial_beaten").Truth());
  EXPECT_TRUE(run->Global("g_gold").IsNumber()) << "the purse the counter shows, kept by the save";
  // The houses the earlier roads find locked, each window looked at on the way to the elevator.
  PictureTheHouseWindows({1, 2, 4});
  ASSERT_FALSE(HasFatalFailure());
  PlayTheLastTownToItsFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1);
  EXPECT_EQ(run->Global("g_current_quest").Real(), kLastQuest);
}

}  // namespace
}  // namespace playthrough
