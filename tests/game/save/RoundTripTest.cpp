// A whole run kept across a restart: a run on the map with a floor, gold, four bags and
// equipment, the bank, the shop's stock and a quest is saved, and the program shut down. A new
// run on the same save area continues the slot as the boot's continue does: every saved global
// and container comes back equal, and the floor's records are left for the map screen. The
// floor rebuilt from them (as the map screen does; it is not built yet) saves back a map equal to
// the first, key for key, but for the date stamp.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/save/SaveKeys.h"
#include "tests/game/save/RunOnTheMap.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;
using game_test::CallBuiltin;
using namespace on_map;

constexpr int32_t kObjSave = 58;

// Every global a save keeps and every container it rebuilds, by name.
std::map<std::string, std::string> SavedState(game_test::GameRun& run) {
  std::map<std::string, std::string> state;
  auto keep = [&](const char* global) { state[global] = Shown(run.Global(global)); };
  for (const save::GlobalKey& k : save::kProgressKeys) keep(k.global);
  for (const save::GlobalKey& k : save::kStoryKeys) keep(k.global);
  for (const save::GlobalKey& k : save::kStockKeys) keep(k.global);
  for (const char* g : {"in_town", "g_gold", "g_key_count", "current_bank_items", "g_current_shop_items", "g_buyback_index",
                        "g_dungeon_floor", "g_current_zone", "g_hero_x", "g_hero_y", "g_current_seed", "g_total_enemies",
                        "g_gold_collected", "g_run_time"}) {
    keep(g);
  }
  state["hero wounds"] = Shown(game_test::ArrayAt(run.Global("g_wounds"), 0));
  for (int32_t c = 2; c <= 9; ++c) state["container " + std::to_string(c)] = Shown(CallGame("get_inv", {c}));
  return state;
}

// The keyed file's map text, as each value's text by key.
std::map<std::string, std::string> SavedKeys(const std::string& bytes) {
  std::map<std::string, std::string> keys;
  const size_t version = bytes.find('\0');
  if (version == std::string::npos) return keys;
  const Value map = CallBuiltin("ds_map_create", {});
  CallBuiltin("ds_map_read", {map, bytes.substr(version + 1).c_str()});
  const Value names = CallBuiltin("ds_map_keys_to_array", {map});
  for (int32_t i = 0; i < int32_t(game_test::ArrayLength(names)); ++i) {
    const Value key = game_test::ArrayAt(names, i);
    keys[key.Text()] = Shown(CallBuiltin("ds_map_find_value", {map, key}));
  }
  CallBuiltin("ds_map_destroy", {map});
  return keys;
}

void SaveAndWait(game_test::GameRun& run) {
  CallGame("save_game", {});
  for (int32_t i = 0; i < 30 && !run.Instances(kObjSave).empty(); ++i) run.Frames(1);
}

// The one record a stack holds (null when it holds another count).
Value OnlyRecord(game_test::GameRun& run, const char* stack) {
  const Value s = run.Global(stack);
  if (CallBuiltin("ds_stack_size", {s}).Real() != 1) return Value();
  return CallBuiltin("ds_stack_top", {s});
}

TEST(SaveRoundTrip, ARunSavedOnTheMapComesBackWholeInANewRunAndSavesBackTheSameMap) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  const fs::path home = test_folder::Fresh("kv_save_round_trip") / "home";
  const fs::path slot = home / "kvdice/default/0.hlm";
  std::map<std::string, std::string> before;
  std::string first;
  {
    game_test::GameRun run({.dataHome = home.string()});
    ASSERT_TRUE(run.Running()) << run.ConsoleText();
    run.LogInsteadOf<"generate_floor">();  // the floor stays the one the test laid
    run.Frames(1);
    PrepareRunOnTheMap(run);
    before = SavedState(run);
    SaveAndWait(run);
    first = FileBytes(slot);
    ASSERT_FALSE(first.empty()) << run.ConsoleText();
    EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
    run.Shutdown();
  }

  game_test::GameRun run({.dataHome = home.string()});
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.LogInsteadOf<"generate_floor">();
  run.LogInsteadOf<"show_tooltip">();
  run.Frames(1);
  ContinueFrom(run, "0.hlm");
  for (const auto& [name, value] : SavedState(run)) EXPECT_EQ(value, before[name]) << name;

  // The floor's records, as the map screen finds them.
  const Value roomRecord = OnlyRecord(run, "g_room_data");
  const Value doorRecord = OnlyRecord(run, "g_door_data");
  const Value bridgeRecord = OnlyRecord(run, "g_bridge_data");
  ASSERT_FALSE(roomRecord.IsUndefined() || doorRecord.IsUndefined() || bridgeRecord.IsUndefined());
  for (const auto& [field, value] : {std::pair{"x", "0"}, {"y", "0"}, {"type", "-1"}}) {
    EXPECT_EQ(Shown(Get(roomRecord, field)), value) << field;
  }
  for (const char* field : {"visited", "lit"}) EXPECT_TRUE(Get(roomRecord, field).Truth()) << field;
  for (const char* field : {"x1", "y1", "x2", "y2"}) {
    EXPECT_EQ(Shown(Get(doorRecord, field)), "0") << field;
    EXPECT_EQ(Shown(Get(bridgeRecord, field)), "0") << field;
  }
  EXPECT_EQ(Shown(Get(bridgeRecord, "open")), "1");

  // The floor rebuilt from its records, and saved again on the map.
  run.EnterRoom(kRoomMap);
  LayFloor(Get(roomRecord, "type"), Get(roomRecord, "visited"), Get(roomRecord, "lit"), Get(bridgeRecord, "open"));
  SaveAndWait(run);
  std::map<std::string, std::string> firstKeys = SavedKeys(first), secondKeys = SavedKeys(FileBytes(slot));
  ASSERT_FALSE(firstKeys.empty());
  firstKeys.erase("filename");
  secondKeys.erase("filename");
  for (const auto& [key, value] : firstKeys) EXPECT_EQ(secondKeys[key], value) << key;
  EXPECT_EQ(secondKeys.size(), firstKeys.size());
  EXPECT_FALSE(RefusedSince(run, 0, "0.hlm")) << "the load is not refused";
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  run.Shutdown();
  fs::remove_all(home.parent_path());
}

}  // namespace
}  // namespace save_test
