// discard_die(): on the battle controller, the turn waits while the player discards a die, with
// the prompt in the speech-bubble tooltip.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(discard_die);
KV_GLOBAL(can_discard);
KV_VARIABLE(wait);

KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

namespace {

constexpr int32_t kDiscardPrompt = 923;
constexpr int32_t kWaitForDiscard = -2;

}  // namespace

KV_SCRIPT(discard_die) {
  ksl.self[v_wait] = kWaitForDiscard;
  ksl.global[v_can_discard] = true;
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kDiscardPrompt), false, 100, false, 40);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(discard_die) {
  ksl.self[v_discard_die] = ksl.Method(ksl_Script_discard_die, ksl.self.Object());
  return ksl::Value();
}
