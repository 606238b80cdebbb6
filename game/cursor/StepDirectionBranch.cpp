// A step with a direction: a modal button on screen (a dialogue's, a popup's, the unlock
// notice's continue) takes the cursor, and a modal state without one swallows the direction;
// otherwise the screen's own rules move the cursor: town window 5, the town's grid, the battle.
#include "game/cursor/NavigationStep.h"
#include "game/setup/AssetIndices.h"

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
KV_VARIABLE(gp_end_reached_enabled);
KV_VARIABLE(gp_end_reached);
KV_VARIABLE(gp_end_reached_hold_only);
KV_VARIABLE(gp_end_reached_mult);
KV_VARIABLE(gp_end_reached_xshift);
KV_VARIABLE(gp_end_reached_yshift);
KV_VARIABLE(gp_end_reached_timer);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_VARIABLE(gp_dir_held_time);
KV_DECLARE_SCRIPT(sound_play);
KV_GLOBAL(g_town_window);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_GLOBAL(keep_one);

namespace cursor {
namespace {

constexpr int32_t kTownWindowClass = 5;
using namespace assets;
constexpr double kRepeatDelay = 24;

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
         (fishingToo && FieldOf(ksl, InstanceAt(ksl, kObjMap, 0), "fishing").Truth());
}

bool ItemChoicePending(ksl::Context& ksl) {
  auto& g = ksl.global;
  return g[v_can_discard].Get().Truth() || g[v_can].Get().Truth() || g[v_relocate].Get().Truth() ||
         g[v_keep_one].Get().Truth();
}

namespace {

// The screen's own rules for the direction.
void ScreenMove(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  const Value window = ksl.global[v_g_town_window].Get();
  if (Room() == kRoomTown && !Exists(ksl, kObjIngameMenu) && Live(ksl, step.prev_btn)) {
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

// A press that moved nothing: a sound and a shake toward the press, once per hold.
void EndReached(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  const Value current = s[v_gp_current_btn].Get();
  if (!s[v_gp_end_reached_enabled].Get().Truth() || current == Value(-1) || current != step.prev_btn ||
      s[v_gp_end_reached].Get().Truth() || Exists(ksl, kObjSoundTest)) {
    return;
  }
  if (Exists(ksl, kObjJournalNew) && step.dx != 0) return;
  if (s[v_gp_dir_held_time].Get() >= Value(kRepeatDelay) || !s[v_gp_end_reached_hold_only].Get().Truth()) {
    ksl.Call(ksl_Script_sound_play, kSoundEndReached);
    const Value mult = s[v_gp_end_reached_mult].Get();
    s[v_gp_end_reached_xshift] = Value(step.dx) * mult;
    s[v_gp_end_reached_yshift] = Value(step.dy) * mult;
    s[v_gp_end_reached_timer] = 0;
    s[v_gp_reticle_bounds] = s[v_gp_reticle_bounds_dest].Get();
  }
  s[v_gp_end_reached] = true;
}

}  // namespace

void DirectionBranch(ksl::Context& ksl, StepLocals& step) {
  if (ModalOwnsTheCursor(ksl)) return;
  step.prev_btn = ksl.self[v_gp_current_btn].Get();
  ScreenMove(ksl, step);
  EndReached(ksl, step);
}

}  // namespace cursor
