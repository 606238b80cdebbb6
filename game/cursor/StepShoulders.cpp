// The shoulders in battle: the right one peeks at the enemy's status icons (else its wounds)
// while held and gives the old target back on release; the left one jumps to the hero's side and,
// on release, to the hero's wounds. Held for more than ten steps either leans the background
// toward its side.
#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_R_backup_btn);
KV_VARIABLE(gp_cursor_area);
KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(gp_LR_held_timer);
KV_VARIABLE(alignment);
KV_VARIABLE(bg_focus_side);
KV_GLOBAL(challenge);
KV_DECLARE_SCRIPT(gp_battle_init_vars);
KV_DECLARE_SCRIPT(gp_get_current_battle_area);
KV_DECLARE_SCRIPT(gp_mouseover_suppress_sfx);

namespace cursor {
namespace {

constexpr int32_t kAreaPeek = 5;
constexpr int32_t kAreaHeroWounds = 3;
constexpr int32_t kLeanAfter = 10;
constexpr double kLean = 0.5;

bool Challenge(ksl::Context& ksl) { return ksl.global[v_challenge].Get().Truth(); }
bool Carrying(ksl::Context& ksl) { return ksl.self[v_gp_die_grabbed].Get().Truth(); }

// The top-left valid status icon of a side, else its top-left valid wound button; `area` (when
// not 0) is where the cursor counts as standing then.
void PeekAt(ksl::Context& ksl, bool enemy, int32_t area) {
  const auto side = [&](const Value& target) {
    return Valid(ksl, target) && (Of(target)[v_alignment].Get() != Value(0)) == enemy;
  };
  const auto take = [&](const Value& target) {
    SetTarget(ksl, target);
    if (area != 0) ksl.self[v_gp_cursor_area] = area;
  };
  if (!TopLeftPick(ksl, kObjStatusEffect, side, take)) TopLeftPick(ksl, kObjWoundBtn, side, take);
  ksl.Call(ksl_Script_gp_battle_init_vars);
}

}  // namespace

void RightShoulderPeek(ksl::Context& ksl) {
  if (Room() != kRoomBattle || Challenge(ksl) || Exists(ksl, kObjIngameMenu) || Carrying(ksl)) return;
  auto& s = ksl.self;
  if (Pressed(ksl, kActRightShoulder)) {
    s[v_gp_R_backup_btn] = s[v_gp_current_btn].Get();
    PeekAt(ksl, true, kAreaPeek);
  } else if (Released(ksl, kActRightShoulder)) {
    s[v_gp_current_btn] = s[v_gp_R_backup_btn].Get();
    if (Live(ksl, s[v_gp_current_btn].Get())) ksl.Call(ksl_Script_gp_mouseover_suppress_sfx);
    s[v_gp_R_backup_btn] = -1;
  }
}

void LeftShoulderPeek(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Pressed(ksl, kActLeftShoulder) && !Challenge(ksl) && !Carrying(ksl)) {
    s[v_gp_R_backup_btn] = s[v_gp_current_btn].Get();
    PeekAt(ksl, false, 0);
  }
  if (Released(ksl, kActLeftShoulder) && !Challenge(ksl) &&
      ksl.Call(ksl_Script_gp_get_current_battle_area) != Value(kAreaHeroWounds) && !Carrying(ksl)) {
    s[v_gp_R_backup_btn] = -1;
    TopLeftPick(ksl, kObjWoundBtn,
                [&](const Value& w) { return Valid(ksl, w) && Of(w)[v_alignment].Get() == Value(0); },
                [&](const Value& w) { SetTarget(ksl, w); });
  }
}

void ShoulderHoldAndLean(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool left = Held(ksl, kActLeftShoulder), right = Held(ksl, kActRightShoulder);
  if (left || right) {
    s[v_gp_LR_held_timer] += 1;
  } else {
    s[v_gp_LR_held_timer] = 0;
  }
  if (!Exists(ksl, kObjBattle) || FieldOf(ksl, InstanceAt(ksl, kObjBattle, 0), "wait").Truth()) return;
  double lean = 0;
  if (s[v_gp_LR_held_timer].Get() > Value(kLeanAfter)) {
    if (left) lean = -kLean;
    if (right) lean = kLean;
  }
  if (Exists(ksl, kObjBg)) ksl.Instances(kObjBg)[v_bg_focus_side] = lean;
}

}  // namespace cursor
