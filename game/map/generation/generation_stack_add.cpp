// generation_stack_add(tile_x, tile_y, x, y, width, height): queues a room request and marks its
// cell as requested.
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_generation_stack);
KV_GLOBAL(g_room_pos);
KV_FUNCTION(ds_list_add);

using namespace floor_gen;

KV_SCRIPT(generation_stack_add) {
  const ksl::Value stack = ksl.global[v_g_generation_stack].Get();
  for (int32_t i = 0; i < args.Count(); ++i) ksl.Call(f_ds_list_add, stack, args[i]);
  SetCell(ksl, v_g_room_pos, args[2].Int(), args[3].Int(), true);
  return ksl::Value();
}
