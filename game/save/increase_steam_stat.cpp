// increase_steam_stat(name[, store_only]): counts a statistic up by one. A store-only statistic
// (any second argument) is skipped off the desktop platforms and the handheld. The count is made
// only when the statistics can be read (the store ready, or the console's file) and read back a
// number: counting before that would write 1 over the player's real total.
#include "game/save/Store.h"

KV_VARIABLE(os_type);
KV_GLOBAL(g_on_steamdeck);
KV_FUNCTION(is_real);
KV_DECLARE_SCRIPT(get_steam_stat);
KV_DECLARE_SCRIPT(set_steam_stat);

namespace {

bool StoreOnlyCounts(ksl::Context& ksl) {
  const double os = ksl::BuiltInVariable(v_os_type).Real();
  return os == 0 || os == 1 || os == 6 || ksl.global[v_g_on_steamdeck].Get().Truth();
}

}  // namespace

KV_SCRIPT(increase_steam_stat) {
  if (args.Count() > 1 && !StoreOnlyCounts(ksl)) return ksl::Value();
  if (!save::OnConsole() && !save::StoreCall(ksl, "steam_stats_ready").Truth()) return ksl::Value();
  const ksl::Value value = ksl.Call(ksl_Script_get_steam_stat, args[0]);
  if (!ksl.Call(f_is_real, value).Truth()) return ksl::Value();
  ksl.Call(ksl_Script_set_steam_stat, args[0], value + ksl::Value(1));
  return ksl::Value();
}
