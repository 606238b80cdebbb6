// The development tool for placing town decorations by hand: it shows one of six sprites, moves
// two pixels per arrow key press, cycles the sprite with the right mouse button, and on Enter
// leaves an instance of object 3 with the same sprite where it stands, printing the place.
#include "runtime/Files/Code/KSL.h"
#include "game/setup/SetupValues.h"

KV_VARIABLE(spr_array);
KV_VARIABLE(spr_counter);
KV_VARIABLE(change_sprite);
KV_VARIABLE(depth_counter);
KV_VARIABLE(sprite_index);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(instance_create_depth);
KV_FUNCTION(string);

namespace {
constexpr int32_t kPlacedObject = 3;
constexpr double kStep = 2;
}  // namespace

// change_sprite(n): shows sprite n of the list.
KV_LAMBDA(town_tool_change_sprite) {
  ksl.self[v_sprite_index] = ksl.self[v_spr_array][args[0].Int()].Get();
  return ksl::Value();
}

KV_OBJECT_EVENT(obj_town_position_test, Create, 0) {
  ksl.self[v_spr_array] = setup::NewArray(ksl, f_array_create, {489, 850, 468, 812, 529, 619});
  ksl.self[v_spr_counter] = 0;
  ksl.self[v_change_sprite] = ksl.Method(town_tool_change_sprite, ksl.self.Object());
  ksl.CallMethod(ksl.self[v_change_sprite].Get(), ksl.self[v_spr_counter].Get());
  ksl.self[v_depth_counter] = 0;
}

KV_OBJECT_EVENT(obj_town_position_test, Mouse, 5) {
  const ksl::Value last = ksl.Call(f_array_length, ksl.self[v_spr_array].Get()) - ksl::Value(1);
  ksl.self[v_spr_counter] = ksl.self[v_spr_counter].Get() < last ? ksl.self[v_spr_counter] + ksl::Value(1) : ksl::Value(0);
  ksl.CallMethod(ksl.self[v_change_sprite].Get(), ksl.self[v_spr_counter].Get());
  ksl.Call(f_show_debug_message, ksl.self[v_spr_counter].Get());
}

KV_OBJECT_EVENT(obj_town_position_test, KeyPress, 37) { ksl.self[v_x] -= kStep; }
KV_OBJECT_EVENT(obj_town_position_test, KeyPress, 39) { ksl.self[v_x] += kStep; }
KV_OBJECT_EVENT(obj_town_position_test, KeyPress, 38) { ksl.self[v_y] -= kStep; }
KV_OBJECT_EVENT(obj_town_position_test, KeyPress, 40) { ksl.self[v_y] += kStep; }

KV_OBJECT_EVENT(obj_town_position_test, KeyRelease, 13) {
  const ksl::Value placed = ksl.Call(f_instance_create_depth, ksl.self[v_x].Get(), ksl.self[v_y].Get(),
                                     ksl.self[v_depth_counter].Get(), kPlacedObject);
  const ksl::Value sprite = ksl.self[v_sprite_index].Get();
  ksl.With(placed, [&] { ksl.self[v_sprite_index] = sprite; });
  ksl.Call(f_show_debug_message, ksl::Value("x-->") + ksl.Call(f_string, ksl.self[v_x].Get()));
  ksl.Call(f_show_debug_message, ksl::Value("y-->") + ksl.Call(f_string, ksl.self[v_y].Get()));
  ksl.self[v_depth_counter] += 1;
}
