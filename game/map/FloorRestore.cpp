// A loaded run's floor, rebuilt from its seed, takes back what the player changed on it from the
// loader's three stacks of records: the locks opened, the bridges raised or lowered, and per room
// its visit and light, what became of its structure (an enemy beaten, a chest opened, a shop's
// stock, a volcano's stage, a catch) and a collapse with its fallen bridges. A saved hero cell
// that is no room of this floor drops the records, the hero starting in the start room.
#include <string>

#include "game/map/FloorDriver.h"
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/save/StructureFields.h"

KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_door_data);
KV_GLOBAL(g_bridge_data);
KV_GLOBAL(g_room_data);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_types);
KV_VARIABLE(x1);
KV_VARIABLE(y1);
KV_VARIABLE(x2);
KV_VARIABLE(y2);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(lock_opening);
KV_VARIABLE(lock_opening_max);
KV_VARIABLE(open);
KV_VARIABLE(time);
KV_VARIABLE(max_time);
KV_VARIABLE(visited);
KV_VARIABLE(lit);
KV_VARIABLE(cleared);
KV_VARIABLE(type);
KV_VARIABLE(name);
KV_VARIABLE(wall_writing);
KV_VARIABLE(breaking);
KV_VARIABLE(max_breaking);
KV_VARIABLE(collapsed);
KV_VARIABLE(fall);
KV_VARIABLE(max_fall_time);
KV_VARIABLE(alarm);
KV_FUNCTION(event_user);
KV_FUNCTION(event_perform);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_stack_empty);
KV_FUNCTION(ds_stack_pop);
KV_FUNCTION(ds_stack_size);
KV_FUNCTION(ds_stack_clear);
KV_FUNCTION(ds_stack_destroy);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(place_hero);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(destroy_enemy);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(toggle_torch);

using ksl::Value;

