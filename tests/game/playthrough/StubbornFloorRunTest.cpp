// A campaign floor whose layout fails its first fifty builds on the expedition's seed, met by a
// player who reloads the slot saved on it: the seventh quest's second floor for Hamir in the lava
// zone on seed 966 (54 failed builds, as a run's start and a reload build it; 1 seed in some 400).
// The set-up starts that floor as a run's start does and saves it by input (Pause, Save and quit,
// Yes); the program then starts again, the title skipped, the slot loaded by clicks, and the
// reload builds the floor again on the kept seed: it stands whole, each room with its hero spot,
// the hero's room lit, the bottom bar's Pause there to save it again.
#include <string>

#include "tests/game/playthrough/CampaignRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kObjTown = 1, kQuest = 7, kFloor = 2, kLavaZone = 2, kHamir = 1, kHeroSpot = 33, kBtnPause = 121;
constexpr double kSeed = 966, kChapter4 = 20000;
constexpr const char* kFailedOnce = "layout Q7F2 failed";

class StubbornFloorRun : public CampaignRoad {
 protected:
  // The set-up: a campaign of the fourth chapter in slot 1, in the town, then Hamir on the seventh
  // quest's second floor in the lava zone on the expedition's seed, started as a run's start
  // starts a floor; saved there by input and the program closed.
  void SaveOnTheFloor() {
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = (folder / home).string()});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    player = std::make_unique<ScriptedPlayer>(*run, folder);
    run->Frames(1);
    SetUpALaterCampaign();
    run->SetGlobal("g_quest_progression", kChapter4);
    run->SetGlobal("g_current_quest", game_test::CallBuiltin("int64", {kQuest}));
    game_test::CallScript(game_test::ScriptNamed("select_character"), {kHamir, ksl::Value()}, nullptr);
    run->EnterRoom(kRoomTown);
    player->Screen("the set-up's town", shows::Room(*run, shows::kRoomTown, "the town"));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
    player->Wait(60);
    while (Talking()) ReadTheConversation("the set-up's town talk");
    ASSERT_TRUE(StartTheSetUpsFloor(kLavaZone, kFloor, kSeed));
    ASSERT_TRUE(SaveAndQuit("the set-up's save"));
    ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    player.reset();
    run.reset();
  }
};

TEST_F(StubbornFloorRun, TheSlotSavedOnAFloorThatFailsFiftyBuildsLoadsIntoTheWholeFloor) {
  SaveOnTheFloor();
  ASSERT_FALSE(HasFatalFailure());

  Returning();
  Start();
  ToTheMainMenu();
  ASSERT_FALSE(HasFatalFailure());
  ToTheListedSlot1();
  ASSERT_FALSE(HasFatalFailure());
  const size_t said = run->DebugMessages().size();
  ASSERT_TRUE(player->Click("Slot 1"));
  player->Screen("the reloaded floor", shows::Room(*run, shows::kRoomMap, "the floor's room"));
  ASSERT_TRUE(player->UntilRoom(kRoomMap, 600));
  ASSERT_TRUE(StandOnTheBuiltFloor("the reloaded floor", 20000)) << "the floor is handed over whole";
  player->Wait(30);
  player->Keep("stubborn_floor_reloaded");

  EXPECT_EQ(run->Global("g_current_quest").Real(), kQuest);
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), kFloor);
  EXPECT_EQ(run->Global("g_current_seed").Real(), kSeed) << "the expedition keeps its seed";
  EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 0);
  size_t failed = 0;
  for (size_t i = said; i < run->DebugMessages().size(); ++i) {
    failed += run->DebugMessages()[i].find(kFailedOnce) != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(failed, 1u) << "the reload met the fifty failed builds, said once";
  const auto structureIn = [&](int32_t x, int32_t y) {
    return game_test::CallScript(game_test::ScriptNamed("find_current_room"), {kHeroSpot, x, y}, nullptr);
  };
  size_t rooms = 0;
  for (CInstance* room : run->Instances(kObjRoom)) {
    ++rooms;
    const int32_t x = run->Variable(room, "xpos").Int(), y = run->Variable(room, "ypos").Int();
    EXPECT_TRUE(game_test::CallBuiltin("instance_exists", {structureIn(x, y)}).Truth()) << "a hero spot in room " << x << "," << y;
  }
  EXPECT_GT(rooms, 1u) << "the floor's rooms";
  // The hero's tile lies in a room, and that room is lit.
  const ksl::Value heroRoom = game_test::CallBuiltin(
      "instance_position", {run->Global("g_hero_x").Int() * 24, run->Global("g_hero_y").Int() * 24, kObjRoom});
  ASSERT_TRUE(game_test::CallBuiltin("instance_exists", {heroRoom}).Truth()) << "the hero stands in a room";
  EXPECT_TRUE(game_test::CallBuiltin("variable_instance_get", {heroRoom, "lit"}).Truth()) << "the hero's room is lit";
  EXPECT_NE(ButtonOfType(kBtnPause), nullptr) << "the bottom bar";
  // The bar's Pause takes the click: the floor saved again and the main menu.
  EXPECT_TRUE(SaveAndQuit("the reloaded floor's save"));
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

}  // namespace
}  // namespace playthrough
