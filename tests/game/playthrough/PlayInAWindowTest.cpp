// The game in a real window, played by window input alone: kvrun starts on the default data with
// "-inawindow" on the test display and shows its title; Enter skips it, a click on the main menu's
// first button (Story), the first slot and Start begin the campaign in the tutorial's fight; the
// tutorial's road leads to the town and the campaign's road on to the first floor's map. At the
// title, the main menu, the fight, the town and the map the window itself is read back, kept as a
// PNG in the test's folder and checked for a picture and for what the player must see there.
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/harness/WindowInput.h"
#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/support/TestDisplay.h"

namespace playthrough {
namespace {

constexpr int32_t kObjTown = 1;
constexpr const char* kPause = "Pause";

class PlayInAWindow : public CampaignRoad {
 protected:
  void SetUp() override {
    CampaignRoad::SetUp();
    if (IsSkipped()) return;
    if (!display.Available()) GTEST_SKIP() << "no display";
  }
  // The window as it shows now, kept in the test's folder, checked not to be uniform.
  Picture Window(const char* name) {
    const Picture shot = game_test::KeepWindow(folder / "window", name);
    EXPECT_FALSE(shot.rgba.empty()) << name << ": the window was not read";
    EXPECT_GT(shot.Colours(0, 0, 480, 270), 4u) << name << ": the window is uniform";
    return shot;
  }
  // Held for the whole run, so the run's window opens on the test display and closes there.
  TestDisplay display;
};

TEST_F(PlayInAWindow, TheTitleTheTutorialFightTheTownAndAFloorShowInTheWindowOnADisplay) {
  Returning();
  const auto started = std::chrono::steady_clock::now();
  Start({"-inawindow"});
  ASSERT_FALSE(HasFatalFailure());

  // The title: the first frame whose window shows more than a blank screen. How long it took is
  // logged, not checked (a busy machine is slow).
  player->Screen("title", shows::Room(*run, shows::kRoomTitle, "the title room"));
  Picture title;
  for (int32_t frame = 0; frame < 600 && run->Running(); ++frame) {
    player->Wait(1);
    title.rgba = game_test::ReadWindowPixels();
    game_test::WindowClientSize(&title.width, &title.height);
    if (title.rgba.empty() || title.Colours(0, 0, 480, 270) > 4) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("title_shown_after_seconds", std::to_string(seconds));
  std::printf("the window showed the title %.2f s after the start (frame %d)\n", seconds, run->FrameCount());
  EXPECT_EQ(run->Room(), kRoomTitle);
  EXPECT_GT(title.width, 480) << "the window at twice the game's size";
  ASSERT_TRUE(player->Until("the first logo", [&] { return run->FrameCount() >= 90; }));
  const Picture logo = Window("title");
  EXPECT_GT(logo.Colours(160, 90, 320, 180), 4u) << "the logo in the middle";

  // Enter skips the title; the main menu's first button is the story's.
  ASSERT_TRUE(player->Until("the film", [&] { return game_test::screen::TitleFilmDrawn(*run); }, 120));
  player->Wait(30);
  player->Press(kKeyEnter);
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 120));
  player->Screen("main menu", shows::MainMenu(*run));
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(kStory); }));
  ASSERT_FALSE(player->Buttons().empty());
  EXPECT_EQ(player->Buttons().front().caption, kStory) << player->Captions();
  // The camera comes down from the sky while the logo fades in: the menu stands once it rests.
  ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 400));
  const Picture menu = Window("menu");
  EXPECT_GT(menu.Colours(0, 0, 480, 135), 4u) << "the logo over the sky";
  EXPECT_GT(menu.Colours(0, 135, 480, 270), 4u) << "the sea and the buttons";
  ASSERT_TRUE(player->Click(kStory));
  player->Screen("slot page", ShowsText("Slot 1"));
  ASSERT_TRUE(player->Click("Slot 1"));
  player->Screen("new-game page", ShowsText(kStart));
  ASSERT_TRUE(player->Click(kStart));
  player->Screen("tutorial fight", shows::Fight(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomBattle, 240));
  ASSERT_TRUE(player->Until("the opening story", [&] { return Conversation(*run) == 0; }, 400));

  // The fight: its lesson's first line over the hero and the dummy.
  ReadTheOpeningStoryToTheLesson();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(player->Until("the lesson's first line", [&] { return BoxOpen(); }, 120));
  player->Wait(30);
  EXPECT_EQ(std::string(game_test::CallBuiltin("array_get", {run->Global("g_character_name"), 1}).Text()), "dummy");
  EXPECT_TRUE(player->Sees(kNext)) << "the lesson's box and its button";
  const Picture fight = Window("battle");
  EXPECT_GT(fight.Colours(0, 0, 240, 270), 4u) << "the hero's half";
  EXPECT_GT(fight.Colours(240, 0, 480, 270), 4u) << "the dummy's half";

  // The town, after the lesson, its fight, the spoils and the closing words.
  PlayTheLessonToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty() && player->Sees(kPause); }, 120));
  EXPECT_TRUE(player->Sees("Journal")) << player->Captions();
  const Picture town = Window("town");
  EXPECT_GT(town.Colours(0, 40, 480, 270), 8u) << "the houses";

  // The first floor's map, through the story's talk, the inn and the quest board.
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("the first floor", shows::Floor(*run));
  ASSERT_TRUE(player->Until("the floor", [&] { return FloorBuilt(); }, 600));
  player->Wait(60);  // the camera settles on the hero's room
  ASSERT_NE(RoomAt(HeroCell()), nullptr) << "the hero stands in a room of the floor";
  EXPECT_TRUE(player->Sees("Centre")) << "the map's own buttons; shown: " << player->Captions();
  const Picture map = Window("map");
  EXPECT_GT(map.Colours(0, 0, 480, 270), 8u) << "the floor's rooms";
}

}  // namespace
}  // namespace playthrough
