// obj_town, Alarm 0 (30 steps after the arrival's fade turned): a new game's first arrival pauses
// for its opening conversation and steps the story on; with the pad, an open window's close button
// takes the cursor; the arrival line shows in the speech bubble either way.
// Alarm 2: the new-hero popups, hero 1's first and hero 3's after it has been closed.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(after_action);

KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(show_unlocked_popup);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kOpeningConversation = 4;
constexpr int32_t kArrivalLine = 927;
constexpr int32_t kUnlockedTitle = 5120;

Value HeroPopup(ksl::Context& ksl, int32_t hero, int32_t name, int32_t description) {
  return ksl.Call(ksl_Script_show_unlocked_popup, ksl.Call(ksl_Script_gtxt, kUnlockedTitle, ksl.Call(ksl_Script_gtxt, name)),
                  ksl.Call(ksl_Script_gtxt, description), false, hero, Value(), Value());
}

bool TipDue(ksl::Context& ksl, int32_t hero) {
  return ksl.global[v_g_character_unlocked][hero].Get().Truth() && !ksl.global[v_g_character_unlock_tip][hero].Get().Truth();
}

KV_LAMBDA(ShowHeroThreePopup) {
  HeroPopup(ksl, 3, 65, 5116);
  return Value();
}

}  // namespace

KV_OBJECT_EVENT(obj_town, Alarm, 0) {
  if (ksl.global[v_g_quest_progression].Get() == Value(0)) {
    ksl.global[v_g_paused] = true;
    ksl.Call(ksl_Script_dialog_create, kOpeningConversation);
    ksl.Call(ksl_Script_change_quest_progression);
  } else if (GamepadMode(ksl)) {
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() != Value(kBtnClose)) return;
      const Value button = ksl.self[v_id].Get();
      ksl.With(kObjControl, [&] { ksl.self[v_gp_btn_autohover] = button; });
    });
  }
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kArrivalLine), false);
}

KV_OBJECT_EVENT(obj_town, Alarm, 2) {
  Value popup = -1;
  if (TipDue(ksl, 1)) {
    popup = HeroPopup(ksl, 1, 64, 5113);
    ksl.global[v_g_character_unlock_tip][1] = true;
  }
  if (TipDue(ksl, 3)) {
    if (popup != Value(-1)) {
      const Value after = ksl.Method(ShowHeroThreePopup, ksl.self.Object());
      ksl.With(popup, [&] { ksl.self[v_after_action] = after; });
    } else {
      HeroPopup(ksl, 3, 65, 5116);
    }
    ksl.global[v_g_character_unlock_tip][3] = true;
  }
}
