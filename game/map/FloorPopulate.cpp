// A generated floor's contents, placed with occupy_cell in one pass and with its draws in a fixed
// order: a boss floor's boss and prompt; otherwise the start and stairs, the enemy count and
// tiers, a corrupted digger, at most one switch door or one locked door with the key's enemy,
// one to three structures by weight from the zone's kinds, the bunker's password, the gem, the
// regular enemies and the rare structure.
#include <string>
#include <vector>

#include "game/items/ItemRecord.h"
#include "game/map/FloorDriver.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_max_bridge_distance);
KV_GLOBAL(g_max_whirpool_distance);
KV_GLOBAL(g_structure_zone);
KV_GLOBAL(g_structure_chance);
KV_GLOBAL(g_gem_drop);
KV_GLOBAL(g_bunker_password);
KV_GLOBAL(structure_spawns);
KV_GLOBAL(pearl);
KV_GLOBAL(geode);
KV_GLOBAL(key);
KV_GLOBAL(gem);
KV_VARIABLE(id);
KV_VARIABLE(enemy_number);
KV_VARIABLE(enemy_current);
KV_VARIABLE(enemy_tiers);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(value);
KV_VARIABLE(bridge_distance);
KV_VARIABLE(whirpool_distance);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(time);
KV_VARIABLE(depth);
KV_VARIABLE(bridge_depth);
KV_VARIABLE(locked);
KV_VARIABLE(alarm);
KV_VARIABLE(wall_writing);
KV_FUNCTION(choose);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(event_user);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(can_spawn_door);
KV_DECLARE_SCRIPT(check_reach);
KV_DECLARE_SCRIPT(is_islands_zone);
KV_DECLARE_SCRIPT(generate_bunker_password);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace map_screen {
namespace {

using map_tiles::Found;
using map_tiles::kObjDoor;
using map_tiles::kObjRoom;
using map_tiles::kUnreached;

constexpr int32_t kKinds = 27;  // the pool's structure kinds, 0-26
constexpr int32_t kCloseDoor = 2, kOpenDoor = 3;
constexpr int32_t kRare = 7, kBridgeRoom = 8, kBunker = 10, kClam = 19, kWhirlpool = 20, kGeologist = 24;

Value FieldOf(const Value& instance, const ksl::Name& name) { return map_tiles::FieldOf(instance, name).Get(); }
void Debug(ksl::Context& ksl, const char* text, const Value& v) {
  ksl.Call(f_show_debug_message, Value(text) + ksl.Call(f_string, v));
}

// Every room's search distance (from the last check_reach) into a room field; the largest one
// reached goes into the global.
void TakeDistances(ksl::Context& ksl, const ksl::Name& field, const ksl::Name& largest) {
  ksl.global[largest] = 0;
  ksl.With(kObjRoom, [&] {
    const Value v = ksl.self[v_value].Get();
    ksl.self[field] = v;
    if (v != Value(kUnreached) && v > ksl.global[largest].Get()) ksl.global[largest] = v;
  });
}

// The first door, in instance order, that may be closed without cutting the floor; noone.
Value DoorToClose(ksl::Context& ksl) {
  Value door = -4;
  ksl.With(kObjDoor, [&] {
    if (!Found(door) && ksl.Call(ksl_Script_can_spawn_door).Truth()) door = ksl.self[v_id].Get();
  });
  return door;
}

void BossFloor(ksl::Context& ksl) {
  const Value floor = ksl.global[v_g_dungeon_floor].Get();
  if (floor == Value(2) || floor == Value(6) || floor == Value(9)) {
    ksl.Call(ksl_Script_occupy_cell, 34, ksl.global[v_g_huge_room_x].Get(), ksl.global[v_g_huge_room_y].Get());
  }
  ksl.Call(ksl_Script_occupy_cell, 14);
}

void EnemyTiers(ksl::Context& ksl) {
  auto& self = ksl.self;
  const Value n = ksl.Call(f_choose, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5);
  self[v_enemy_number] = n;
  self[v_enemy_current] = n;
  Debug(ksl, "ENEMY NUMBER ON THIS FLOOR---", n);
  std::vector<Value> tiers = {1, ksl.Call(f_choose, 1, 2)};
  if (n == Value(3)) {
    tiers.push_back(3);
  } else if (n == Value(4)) {
    tiers.push_back(ksl.Call(f_choose, 2, 3));
    tiers.push_back(ksl.Call(f_choose, 3, 4));
  } else {
    tiers.push_back(ksl.Call(f_choose, 2, 3));
    tiers.push_back(3);
    tiers.push_back(4);
  }
  self[v_enemy_tiers] = ksl.Call(f_array_create, int32_t(tiers.size()), 0);
  for (size_t i = 0; i < tiers.size(); ++i) self[v_enemy_tiers][int32_t(i)] = tiers[i];
  ksl.Call(f_show_debug_message, "ENEMY TIERS---");
  ksl.Call(f_show_debug_message, self[v_enemy_tiers].Get());
}

// A door closed by a switch in the farthest room on the hero's side; true when both stand.
bool SwitchDoor(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value door = DoorToClose(ksl);
  if (!Found(door)) return false;
  ksl.With(door, [&] { ksl.Call(f_event_user, kCloseDoor); });
  const Value first = FieldOf(door, v_parent_room), second = FieldOf(door, v_second_parent_room);
  ksl.Call(ksl_Script_trace, "creating a switch", FieldOf(first, v_xpos), FieldOf(first, v_ypos), FieldOf(second, v_xpos),
           FieldOf(second, v_ypos));
  ksl.Call(ksl_Script_check_reach, first, -1);
  const Value hero = ksl.Call(f_instance_position, g[v_g_hero_x].Get() * Value(24), g[v_g_hero_y].Get() * Value(24), kObjRoom);
  if (Found(hero) && FieldOf(hero, v_value) == Value(kUnreached)) ksl.Call(ksl_Script_check_reach, second, -1);
  TakeDistances(ksl, v_bridge_distance, v_g_max_bridge_distance);
  if (!Found(ksl.Call(ksl_Script_occupy_cell, 22))) {
    ksl.With(door, [&] { ksl.Call(f_event_user, kOpenDoor); });
    return false;
  }
  ksl.With(door, [&] {
    auto& d = ksl.self;
    d[v_moveable] = true;
    d[v_open] = false;
    d[v_time] = 0;
    d[v_depth] = ksl.Call(ksl_Script_is_islands_zone).Truth() ? Value(25) : d[v_bridge_depth].Get();
    d[v_alarm][0] = 1;
  });
  return true;
}

// A locked door (if one may be closed) and the enemy that carries its key; true for the door.
bool LockedDoor(ksl::Context& ksl) {
  auto& self = ksl.self;
  const Value door = DoorToClose(ksl);
  if (Found(door)) {
    ksl.With(door, [&] {
      ksl.self[v_locked] = true;
      ksl.self[v_alarm][0] = 1;
      ksl.Call(f_event_user, kCloseDoor);
    });
  }
  ksl.global[v_key] = true;
  ksl.Call(ksl_Script_occupy_cell, 30, -1, -1, true);
  ksl.Call(f_show_debug_message, "enemy with a key SPAWNED");
  self[v_enemy_number] = self[v_enemy_number].Get() - Value(1);
  self[v_enemy_current] = self[v_enemy_current].Get() - Value(1);
  return Found(door);
}

struct Placed {
  bool bunker = false, clam = false, geologist = false;
};

// One to three structures drawn by weight from the zone's kinds, each kind at most once.
Placed Structures(ksl::Context& ksl, bool doorTaken) {
  auto& g = ksl.global;
  Placed placed;
  const int32_t count = ksl.Call(f_choose, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2).Int() + 1;
  ksl.Call(ksl_Script_trace, "attempting to place structures", count);
  std::vector<int32_t> pool;
  const int32_t zone = g[v_g_current_zone].Get().Int();
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    if (!items::At(g[v_g_structure_zone].Get(), kind, zone).Truth()) continue;
    const double weight = items::At(g[v_g_structure_chance].Get(), kind).Real() -
                          items::At(g[v_structure_spawns].Get(), kind).Real();
    for (int64_t w = 0; w < int64_t(weight); ++w) pool.push_back(kind);
  }
  // Picking stops once the pool is empty: there is no kind left to draw.
  for (int32_t pick = 0; pick < count && !pool.empty(); ++pick) {
    const int32_t s = pool[ksl.Call(f_irandom, int32_t(pool.size()) - 1).Int()];
    if (s == kBridgeRoom && doorTaken) continue;  // the pick is spent; the kind stays
    g[v_g_max_whirpool_distance] = -1;
    const Value o = ksl.Call(ksl_Script_occupy_cell, s);
    if (Found(o)) {
      placed.bunker = placed.bunker || s == kBunker;
      placed.clam = placed.clam || s == kClam;
      placed.geologist = placed.geologist || s == kGeologist;
      if (s == kWhirlpool) {
        // Whirlpools come in pairs: the second as far from the first as the floor reaches.
        const Value room = FieldOf(o, v_parent_room);
        ksl.Call(ksl_Script_check_reach, room, -1);
        TakeDistances(ksl, v_whirpool_distance, v_g_max_whirpool_distance);
        if (!Found(ksl.Call(ksl_Script_occupy_cell, kWhirlpool))) {
          g[v_g_types][FieldOf(room, v_xpos).Int()].SetInner(FieldOf(room, v_ypos).Int(), -1);
          ksl.Call(f_instance_destroy, o);
        }
      }
    }
    std::erase(pool, s);
  }
  return placed;
}

void RegularEnemies(ksl::Context& ksl, const Placed& placed) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  for (int32_t i = 0; i < self[v_enemy_number].Get().Int(); ++i) {
    if (placed.clam && i == 0) g[v_pearl] = true;
    if (placed.geologist && (i == 0 || ksl.Call(f_irandom, 10) > Value(7))) g[v_geode] = true;
    if (g[v_g_gem_drop].Get() == Value(i)) g[v_gem] = true;
    Debug(ksl, "regular enemy SPAWNED---", i);
    const Value e = ksl.Call(ksl_Script_occupy_cell, 30);
    if (Found(e) && placed.bunker && i < 3) {
      ksl::TargetMember(e.Int(), v_wall_writing.Id()) = items::At(g[v_g_bunker_password].Get(), i);
    }
    self[v_enemy_current] = self[v_enemy_current].Get() - Value(1);
  }
}

}  // namespace

