// switch_find_first_open_account(): the console's first open user account, or undefined.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(switch_accounts_get_accounts);
KV_FUNCTION(switch_accounts_is_user_open);

KV_SCRIPT(switch_find_first_open_account) {
  const int32_t accounts = ksl.Call(f_switch_accounts_get_accounts).Int();
  for (int32_t i = 0; i < accounts; ++i) {
    if (ksl.Call(f_switch_accounts_is_user_open, i).Truth()) return i;
  }
  return ksl::Value();
}
