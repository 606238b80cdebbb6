// The map tiles' shared reads and the one way a tile makes a corner piece.
#include "game/map/tiles/MapTiles.h"

#include "game/items/ItemRecord.h"

KV_GLOBAL(g_types);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(img);
KV_DECLARE_SCRIPT(instance_create);

namespace map_tiles {

ksl::Value RoomType(ksl::Context& ksl) {
  const ksl::Value room = ksl.self[v_parent_room].Get();
  if (!Found(room)) return -1;
  const int32_t column = FieldOf(room, v_xpos).Get().Int(), row = FieldOf(room, v_ypos).Get().Int();
  return items::At(ksl.global[v_g_types].Get(), column, row);
}

ksl::Value AddPiece(ksl::Context& ksl, int32_t object, const ksl::Value& x, const ksl::Value& y, const ksl::Value& img) {
  const ksl::Value piece = ksl.Call(ksl_Script_instance_create, x, y, object);
  FieldOf(piece, v_img) = img;
  return piece;
}

}  // namespace map_tiles