void PopulateGeneratedFloor(ksl::Context& ksl) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  if (ksl.Call(ksl_Script_is_boss_floor).Truth()) {
    BossFloor(ksl);
    return;
  }
  for (int32_t c = 0; c < 9; ++c) {
    for (int32_t r = 0; r < 9; ++r) {
      const Value t = items::At(g[v_g_types].Get(), c, r);
      if (t == Value(31) || t == Value(32)) ksl.Call(ksl_Script_occupy_cell, t, c, r);
    }
  }
  EnemyTiers(ksl);
  const Value floor = g[v_g_dungeon_floor].Get();
  const char* digger = floor == Value(3)   ? "corrupted_water_digger"
                       : floor == Value(4) ? "corrupted_mineral_digger"
                       : floor == Value(7) ? "corrupted_lava_digger"
                                           : nullptr;
  if (digger != nullptr) ksl.Call(ksl_Script_occupy_cell, 30, -1, -1, false, true, digger);
  const bool switchDoor = ksl.Call(f_irandom, 10) == Value(1) && SwitchDoor(ksl);
  const bool lockDrawn = ksl.Call(f_irandom, 10) == Value(1);
  const bool lockedDoor = lockDrawn && !switchDoor && LockedDoor(ksl);
  const Placed placed = Structures(ksl, switchDoor || lockedDoor);
  if (placed.bunker) {
    if (self[v_enemy_number].Get() == Value(2)) {
      self[v_enemy_number] = 3;
      self[v_enemy_current] = 3;
      ksl.Call(f_array_push, self[v_enemy_tiers].Get(), ksl.Call(f_choose, 1, 2));
    }
    ksl.Call(ksl_Script_generate_bunker_password);
  }
  const int32_t enemies = self[v_enemy_number].Get().Int();
  if (ksl.Call(ksl_Script_get_gem) == Value(8) || ksl.Call(f_irandom, 10) > Value(7)) {
    g[v_g_gem_drop] = ksl.Call(f_irandom, enemies - 1);
  } else {
    g[v_g_gem_drop] = -1;
  }
  Debug(ksl, "number of SPAWNS after locked doors---", enemies);
  RegularEnemies(ksl, placed);
  const Value spawns = items::At(g[v_structure_spawns].Get(), kRare);
  if (ksl.Call(f_irandom, 10) < Value(2) + spawns) {
    ksl.Call(ksl_Script_occupy_cell, kRare);
    g[v_structure_spawns][kRare] = 0;
  } else {
    g[v_structure_spawns][kRare] = spawns + Value(2);
  }
}

}  // namespace map_screen
