// A step without a direction keeps the cursor alive: a modal button holds it, and a cursor with no
// target takes one by itself once its cooldown has run down: the target another screen asked for,
// the battle's top-left free die, the town grid's remembered building, the victory room's loot-all
// button, else the selectable nearest the top-left corner (in the pause menu the topmost).
#include <cmath>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(gp_battle_last_die);
KV_VARIABLE(gp_town_grid);
KV_VARIABLE(gp_town_grid_x);
KV_VARIABLE(gp_town_grid_y);
KV_VARIABLE(gp_loot_all_selected);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(anchored);
KV_VARIABLE(target);
KV_VARIABLE(nest);
KV_VARIABLE(type);
KV_VARIABLE(object_index);
KV_VARIABLE(y);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(challenge);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_tutorial_beaten);
KV_DECLARE_SCRIPT(gp_town_init_vars);
KV_DECLARE_SCRIPT(gp_mouseover_suppress_sfx);

namespace cursor {
namespace {

constexpr int32_t kLootAll = 178;
constexpr int32_t kLootAllSteps = 4;
constexpr int32_t kLeftOfTheRows = 165;
constexpr int32_t kDraftComplete = 6;

bool Paused(ksl::Context& ksl) { return ksl.global[v_g_paused].Get().Truth(); }
bool CooledDown(ksl::Context& ksl) { return ksl.self[v_gp_cursor_cooldown].Get() <= Value(0); }
bool NoTarget(ksl::Context& ksl) { return ksl.self[v_gp_current_btn].Get() == Value(-1); }

// The modal button holds the cursor, with the pointer on its middle. True while a modal state
// owns the cursor.
bool ModalHoldsTheCursor(ksl::Context& ksl) {
  bool modal = Exists(ksl, kObjNewUnlock);
  const Value b = FirstModalButton(ksl);
  if (b != Value(-1)) {
    modal = TakeTheModalButton(ksl, b);
    if (modal) CursorOnto(ksl, b);
  }
  if (!modal) modal = MapPaused(ksl, true);
  ksl.self[v_gp_in_dialogue] = modal;
  return modal;
}

bool BattleDefault(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool wanted = g[v_challenge].Get().Truth() ||
                      (g[v_dice_drafted].Get() < Value(kDraftComplete) && g[v_g_tutorial_beaten].Get().Truth());
  if (Room() != kRoomBattle || !wanted || Paused(ksl) || !NoTarget(ksl) || !CooledDown(ksl)) return false;
  return TopLeftPick(
      ksl, kObjDie,
      [&](const Value& d) {
        const ksl::Target t = Of(d);
        return !t[v_anchored].Get().Truth() && !t[v_target].Get().Truth() && t[v_nest].Get() == Value(-1);
      },
      [&](const Value& d) {
        ksl.self[v_gp_current_btn] = d;
        ksl.self[v_gp_battle_last_die] = d;
      });
}

bool RoomDefault(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  if (Room() == kRoomBattle && BattleDefault(ksl)) return true;
  if (Room() == kRoomBattle) return false;
  const bool free = !Paused(ksl) && NoTarget(ksl) && CooledDown(ksl) && !step.cursor_blocked;
  if (Room() == kRoomTown && ksl.global[v_g_town_window].Get() == Value(-1) && free) {
    ksl.Call(ksl_Script_gp_town_init_vars);
    const Value cell = At(At(s[v_gp_town_grid].Get(), s[v_gp_town_grid_y].Get().Int()), s[v_gp_town_grid_x].Get().Int());
    if (cell.IsUndefined() || cell == Value(-1) || !Valid(ksl, cell)) return false;
    s[v_gp_current_btn] = cell;
    return true;
  }
  if (Room() == kRoomSpoils && !Paused(ksl) && s[v_gp_loot_all_selected].Get() < Value(kLootAllSteps) &&
      CooledDown(ksl) && !step.cursor_blocked) {
    bool taken = false;
    const int32_t count = InstanceCount(ksl, kObjBtn);
    for (int32_t i = 0; i < count; ++i) {
      const Value b = InstanceAt(ksl, kObjBtn, i);
      if (Of(b)[v_type].Get() != Value(kLootAll)) continue;
      s[v_gp_current_btn] = b;
      s[v_gp_loot_all_selected] += 1;
      taken = true;
    }
    return taken;
  }
  return false;
}

// The valid selectable nearest the top-left corner (in the pause menu the topmost); status icons
// only while nothing else is there, never the button left of the nest rows.
bool NearestSelectable(ksl::Context& ksl, const StepLocals& step) {
  if (!NoTarget(ksl) || !CooledDown(ksl) || step.cursor_blocked) return false;
  const int32_t selectables = InstanceCount(ksl, kObjSelectable);
  const bool skipIcons = selectables > InstanceCount(ksl, kObjStatusEffect);
  const bool menu = Exists(ksl, kObjIngameMenu);
  double best = 10000000000.0;
  bool found = false;
  for (int32_t i = 0; i < selectables; ++i) {
    const Value c = InstanceAt(ksl, kObjSelectable, i);
    if (!Valid(ksl, c)) continue;
    const Value object = Of(c)[v_object_index].Get();
    if (skipIcons && object == Value(kObjStatusEffect)) continue;
    if (object == Value(kObjBtn) && Of(c)[v_type].Get() == Value(kLeftOfTheRows)) continue;
    const double distance = menu ? Of(c)[v_y].Get().Real() : Diagonal(c);
    if (!(distance < best)) continue;
    best = distance;
    ksl.self[v_gp_current_btn] = c;
    found = true;
  }
  return found;
}

}  // namespace

void NoDirectionUpkeep(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  if (ModalHoldsTheCursor(ksl)) return;
  const bool map = Exists(ksl, kObjMap);
  if (map && !s[v_gp_bottom_bar_visible].Get().Truth() && !Paused(ksl)) return;
  if (step.drag_active) return;
  bool changed = false;
  const Value wanted = s[v_gp_btn_autohover].Get();
  if (!step.cursor_blocked && NoTarget(ksl) && wanted != Value(-1) && Live(ksl, wanted) && Valid(ksl, wanted)) {
    s[v_gp_current_btn] = wanted;
    s[v_gp_btn_autohover] = -1;
    changed = true;
  }
  changed = RoomDefault(ksl, step) || changed;
  changed = NearestSelectable(ksl, step) || changed;
  if (changed && (!map || Paused(ksl))) ksl.Call(ksl_Script_gp_mouseover_suppress_sfx);
}

}  // namespace cursor
