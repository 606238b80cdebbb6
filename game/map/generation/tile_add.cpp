// tile_add(kind, tx, ty, room, second_room): the one way the build makes a wall (1), floor (2),
// door between rooms side by side (3) or one above the other (4), or abyss (5) at a tile. What
// stood there goes, except a structure, and in the island zones a wall under a door or abyss.
// Room -1 takes the room of the tile replaced; with no room at all nothing is made. A door links
// its two rooms and takes its kind from their cells: a drawbridge between cells of one bridge
// kind (closed between kind-2 cells), a lock when both cells lock their doors.
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_bridges);
KV_GLOBAL(g_doors);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(object_index);
KV_VARIABLE(vertical);
KV_VARIABLE(moveable);
KV_VARIABLE(depth);
KV_VARIABLE(bridge_depth);
KV_VARIABLE(open);
KV_VARIABLE(time);
KV_VARIABLE(locked);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_destroy);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(is_islands_zone);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

constexpr int32_t kObjects[6] = {-1, kObjWall, kObjFloor, kObjDoor, kObjDoor, kObjAbyss};

// The per-cell flag of the room's cell.
Value CellFlag(ksl::Context& ksl, const ksl::Name& grid, const Value& room) {
  return Cell(ksl, grid, FieldOf(room, v_xpos).Get().Int(), FieldOf(room, v_ypos).Get().Int());
}

void LinkDoor(ksl::Context& ksl, const Value& door, const Value& room, const Value& second) {
  FieldOf(door, v_second_parent_room) = second;
  const Value b1 = CellFlag(ksl, v_g_bridges, room), b2 = CellFlag(ksl, v_g_bridges, second);
  if ((b1 == Value(1) && b2 == Value(1)) || (b1 == Value(2) && b2 == Value(2))) {
    FieldOf(door, v_moveable) = true;
    FieldOf(door, v_depth) = ksl.Call(ksl_Script_is_islands_zone).Truth() ? Value(25) : FieldOf(door, v_bridge_depth).Get();
  }
  if (b1 > Value(1) && b2 > Value(1)) {
    FieldOf(door, v_open) = false;
    FieldOf(door, v_time) = 0;
  }
  if (CellFlag(ksl, v_g_doors, room).Truth() && CellFlag(ksl, v_g_doors, second).Truth()) FieldOf(door, v_locked) = true;
}

}  // namespace

KV_SCRIPT(tile_add) {
  const int32_t kind = args[0].Int();
  if (kind < 1 || kind > 5) return Value();  // no tile of that kind
  const Value x = args[1] * Value(kCell), y = args[2] * Value(kCell);
  Value room = args[3];
  const Value there = ksl.Call(f_instance_position, x, y, kObjMapObject);
  if (Found(there)) {
    if (room == Value(-1)) room = FieldOf(there, v_parent_room).Get();
    const Value object = FieldOf(there, v_object_index).Get();
    const bool wallStays = kind > 2 && object == Value(kObjWall) && ksl.Call(ksl_Script_is_islands_zone).Truth();
    if (object != Value(kObjMapInteractable) && !wallStays) ksl.With(there, [&] { ksl.Call(f_instance_destroy); });
  }
  if (!Found(room)) return Value();
  const Value tile = ksl.Call(ksl_Script_instance_create, x, y, kObjects[kind]);
  if (kind == 3 || kind == 4) {
    FieldOf(tile, v_vertical) = kind == 4;
    if (!args[4].IsUndefined()) LinkDoor(ksl, tile, room, args[4]);
  }
  FieldOf(tile, v_parent_room) = room;
  return tile;
}
