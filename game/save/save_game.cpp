// save_game([is_checkpoint]): asks for a save of the run. Nothing is saved in the battle room,
// while a dialogue box opens, while a saver runs (the request is dropped, not queued), or before
// the tutorial is beaten outside challenge mode. A challenge run has no checkpoint copy.
#include "game/save/Save.h"

KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(DIP_new_saving);
KV_VARIABLE(room);
KV_FUNCTION(instance_exists);
KV_DECLARE_SCRIPT(instance_create_v);

using ksl::Value;
using namespace save;

KV_SCRIPT(save_game) {
  bool checkpoint = args.Count() > 0 && args[0].Truth();
  if (ksl::BuiltInVariable(v_room) == Value(kRoomBattle)) return Value();
  if (DialogueOpen(ksl)) return Value();
  if (ksl.Call(f_instance_exists, kObjSave).Truth() || ksl.Call(f_instance_exists, kObjSaveBak).Truth()) return Value();
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (!ksl.global[v_g_tutorial_beaten].Get().Truth() && !challenge) return Value();
  if (challenge) checkpoint = false;
  const int32_t saver = ksl.global[v_DIP_new_saving].Get().Truth() ? kObjSave : kObjSaveBak;
  ksl.Call(ksl_Script_instance_create_v, 0, 0, saver, false, challenge ? kModeChallenge : kModeStory, checkpoint);
  return Value();
}
