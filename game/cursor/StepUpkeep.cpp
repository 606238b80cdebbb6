// What keeps the current target meaningful: the cursor let go while a dialogue or a transition
// blocks it; the target saved when the pause menu opens and given back when it closes; and a
// target that vanished, turned invalid or left the view dropped (in the battle's nest rows found
// again after a short wait).
#include "game/cursor/BattleAreas.h"
#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_backup_btn);
KV_VARIABLE(gp_was_paused);
KV_VARIABLE(gp_axis_lock);
KV_VARIABLE(gp_invisible_frames);
KV_VARIABLE(gp_invisible_frames_max);
KV_VARIABLE(gp_map_backup_x);
KV_VARIABLE(gp_map_backup_y);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_cursor_cooldown_def);
KV_VARIABLE(gp_cursor_area);
KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_cursor_extra);
KV_VARIABLE(gp_battle_menu_items);
KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(paused_by_transit);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_paused);
KV_DECLARE_SCRIPT(gp_is_obj_onscreen);
KV_DECLARE_SCRIPT(gp_battle_init_vars);
KV_DECLARE_SCRIPT(gp_get_area_extra_list);
KV_DECLARE_SCRIPT(gp_find_dice_placed_item);
KV_DECLARE_SCRIPT(gp_mouseover_suppress_sfx);

namespace cursor {
namespace {

constexpr int32_t kRecoveryWait = 15;
constexpr int32_t kAreaRowButtons = 7;

void NoCursor(ksl::Context& ksl) {
  ksl.global[v_gp_x_real] = -1;
  ksl.global[v_gp_y_real] = -1;
}

// The pointer is hidden with the target: anywhere but on the map, and on the map while paused
// unless the pause menu is closing.
bool HideTest(ksl::Context& ksl) {
  if (Room() != kRoomMap) return true;
  return ksl.global[v_g_paused].Get().Truth() &&
         (!Exists(ksl, kObjIngameMenu) || !FieldOf(ksl, InstanceAt(ksl, kObjIngameMenu, 0), "destroying").Truth());
}

void RearmCooldown(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_gp_cursor_cooldown].Get() < Value(0) && (Room() != kRoomBattle || Exists(ksl, kObjIngameMenu))) {
    s[v_gp_cursor_cooldown] = s[v_gp_cursor_cooldown_def].Get();
  }
}

// The target lost in a nest row, found again once the cooldown has run down: the same column of
// that row (or the next row up that has targets), else the row's own button.
void RecoverInTheNestRows(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value cooldown = s[v_gp_cursor_cooldown].Get();
  if (cooldown == Value(-1)) {
    s[v_gp_cursor_cooldown] = kRecoveryWait;
    return;
  }
  if (cooldown != Value(0)) return;
  ksl.Call(ksl_Script_gp_battle_init_vars);
  if (s[v_gp_cursor_select].Get() < Value(0)) s[v_gp_cursor_select] = 0;
  if (s[v_gp_cursor_extra].Get() > Value(0)) s[v_gp_cursor_extra] -= 1;
  const Value row = s[v_gp_cursor_select].Get();
  const int32_t n = LengthOf(ksl, ksl.Call(ksl_Script_gp_get_area_extra_list, kAreaNestRows, row));
  bool found = false;
  if (n > 1) {
    found = ksl.Call(ksl_Script_gp_find_dice_placed_item, row, n - 1, false, true).Truth();
  } else if (n > 0) {
    found = ksl.Call(ksl_Script_gp_find_dice_placed_item, row, 0, false, true).Truth();
  }
  const Value buttons = At(s[v_gp_battle_menu_items].Get(), kAreaRowButtons);
  if (!found && row < Value(LengthOf(ksl, buttons))) s[v_gp_current_btn] = At(buttons, row.Int());
  s[v_gp_cursor_cooldown] = -1;
}

}  // namespace

void ReleaseWhileBlocked(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  if (!s[v_gp_in_dialogue].Get().Truth() && !step.cursor_blocked) return;
  s[v_gp_current_btn] = -1;
  if (Room() != kRoomMap) NoCursor(ksl);
  s[v_gp_cursor_cooldown] = s[v_gp_cursor_cooldown_def].Get();
}

void PauseMenuBackup(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  const bool menu = Exists(ksl, kObjIngameMenu);
  const bool wasPaused = s[v_gp_was_paused].Get().Truth();
  if (!wasPaused && menu) {
    s[v_gp_was_paused] = true;
    s[v_gp_backup_btn] = s[v_gp_current_btn].Get();
    s[v_gp_axis_lock] = 1;
    if (Room() == kRoomMap) {
      s[v_gp_map_backup_x] = ksl.global[v_gp_x].Get();
      s[v_gp_map_backup_y] = ksl.global[v_gp_y].Get();
    }
  } else if (!menu && wasPaused) {
    s[v_gp_was_paused] = false;
    s[v_gp_current_btn] = s[v_gp_backup_btn].Get();
    s[v_gp_invisible_frames] = s[v_gp_invisible_frames_max].Get();
    const bool bar = s[v_gp_bottom_bar_visible].Get().Truth();
    if (Room() == kRoomMap && !bar) {
      ksl.global[v_gp_x_real] = s[v_gp_map_backup_x].Get();
      ksl.global[v_gp_y_real] = s[v_gp_map_backup_y].Get();
    }
    if ((Room() != kRoomMap || bar) && Live(ksl, s[v_gp_current_btn].Get())) {
      ksl.Call(ksl_Script_gp_mouseover_suppress_sfx);
    }
    s[v_gp_backup_btn] = -1;
    step.just_unpaused = true;
    s[v_gp_axis_lock] = 0;
  }
}

void CurrentTargetUpkeep(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  const Value current = s[v_gp_current_btn].Get();
  if (Live(ksl, current)) {
    if (Valid(ksl, current) && ksl.Call(ksl_Script_gp_is_obj_onscreen, current).Truth()) return;
    const bool recovery = Exists(ksl, kObjBattle) && !ksl.global[v_g_paused].Get().Truth() && !step.drag_active &&
                          s[v_gp_cursor_area].Get() == Value(kAreaNestRows);
    if (recovery) {
      RecoverInTheNestRows(ksl);
      return;
    }
    if (!step.just_unpaused && !s[v_gp_die_grabbed].Get().Truth()) s[v_gp_current_btn] = -1;
    if (HideTest(ksl)) NoCursor(ksl);
    RearmCooldown(ksl);
    return;
  }
  s[v_gp_current_btn] = -1;
  if (HideTest(ksl)) {
    const bool noMap = !Exists(ksl, kObjMap);
    const bool barOverTheMap = !noMap && s[v_gp_bottom_bar_visible].Get().Truth() &&
                               !ksl.Instances(kObjMap)[v_paused_by_transit].Get().Truth();
    if (noMap || Exists(ksl, kObjIngameMenu) || barOverTheMap) NoCursor(ksl);
  }
  RearmCooldown(ksl);
}

}  // namespace cursor
