// A challenge run as a player plays it by input, from the program's start: the title skipped, the
// main menu's challenge button, a click on the first hero's caption on the challenge page, the floor walked
// to its fights and each fight played to lose. The run's summary posts the packed score to the
// store's board, records the challenge statistics and says so, and its Save and quit leads back
// to the main menu.
#include <string>

#include "tests/game/playthrough/LosingRoad.h"
#include "tests/support/FileBytes.h"

namespace playthrough {
namespace {

constexpr const char* kChallenge = "Challenge";
constexpr int32_t kBtnSaveAndQuit = 184;

class ChallengeRun : public LosingRoad {
 protected:
  std::string StoreFile(const char* name) const {
    return test_files::ReadFile(SaveArea() / "store" / name);
  }
};

TEST_F(ChallengeRun, ALostChallengeRunPostsItsScoreRecordsItsStatisticsAndQuitsToTheMenu) {
  MeanToLose();
  Returning();
  Start();
  ToTheMainMenu();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(player->Click(kChallenge));
  player->Screen("challenge page");
  ASSERT_TRUE(player->Until("the heroes' buttons", [&] { return player->Sees("Choose"); }, 120));
  player->Wait(40);  // the page slides in
  const Picture page = player->Keep("challenge_page");
  EXPECT_GT(page.Colours(0, 0, 479, 269), 8u);
  // The hero's caption lies in its box: a click on the word, past the portrait's middle, takes it.
  SeenButton hero;
  ASSERT_TRUE(player->FindButton("Choose", &hero));
  player->ClickAt(hero.left + 35, hero.top + 8);
  player->Screen("the way into the challenge");
  ASSERT_TRUE(player->UntilRoom(kRoomMap, 900));
  EXPECT_TRUE(run->Global("g_challenge_mode").Truth());
  EXPECT_TRUE(StoreFile("board.txt").empty()) << "nothing posted before the run ends";

  ASSERT_TRUE(WalkTheFloors("the run's summary", [&] { return run->Room() == kRoomRunEnd; }, 2000));
  EXPECT_GE(walked.fights, 1);
  EXPECT_TRUE(run->Global("g_total_deaths").Truth()) << "the hero died";
  EXPECT_GE(walked.floors, 1) << "a floor was walked";

  // The summary of a lost challenge run: all at once, with its one button.
  player->Screen("the run's summary");
  ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnSaveAndQuit) != nullptr; }, 600));
  ASSERT_TRUE(player->Until("the posted score", [&] { return player->Sees("Score sent!"); }, 300));
  const Picture summary = player->Keep("run_end");
  EXPECT_GT(summary.Colours(0, 0, 479, 269), 8u);
  EXPECT_TRUE(player->Sees("This run is over."));
  EXPECT_TRUE(player->Sees("Save and quit")) << player->Captions();

  // The packed score on the store's board: class, gold and floor reached (globals read only to check).
  const int32_t score = run->Global("g_character_class").Int() + 10 * run->Global("g_gold").Int() +
                        10000 * run->Global("g_dungeon_floor").Int();
  EXPECT_EQ(StoreFile("board.txt"), std::to_string(score) + " Player\n");
  const std::string stats = StoreFile("stats.txt");
  EXPECT_NE(stats.find("stat CHALLENGE_RUNS 1\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("stat 0_RUNS 1\n"), std::string::npos) << stats;
  EXPECT_EQ(stats.find("CHALLENGE_WINS"), std::string::npos) << "a lost run is no win";
  EXPECT_FALSE(std::filesystem::exists(SaveArea() / "default" / "challengerun.hlm")) << "the ended run cannot be continued";

  ASSERT_TRUE(player->Click("Save and quit"));
  player->Screen("back to the main menu");
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 600));
  ASSERT_TRUE(player->Until("the menu's buttons", [&] { return player->Sees(kChallenge); }, 300));
  player->Wait(90);  // the menu's scene fades in
  const Picture menu = player->Keep("main_menu_after_the_run");
  EXPECT_GT(menu.Colours(0, 0, 479, 269), 8u) << "the menu drawn";
}

}  // namespace
}  // namespace playthrough
