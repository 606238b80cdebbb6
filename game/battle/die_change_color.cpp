// die_change_color(): on a die, the start of its change of colour: a sound, and the die's alarm 1
// continues it with its effect.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(die_change_color);
KV_VARIABLE(alarm);

KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace assets;
constexpr int32_t kChangeAlarm = 1;

}  // namespace

KV_SCRIPT(die_change_color) {
  ksl.Call(ksl_Script_sound_play, kSoundChange);
  ksl.self[v_alarm][kChangeAlarm] = 4;
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(die_change_color) {
  ksl.self[v_die_change_color] = ksl.Method(ksl_Script_die_change_color, ksl.self.Object());
  return ksl::Value();
}
