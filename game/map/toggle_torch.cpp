// toggle_torch(on): shows (true) or hides (false) what the enemies of lit map rooms carry. The
// torch can come or go outside the map (in a battle), so there the request waits in the global
// of the same name (-1: none) until the map room starts again; -1 in the map room changes
// nothing. A display starts one step inside its range, since its slots only advance a progress
// that lies strictly between 0 and 1.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(toggle_torch);
KV_VARIABLE(room);
KV_VARIABLE(type);
KV_VARIABLE(lit);
KV_VARIABLE(parent_room);
KV_VARIABLE(items_surf_appear_time);
KV_VARIABLE(items_surf_appear_speed);
KV_VARIABLE(items_surf_appear_dir);

namespace {

using namespace assets;
constexpr int32_t kEnemy = 30;

}  // namespace

KV_SCRIPT(toggle_torch) {
  using ksl::Value;
  const Value on = args[0];
  if (ksl::BuiltInVariable(v_room) != Value(kRoomMap)) {
    ksl.global[v_toggle_torch] = on;
    return Value();
  }
  if (on == Value(-1)) return Value();
  const bool show = on.Truth();
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_type].Get() != Value(kEnemy)) return;
    const Value room = ksl.self[v_parent_room].Get();
    if (!map_tiles::Found(room) || !map_tiles::FieldOf(room, v_lit).Get().Truth()) return;
    const Value speed = ksl.self[v_items_surf_appear_speed].Get();
    ksl.self[v_items_surf_appear_time] = show ? speed : Value(1) - speed;
    ksl.self[v_items_surf_appear_dir] = show ? 1 : -1;
  });
  return Value();
}
