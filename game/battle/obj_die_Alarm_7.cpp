// obj_die, Alarm 7 (voracity, the end; on the last die only): the swallowed dice go, and the
// enemy's loose dice fly back into their rows.
#include "game/battle/BattleState.h"

KV_VARIABLE(hidden);
KV_VARIABLE(alignment);
KV_VARIABLE(anchored);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(from_voracity);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(set_draft_time);
KV_DECLARE_SCRIPT(die_delete);

using namespace battle;

KV_OBJECT_EVENT(obj_die, Alarm, 7) {
  ksl.Call(ksl_Script_set_draft_time);
  ksl.With(kObjDie, [&] {
    if (!ksl.self[v_hidden].Get().Truth()) return;
    ksl.Call(ksl_Script_die_delete, true, false);
    ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_alignment].Get() != ksl::Value(kEnemy) || d[v_anchored].Get().Truth()) return;
    d[v_start_x] = d[v_x].Get();
    d[v_start_y] = d[v_y].Get();
    d[v_target_x] = d[v_xnest].Get();
    d[v_target_y] = d[v_ynest].Get();
    d[v_AI_anim] = d[v_AI_anim_speed].Get();
    d[v_from_voracity] = true;
  });
}
