// The floor in play in a save: the map keys of a save made on the map, the map snapshot taken
// at the elevator (no version text, no inventory), and its merge into the save made at home.
#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

constexpr size_t kCommonKeys = 45;
const char* const kFloorKeys[] = {"quick_save", "map_wounds", "map_stat_value", "map_dungeon_floor",
                                  "map_current_zone", "map_hero_x", "map_hero_y", "map_current_seed",
                                  "map_total_enemies", "map_gold_collected", "map_run_time", "map_items",
                                  "map_items2", "map_door_data", "map_bridge_data", "map_room_data"};

class MapSnapshot : public SaveRun {
 protected:
  void SetUp() override {
    SaveRun::SetUp();
    if (!run || HasFatalFailure()) return;
    InTownAfterTheTutorial();
    run->SetGlobal("in_town", false);
    // A floor of one cell with no room in it.
    for (const char* border : {"g_top_border", "g_bottom_border", "g_left_border", "g_right_border"}) {
      run->SetGlobal(border, 0);
    }
    run->SetGlobal("g_types", Array({Array({-1})}));
    run->SetGlobal("g_current_zone", 0);
    for (const char* g : {"g_hero_x", "g_hero_y", "g_current_seed", "g_total_enemies", "g_gold_collected", "g_run_time",
                          "g_dungeon_floor"}) {
      run->SetGlobal(g, 3);
    }
  }
  size_t SavedKeys() const {
    return size_t(game_test::CallBuiltin("ds_map_size", {Global("save_content")}).Real());
  }
};

TEST_F(MapSnapshot, ASaveOnTheMapHoldsTheFloorAndASaveAfterTheElevatorMergesTheSnapshot) {
  run->EnterRoom(kRoomMap);
  Call("save_game", {});
  FinishSaving();
  EXPECT_EQ(SavedKeys(), kCommonKeys + 4 + std::size(kFloorKeys));
  for (const char* key : kFloorKeys) EXPECT_FALSE(Saved(key).IsUndefined()) << key;
  EXPECT_EQ(Length(Saved("map_door_data")), 0) << "no locked door";
  EXPECT_EQ(Saved("map_hero_x").Real(), 3);

  run->SetGlobal("elevator_used", true);
  Call("save_map_state_to_buffer", {});
  const auto snapshot = SaveFile("map.hlm");
  ASSERT_FALSE(snapshot.empty());
  EXPECT_NE(Bytes(snapshot).substr(0, 4), "1.09") << "the snapshot is a bare map text";
  EXPECT_TRUE(Saved("inv_gold").IsUndefined()) << "no inventory after the elevator";
  EXPECT_EQ(SavedKeys(), std::size(kFloorKeys));

  // Home by the elevator: the town's keys, then the snapshot's.
  run->SetGlobal("in_town", true);
  run->SetGlobal("g_current_seed", 8);
  Call("save_game", {});
  FinishSaving();
  EXPECT_EQ(SavedKeys(), kCommonKeys + 4 + std::size(kFloorKeys)) << "the common, inventory and snapshot keys";
  EXPECT_EQ(Saved("map_current_seed").Real(), 3) << "the floor as the snapshot kept it";
}

}  // namespace
}  // namespace save_test
