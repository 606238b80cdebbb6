// tilemap_set_mirror(tilemap, data, cell_x, cell_y, mirror = a coin toss): puts the tile into the
// tilemap, mirrored left to right or not.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(irandom);
KV_FUNCTION(tile_set_mirror);
KV_FUNCTION(tilemap_set);

KV_SCRIPT(tilemap_set_mirror) {
  const ksl::Value mirror = args.Count() > 4 ? args[4] : ksl.Call(f_irandom, 1);
  const ksl::Value data = ksl.Call(f_tile_set_mirror, args[1], mirror);
  ksl.Call(f_tilemap_set, args[0], data, args[2], args[3]);
  return ksl::Value();
}
