// A step with a direction: a modal button on screen (a dialogue's, a popup's, the unlock
// notice's continue) takes the cursor, and a modal state without one swallows the direction;
// otherwise the screen's own rules move the cursor: town window 5, the town's grid, the battle.
#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(gp_battle_draft_ended);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(type);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(bbox_top);
KV_VARIABLE(is_unlock_continue);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(alarm);
KV_VARIABLE(fishing);
KV_GLOBAL(g_town_window);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_GLOBAL(keep_one);

namespace cursor {
namespace {

constexpr int32_t kTownWindowClass = 5;

bool Shows(const ksl::Target& b) { return b[v_active].Get().Truth() && b[v_visible].Get().Truth(); }

bool Modal(ksl::Context& ksl, const ksl::Target& b) {
  const Value type = b[v_type].Get();
  if (IsOneOf(type, {133, 100}) && Shows(b)) return true;
  if (IsOneOf(type, {161, 2010}) && b[v_bbox_top].Get() < Value(kViewHeight) && Shows(b)) return true;
  return Exists(ksl, kObjNewUnlock) && b[v_is_unlock_continue].Get().Truth();
}

// The first modal button in instance order takes the cursor, unless a battle item choice is
// pending (the free cursor then serves it). True while something modal owns the cursor.
bool ModalOwnsTheCursor(ksl::Context& ksl) {
  bool modal = Exists(ksl, kObjNewUnlock);
  const Value b = FirstModalButton(ksl);
  if (b != Value(-1)) modal = TakeTheModalButton(ksl, b);
  if (!modal) modal = MapPaused(ksl, false);
  ksl.self[v_gp_in_dialogue] = modal;
  return modal;
}

}  // namespace

Value FirstModalButton(ksl::Context& ksl) {
  for (int32_t n = 0; n < InstanceCount(ksl, kObjBtn); ++n) {
    const Value b = InstanceAt(ksl, kObjBtn, n);
    if (Modal(ksl, Of(b))) return b;
  }
  return -1;
}

bool TakeTheModalButton(ksl::Context& ksl, const Value& b) {
  if (Room() == kRoomBattle && ItemChoicePending(ksl)) return false;
  ksl.self[v_gp_current_btn] = b;
  if (ksl.self[v_gp_btn_autohover].Get() == Value(-1)) ksl.self[v_gp_battle_draft_ended] = false;
  return true;
}

bool MapPaused(ksl::Context& ksl, bool fishingToo) {
  if (!Exists(ksl, kObjMap)) return false;
  const ksl::Target map = ksl.Instances(kObjMap);
  return map[v_paused_by_transit].Get().Truth() || map[v_alarm][4].Get() > Value(0.5) ||
         (fishingToo && map[v_fishing].Get().Truth());
}

bool ItemChoicePending(ksl::Context& ksl) {
  auto& g = ksl.global;
  return g[v_can_discard].Get().Truth() || g[v_can].Get().Truth() || g[v_relocate].Get().Truth() ||
         g[v_keep_one].Get().Truth();
}

void DirectionBranch(ksl::Context& ksl, StepLocals& step) {
  if (ModalOwnsTheCursor(ksl)) return;
  auto& s = ksl.self;
  step.prev_btn = s[v_gp_current_btn].Get();
  const bool onATarget = Live(ksl, step.prev_btn);
  const Value window = ksl.global[v_g_town_window].Get();
  if (Room() == kRoomTown && !Exists(ksl, kObjIngameMenu) && onATarget) {
    if (window == Value(kTownWindowClass)) {
      TownWindowFiveMove(ksl, step);
      return;
    }
    if (window == Value(-1) && !Exists(ksl, kObjJournalNew) && s[v_speech_bubble_button].Get() == Value(-1)) {
      TownGridMove(ksl, step);
      return;
    }
  }
  if (!BattleMove(ksl, step)) OtherScreensMove(ksl, step);
}

}  // namespace cursor
