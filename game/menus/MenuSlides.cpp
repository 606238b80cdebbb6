// The end of a slide between the top, challenge and leaderboard pages: the page it leads to is
// built, unless the player has left the page the slide began on.
#include "game/menus/MenuController.h"
#include "game/menus/Menus.h"

KV_VARIABLE(lb_anim_state);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(x);
KV_VARIABLE(id);
KV_VARIABLE(gp_btn_autohover);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_gamepad_mode_enabled);

KV_DECLARE_SCRIPT(menu_goto);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(challenge_mode_has_save);

using ksl::Value;

namespace menus {
namespace {

// In gamepad mode the cursor starts on the continue button when a challenge run is kept.
void FocusContinue(ksl::Context& ksl) {
  if (!ksl.Call(ksl_Script_challenge_mode_has_save).Truth() || !ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    return;
  }
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(kTypeContinueChallenge)) return;
    const Value button = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_btn_autohover] = button; });
  });
}

bool OnPage(ksl::Context& ksl, int32_t page) { return ksl.global[v_g_menu_current].Get() == Value(page); }

}  // namespace

void SlideAction(ksl::Context& ksl) {
  switch (ksl.self[v_lb_anim_state].Get().Int()) {
    case 0:
      FocusContinue(ksl);
      break;
    case 1:
      ksl.Call(ksl_Script_menu_goto, kPageTop);
      break;
    case 2:
      if (!OnPage(ksl, kPageChallenge)) break;
      ksl.Call(ksl_Script_menu_goto, kPageLeaderboard);
      ksl.With(kObjBtn, [&] {
        if (ksl.self[v_type].Get() != Value(kTypeBack)) return;
        ksl.Call(ksl_Script_change_btn_text, ksl.self[v_text].Get());
        ksl.self[v_x] -= 9;
      });
      break;
    case 3:
      if (!OnPage(ksl, kPageLeaderboard)) break;
      ksl.Call(ksl_Script_menu_goto, kPageChallenge);
      FocusContinue(ksl);
      break;
    default:
      break;
  }
}

}  // namespace menus
