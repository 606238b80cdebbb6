// set_steam_stat(name, value): writes an integer statistic into the console's open INI file or
// the store.
#include "game/save/Store.h"

KV_FUNCTION(ini_write_real);

KV_SCRIPT(set_steam_stat) {
  if (save::OnConsole()) {
    ksl.Call(f_ini_write_real, save::kStatsSection, args[0], args[1]);
  } else {
    save::StoreCall(ksl, "steam_set_stat_int", args[0], args[1]);
  }
  return ksl::Value();
}
