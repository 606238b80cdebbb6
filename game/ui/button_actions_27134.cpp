// Button actions: the dialogue's advance button, the two-step next button of a tutorial hint box,
// a click on the dialogue box, the battle's information icons and the inert type 131. The click
// sound of the common tail follows `sfx`, which several of these set or clear.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(sfx);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(ystart);
KV_VARIABLE(active);
KV_VARIABLE(dialog_next_wait);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(thud_buildup_rate);
KV_VARIABLE(box);
KV_VARIABLE(get_typewriter_state);
KV_VARIABLE(typewriter_skip);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(wait);
KV_VARIABLE(new_draft_time);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(dialog_proceed);
KV_DECLARE_SCRIPT(hicircle_reset);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace buttons;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kHintBox = 94;
constexpr int32_t kTextHintSecond = 2509;
constexpr int32_t kBattleWaitsForDialogue = -10;
constexpr double kNextIdle = 0.5;

// A battle held for the dialogue drafts anew once it goes on; true when one was held.
bool ReleaseWaitingBattle(ksl::Context& ksl) {
  bool held = false;
  ksl.With(kObjBattle, [&] {
    if (ksl.self[v_wait].Get() != Value(kBattleWaitsForDialogue)) return;
    ksl.self[v_new_draft_time] = 1;
    held = true;
  });
  return held;
}

}  // namespace

// 117: Battle information icon: sound 71 instead of the click (its tooltip shows on hover).
Flow Type117(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
  ksl.self[v_mouseover_time] = 0;
  ksl.self[v_sfx] = false;
  return Flow::kGoOn;
}

// 131: No action and no click sound.
Flow Type131(ksl::Context&) { return Flow::kStop; }

// 161: Advance the dialogue.
Flow Type161(ksl::Context& ksl) {
  ksl.Call(ksl_Script_dialog_proceed);
  if (ReleaseWaitingBattle(ksl)) ksl.Call(ksl_Script_hicircle_reset);
  return Flow::kGoOn;
}

// 2010: Two-step next button of a tutorial hint box: the first click shows the box's second text
// and moves the button down, the second goes on with the dialogue.
Flow Type2010(ksl::Context& ksl) {
  const Value second = ksl.Call(ksl_Script_gtxt, kTextHintSecond);
  bool firstClick = false, secondClick = false;
  ksl.With(kObjDialogPointer, [&] {
    if (ksl.self[v_type].Get() != Value(kHintBox)) return;
    if (ksl.self[v_text].Get() != second) {
      ksl.self[v_text] = second;
      firstClick = true;
    } else {
      secondClick = true;
    }
  });
  if (firstClick) ksl.self[v_ystart] += 8;
  if (secondClick) {
    ksl.Call(ksl_Script_dialog_proceed);
    ksl.Call(f_instance_destroy);
    ksl.Call(ksl_Script_hicircle_reset);
    ReleaseWaitingBattle(ksl);
  }
  return Flow::kGoOn;
}

// 133: Click on the dialogue box: clear a pending wait, or finish the line's reveal (sound 75
// instead of the click), or let the shown line go on.
Flow Type133(ksl::Context& ksl) {
  auto& me = ksl.self;
  me[v_sfx] = false;
  bool forced = false;
  ksl.With(kObjDialog, [&] { forced = forced || ksl.self[v_dialog_force_countdown].Get() > Value(0); });
  if (forced) return Flow::kStop;
  if (!(me[v_dialog_next_wait].Get() <= Value(kNextIdle)) || !me[v_active].Get().Truth()) return Flow::kGoOn;
  me[v_sfx] = true;
  me[v_mouseover_time] = 0;
  KVObjectBase* button = me.Object();
  ksl.With(kObjDialog, [&] {
    auto& d = ksl.self;
    if (d[v_dialog_wait].Get() > Value(0)) {
      d[v_dialog_wait] = 0;
      return;
    }
    const Value box = d[v_box].Get();
    ksl::Scope clicked(button);
    if (CallOn(ksl, box, v_get_typewriter_state) == Value(1)) {
      clicked[v_dialog_next_wait] = 0;
      d[v_thud_buildup_rate] = 0;
    } else {
      clicked[v_sfx] = false;
      ksl.Call(ksl_Script_sound_play, kSoundPage);
    }
    CallOn(ksl, box, v_typewriter_skip);
  });
  return Flow::kGoOn;
}

}  // namespace button_actions
