// obj_wall_corner, Create: a dressing piece with no behaviour of its own; its picture is the
// zone's corner sheet (none outside zones 0, 3, 4 and 5), its shape and tile set by its maker.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(spr);
KV_VARIABLE(img);
KV_VARIABLE(tile);

KV_OBJECT_EVENT(obj_wall_corner, Create, 0) {
  ksl.self[v_spr] = map_tiles::WallPieceSprite(ksl.global[v_g_current_zone].Get());
  ksl.self[v_img] = -1;
  ksl.self[v_tile] = -1;
}
