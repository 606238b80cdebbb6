// A run saved on a fixed floor and continued in a new run of the program on the same save area:
// the hero walks by a click into the room beside his start, the enemy beyond is beaten (as the
// map leaves it after a won fight), the game saves and shuts down; the continue loads the save,
// the map builds the floor again from its seed and the loader's records, and the floor is the
// same, the rooms visited and lit, the enemy gone and the hero in his saved cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "tests/game/map/MapPointer.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/TestFolder.h"

namespace floor_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;
using game_test::CallBuiltin;
using save_test::CallGame;
using save_test::SetGameGlobal;

constexpr int32_t kMapRoom = 3, kObjMap = 78, kObjRoom = 66, kObjSave = 58;
// Start (0, 0), an empty room (1, 0), an enemy (2, 0), in a row.
constexpr const char* kLayout = "1\n@x0\n#\n───\n";

Value RoomAt(int32_t x, int32_t y) { return CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom}); }
Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }
Value Cell(game_test::GameRun& run, const char* grid, int32_t x, int32_t y) {
  return game_test::ArrayAt(game_test::ArrayAt(run.Global(grid), x), y);
}
// Every room's cell and rectangle.
std::string Rooms() {
  std::string out;
  for (int32_t x = 0; x < 9; ++x) {
    for (int32_t y = 0; y < 9; ++y) {
      const Value room = RoomAt(x, y);
      if (room.Real() < 0) continue;
      out += std::to_string(x) + "," + std::to_string(y);
      for (const char* f : {"tile_x", "tile_y", "width", "height"}) out += " " + std::to_string(Field(room, f).Int());
      out += "\n";
    }
  }
  return out;
}
bool Built(game_test::GameRun& run, int32_t frames) {
  for (int32_t i = 0; i < frames && run.Running(); ++i) {
    run.Frames(1);
    if (run.Room() == kMapRoom && !run.Instances(kObjMap).empty() && run.Global("g_fgeneration_phase").Real() == 0 &&
        run.Global("g_generation_time").Real() == 0 && RoomAt(0, 0).Real() >= 0) {
      return true;
    }
  }
  return false;
}

TEST(FloorRestoreRun, AFloorSavedAndContinuedComesBackWithItsRoomsItsBeatenEnemyAndTheHerosCell) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  const fs::path home = test_folder::Fresh("kv_floor_restore_run") / "home";
  std::string rooms;
  {
    game_test::GameRun run({.dataHome = home.string()});
    ASSERT_TRUE(run.Running()) << run.ConsoleText();
    run.LogInsteadOf<"bgm_zone_play">();
    run.Frames(1);
    save_test::PrepareLargeStorySave(150);
    fs::create_directories(LoadSave_SaveArea());
    std::ofstream(fs::path(LoadSave_SaveArea()) / "Q5F1.txt", std::ios::binary) << kLayout;
    for (const auto& [name, value] : {std::pair{"g_current_quest", 5.0}, {"g_current_quest_slot", 1.0}, {"g_dungeon_floor", 1.0},
                                      {"g_current_zone", 0.0}, {"g_current_seed", 4242.0}, {"g_shop_size", 3.0}}) {
      SetGameGlobal(name, value);
    }
    SetGameGlobal("in_town", false);
    SetGameGlobal("g_quick_save", false);
    run.EnterRoom(kMapRoom);
    CallGame("generate_floor", {});
    ASSERT_TRUE(Built(run, 4000)) << "the first build";
    run.MouseMove(240, 135);
    run.Frames(60);
    rooms = Rooms();
    ASSERT_TRUE(PointAtRoom(run, RoomAt(1, 0))) << "the room beside the start is hovered";
    ClickMouse(run);
    run.Frames(60);
    ASSERT_EQ(run.Global("g_hero_x").Real(), 1);
    const Value enemy = CallGame("find_current_room", {30, 2, 0});
    ASSERT_GE(enemy.Real(), 0) << "the layout's enemy";
    // Beaten: what the map does on the way back from a won fight.
    CallGame("destroy_enemy", {enemy});
    CallBuiltin("array_set", {game_test::ArrayAt(run.Global("g_types"), 2), 0, -1});
    CallGame("save_game", {});
    for (int32_t i = 0; i < 60 && !run.Instances(kObjSave).empty(); ++i) run.Frames(1);
    EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
    run.Shutdown();
  }

  game_test::GameRun run({.dataHome = home.string()});
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.LogInsteadOf<"bgm_zone_play">();
  run.LogInsteadOf<"show_tooltip">();
  run.Frames(1);
  save_test::ContinueFrom(run, "0.hlm");
  ASSERT_TRUE(Built(run, 4000)) << "the continue builds the floor again";
  EXPECT_EQ(Rooms(), rooms) << "the same floor from its seed";
  EXPECT_EQ(run.Global("g_hero_x").Real(), 1) << "the hero in his saved cell";
  EXPECT_EQ(run.Global("g_hero_y").Real(), 0);
  const Value room = RoomAt(1, 0);
  EXPECT_TRUE(Field(room, "visited").Truth());
  EXPECT_TRUE(Field(room, "lit").Truth());
  EXPECT_LT(CallGame("find_current_room", {30, 2, 0}).Real(), 0) << "the beaten enemy stays beaten";
  EXPECT_EQ(Cell(run, "g_types", 2, 0).Real(), -1);
  EXPECT_FALSE(run.Global("g_quick_save").Truth());
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  run.Shutdown();
  fs::remove_all(home.parent_path());
}

}  // namespace
}  // namespace floor_test
