// obj_control, Alarm 6: the second attack of a turn, by the side that acts last.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(state);
KV_GLOBAL(fastest_player);
KV_GLOBAL(g_pause_setting);

KV_DECLARE_SCRIPT(calculate_attack_result);
KV_DECLARE_SCRIPT(tooltip_clear);

KV_OBJECT_EVENT(obj_control, Alarm, 6) {
  using namespace assets;
  ksl.With(kObjBattle, [&] {
    const int32_t slower = ksl.global[v_fastest_player].Get().Truth() ? 0 : 1;
    ksl.Call(ksl_Script_calculate_attack_result, slower);
    ksl.self[v_state] += 1;
  });
  if (ksl.global[v_g_pause_setting].Get().Truth()) ksl.Call(ksl_Script_tooltip_clear);
}
