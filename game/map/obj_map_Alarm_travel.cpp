// obj_map, Alarms 9 and 11: the whirlpool's spin carries the hero to the whirlpool paired with
// the one he entered (the spin effect flies from there to his spot), and the slot buttons outside
// the hero's bag go back to the top of the view after a building window opened.
#include <vector>

#include "game/map/MapAlarms.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(whirlpool);
KV_VARIABLE(whirpool_parabola);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(parent_room);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(gp_map_lock_cursor);
KV_VARIABLE(alignment);
KV_VARIABLE(ystart);
KV_VARIABLE(camera);
KV_FUNCTION(layer_sequence_destroy);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(place_hero);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using map_tiles::FieldOf;
using namespace map_alarms;

namespace {

constexpr int32_t kWhirlpool = 20;
using namespace assets;

}  // namespace

KV_OBJECT_EVENT(obj_map, Alarm, 9) {
  const Value from = AtTheHero(ksl, kWhirlpool);
  if (map_tiles::Found(from)) {
    const Value pair = FieldOf(from, v_whirlpool).Get();
    // The partners first: placing the hero changes the cell the search would look at.
    std::vector<Value> partners;
    ksl.With(kObjMapInteractable, [&] {
      if (ksl.self[v_id].Get() == from || ksl.self[v_type].Get() != Value(kWhirlpool)) return;
      if (ksl.self[v_whirlpool].Get() == pair) partners.push_back(ksl.self[v_id].Get());
    });
    for (const Value& to : partners) {
      ksl.Call(ksl_Script_place_hero, FieldOf(to, v_parent_room).Get());
      const Value spot = AtTheHero(ksl, kHeroSpot);
      const Value spin = ksl.Call(ksl_Script_instance_create, FieldOf(to, v_x).Get(), FieldOf(to, v_y).Get(), kObjWhirlpoolSpin);
      if (map_tiles::Found(spot)) {
        FieldOf(spin, v_target_x) = FieldOf(spot, v_x).Get();
        FieldOf(spin, v_target_y) = FieldOf(spot, v_y).Get();
      }
      if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
        ksl.With(kObjControl, [&] { ksl.self[v_gp_map_lock_cursor] = true; });
      }
    }
  }
  ksl.Call(f_layer_sequence_destroy, ksl.self[v_whirpool_parabola].Get());
}

KV_OBJECT_EVENT(obj_map, Alarm, 11) {
  const double top = ksl.Call(f_camera_get_view_y, ksl.self[v_camera].Get()).Real();
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(0)) ksl.self[v_y] = top + ksl.self[v_ystart].Get().Real();
  });
}
