// unlock_chest(): the chest of a chest challenge opens: the game pauses, the challenge counts as
// passed, and the chest dies as a defeated enemy does, its wounds then filling its lives.
#include "game/battle/BattleState.h"

KV_GLOBAL(unlock_chest);
KV_GLOBAL(g_paused);
KV_GLOBAL(challenge_passed);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);

KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(AI_die);

KV_SCRIPT(unlock_chest) {
  ksl.global[v_g_paused] = true;
  ksl.global[v_challenge_passed] = true;
  ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, "_death");
  ksl.Call(ksl_Script_AI_die);
  ksl.global[v_g_wounds][battle::kEnemy] = battle::At(ksl.global[v_g_life].Get(), battle::kEnemy);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(unlock_chest) {
  ksl.self[v_unlock_chest] = ksl.Method(ksl_Script_unlock_chest, ksl.self.Object());
  return ksl::Value();
}
