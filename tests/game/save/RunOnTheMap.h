// A story run on the map ready to save, for the tests that save one and load it in a new run:
// one room cell with a locked door that is also an open bridge, a purse, bags, equipment, the
// bank, the shop's stock and a quest.
#pragma once
#include <string>

#include "tests/game/save/SaveCampaign.h"

namespace save_test::on_map {

using ksl::Value;
using game_test::CallBuiltin;

constexpr int32_t kRoomMap = 3;
constexpr int32_t kObjDoor = 55, kObjRoom = 66, kPlainObject = 14;
constexpr int32_t kCell = 24;
constexpr int32_t kGem = 8;
constexpr int32_t kRoomShape = 309;  // a sprite whose box covers the cell's corner

// A value's text, an array's elements included (a number's kind aside); "undefined" for none.
inline std::string Shown(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  return CallBuiltin("string", {v}).Text();
}

inline Value Make(int32_t object, double x, double y) {
  if (CallBuiltin("instance_number", {kPlainObject}).Real() == 0) CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  return CallBuiltin("instance_create_depth", {x, y, 0, object});
}
inline void Set(const Value& instance, const char* field, const Value& value) {
  CallBuiltin("variable_instance_set", {instance, field, value});
}
inline Value Get(const Value& instanceOrStruct, const char* field) {
  return CallBuiltin("variable_instance_get", {instanceOrStruct, field});
}

// One room cell at the floor's origin, joined to itself by a locked door that is also an open
// bridge: the floor a save on the map keeps.
inline void LayFloor(const Value& type, const Value& visited, const Value& lit, const Value& open) {
  for (const char* border : {"g_top_border", "g_bottom_border", "g_left_border", "g_right_border"}) SetGameGlobal(border, 0);
  const Value column = CallBuiltin("array_create", {1, type});
  SetGameGlobal("g_types", CallBuiltin("array_create", {1, column}));
  const Value room = Make(kObjRoom, 0, 0);
  Set(room, "mask_index", kRoomShape);  // a cell the save's position test finds
  Set(room, "xpos", 0);
  Set(room, "ypos", 0);
  // Its tiles, as the floor's builder gives every room: the map's view is kept over the lit ones.
  for (const char* field : {"tile_x", "tile_y"}) Set(room, field, 0);
  for (const char* field : {"width", "height"}) Set(room, field, 5);
  Set(room, "visited", visited);
  Set(room, "lit", lit);
  const Value door = Make(kObjDoor, kCell / 2, 0);
  Set(door, "parent_room", room);
  Set(door, "second_parent_room", room);
  Set(door, "lock_opening", 1);
  Set(door, "moveable", true);
  Set(door, "open", open);
}

// A story run on floor 3 of the map, with its purse, bags, equipment, bank, shop and quest.
inline void PrepareRunOnTheMap(game_test::GameRun& run) {
  PrepareLargeStorySave(150);
  run.EnterRoom(kRoomMap);
  SetGameGlobal("in_town", false);
  SetGameGlobal("g_enemy_discovered", CallBuiltin("array_create", {40, true}));
  const struct {
    const char* global;
    double value;
  } kRun[] = {{"g_key_count", 2},  {"g_current_quest", 3},     {"g_current_quest_slot", 1}, {"g_dungeon_floor", 3},
              {"g_current_zone", 1}, {"g_hero_x", 4},           {"g_hero_y", 7},             {"g_current_seed", 987},
              {"g_total_enemies", 6}, {"g_gold_collected", 31}, {"g_run_time", 1200}};
  for (const auto& g : kRun) SetGameGlobal(g.global, g.value);
  for (int32_t bag = 2; bag <= 6; ++bag) {
    CallGame("inv_init", {bag});
    CallGame("inv_push", {bag, 12});
    CallGame("inv_push", {bag, kGem, 3 + bag, 7, -1, 1, 2, 3, 4});  // a tagged gem, worn to 7
  }
  const Value bank = CallBuiltin("array_create", {2, 57});
  CallBuiltin("array_set", {bank, 1, 12054321057.0});
  SetGameGlobal("current_bank_items", bank);
  const Value shelf = CallBuiltin("array_create", {3, 12});
  SetGameGlobal("g_current_shop_items", CallBuiltin("array_create", {4, shelf}));
  SetGameGlobal("g_buyback_index", CallBuiltin("array_create", {4, 2}));
  LayFloor(-1, true, true, 1);
}

}  // namespace save_test::on_map
