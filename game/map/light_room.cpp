// light_room(room): a dark map room becomes lit once: its lights start their appear animation
// from nothing, and with a torch held its enemy's carried items start to show. Answers the room
// when it was dark, nothing when it was lit already.
#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(lit);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(parent_room);
KV_VARIABLE(radius);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(items_surf_appear_time);
KV_VARIABLE(items_surf_appear_speed);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(find_current_room);

namespace {

constexpr int32_t kTorch = 95;
constexpr int32_t kEnemy = 30;

}  // namespace

KV_SCRIPT(light_room) {
  using ksl::Value;
  using map_tiles::FieldOf;
  const Value room = args[0];
  if (!map_tiles::Found(room) || FieldOf(room, v_lit).Get().Truth()) return Value();
  FieldOf(room, v_lit) = true;
  ksl.With(map_tiles::kObjLight, [&] {
    if (ksl.self[v_parent_room].Get() != room) return;
    ksl.self[v_appear_time] = ksl.self[v_appear_speed].Get();
    ksl.self[v_radius] = -20;  // nothing shows until the animation has grown it
  });
  if (ksl.Call(ksl_Script_inv_count, kTorch) != Value(0)) {
    const Value enemy =
        ksl.Call(ksl_Script_find_current_room, kEnemy, FieldOf(room, v_xpos).Get(), FieldOf(room, v_ypos).Get());
    if (map_tiles::Found(enemy)) FieldOf(enemy, v_items_surf_appear_time) = FieldOf(enemy, v_items_surf_appear_speed).Get();
  }
  return room;
}
