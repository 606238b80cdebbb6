// award_achievement(name): awards a store achievement once. One asked for before the store is
// ready is dropped, as the store would drop it.
#include "game/save/Store.h"


KV_SCRIPT(award_achievement) {
  if (save::StoreCall(ksl, "steam_stats_ready").Truth() && !save::StoreCall(ksl, "steam_get_achievement", args[0]).Truth()) {
    save::StoreCall(ksl, "steam_set_achievement", args[0]);
  }
  return ksl::Value();
}
