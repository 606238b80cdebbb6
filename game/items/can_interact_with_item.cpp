// can_interact_with_item(item, [silent]): whether the calling slot button may be used at all: not
// after a won challenge battle, not a map loot slot, not the socketed starting gem, not the trade
// token, and not while the tutorial forbids it. A refusal sounds and restarts the hover unless
// silent.
#include "game/items/OwnContainers.h"

KV_GLOBAL(can_interact_with_item);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(player);
KV_VARIABLE(mouseover_time);

KV_DECLARE_SCRIPT(check_tutorial_items);

using namespace items;
using ksl::Value;

namespace {
constexpr int32_t kTradeToken = 74;
}

KV_SCRIPT(can_interact_with_item) {
  const Value item = args[0];
  const bool silent = args[1].Truth();
  const bool socketedStart = ksl.self[v_player].Get().Truth() && ksl.self[v_type].Get() == Value(0) &&
                             item == Value(kStartingGem);
  if (CurrentRoom() != Value(kRoomRunEnd) && ksl.self[v_alignment].Get() != Value(0) && !socketedStart &&
      item != Value(kTradeToken) && !ksl.Call(ksl_Script_check_tutorial_items, silent).Truth()) {
    return true;
  }
  if (!silent) {
    PlaySound(ksl, kSoundRefused);
    ksl.self[v_mouseover_time] = 0;
  }
  return false;
}

KV_GLOBAL_SCRIPT(can_interact_with_item) {
  ksl.self[v_can_interact_with_item] = ksl.Method(ksl_Script_can_interact_with_item, ksl.self.Object());
  return ksl::Value();
}
