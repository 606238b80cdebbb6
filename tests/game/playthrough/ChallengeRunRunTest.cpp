// A challenge run as a player plays it by input, from the program's start: the title skipped, the
// main menu's challenge button, a click on the first hero's caption on the challenge page, the floor walked
// to its fights and each fight played to lose. The run's summary posts the packed score to the
// store's board, records the challenge statistics and says so, and its Save and quit leads back
// to the main menu. The map's prefetch, while the first floor is built, makes the pages of the
// zone's backdrop group and of the map's figures ahead of their first draw.
#include <memory>
#include <string>
#include <vector>

#include "tests/game/playthrough/LosingRoad.h"
#include "tests/support/FileBytes.h"

namespace playthrough {
namespace {

constexpr const char* kChallenge = "Challenge";
constexpr int32_t kBtnSaveAndQuit = 184;
constexpr int32_t kObjMap = 78;
constexpr const char* kZoneGroups[] = {"bg_caves", "bg_oasis", "bg_lava", "bg_mineral", "bg_crypts", "bg_corruption"};

// A texture group's pages at the frame the map controller prefetched them (read only to check).
struct Prefetched {
  std::string group;
  int32_t pages = 0;
  bool ready = false;  // every page on the device or being decoded ahead
};

class ChallengeRun : public LosingRoad {
 protected:
  // From now on, at the first frame whose map controller has done its prefetch: the zone's
  // backdrop group's pages and the map figures'.
  void WatchThePrefetch() {
    run->AfterEachFrame(watching, [this] {
      if (!prefetched.empty() || run->Instances(kObjMap).empty() ||
          !run->Variable(run->Instances(kObjMap).back(), "textures_loaded").Truth()) {
        return;
      }
      const int32_t zone = run->Global("g_current_zone").Int();
      for (const char* group : {zone >= 0 && zone < 6 ? kZoneGroups[zone] : "_BG", "map_chibis"}) {
        const ksl::Value pages = game_test::CallBuiltin("texturegroup_get_textures", {group});
        prefetched.push_back({group, game_test::CallBuiltin("array_length", {pages}).Int(),
                              game_test::CallBuiltin("texture_is_ready", {group}).Truth()});
      }
    });
  }
  std::shared_ptr<int> watching = std::make_shared<int>();
  std::vector<Prefetched> prefetched;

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
  player->Screen("challenge page", ShowsText("Choose"));
  ASSERT_TRUE(player->Until("the heroes' buttons", [&] { return player->Sees("Choose"); }, 120));
  player->Wait(40);  // the page slides in
  const Picture page = player->Keep("challenge_page");
  EXPECT_GT(page.Colours(0, 0, 479, 269), 8u);
  // The hero's caption lies in its box: a click on the word, past the portrait's middle, takes it.
  SeenButton hero;
  ASSERT_TRUE(player->FindButton("Choose", &hero));
  WatchThePrefetch();
  player->ClickAt(hero.left + 35, hero.top + 8);
  player->Screen("the way into the challenge", shows::Floor(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomMap, 900));
  ASSERT_TRUE(player->Until("the map's prefetch", [&] { return !prefetched.empty(); }, 600));
  for (const Prefetched& p : prefetched) {
    EXPECT_GT(p.pages, 0) << p.group << " lists its pages";
    EXPECT_TRUE(p.ready) << p.group << "'s pages are made ahead while the floor is built";
  }
  EXPECT_TRUE(run->Global("g_challenge_mode").Truth());
  EXPECT_TRUE(StoreFile("board.txt").empty()) << "nothing posted before the run ends";

  ASSERT_TRUE(WalkTheFloors("the run's summary", [&] { return run->Room() == kRoomRunEnd; }, 2000));
  EXPECT_GE(walked.fights, 1);
  EXPECT_TRUE(run->Global("g_total_deaths").Truth()) << "the hero died";
  EXPECT_GE(walked.floors, 1) << "a floor was walked";

  // The summary of a lost challenge run: all at once, with its one button.
  player->Screen("the run's summary", shows::Room(*run, shows::kRoomRunEnd, "the run's summary"));
  ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnSaveAndQuit) != nullptr; }, 600));
  ASSERT_TRUE(player->Until("the posted score", [&] { return player->Sees("Score sent!"); }, 300));
  ASSERT_TRUE(player->UntilStill());  // the summary fades in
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
  player->Screen("back to the main menu", ShowsText(kChallenge));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 600));
  ASSERT_TRUE(player->Until("the menu's buttons", [&] { return player->Sees(kChallenge); }, 300));
  player->Wait(90);  // the menu's scene fades in
  const Picture menu = player->Keep("main_menu_after_the_run");
  EXPECT_GT(menu.Colours(0, 0, 479, 269), 8u) << "the menu drawn";
}

}  // namespace
}  // namespace playthrough
