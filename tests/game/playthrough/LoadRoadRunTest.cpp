// A saved campaign loaded by clicks. The first run is set up in the town after the tutorial (the
// road there is not playable yet); from there the player saves by input: Escape, save and quit,
// yes, back in the main menu. The program then starts again as a returning player starts it: the
// title, Space, Story, and the slot page lists the save, whose click fades into the town with the
// saved gold and quest.
#include <regex>
#include <string>

#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/game/town/TownTestSupport.h"

namespace playthrough {
namespace {

constexpr int32_t kObjTown = 1, kObjSave = 58;
constexpr const char* kSaveAndQuit = "Save and quit";

class LoadRoad : public PlaythroughRun {
 protected:
  // The set-up: a campaign in slot 1 after the tutorial, entering the town (as the town's tests
  // set one up), with gold and a quest of its own.
  void InTownAfterTheTutorial() {
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = (folder / home).string()});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    player = std::make_unique<ScriptedPlayer>(*run, folder);
    run->Frames(1);
    town_test::SetUpCampaign(*run);
    run->SetGlobal("g_tutorial_beaten", true);
    run->SetGlobal("in_town", true);
    run->SetGlobal("g_current_slot", 0);
    run->SetGlobal("elevator_used", false);
    run->SetGlobal("current_bank_items", -1);
    run->SetGlobal("g_gold", 37);
    run->SetGlobal("g_quest_progression", 2);
    run->EnterRoom(kRoomTown);
    player->Screen("town", shows::Town(*run));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
    player->Wait(120);
  }
};

TEST_F(LoadRoad, ASaveMadeInTownIsListedAndItsClickFadesIntoTheTown) {
  InTownAfterTheTutorial();
  player->Keep("town");
  // Saved by input: Escape, save and quit, yes.
  player->Press(kKeyEscape);
  player->Screen("pause menu in town", shows::PausePage(*run, shows::kPauseMain, "the pause menu"));
  ASSERT_TRUE(player->Click(kSaveAndQuit));
  player->Screen("save-and-quit question", shows::PausePage(*run, shows::kPauseToMenu, "the save-and-quit question"));
  ASSERT_TRUE(player->Click("Yes"));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 240));
  ASSERT_TRUE(player->Until("the saver's end", [&] { return run->Instances(kObjSave).empty(); }, 60));
  const double gold = run->Global("g_gold").Real();
  const double quest = run->Global("g_quest_progression").Real();
  EXPECT_EQ(gold, 37);
  player.reset();
  run.reset();

  // A returning player's start: the title, the menu, the slot page with the save listed.
  Returning();
  Start();
  ToTheMainMenu();
  ASSERT_TRUE(player->Click(kStory));
  player->Screen("slot page", ShowsText("Slot 1"));
  ASSERT_TRUE(player->Until("the listed slot", [&] {
    SeenButton b;
    return player->FindButton("Slot 1", &b) && b.caption != "Slot 1: Empty";
  }, 60)) << player->Captions();
  EXPECT_TRUE(player->Sees("Slot 2: Empty")) << "the empty slots keep their captions";
  // The save's preview under its slot: the day it was made.
  player->Wait(20);
  const std::regex day("^[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}");
  bool dated = false;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) dated |= std::regex_search(d.text, day);
  EXPECT_TRUE(dated) << "the save's date is shown";
  player->Keep("slot_listed");
  ASSERT_TRUE(player->Click("Slot 1"));
  player->Screen("loading the save", shows::Town(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 240));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  EXPECT_EQ(run->Global("g_gold").Real(), gold);
  EXPECT_EQ(run->Global("g_quest_progression").Real(), quest);
  player->Wait(60);
  player->Keep("town_loaded");
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

}  // namespace
}  // namespace playthrough
