// advance_finale_progression(): the greed's closing sequence moves one step: from the fight (1)
// to its closing dialog (2), to the wait for the story alarm (3, where a challenge run starts),
// to the opening gate (4). At any other step it does nothing.
#include "game/setup/AssetIndices.h"
#include "game/town/Town.h"

KV_GLOBAL(finale_progression);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(finale_timer);
KV_VARIABLE(gate_current_frame);
KV_VARIABLE(gate_current_tick);
KV_VARIABLE(alarm);

KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kClosingConversation = 82;
constexpr int32_t kGateFirstFrame = 19;
constexpr int32_t kSoundRumble = 135;
using namespace assets;
constexpr int32_t kSoundGateOpen = 166;

void Shake(ksl::Context& ksl) { ksl.Call(ksl_Script_set_screenshake, 2, 3); }
void RestartFinaleTimer(ksl::Context& ksl) {
  ksl.With(kObjBattle, [&] { ksl.self[v_finale_timer] = 0; });
}

}  // namespace

KV_SCRIPT(advance_finale_progression) {
  const Value step = ksl.global[v_finale_progression].Get();
  if (step == Value(1)) {
    ksl.With(kObjBattle, [&] { ksl.self[v_hud_passives_display] = false; });
    ksl.global[v_finale_progression] = 2;
    ksl.Call(ksl_Script_dialog_create, kClosingConversation);
    ksl.Call(ksl_Script_bgm_stop);
    ksl.With(kObjBattle, [&] {
      ksl.self[v_finale_timer] = 0;
      Shake(ksl);
      ksl.Call(ksl_Script_sound_play, kSoundRumble);
    });
  } else if (step == Value(2)) {
    ksl.global[v_finale_progression] = 3;
    ksl.With(kObjControl, [&] { ksl.self[v_alarm][5] = 1; });
    RestartFinaleTimer(ksl);
  } else if (step == Value(3)) {
    ksl.global[v_finale_progression] = 4;
    RestartFinaleTimer(ksl);
    ksl.With(kObjBg, [&] {
      ksl.self[v_gate_current_frame] = kGateFirstFrame;
      ksl.self[v_gate_current_tick] = 0;
    });
    Shake(ksl);
    ksl.Call(ksl_Script_sound_play, kSoundGate);
    ksl.Call(ksl_Script_sound_play, kSoundGateOpen);
  }
  return Value();
}
