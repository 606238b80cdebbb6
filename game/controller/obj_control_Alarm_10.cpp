// obj_control, Alarm 10: resumes the greed's two-phase attack.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(greed_attack_result_player);

KV_DECLARE_SCRIPT(after_calculating_attack_result);

KV_OBJECT_EVENT(obj_control, Alarm, 10) {
  ksl.Call(ksl_Script_after_calculating_attack_result, ksl.global[v_greed_attack_result_player].Get());
}
