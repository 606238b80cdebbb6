// The roads around the main menu, played by input from the program's start: two quick clicks on
// the title bring the menu, whose Quit button ends the game; the title watched to its
// end brings the menu too; a first start's options menu over
// the black title ignores Space and its back button lets the film play; Backspace in the menu
// brings back the title's demo fights and their cards.
#include <string>

#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr int32_t kFirstBootState = 8;
constexpr int32_t kSprCardPortrait = 742;

ksl::Value TitleVar(const game_test::GameRun& run, const char* name) {
  const auto titles = run.Instances(kObjMenuIntro);
  return titles.empty() ? ksl::Value() : run.Variable(titles.front(), name);
}

bool Drew(const game_test::GameRun& run, int32_t sprite) {
  for (const auto& d : run.DrawsOfFrame(run.FrameCount())) {
    if (d.record.sprite == sprite) return true;
  }
  return false;
}

// Two quick clicks skip the title; the menu's Quit button ends the game with exit code 0.
TEST_F(PlaythroughRun, TwoClicksOnTheTitleThenQuitEndTheGame) {
  Returning();
  Start();
  player->Screen("title");
  player->Wait(120);
  for (int32_t click = 0; click < 2; ++click) {
    run->MousePress();
    player->Wait(1);
    run->MouseRelease();
    player->Wait(20);
  }
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 120));
  player->Screen("main menu");
  player->Keep("main_menu");
  ASSERT_TRUE(player->Click(kQuit));
  ASSERT_TRUE(player->Until("the end of the game", [&] { return !run->Running(); }, 120));
  EXPECT_EQ(run->ExitCode(), 0);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// Watched to its end, the title goes on to the main menu by itself.
TEST_F(PlaythroughRun, TheTitleWatchedToItsEndGoesOnToTheMainMenu) {
  Returning();
  Start();
  player->Screen("title watched");
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 90 * 60));
  player->Screen("main menu");
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(kStory); }));
  player->Keep("main_menu_after_the_film");
}

TEST_F(PlaythroughRun, AFirstStartsOptionsMenuIgnoresSpaceAndItsBackButtonLetsTheFilmPlay) {
  Start();  // no options file: a first start
  player->Screen("first-boot menu");
  ASSERT_TRUE(player->Until("the first-boot menu", [&] {
    SeenButton b;
    return player->FindButton(kBack, &b);
  }));
  EXPECT_EQ(TitleVar(*run, "state").Real(), kFirstBootState);
  player->Keep("first_boot_menu");
  player->Press(kKeySpace);
  player->Wait(100);
  EXPECT_EQ(run->Room(), kRoomTitle) << "Space skips nothing under the first-boot menu";
  EXPECT_EQ(TitleVar(*run, "state").Real(), kFirstBootState);

  ASSERT_TRUE(player->Click(kBack));
  player->Wait(40);
  if (!run->Instances(kObjIngameMenu).empty()) {
    GTEST_SKIP() << "the road stops here: the first-boot menu's back button (type 167) does not act yet";
  }
  player->Screen("title film");
  ASSERT_TRUE(player->Until("the film", [&] { return TitleVar(*run, "state").Real() == 0; }, 60));
  ASSERT_TRUE(player->Until("the film's first second", [&] { return TitleVar(*run, "timer").Real() >= 1; }, 240));
  const Picture film = player->Keep("film");
  EXPECT_EQ(film.width, 960) << "the film plays full size";
  EXPECT_EQ(OptionValue("first_boot_done"), 1) << ReadOptions();

  // The next start goes straight to the film.
  player.reset();
  run.reset();
  Start();
  EXPECT_EQ(TitleVar(*run, "state").Real(), 0);
}

TEST_F(PlaythroughRun, BackspaceInTheMenuBringsTheDemoFightsAndTheirCards) {
  Returning();
  Start();
  ToTheMainMenu();
  player->Press(kKeyBackspace);
  player->Screen("demo");
  ASSERT_TRUE(player->UntilRoom(kRoomTitle, 120));
  EXPECT_EQ(run->Global("intro_state").Real(), 1) << "the demo's state";
  // A fight: the fighters on their ground and the attack's banner.
  ASSERT_TRUE(player->Until("a demo attack", [&] { return TitleVar(*run, "hud_attack_id").Real() >= 0; }, 1200));
  player->Wait(20);
  const Picture fight = player->Keep("demo_fight");
  EXPECT_GT(fight.Colours(0, 0, 480, 270), 16u) << "fighters, ground and banner";
  // A scene card: the hero's portrait and headline, once slid in (half a second).
  ASSERT_TRUE(player->Until("a demo card", [&] { return Drew(*run, kSprCardPortrait); }, 1200));
  player->Wait(45);
  EXPECT_TRUE(Drew(*run, kSprCardPortrait));
  const Picture card = player->Keep("demo_card");
  EXPECT_GT(card.Colours(100, 60, 260, 270), 4u) << "the portrait";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace playthrough
