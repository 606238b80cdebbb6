// obj_coral, Draw: the coral's tile out of the coral tile set.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_tile);

namespace {
constexpr int32_t kCoralTiles = 4;
constexpr int32_t kWhite = 16777215;
}  // namespace

KV_OBJECT_EVENT(obj_coral, Draw, 0) {
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_tile, kCoralTiles, ksl.self[v_tile].Get(), 0, ksl.self[v_x].Get(), ksl.self[v_y].Get());
}
