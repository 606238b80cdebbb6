/*
 * Finds the hero's room by comparing map cells, then tests doors against that room's instance
 * number.
 */
#include "game/items/MapDoors.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(id);
KV_VARIABLE(locked);
KV_VARIABLE(lock_opening);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);

namespace items {

double HeroMapRoom(ksl::Context& ksl, bool last) {
  double here = -1;
  const ksl::Value x = ksl.global[v_g_hero_x].Get();
  const ksl::Value y = ksl.global[v_g_hero_y].Get();
  ksl.With(kObjRoom, [&] {
    // Without `last`, the first match fills `here` and blocks later ones; with it, each match
    // overwrites the one before.
    if ((here == -1 || last) && ksl.self[v_xpos].Get() == x && ksl.self[v_ypos].Get() == y) {
      here = ksl.self[v_id].Get().Real();
    }
  });
  return here;
}

bool IsLockedDoorOf(ksl::Context& ksl, double room) {
  // The -1 test keeps "no room" from matching a door whose room field holds -1.
  if (room == -1 || !ksl.self[v_locked].Get().Truth() || ksl.self[v_lock_opening].Get().Truth()) return false;
  return ksl.self[v_parent_room].Get().Real() == room || ksl.self[v_second_parent_room].Get().Real() == room;
}

}  // namespace items
