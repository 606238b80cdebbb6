// obj_control, User event 2: in challenge mode, a saver writes the challenge bank unless one is
// already at work.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(DIP_new_saving);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(instance_create_v);

KV_OBJECT_EVENT(obj_control, Other, 12) {
  using namespace assets;
  constexpr int32_t kChallengeBank = 3;
  if (!ksl.global[v_g_challenge_mode].Get().Truth() || ksl.Call(f_instance_exists, kObjSave).Truth()) return;
  const int32_t saver = ksl.global[v_DIP_new_saving].Get().Truth() ? kObjSave : kObjSaveBak;
  ksl.Call(ksl_Script_instance_create_v, 0, 0, saver, false, kChallengeBank);
}
