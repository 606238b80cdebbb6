// can_discard(item): whether the calling slot button's item may be thrown away: never during the
// tutorial or the first quests, never an offer slot in town outside the bank or after a won
// battle, and never gold or a door key. It makes no sound.
//
// The file binds no global of the script's name: `can_discard` is also the battle's discard
// allowance, a number of its own that a binding would overwrite.
#include <initializer_list>

#include "game/items/OwnContainers.h"

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_town_window);
KV_VARIABLE(alignment);

using namespace items;
using ksl::Value;

KV_SCRIPT(can_discard) {
  if (ksl.global[v_g_tutorial_progression].Get() != Value(0) || ksl.global[v_g_quest_progression].Get() <= Value(5)) {
    return false;
  }
  if (ksl.self[v_alignment].Get() == Value(1)) {
    const Value room = CurrentRoom();
    if (room == Value(kRoomTown) && ksl.global[v_g_town_window].Get() != Value(1)) return false;
    if (room == Value(kRoomSpoils)) return false;
  }
  for (int32_t kept : {73, 110, 123, 124, 125}) {
    if (args[0] == Value(kept)) return false;
  }
  return true;
}
