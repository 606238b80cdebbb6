// The map room of the default data with a small floor laid by hand for map play: room nodes on
// grid cells (each with the spot where the hero stands), the map structures in them, their
// neighbour links and lights, the floor's fog and cell grids; the play scripts run for the map
// controller, as its step runs them, with the sounds, the camera and the bottom bar logged.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/map/TileTestSupport.h"

namespace floor_test {

class MapPlay : public TileRun {
 protected:
  static constexpr int32_t kStructure = 54;
  static constexpr int32_t kDecoration = 51;
  static constexpr int32_t kLava = 25;
  static constexpr int32_t kBubble = 10;

  void SetUp() override {
    TileRun::SetUp();
    if (!run) return;
    EnterZone(0);
    // What the play asks of the sound, the camera, the bar, the bubble and the effects.
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"set_camera">();
    run->LogInsteadOf<"toggle_bottom_bar">();
    run->LogInsteadOf<"tooltip_clear">();
    run->LogInsteadOf<"vfx_create">();
    run->SetGlobal("g_rooms", Grid(-1));
    run->SetGlobal("g_fog", Grid(true));
    run->SetGlobal("g_last_hero_x", Pair(-100));
    run->SetGlobal("g_last_hero_y", Pair(-100));
    run->SetGlobal("g_map_tutorial", false);
    run->SetGlobal("g_key_count", 0);
    Mark();
  }
  static Value Grid(const Value& value) {
    const Value table = CallBuiltin("array_create", {9, 0});
    for (int32_t i = 0; i < 9; ++i) CallBuiltin("array_set", {table, i, CallBuiltin("array_create", {9, value})});
    return table;
  }
  static Value Pair(const Value& value) { return CallBuiltin("array_create", {2, value}); }
  void SetGrid(const char* grid, int32_t x, int32_t y, const Value& value) const {
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global(grid), x), y, value});
  }
  void SetHero(int32_t x, int32_t y) const {
    run->SetGlobal("g_hero_x", x);
    run->SetGlobal("g_hero_y", y);
  }

  // A room on cell (cx, cy) of the type, on the floor (g_rooms 1), its hero standing 100 pixels
  // right of and 80 below the cell's pixel, inside its 8 x 6 tiles.
  Value Node(int32_t cx, int32_t cy, double type = -1) {
    const Value node = Make(kRoom, cx * 24, cy * 24);
    Set(node, "hero_xpos", cx * 240 + 100);
    Set(node, "hero_ypos", cy * 240 + 80);
    Set(node, "tile_x", cx * 10);  // its rectangle of tiles round that spot
    Set(node, "tile_y", cy * 10);
    Set(node, "width", 8);
    Set(node, "height", 6);
    SetGrid("g_rooms", cx, cy, 1);
    SetGrid("g_types", cx, cy, type);
    return node;
  }
  // Rooms that the floor joins, each in the other's neighbours.
  static void Link(const Value& a, const Value& b) {
    CallBuiltin("ds_list_add", {Get(a, "neighbours"), b});
    CallBuiltin("ds_list_add", {Get(b, "neighbours"), a});
  }
  // A map structure of the type in the room, at a point of its own.
  static Value Structure(int32_t type, const Value& room, double x = -1, double y = -1) {
    const Value s = Make(kStructure, x >= 0 ? x : Get(room, "hero_xpos").Real(), y >= 0 ? y : Get(room, "hero_ypos").Real());
    Set(s, "type", type);
    Set(s, "parent_room", room);
    return s;
  }
  static Value Light(const Value& room, double radius, double x = 0, double y = 0) {
    const Value light = Make(kLight, x, y);
    Set(light, "parent_room", room);
    Set(light, "radius", radius);
    Set(light, "appear_time", 0);
    Set(light, "appear_speed", 0.03);
    return light;
  }
  // The script run for the map controller.
  Value Script(const char* name, std::initializer_list<Value> arguments) const {
    return Call(name, arguments, AsObject(Controller()));
  }
  Value Own(const char* field) const { return run->Variable(Controller(), field); }
  void SetOwn(const char* field, const Value& value) const {
    CallBuiltin("variable_instance_set", {Controller()->id, field, value});
  }
  int32_t Count(int32_t object) const {
    int32_t n = 0;
    for (CInstance* i : run->Instances(object)) n += i->object_index == object ? 1 : 0;
    return n;
  }
  bool Fogged(int32_t x, int32_t y) const { return GridAt("g_fog", x, y).Truth(); }
};

}  // namespace floor_test
