// switch_force_open_account(): the account the player picks in the console's selection dialog,
// asked again while the dialog is cancelled. The asking is bounded: a back end that never
// returns an account (as the stubs of a build without a console) gives undefined instead of
// hanging the game.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(switch_accounts_select_account);

namespace {

constexpr int32_t kAsks = 100;

}  // namespace

KV_SCRIPT(switch_force_open_account) {
  for (int32_t i = 0; i < kAsks; ++i) {
    const ksl::Value chosen = ksl.Call(f_switch_accounts_select_account, false, false, false);
    if (chosen.IsNumber() && chosen.Real() >= 0) return chosen;
  }
  return ksl::Value();
}
