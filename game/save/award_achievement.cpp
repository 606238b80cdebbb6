// award_achievement(name): awards a store achievement once. One asked for before the store is
// ready is dropped, as the store would drop it.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(steam_stats_ready);
KV_FUNCTION(steam_get_achievement);
KV_FUNCTION(steam_set_achievement);

KV_SCRIPT(award_achievement) {
  if (ksl.Call(f_steam_stats_ready).Truth() && !ksl.Call(f_steam_get_achievement, args[0]).Truth()) {
    ksl.Call(f_steam_set_achievement, args[0]);
  }
  return ksl::Value();
}
