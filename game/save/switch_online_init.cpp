// switch_online_init(): logs the chosen console account in to the online service, once; a failed
// login lets the next call try again. The game-server id and access key are the game's
// configuration (the "Console" extension's options), never written into the code: without a key
// the game-server login is not made.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(switch_logged_in);
KV_GLOBAL(g_switch_ID);
KV_FUNCTION(switch_accounts_login_user);
KV_FUNCTION(switch_gameserver_login_user);
KV_FUNCTION(extension_get_option_value);
KV_FUNCTION(is_string);
KV_DECLARE_SCRIPT(trace);

KV_SCRIPT(switch_online_init) {
  auto& g = ksl.global;
  if (g[v_switch_logged_in].Get().Truth()) return ksl::Value();
  g[v_switch_logged_in] = ksl.Call(f_switch_accounts_login_user, g[v_g_switch_ID].Get()).Truth();
  if (!g[v_switch_logged_in].Get().Truth()) {
    ksl.Call(ksl_Script_trace, "console online login failed");
    return ksl::Value();
  }
  const ksl::Value server = ksl.Call(f_extension_get_option_value, "Console", "gameserver_id");
  const ksl::Value key = ksl.Call(f_extension_get_option_value, "Console", "gameserver_key");
  if (!ksl.Call(f_is_string, key).Truth() || key == ksl::Value("")) return ksl::Value();
  if (ksl.Call(f_switch_gameserver_login_user, g[v_g_switch_ID].Get(), server, key).Real() < 0) {
    ksl.Call(ksl_Script_trace, "console game-server login failed");
  }
  return ksl::Value();
}
