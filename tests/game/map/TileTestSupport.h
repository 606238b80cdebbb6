// The map room of the default data with floors built by hand: room nodes on the grid, their walls
// and floors, doors between them, made as the generator makes them (instance_create, then the
// fields it sets), and the floor's families raised in the dressing order: user event 0 on the
// doors, the walls and the floors, then one frame for the corner pieces. Every square pair is
// joined (check_connection) unless the test cuts it.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/map/FloorTestSupport.h"

KV_FUNCTION(event_user);

// The square pairs (a * 100 + b, a and b column * 10 + row) the test cut apart.
inline std::set<int32_t> g_cut_passages;

// with (object or instance) event_user(n), run as the game's own code runs it.
KV_LAMBDA(TileTestRaise) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_user, n); });
  return ksl::Value();
}

namespace floor_test {

KV_LAMBDA(TileTestConnection) {
  const auto square = [&](int32_t i) { return args[i].Int() * 10 + args[i + 1].Int(); };
  return g_cut_passages.count(square(0) * 100 + square(2)) == 0;
}

// The entries of a list, as numbers (instances by their ids).
inline std::vector<double> ListOf(const ksl::Value& list) {
  std::vector<double> out;
  const int32_t size = CallBuiltin("ds_list_size", {list}).Int();
  for (int32_t i = 0; i < size; ++i) out.push_back(CallBuiltin("ds_list_find_value", {list, i}).Real());
  return out;
}

// A room's rectangle of map tiles (walls on its border, floors inside) and its grid square.
struct RoomPlan {
  int32_t column, row;
  int32_t tileX, tileY, width, height;
  double type = -1;  // its g_types entry
};

// Each piece of the object as (x, y, img, tile), in creation order.
struct Piece {
  int32_t x, y, img, tile;
  bool operator==(const Piece&) const = default;
};

class TileRun : public FloorRun {
 protected:
  static constexpr int32_t kBackWall = 2;
  static constexpr int32_t kWallCorner = 8;
  static constexpr int32_t kBridge = 37;
  static constexpr int32_t kLight = 40;
  static constexpr int32_t kDeepFloor = 48;
  static constexpr int32_t kDoor = 55;
  static constexpr int32_t kMapObject = 57;
  static constexpr int32_t kFloor = 61;
  static constexpr int32_t kRoom = 66;
  static constexpr int32_t kWall = 68;
  static constexpr int32_t kFloorCorner = 73;

  void SetUp() override {
    FloorRun::SetUp();
    if (!run) return;
    g_cut_passages.clear();
    run->OverrideScript("ksl_Script_check_connection", TileTestConnection);
  }

  // The map room in the zone, its controller made, with no map object in it, its tilemaps empty
  // and every square of the grid of type -1.
  void EnterZone(int32_t zone) {
    FloorSetup setup;
    setup.challenge = true;
    setup.zone = zone;
    Enter(setup);
    run->Frames(1);
    for (int32_t object : {kMapObject, kRoom, kWallCorner, kFloorCorner, kBackWall, kLight, kBridge, kDeepFloor}) {
      for (CInstance* i : run->Instances(object)) CallBuiltin("instance_destroy", {Value(i->id)});
    }
    for (const char* tilemap : {"g_wall_tilemap", "g_floor_tilemap", "g_deep_floor_tilemap"}) {
      CallBuiltin("tilemap_clear", {run->Global(tilemap), 0});
    }
    Value types = CallBuiltin("array_create", {9, 0});
    for (int32_t x = 0; x < 9; ++x) CallBuiltin("array_set", {types, x, CallBuiltin("array_create", {9, -1})});
    run->SetGlobal("g_types", types);
  }

  static Value Make(int32_t object, int32_t x, int32_t y) { return Call("instance_create", {x, y, object}); }
  static void Set(const Value& instance, const char* field, const Value& value) {
    CallBuiltin("variable_instance_set", {instance, field, value});
  }
  static Value Get(const Value& instance, const char* field) { return Field(instance, field); }
  static void Raise(const Value& target, int32_t n) { game_test::CallScript(TileTestRaise, {target, n}); }

  // A tile of the map at cell (cx, cy), of a room.
  static Value Tile(int32_t object, int32_t cx, int32_t cy, const Value& room = -1) {
    const Value tile = Make(object, cx * 24, cy * 24);
    Set(tile, "parent_room", room);
    return tile;
  }
  // The room's node, and its walls and floors as the generator lays them: a wall the room
  // shares with one made before stays that room's.
  Value Room(const RoomPlan& p) {
    const Value node = Make(kRoom, p.column * 24, p.row * 24);
    Set(node, "tile_x", p.tileX);
    Set(node, "tile_y", p.tileY);
    Set(node, "width", p.width);
    Set(node, "height", p.height);
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), p.column), p.row, p.type});
    for (int32_t cx = p.tileX; cx < p.tileX + p.width; ++cx) {
      for (int32_t cy = p.tileY; cy < p.tileY + p.height; ++cy) {
        const bool edge = cx == p.tileX || cy == p.tileY || cx == p.tileX + p.width - 1 || cy == p.tileY + p.height - 1;
        if (edge && Found(At(kWall, cx, cy))) continue;  // a wall shared with a room before keeps its first room
        Tile(edge ? kWall : kFloor, cx, cy, node);
      }
    }
    return node;
  }
  // A door replacing the wall at the cell, joining the two rooms.
  Value Door(int32_t cx, int32_t cy, const Value& first, const Value& second, bool vertical) {
    const Value wall = At(kWall, cx, cy);
    if (Found(wall)) CallBuiltin("instance_destroy", {wall});
    const Value door = Tile(kDoor, cx, cy, first);
    Set(door, "second_parent_room", second);
    Set(door, "vertical", vertical);
    return door;
  }
  // The instance of the object whose position is the cell; -4 for none.
  Value At(int32_t object, int32_t cx, int32_t cy) const {
    for (CInstance* i : run->Instances(object)) {
      if (i->object_index == object && int32_t(i->x) == cx * 24 && int32_t(i->y) == cy * 24) {
        return CallBuiltin("real", {Value(i->id)});
      }
    }
    return -4;
  }
  static bool Found(const Value& v) { return v.Real() >= 0; }

  // The dressing order: user event 0 on the doors, the walls, the floors; then the alarms' frame.
  void WriteTiles() {
    for (int32_t family : {kDoor, kWall, kFloor}) Raise(family, 0);
  }
  void Dress() {
    WriteTiles();
    run->Frames(1);
  }

  double Cell(const char* tilemap, int32_t cx, int32_t cy) const {
    return CallBuiltin("tilemap_get", {run->Global(tilemap), cx, cy}).Real();
  }
  std::vector<Piece> Pieces(int32_t object) const {
    std::vector<Piece> out;
    for (CInstance* i : run->Instances(object)) {
      if (i->object_index != object) continue;
      const Value v = CallBuiltin("real", {Value(i->id)});
      out.push_back({int32_t(i->x), int32_t(i->y), Get(v, "img").Int(), Get(v, "tile").Int()});
    }
    return out;
  }
};

inline std::ostream& operator<<(std::ostream& out, const std::vector<Piece>& pieces) {
  for (const auto& p : pieces) out << "(" << p.x << "," << p.y << " img " << p.img << " tile " << p.tile << ") ";
  return out;
}

}  // namespace floor_test
