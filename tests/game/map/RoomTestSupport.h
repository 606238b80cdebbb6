// The map room of the default data with an empty floor plan, for the room phases' scripts one
// by one: cells planned by hand, room records placed by hand, the scripts run for the map
// controller as its build runs them, the trace lines logged instead of dropped.
#pragma once
#include <string>
#include <vector>

#include "tests/game/map/TileTestSupport.h"

namespace floor_test {

class RoomRun : public TileRun {
 protected:
  // The zone's map room with no cell planned, nothing queued, joined or flagged.
  void EnterPlan(int32_t zone, int32_t spacing = -1) {
    while (run->Random().Pending() > 0) CallBuiltin("irandom", {0});  // an earlier case's answers
    EnterZone(zone);
    run->OverrideScript("ksl_Script_check_connection", nullptr);  // the real joins
    run->LogInsteadOf<"trace">();
    for (const auto& [grid, value] : {std::pair<const char*, Value>{"g_rooms", -1}, {"g_room_pos", false},
                                      {"g_bridges", false}, {"g_doors", -1}}) {
      run->SetGlobal(grid, Table(9, value));
    }
    run->SetGlobal("g_connected", Table(100, false));
    run->SetGlobal("g_connection", Table(100, false));
    run->SetGlobal("g_generation_stack", CallBuiltin("ds_list_create", {}));
    for (const char* flag : {"g_map_generation_error", "g_generation_from_file", "g_loading_level"}) {
      run->SetGlobal(flag, false);
    }
    if (spacing >= 0) run->SetGlobal("g_room_spacing", spacing);
    Mark();
  }
  static Value Table(int32_t n, const Value& value) {
    const Value table = CallBuiltin("array_create", {n, 0});
    for (int32_t i = 0; i < n; ++i) CallBuiltin("array_set", {table, i, CallBuiltin("array_create", {n, value})});
    return table;
  }
  void SetGrid(const char* grid, int32_t x, int32_t y, const Value& value) {
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global(grid), x), y, value});
  }
  void Plan(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    for (const auto& [x, y] : cells) SetGrid("g_rooms", x, y, 1);
  }
  // The layout's passage between two cells, both ways.
  void Passage(int32_t a, int32_t b) {
    for (const auto& [from, to] : {std::pair{a, b}, {b, a}}) {
      CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_connection"), from), to, true});
    }
  }
  // A room record with its rectangle and no tiles.
  static Value Node(int32_t cx, int32_t cy, int32_t tx, int32_t ty, int32_t w, int32_t h) {
    const Value node = Make(kRoom, cx * 24, cy * 24);
    Set(node, "tile_x", tx);
    Set(node, "tile_y", ty);
    Set(node, "width", w);
    Set(node, "height", h);
    return node;
  }
  Value RoomAt(int32_t cx, int32_t cy) const {
    return CallBuiltin("instance_position", {cx * 24, cy * 24, kRoom});
  }
  // The script run for the map controller.
  Value Script(const char* name, std::initializer_list<Value> arguments) {
    return Call(name, arguments, AsObject(Controller()));
  }
  std::vector<double> Queue() const { return ListOf(run->Global("g_generation_stack")); }
  std::vector<std::string> Traces() const { return Logged({"trace"}); }
  Value ControllerField(const char* name) const { return Get(CallBuiltin("real", {Value(Controller()->id)}), name); }
  bool Failed() const { return run->Global("g_map_generation_error").Truth(); }
  int32_t Count(int32_t object) const {
    int32_t n = 0;
    for (CInstance* i : run->Instances(object)) n += i->object_index == object ? 1 : 0;
    return n;
  }
};

}  // namespace floor_test
