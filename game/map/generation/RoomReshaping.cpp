// The structures that reshape their room: the bridge crossing lays bridges along the shortest
// walk between its room's doors, the river source starts a river at a wall, the whirlpool turns
// the room to deep water and the island turns it to abyss around a little island of its own.
#include <vector>

#include "game/map/generation/Rooms.h"
#include "game/map/generation/Structures.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_taken_positions);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_map_generation_error);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(dfs_value);
KV_VARIABLE(dfs_parent);
KV_VARIABLE(whirlpool);
KV_VARIABLE(can_hover);
KV_VARIABLE(vertical);
KV_VARIABLE(tile);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(depth);
KV_VARIABLE(mask_index);
KV_VARIABLE(crystal);
KV_FUNCTION(irandom);
KV_FUNCTION(place_meeting);
KV_FUNCTION(instance_place);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_clear);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(tile_add);
KV_DECLARE_SCRIPT(make_river);

using ksl::Value;
using namespace map_tiles;

namespace floor_gen {
namespace {

using namespace assets;
constexpr int32_t kSprIslandMask = 66;
constexpr int32_t kLayPath = 1;  // a waypoint's user event that bridges it and its way back

// The instances of the object (or its kinds) for which keep() holds, run as each.
template <class Keep>
std::vector<Value> Collect(ksl::Context& ksl, int32_t object, Keep&& keep) {
  std::vector<Value> out;
  ksl.With(object, [&] {
    if (keep()) out.push_back(ksl.self[v_id].Get());
  });
  return out;
}

bool OfRoom(ksl::Context& ksl, const Value& room) {
  return ksl.self[v_parent_room].Get() == room || ksl.self[v_second_parent_room].Get() == room;
}

// Whether self, moved one tile right, left, down or up, meets the object.
bool MeetsBeside(ksl::Context& ksl, int32_t object) {
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  constexpr Step kBeside[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const Step& d : kBeside) {
    if (ksl.Call(f_place_meeting, x + Value(d.dx * kCell), y + Value(d.dy * kCell), object).Truth()) return true;
  }
  return false;
}

Value TileOf(const Value& instance, const ksl::Name& axis) { return FieldOf(instance, axis).Get() / Value(kCell); }

}  // namespace

Value PlaceBridgeCrossing(ksl::Context& ksl, const Value& room) {
  Value start = kNoone;
  Value endX = -1, endY = -1;
  ksl.With(kObjDoor, [&] {
    if (!OfRoom(ksl, room)) return;
    if (!Found(start)) {
      start = ksl.self[v_id].Get();
    } else {
      endX = ksl.self[v_x].Get();
      endY = ksl.self[v_y].Get();
    }
  });
  if (!Found(start)) return -1;  // no door to start from
  ksl.With(kObjMapNonSolid, [&] {
    if (OfRoom(ksl, room)) ksl.self[v_dfs_value] = kUnreached;
  });
  const Value queue = ksl.global[v_g_taken_positions].Get();
  ksl.Call(f_ds_list_clear, queue);
  FieldOf(start, v_dfs_value) = 1;
  FieldOf(start, v_dfs_parent) = -1;
  const Value s = ksl.Call(ksl_Script_instance_create, FieldOf(start, v_x).Get(), FieldOf(start, v_y).Get(),
                           kObjMapInteractable);
  ksl.Call(f_ds_list_add, queue, start);
  // Breadth first over the waypoints; reaching the last door bridges the way back to the first.
  for (int32_t i = 0; i < ksl.Call(f_ds_list_size, queue).Int(); ++i) {
    const Value q = ksl.Call(f_ds_list_find_value, queue, i);
    const Value qx = FieldOf(q, v_x).Get(), qy = FieldOf(q, v_y).Get();
    if (qx == endX && qy == endY) {
      ksl.Call(f_ds_list_clear, queue);
      ksl.With(q, [&] { ksl.Call(f_event_user, kLayPath); });
      break;
    }
    const Value distance = FieldOf(q, v_dfs_value).Get();
    constexpr Step kNext[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const Step& d : kNext) {
      Value w;
      ksl.With(q, [&] {
        w = ksl.Call(f_instance_place, qx + Value(d.dx * kCell), qy + Value(d.dy * kCell), kObjMapNonSolid);
      });
      if (!Found(w) || !(FieldOf(w, v_dfs_value).Get() > distance)) continue;
      FieldOf(w, v_dfs_value) = distance + Value(1);
      FieldOf(w, v_dfs_parent) = q;
      ksl.Call(f_ds_list_add, queue, w);
    }
  }
  return s;
}

Value PlaceRiverSource(ksl::Context& ksl, const Value& room) {
  const std::vector<Value> walls = Collect(ksl, kObjWall, [&] {
    return ksl.self[v_parent_room].Get() == room &&
           !ksl.Call(f_place_meeting, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kObjDoor).Truth();
  });
  if (walls.empty()) return -1;  // no wall for a source: the room holds no river
  const Value wall = walls[ksl.Call(f_irandom, int32_t(walls.size()) - 1).Int()];
  const Value s = ksl.Call(ksl_Script_instance_create, FieldOf(wall, v_x).Get(), FieldOf(wall, v_y).Get(),
                           kObjMapInteractable);
  ksl.Call(ksl_Script_make_river, TileOf(wall, v_x), TileOf(wall, v_y), 1, room);
  ksl.With(kObjWater, [&] {
    if (ksl.self[v_parent_room].Get() == room) ksl.Call(f_event_user, 0);
  });
  return s;
}

void MakeWhirlpoolRoom(ksl::Context& ksl, const Value& s) {
  if (!ksl.global[v_g_generation_from_file].Get().Truth()) FieldOf(s, v_whirlpool) = 0;
  const Value room = FieldOf(s, v_parent_room).Get();
  const std::vector<Value> floors = Collect(ksl, kObjFloor, [&] {
    return ksl.self[v_parent_room].Get() == room && !MeetsBeside(ksl, kObjDoor);
  });
  for (const Value& f : floors) {
    const Value fx = FieldOf(f, v_x).Get(), fy = FieldOf(f, v_y).Get();
    const Value wall = ksl.Call(ksl_Script_tile_add, 1, fx / Value(kCell), fy / Value(kCell), -1);
    ksl.Call(ksl_Script_instance_create, fx, fy, kObjDeepFloor);
    if (Found(wall)) FieldOf(wall, v_can_hover) = true;
  }
}

void MakeIslandRoom(ksl::Context& ksl, const Value& s, const Value& room) {
  const std::vector<Value> floors = Collect(ksl, kObjFloor, [&] { return ksl.self[v_parent_room].Get() == room; });
  for (const Value& f : floors) {
    // Taken away first: a probe of the tile could find the structure standing on it instead.
    const Value tx = TileOf(f, v_x), ty = TileOf(f, v_y);
    ksl.Call(f_instance_destroy, f);
    ksl.Call(ksl_Script_tile_add, 5, tx, ty, room);
  }
  // The island lies out from the (last) door, across the room; without a door it stays put.
  Value dx = FieldOf(s, v_x).Get(), dy = FieldOf(s, v_y).Get();
  int32_t a = 0, b = 0;
  const Value left = FieldOf(room, v_tile_x).Get() * Value(kCell), top = FieldOf(room, v_tile_y).Get() * Value(kCell);
  ksl.With(kObjDoor, [&] {
    if (!OfRoom(ksl, room)) return;
    auto& door = ksl.self;
    dx = door[v_x].Get();
    dy = door[v_y].Get();
    a = b = 0;
    if (door[v_vertical].Get().Truth()) {
      b = dy <= top ? 1 : -1;
      door[v_tile] = b == 1 ? 81 : 83;
    } else {
      a = dx <= left ? 1 : -1;
      door[v_tile] = a == 1 ? 80 : 82;
    }
  });
  const int32_t len = ksl.Call(f_irandom, 2).Int() + 3;
  FieldOf(s, v_x) = dx + Value(a * kCell * len);
  FieldOf(s, v_y) = dy + Value(b * kCell * len);
  FieldOf(s, v_depth) = 200;
  FieldOf(s, v_mask_index) = kSprIslandMask;
  const std::vector<Value> walls = Collect(ksl, kObjWall, [&] {
    return ksl.Call(f_place_meeting, ksl.self[v_x].Get(), ksl.self[v_y].Get(), s).Truth();
  });
  for (const Value& w : walls) {
    // An island on a wall that touches another room's floor would open the rooms to each other.
    bool touches = false;
    ksl.With(w, [&] { touches = MeetsBeside(ksl, kObjFloor); });
    if (touches) ksl.global[v_g_map_generation_error] = true;
    ksl.Call(ksl_Script_tile_add, 5, TileOf(w, v_x), TileOf(w, v_y), room);
  }
  FieldOf(s, v_mask_index) = kSprBlock;
  for (int32_t i = 0; i < len - 1; ++i) {
    dx = dx + Value(a * kCell);
    dy = dy + Value(b * kCell);
    const Value bridge = ksl.Call(ksl_Script_instance_create, dx, dy, kObjBridge);
    FieldOf(bridge, v_crystal) = true;
    FieldOf(bridge, v_parent_room) = room;
    FieldOf(bridge, v_tile) = a == 0 ? ksl.Call(f_irandom, 2) + Value(3) : ksl.Call(f_irandom, 2);
  }
}

}  // namespace floor_gen
