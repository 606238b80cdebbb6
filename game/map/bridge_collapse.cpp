// bridge_collapse(room): the bridge room (or island room) the hero is leaving for `room`
// collapses: its bridge tiles fall one by one, those nearest the hero's destination first (a
// step per 24 pixels), and with crystal bridges the loose item still on the island falls too.
#include <algorithm>
#include <cmath>

#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_last_hero_x);
KV_GLOBAL(g_last_hero_y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(hero_xpos);
KV_VARIABLE(hero_ypos);
KV_VARIABLE(collapsed);
KV_VARIABLE(parent_room);
KV_VARIABLE(crystal);
KV_VARIABLE(alarm);
KV_VARIABLE(type);
KV_VARIABLE(fall);
KV_VARIABLE(id);
KV_FUNCTION(distance_to_point);

namespace {

using namespace assets;
constexpr int32_t kLooseItem = 25;

}  // namespace

KV_SCRIPT(bridge_collapse) {
  using ksl::Value;
  using map_tiles::FieldOf;
  const Value to = args[0];
  const Value lx = ksl.global[v_g_last_hero_x][0].Get(), ly = ksl.global[v_g_last_hero_y][0].Get();
  Value left = -1;
  ksl.With(map_tiles::kObjRoom, [&] {
    if (left == Value(-1) && ksl.self[v_xpos].Get() == lx && ksl.self[v_ypos].Get() == ly) left = ksl.self[v_id].Get();
  });
  if (!map_tiles::Found(left)) return Value();
  FieldOf(left, v_collapsed) = true;
  const Value hx = FieldOf(to, v_hero_xpos).Get(), hy = FieldOf(to, v_hero_ypos).Get();
  bool crystal = false;
  ksl.With(map_tiles::kObjBridge, [&] {
    if (ksl.self[v_parent_room].Get() != left) return;
    const double distance = std::floor(ksl.Call(f_distance_to_point, hx, hy).Real());
    // An alarm set to 0 never rings: the cells within a step of the spot fall at the first step.
    ksl.self[v_alarm][0] = std::max(1.0, std::floor(distance / map_tiles::kCell));
    crystal = ksl.self[v_crystal].Get().Truth();
  });
  if (crystal) {
    ksl.With(kObjMapInteractable, [&] {
      if (ksl.self[v_type].Get() == Value(kLooseItem) && ksl.self[v_parent_room].Get() == left) ksl.self[v_fall] = true;
    });
  }
  return Value();
}