namespace map_screen {
namespace {

using floor_gen::Cell;
using floor_gen::SetCell;
using map_tiles::FieldOf;
using map_tiles::Found;

constexpr int32_t kStackKind = 3;  // ds_type_stack
constexpr int32_t kCloseDoor = 2, kOpenDoor = 3;
constexpr int32_t kAlarmEvent = 2;  // ev_alarm
constexpr int32_t kBridgeRoom = 8, kBreakable = 15, kFishing = 18;
constexpr int32_t kIsland = 25, kEnemy = 30, kStartRoom = 31;
constexpr int32_t kTorch = 95;

// A record's field; undefined when the record lacks it.
Value Of(const Value& record, const ksl::Name& field) { return ksl::Member(record.Object(), field.Id()).Get(); }
// Field `field` of the instance from the record, when the record has one.
void Take(const Value& instance, const Value& record, const ksl::Name& field) {
  const Value v = Of(record, field);
  if (!v.IsUndefined()) FieldOf(instance, field) = v;
}

bool IsStack(ksl::Context& ksl, const Value& stack) {
  return stack.IsNumber() && ksl.Call(f_ds_exists, stack, kStackKind).Truth();
}
// Pops each record of the global's stack in turn.
template <class Each>
void ForRecords(ksl::Context& ksl, const ksl::Name& global, Each&& each) {
  const Value stack = ksl.global[global].Get();
  if (!IsStack(ksl, stack)) return;
  while (!ksl.Call(f_ds_stack_empty, stack).Truth()) each(ksl.Call(f_ds_stack_pop, stack));
}
int32_t Size(ksl::Context& ksl, const ksl::Name& global) {
  const Value stack = ksl.global[global].Get();
  return IsStack(ksl, stack) ? ksl.Call(f_ds_stack_size, stack).Int() : 0;
}

bool At(const Value& room, const Value& x, const Value& y) {
  return Found(room) && FieldOf(room, v_xpos).Get() == x && FieldOf(room, v_ypos).Get() == y;
}
// Every door between the record's two rooms, in either order.
template <class Each>
void ForDoorsOf(ksl::Context& ksl, const Value& record, Each&& each) {
  const Value x1 = Of(record, v_x1), y1 = Of(record, v_y1), x2 = Of(record, v_x2), y2 = Of(record, v_y2);
  ksl.With(map_tiles::kObjDoor, [&] {
    const Value a = ksl.self[v_parent_room].Get(), b = ksl.self[v_second_parent_room].Get();
    if ((At(a, x1, y1) && At(b, x2, y2)) || (At(a, x2, y2) && At(b, x1, y1))) each();
  });
}

// Whether the saved hero cell is a room of this floor; if not, the hero goes to the start room
// and the records are dropped, with a line saying so.
bool HeroCellStands(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value hx = g[v_g_hero_x].Get(), hy = g[v_g_hero_y].Get();
  bool stands = false;
  ksl.With(map_tiles::kObjRoom, [&] { stands = stands || At(ksl.self[v_id].Get(), hx, hy); });
  if (stands) return true;
  ksl.Call(f_show_debug_message,
           ("saved hero cell " + std::to_string(hx.Int()) + "," + std::to_string(hy.Int()) +
            " is no room of the rebuilt floor: dropped " + std::to_string(Size(ksl, v_g_door_data)) + " door, " +
            std::to_string(Size(ksl, v_g_bridge_data)) + " bridge and " + std::to_string(Size(ksl, v_g_room_data)) +
            " room records; the hero starts in the start room")
               .c_str());
  ksl.With(map_tiles::kObjRoom, [&] {
    const Value room = ksl.self[v_id].Get();
    if (Cell(ksl, v_g_types, ksl.self[v_xpos].Get().Int(), ksl.self[v_ypos].Get().Int()) == Value(kStartRoom)) {
      ksl.Call(ksl_Script_place_hero, room, false);
    }
  });
  for (const ksl::Name* stack : {&v_g_door_data, &v_g_bridge_data, &v_g_room_data}) {
    if (IsStack(ksl, ksl.global[*stack].Get())) ksl.Call(f_ds_stack_clear, ksl.global[*stack].Get());
  }
  return false;
}

// With a door as self: its lock's and drawbridge's lengths, which its first alarm sets a step
// after it was made; a floor built within one step restores before that alarm has run.
void SettleLooks(ksl::Context& ksl) {
  if (ksl.self[v_lock_opening_max].Get().IsUndefined() && ksl.self[v_max_time].Get().IsUndefined()) {
    ksl.Call(f_event_perform, kAlarmEvent, 0);
  }
}

void RestoreDoors(ksl::Context& ksl) {
  ForRecords(ksl, v_g_door_data, [&](const Value& record) {
    ForDoorsOf(ksl, record, [&] {
      SettleLooks(ksl);
      const Value opened = ksl.self[v_lock_opening_max].Get();
      if (!opened.IsUndefined()) ksl.self[v_lock_opening] = opened;
      ksl.Call(f_event_user, kOpenDoor);
    });
  });
}

void RestoreBridges(ksl::Context& ksl) {
  ForRecords(ksl, v_g_bridge_data, [&](const Value& record) {
    const Value open = Of(record, v_open);
    ForDoorsOf(ksl, record, [&] {
      if (ksl.self[v_open].Get() == open) return;
      SettleLooks(ksl);
      if (ksl.self[v_open].Get().Truth()) {
        ksl.Call(f_event_user, kCloseDoor);
        ksl.self[v_time] = 0;
      } else {
        ksl.Call(f_event_user, kOpenDoor);
        ksl.self[v_time] = ksl.self[v_max_time].Get();
      }
      ksl.self[v_open] = open;
    });
  });
}

// What became of the room's planned structure s, by the kind it had when saved.
void RestoreStructure(ksl::Context& ksl, const Value& s, const Value& q, int32_t cx, int32_t cy) {
  const Value saved = Of(q, v_type);
  Take(s, q, v_cleared);
  Take(s, q, v_open);
  const Value type = FieldOf(s, v_type).Get();
  if (type == Value(kEnemy) && saved == Value(-1)) {
    ksl.Call(ksl_Script_destroy_enemy, s);
    SetCell(ksl, v_g_types, cx, cy, -1);
    return;  // beaten: nothing of it is left to restore
  }
  if (type == Value(kBreakable) && saved == Value(-1)) {
    FieldOf(s, v_breaking) = FieldOf(s, v_max_breaking).Get();
    FieldOf(s, v_cleared) = true;
    SetCell(ksl, v_g_types, cx, cy, -1);
  }
  if (type == Value(kBreakable) && saved == Value(kEnemy)) {
    // The breakable had woken as a skeleton.
    FieldOf(s, v_type) = kEnemy;
    FieldOf(s, v_name) = "skeleton";
    FieldOf(s, v_wall_writing) = -1;
    SetCell(ksl, v_g_types, cx, cy, kEnemy);
  }
  if (saved == Value(kFishing) && FieldOf(s, v_cleared).Get().Truth()) FieldOf(s, v_alarm)[0] = -1;
  for (const save::SavedField& field : save::SavedFieldsOf(saved)) {
    if (!field.ofRoom) Take(s, q, *field.member);
  }
}

void RestoreRoom(ksl::Context& ksl, const Value& room, const Value& q) {
  const int32_t cx = Of(q, v_x).Int(), cy = Of(q, v_y).Int();
  const Value saved = Of(q, v_type);
  Take(room, q, v_visited);
  Take(room, q, v_lit);
  const Value s = ksl.Call(ksl_Script_find_current_room, Cell(ksl, v_g_types, cx, cy), cx, cy);
  const bool stands = Found(s);
  if (stands) RestoreStructure(ksl, s, q, cx, cy);
  if (saved != Value(kBridgeRoom) && saved != Value(kIsland)) return;
  Take(room, q, v_collapsed);
  const Value collapsed = FieldOf(room, v_collapsed).Get();
  if (saved == Value(kIsland) && stands) FieldOf(s, v_fall) = collapsed;
  if (!collapsed.Truth()) return;
  ksl.With(map_tiles::kObjBridge, [&] {
    if (ksl.self[v_parent_room].Get() == room) ksl.self[v_fall] = ksl.self[v_max_fall_time].Get();
  });
}

void RestoreRooms(ksl::Context& ksl) {
  ForRecords(ksl, v_g_room_data, [&](const Value& q) {
    const Value qx = Of(q, v_x), qy = Of(q, v_y);
    ksl.With(map_tiles::kObjRoom, [&] {
      const Value room = ksl.self[v_id].Get();
      if (At(room, qx, qy)) RestoreRoom(ksl, room, q);
    });
    if (ksl.Call(ksl_Script_inv_count, kTorch) != Value(0)) ksl.Call(ksl_Script_toggle_torch, true);
  });
}

}  // namespace

void RestoreSavedFloor(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_quick_save] = false;
  if (HeroCellStands(ksl)) {
    RestoreDoors(ksl);
    RestoreBridges(ksl);
    RestoreRooms(ksl);
  }
  for (const ksl::Name* stack : {&v_g_door_data, &v_g_bridge_data, &v_g_room_data}) {
    if (IsStack(ksl, g[*stack].Get())) ksl.Call(f_ds_stack_destroy, g[*stack].Get());
    g[*stack] = -1;
  }
  ksl.self[v_alarm][6] = 1;
}

}  // namespace map_screen
