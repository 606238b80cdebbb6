// get_steam_stat(name): an integer statistic; on the console the number under the name in the
// "stats" section of the INI file the caller has open (0 when missing), else the store's.
#include "game/save/Store.h"

KV_FUNCTION(ini_read_real);

KV_SCRIPT(get_steam_stat) {
  if (save::OnConsole()) return ksl.Call(f_ini_read_real, save::kStatsSection, args[0], 0);
  return save::StoreCall(ksl, "steam_get_stat_int", args[0]);
}
