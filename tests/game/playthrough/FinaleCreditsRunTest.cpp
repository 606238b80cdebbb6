// The way out of the game by input: the full credits as the last words' fade leaves them (the
// flag of the full credits raised, the credits room entered), watched on the harness's fixed
// frame clock through their pages and pictures to the thank-you screen; Enter there; the title
// sequence again; and Space there opens the main menu, as on a first start. A frame is kept at
// each screen and checked for what the player must see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using playthrough::Picture;
using playthrough::ScriptedPlayer;

constexpr int32_t kRoomCredits = 8;
constexpr int32_t kSeconds = 60;                     // frames of the fixed clock
constexpr const char* kCreditedName = "Credit Name";  // the rows of a credits page
constexpr const char* kThankYou = "Thank you for playing!";  // the thank-you screen's first line

class FinaleCredits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    folder = test_folder::Fresh("kv_finale_credits");
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = (folder / "home").string()});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    player = std::make_unique<ScriptedPlayer>(*run, folder);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    player.reset();
    run.reset();
    if (!folder.empty() && !HasFailure() && std::getenv("KV_KEEP_FRAMES") == nullptr) std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::unique_ptr<game_test::GameRun> run;
  std::unique_ptr<ScriptedPlayer> player;
};

TEST_F(FinaleCredits, TheFullCreditsRollToTheThankYouWhereEnterLeadsToTheTitleAndSpaceToTheMenu) {
  // As the last words' fade leaves the game.
  run->SetGlobal("full_credits", true);
  run->EnterRoom(kRoomCredits);
  ASSERT_EQ(run->Room(), kRoomCredits);

  // The roll: a page of names, then the thank-you screen after the second song.
  player->Screen("the credits");
  ASSERT_TRUE(player->Until("a page of names", [&] { return player->Sees(kCreditedName); }, 40 * kSeconds));
  const Picture page = player->Keep("credits_page");
  EXPECT_GT(page.Colours(0, 0, 479, 269), 2u) << "the heading and the rows on black";
  player->Screen("the thank-you screen");
  ASSERT_TRUE(player->Until("the thank-you screen", [&] { return player->Sees(kThankYou); }, 360 * kSeconds));
  player->Wait(5 * kSeconds);
  const Picture thanks = player->Keep("thank_you");
  for (const char* line : {kThankYou, "The end.", "Journal complete"}) EXPECT_TRUE(player->Sees(line)) << line;
  EXPECT_GT(thanks.Colours(0, 0, 479, 269), 2u) << "stars and lines";

  // Enter leaves for the title sequence, which plays again; Space there opens the main menu.
  player->Press(playthrough::kKeyEnter);
  player->Screen("the title");
  ASSERT_TRUE(player->UntilRoom(playthrough::kRoomTitle, 5 * kSeconds));
  EXPECT_EQ(run->Global("intro_state").Real(), 0) << "the title from its start";
  player->Wait(90);
  player->Keep("title_again");
  player->Press(playthrough::kKeySpace);
  ASSERT_TRUE(player->UntilRoom(playthrough::kRoomMenu, 5 * kSeconds));
  player->Screen("main menu");
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(playthrough::kStory); }, 10 * kSeconds));
  for (const char* caption : {playthrough::kStory, "Challenge", "Credits"}) {
    EXPECT_TRUE(player->Sees(caption)) << caption << "; shown: " << player->Captions();
  }
  player->Keep("main_menu_again");
}

}  // namespace
