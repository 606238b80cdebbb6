/*
 * Resets the per-floor data a load is about to fill, builds the record structs that go into it,
 * and walks the live room and door instances for whoever needs their grid positions.
 * BeginFloorRecords comes first in a load: it returns the same three stacks it has just put in the
 * globals, and the loader then pushes what NewRecord makes onto them. The grid walk and the door
 * lookup change no globals themselves; they switch self to the instance concerned and read from
 * there.
 */
#include "game/save/FloorRecords.h"

#include "game/save/Save.h"

KV_GLOBAL(g_top_border);
KV_GLOBAL(g_bottom_border);
KV_GLOBAL(g_left_border);
KV_GLOBAL(g_right_border);
KV_GLOBAL(g_room_data);
KV_GLOBAL(g_door_data);
KV_GLOBAL(g_bridge_data);
KV_GLOBAL(elevator_used);
KV_GLOBAL(elevator_character);
KV_GLOBAL(elevator_zone);
KV_GLOBAL(elevator_quest);
KV_GLOBAL(elevator_quest_slot);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_FUNCTION(instance_position);
KV_FUNCTION(ds_stack_create);
KV_FUNCTION(ds_stack_destroy);
KV_FUNCTION(ds_exists);
KV_DECLARE_SCRIPT(inv_init);

using ksl::Value;

namespace save {

namespace {

constexpr int32_t kCell = 24;
constexpr int32_t kStackKind = 3;  // ds_type_stack

// The old stack is destroyed only if the global holds a number that still names a live stack, so a
// first load, or a stack freed elsewhere, passes straight on to the creation.
Value FreshStack(ksl::Context& ksl, const ksl::Name& global) {
  const Value old = ksl.global[global].Get();
  if (old.IsNumber() && ksl.Call(f_ds_exists, old, kStackKind).Truth()) ksl.Call(f_ds_stack_destroy, old);
  const Value stack = ksl.Call(f_ds_stack_create);
  ksl.global[global] = stack;
  return stack;
}

}  // namespace

void ForEachRoomCell(ksl::Context& ksl, const std::function<void(int32_t x, int32_t y)>& visit) {
  const auto border = [&](const ksl::Name& name, int32_t none) {
    const Value v = ksl.global[name].Get();
    return v.IsNumber() ? v.Int() : none;
  };
  // The borders are inclusive: left 2 and right 4 visit x = 2, 3 and 4. The fallbacks 0 and -1
  // make both loops empty when a border is not a number.
  const int32_t top = border(v_g_top_border, 0), bottom = border(v_g_bottom_border, -1);
  const int32_t left = border(v_g_left_border, 0), right = border(v_g_right_border, -1);
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      // Grid cells become pixels here: cell (3, 2) is probed at (72, 48). The value -4 is the
      // engine's "no instance", so gaps in the floor are skipped, and `visit` still gets grid
      // numbers.
      const Value room = ksl.Call(f_instance_position, x * kCell, y * kCell, kObjRoom);
      if (room == Value(-4) || room.IsUndefined()) continue;
      ksl.With(room, [&] { visit(x, y); });
    }
  }
}

std::array<Value, 4> DoorEnds(ksl::Context& ksl) {
  std::array<Value, 4> ends;
  ksl.With(ksl.self[v_parent_room].Get(), [&] {
    ends[0] = ksl.self[v_xpos].Get();
    ends[1] = ksl.self[v_ypos].Get();
  });
  // This lookup needs the door as self again, which holds because the first With has ended; inside
  // either With, xpos and ypos belong to the room.
  ksl.With(ksl.self[v_second_parent_room].Get(), [&] {
    ends[2] = ksl.self[v_xpos].Get();
    ends[3] = ksl.self[v_ypos].Get();
  });
  return ends;
}

// The constructor runs with the new struct as self and fills it in; its own return value is
// dropped. There are five argument slots, so `count` must be 5 or less.
Value NewRecord(ksl::Context& ksl, CompiledScriptFunction constructor, const Value* values, int32_t count) {
  Value record = ksl::NewStruct();
  Value copies[5];
  RValue* pointers[5];
  for (int32_t i = 0; i < count && i < 5; ++i) {
    copies[i] = values[i];
    pointers[i] = copies[i].Raw();
  }
  Value ignored;
  constructor(record.Object(), ksl.self.Object(), ignored.Raw(), count, pointers);
  return record;
}

FloorStacks BeginFloorRecords(ksl::Context& ksl) {
  FloorStacks stacks{FreshStack(ksl, v_g_room_data), FreshStack(ksl, v_g_door_data), FreshStack(ksl, v_g_bridge_data)};
  // These are copies of the globals as they stand now, so a loader has to restore the flag, class,
  // zone and quest before it calls this.
  if (ksl.global[v_elevator_used].Get().Truth()) {
    ksl.global[v_elevator_character] = ksl.global[v_g_character_class].Get();
    ksl.global[v_elevator_zone] = ksl.global[v_g_current_zone].Get();
    ksl.global[v_elevator_quest] = ksl.global[v_g_current_quest].Get();
    ksl.global[v_elevator_quest_slot] = ksl.global[v_g_current_quest_slot].Get();
  }
  ksl.Call(ksl_Script_inv_init, 0);
  return stacks;
}

}  // namespace save
