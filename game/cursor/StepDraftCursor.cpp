// The cursor follows the draft: whenever the count of drafted dice changes and dice remain in the
// tray it jumps to the top-left tray die on screen, so confirm keeps drafting; the end of each
// turn's draft is noted. Outside the battle the battle's cursor fields are reset.
#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_battle_previous_dice_drafted);
KV_VARIABLE(gp_battle_draft_ended);
KV_VARIABLE(gp_battle_starting_status);
KV_VARIABLE(gp_battle_last_die);
KV_VARIABLE(gp_battle_last_wound);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(nest);
KV_GLOBAL(dice_drafted);
KV_DECLARE_SCRIPT(gp_is_obj_onscreen);

namespace cursor {
namespace {

constexpr int32_t kDraftComplete = 6;

bool InTheTray(ksl::Context& ksl, const Value& die) { return Valid(ksl, die) && Of(die)[v_nest].Get() == Value(-1); }

bool TrayDieExists(ksl::Context& ksl) {
  const int32_t dice = InstanceCount(ksl, kObjDie);
  for (int32_t i = 0; i < dice; ++i) {
    if (InTheTray(ksl, InstanceAt(ksl, kObjDie, i))) return true;
  }
  return false;
}

}  // namespace

void DraftCursor(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value drafted = ksl.global[v_dice_drafted].Get();
  const Value previous = s[v_gp_battle_previous_dice_drafted].Get();
  if (previous != drafted && drafted < Value(kDraftComplete) && TrayDieExists(ksl)) {
    if (previous == Value(kDraftComplete)) s[v_gp_battle_starting_status] = 0;
    s[v_gp_current_btn] = -1;
    const bool found = TopLeftPick(
        ksl, kObjDie,
        [&](const Value& die) { return InTheTray(ksl, die) && ksl.Call(ksl_Script_gp_is_obj_onscreen, die).Truth(); },
        [&](const Value& die) {
          s[v_gp_current_btn] = die;
          s[v_gp_battle_last_die] = die;
          CursorOnto(ksl, die);
        });
    if (found) s[v_gp_battle_previous_dice_drafted] = drafted;
  }
  const bool ended = s[v_gp_battle_draft_ended].Get().Truth();
  if (!ended && drafted == Value(kDraftComplete)) {
    s[v_gp_battle_previous_dice_drafted] = kDraftComplete;
    s[v_gp_battle_draft_ended] = true;
  } else if (ended && drafted == Value(0)) {
    s[v_gp_battle_draft_ended] = false;
  }
}

void ResetBattleState(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_gp_battle_starting_status] = 0;
  s[v_gp_battle_previous_dice_drafted] = -1;
  s[v_gp_battle_draft_ended] = false;
  s[v_gp_battle_last_wound] = -1;
  s[v_gp_die_grabbed] = false;
}

}  // namespace cursor
