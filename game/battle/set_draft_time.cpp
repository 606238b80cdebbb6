// set_draft_time(): the pause before the battle controller takes the draft queue's next entry:
// 1 step when one value is left or a granted die is next (they arrive on consecutive steps), else
// 70. The count is of values, not entries, and an empty queue is not "one value": it gives 70.
#include "game/battle/BattleState.h"

KV_GLOBAL(set_draft_time);
KV_GLOBAL(g_new_draft_queue);
KV_VARIABLE(new_draft_time);
KV_FUNCTION(ds_queue_size);
KV_FUNCTION(ds_queue_head);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kDraftPause = 70;

}  // namespace

KV_SCRIPT(set_draft_time) {
  const Value queue = ksl.global[v_g_new_draft_queue].Get();
  const bool quick =
      ksl.Call(f_ds_queue_size, queue) == Value(1) || ksl.Call(f_ds_queue_head, queue) == Value("GRANTED_DICE");
  ksl.With(kObjBattle, [&] { ksl.self[v_new_draft_time] = quick ? 1 : kDraftPause; });
  return Value();
}

KV_GLOBAL_SCRIPT(set_draft_time) {
  ksl.self[v_set_draft_time] = ksl.Method(ksl_Script_set_draft_time, ksl.self.Object());
  return Value();
}
