// should_draw_inv_outline(): true in the room after a won story battle: off the town and the map
// while the enemy lies defeated.
#include "game/town/TownScreen.h"

KV_DECLARE_SCRIPT(enemy_dead);

using namespace town;

KV_SCRIPT(should_draw_inv_outline) {
  const bool onMap = InTown() || OnMap();
  return !onMap && ksl.Call(ksl_Script_enemy_dead).Truth();
}
