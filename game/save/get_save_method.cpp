// get_save_method(): 1 when the game may be saved here and now, else 0; the pause menu names its
// quit button by it and the save-and-quit action saves only on 1.
#include "game/save/Save.h"

KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(room);
KV_DECLARE_SCRIPT(is_boss_floor_real);

using ksl::Value;
using namespace save;

KV_SCRIPT(get_save_method) {
  const Value room = ksl::BuiltInVariable(v_room);
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (room != Value(kRoomMenu) && !ksl.global[v_g_tutorial_beaten].Get().Truth() && !challenge) return 0;
  if (room == Value(kRoomBattle)) return 0;
  if (!challenge && ksl.Call(ksl_Script_is_boss_floor_real).Truth()) return 0;
  if (DialogueOpen(ksl)) return 0;
  if (challenge) return room != Value(kRoomRunEnd) ? 1 : 0;
  return 1;
}

// challenge_mode_has_save(): whether a challenge run can be continued.
KV_FUNCTION(file_exists);
KV_SCRIPT(challenge_mode_has_save) {
  return ksl.Call(f_file_exists, Value(kGroupFolder) + Value(kChallengeRunFile));
}
