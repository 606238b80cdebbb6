// obj_abyss, Draw: the abyss's tile of the floor's tile set, in white at the current alpha.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_tileset);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_tile);

KV_OBJECT_EVENT(obj_abyss, Draw, 0) {
  constexpr int32_t kWhite = 16777215;
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_tile, ksl.global[v_g_current_tileset].Get(), ksl.self[v_tile].Get(), 0, ksl.self[v_x].Get(),
           ksl.self[v_y].Get());
}
