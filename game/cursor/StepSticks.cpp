// The right stick in menus: in a battle a firm push jumps the cursor to the area its angle points
// at (the wounds to the left, the nest rows up and left, the tray or the roll button up, the bar
// to the right, the items down), and on every screen it moves the vertical sliders' knobs.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_battle_menu_items);
KV_VARIABLE(gp_shop_lerping);
KV_VARIABLE(gp_shop_y_dest);
KV_VARIABLE(analog_rh);
KV_VARIABLE(analog_rv);
KV_VARIABLE(analog_angle_r);
KV_VARIABLE(analog_in_menu);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(hor);
KV_VARIABLE(len);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(visible);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_inv_size);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(gp_battle_init_vars);
KV_DECLARE_SCRIPT(get_buyback_index);

namespace cursor {
namespace {

using namespace battle_moves;

constexpr double kFirmPush = 0.5;
constexpr int32_t kTownWindowShop = 3;
constexpr double kJournalLines = 3, kShopRowsPerPush = 4, kPlainStep = 2;

double Stick(ksl::Context& ksl, const ksl::Name& axis) { return ksl.Instances(kObjGp)[axis].Get().Real(); }
void MenuSticks(ksl::Context& ksl, bool on) { ksl.With(kObjGp, [&] { ksl.self[v_analog_in_menu] = on; }); }

// Up: the tray's die, else (near straight up) the roll button, else a placed die or the last row
// button.
void UpRule(const Press& p, double angle) {
  if (TrayTarget(p)) return;
  if (angle >= 75 && angle <= 115 && FirstOf(p, kAreaRoll)) return;
  if (Length(p, kAreaRowButtons) == 0) {
    if (angle <= 115) FindPlacedAnywhere(p);
    return;
  }
  if (angle > 115 || !FindPlacedAnywhere(p)) LastOf(p, kAreaRowButtons);
}

void JumpByAngle(const Press& p, double angle) {
  if (angle > 315 || angle <= 15) {
    FirstOf(p, kAreaHeroWounds);
  } else if (angle <= 60) {
    FindPlacedAnywhere(p);
  } else if (angle <= 150) {
    UpRule(p, angle);
  } else if (angle <= 225) {
    FirstOf(p, kAreaBar);
  } else if (angle <= 285) {
    ConsumableTarget(p);
  } else {
    FirstOf(p, kAreaItems);
  }
}

// The shop list's knob: four rows of scroll per full push; a list with no hidden rows has
// nothing to scroll (its step would be a division by zero).
double ShopStep(ksl::Context& ksl) {
  auto& slider = ksl.self;
  const Value n = At(ksl.global[v_g_inv_size].Get(), 1);
  const double shown = ksl.Call(ksl_Script_get_buyback_index) >= n ? 4 : 3;
  const double hidden = std::clamp(n.Real() - shown, 0.0, std::max(0.0, n.Real()));
  const double track = slider[v_y2].Get().Real() - slider[v_y1].Get().Real();
  if (hidden == 0 || track == 0) return 0;
  return slider[v_len].Get().Real() * (kShopRowsPerPush / (track * hidden));
}

void MoveTheKnob(ksl::Context& ksl, double rv) {
  auto& slider = ksl.self;
  double step = kPlainStep;
  if (Exists(ksl, kObjJournalNew)) {
    const double height = FieldOf(ksl, InstanceAt(ksl, kObjJournalNew, 0), "current_quest_text_height").Real();
    step = height > 0 ? slider[v_len].Get().Real() * (kJournalLines / height) : 0;
  } else if (ksl.global[v_g_town_window].Get() == Value(kTownWindowShop) && !ksl.global[v_g_paused].Get().Truth()) {
    step = slider[v_visible].Get().Truth() ? ShopStep(ksl) : 0;
  }
  if (step != 0) {
    const double low = slider[v_y1].Get().Real(), high = slider[v_y2].Get().Real();
    slider[v_y] = std::clamp(slider[v_y].Get().Real() + rv * step, low, std::max(low, high));
  }
  ksl.Call(f_event_user, 3);
}

}  // namespace

void BattleRightStick(ksl::Context& ksl, StepLocals& step) {
  if (!Exists(ksl, kObjBattle)) return;
  const double strength = (std::fabs(Stick(ksl, v_analog_rh)) + std::fabs(Stick(ksl, v_analog_rv))) / 2;
  if (!(Value(strength) >= Value(kFirmPush)) || ksl.global[v_g_paused].Get().Truth() || step.drag_active) {
    MenuSticks(ksl, true);
    return;
  }
  MenuSticks(ksl, false);
  ksl.Call(ksl_Script_gp_battle_init_vars);
  const Press p{ksl, step, ksl.self[v_gp_battle_menu_items].Get()};
  JumpByAngle(p, Stick(ksl, v_analog_angle_r));
}

void SlidersByTheRightStick(ksl::Context& ksl, const StepLocals& step) {
  const double rv = Stick(ksl, v_analog_rv);
  if (rv == 0 || step.slider_dragged) return;
  if (ksl.global[v_g_paused].Get().Truth() && !ksl.global[v_g_journal_active].Get().Truth()) return;
  if (Exists(ksl, kObjMap) && ksl.Instances(kObjMap)[v_camera_scroll_mode].Get() != Value(0)) return;
  ksl.self[v_gp_shop_lerping] = false;
  ksl.self[v_gp_shop_y_dest] = -1;
  for (const Value& slider : InstancesOf(ksl, kObjMenuSlider)) {
    if (!Live(ksl, slider) || Of(slider)[v_hor].Get().Truth()) continue;
    ksl.With(slider, [&] { MoveTheKnob(ksl, rv); });
  }
}

}  // namespace cursor
