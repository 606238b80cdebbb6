// rm_victory, creation code: the spoils room after a won battle. The first spoil is rebuilt in
// place, the continue, door and take-all buttons are made, the fixed spoils and unlocks of the
// tutorial, the bosses and the hero's attack line are handed out (popups for the unlocks), and
// the spoils' slot buttons are laid out in one row.
#include "game/items/ItemRecord.h"
#include "game/scenes/VictorySpoils.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(choice);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_loot_all_selected);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(instance_create);

namespace {

using ksl::Value;
using namespace victory;

constexpr int32_t kButtonContinue = 116;
constexpr int32_t kButtonDoor = 185;
constexpr int32_t kButtonTakeAll = 178;
using namespace assets;
constexpr int32_t kStackableKind = 1;  // item kind (field 7) whose slot is rebuilt from the table
constexpr double kRowX = 160;
constexpr double kRowY = 136;
constexpr double kChoiceSpread = 14;  // a choice's spoils stand further apart ...
constexpr double kChoiceShift = 25;   // ... and its continue button further left

// The first spoil rebuilt in place from the item table, with its own stored values.
void RefreshFirstSpoil(ksl::Context& ksl) {
  const Value inv = ksl.global[v_g_e_inv].Get();
  const auto field = [&](int32_t f) { return items::At(inv, 0, f); };
  if (field(7) != Value(kStackableKind)) return;
  ksl.Call(ksl_Script_inv_push, kSpoils, field(0), field(4), field(5), 0, field(10), field(11), field(12), field(13));
}

void MakeButtons(ksl::Context& ksl, bool choice) {
  const Value go_on = ksl.Call(ksl_Script_create_bottom_bar_btn, kButtonContinue);
  if (choice && ksl.Call(f_instance_exists, go_on).Truth()) {
    ksl.With(go_on, [&] { ksl.self[v_x] -= kChoiceShift; });
  }
  ksl.Call(ksl_Script_create_bottom_bar_btn, kButtonDoor);
  ksl.global[v_g_paused] = false;
  if (ksl.global[v_g_tutorial_progression].Get() == Value(2)) {
    // The tutorial's first victory adds to the battle's spoils and explains them.
    ksl.Call(ksl_Script_inv_push, kSpoils, 12);
    ksl.Call(ksl_Script_inv_push, kSpoils, kKeyItem, 10);
    ksl.Call(ksl_Script_instance_create, 0, 0, kObjTutorial);
  } else if (!choice) {
    const Value take_all = ksl.Call(ksl_Script_create_bottom_bar_btn, kButtonTakeAll);
    if (buttons::GamepadMode(ksl)) {
      buttons::Field(buttons::kObjControl, v_gp_current_btn) = take_all;
      buttons::Field(buttons::kObjControl, v_gp_loot_all_selected) = 0;
    }
  }
}

// Every container's slots back at their place, then the spoils in one row.
void LayOutSlots(ksl::Context& ksl, bool choice) {
  ksl.With(buttons::kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(0)) ksl.self[v_y] = ksl.self[v_ystart].Get();
  });
  const Value step = ksl.global[v_g_inv_xstep].Get();
  ksl.With(buttons::kObjInvBtn, [&] {
    auto& s = ksl.self;
    if (s[v_alignment].Get() != Value(kSpoils)) return;
    const Value type = s[v_type].Get();
    s[v_x] = Value(kRowX) + type * step;
    if (choice) s[v_x] += type * Value(kChoiceSpread);
    s[v_y] = kRowY;
  });
}

}  // namespace

KV_ROOM_CREATE(rm_victory) {
  const bool choice = ksl.global[v_choice].Get().Truth();
  RefreshFirstSpoil(ksl);
  MakeButtons(ksl, choice);
  TutorialSpoils(ksl);
  BossSpoils(ksl);
  AttackLine(ksl);
  LayOutSlots(ksl, choice);
}
