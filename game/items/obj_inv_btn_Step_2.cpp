// obj_inv_btn, End Step: whether the button takes the pointer (`active`) and is drawn (`draw`)
// this frame, the right-button menu, and the end of an item's deletion: the slot is refilled
// (the alternating items) or emptied.
#include "game/items/SlotButton.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(active);
KV_VARIABLE(draw);
KV_VARIABLE(consumed);
KV_VARIABLE(bank_locked);
KV_VARIABLE(can_click);
KV_VARIABLE(gloves);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(equipable);
KV_VARIABLE(y);
KV_VARIABLE(appear_time);
KV_VARIABLE(chibi_heal);
KV_VARIABLE(fade_time);
KV_VARIABLE(fade_inc);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(deleting);
KV_VARIABLE(ind);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_bank_cells);
KV_GLOBAL(boss_transition);
KV_GLOBAL(boss);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(item_drop);
KV_DECLARE_SCRIPT(get_buyback_index);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(input_pressed);

using namespace slot_button;
using ksl::Value;

namespace {

using assets::kObjNewUnlock;
constexpr int32_t kItemGloves = 94;

bool Running(const Value& alarm) { return alarm > Value(0.5); }

// What the rules read more than once, taken at the start of the step: none of them is written
// before the last rule that reads it (the scripts they call only read).
struct Slot {
  ksl::Value alignment;
  ksl::Value type;
  int32_t room;
  int32_t window;
};

// The offer list's rules in an open window.
bool OfferActive(ksl::Context& ksl, const Slot& slot, bool active) {
  auto& s = ksl.self;
  s[v_gloves] = false;
  if (slot.window == kWindowShop) {
    Value y0 = s[v_y].Get();
    double offset = 0;
    if (slot.room == items::kRoomMap) {
      y0 = y0 - MapViewY(ksl);
      offset = 10;
    }
    // The visible band of the scrolling list.
    active = active && Value(60 - offset) < y0 && y0 < Value(150 - offset);
    s[v_gloves] = ksl.Call(ksl_Script_inv_count, kItemGloves) > Value(0) &&
                  slot.type < ksl.Call(ksl_Script_get_buyback_index) && slot.room != items::kRoomTown;
  }
  if (slot.window == kWindowBank) active = active && slot.type < ksl.global[v_g_bank_cells].Get();
  return active && Exists(ksl, kObjTown) && Field(kObjTown, v_appear_time).Get() >= Value(1);
}

// A paused screen still lets the gamepad pick the item for the map's healing.
bool Healing(ksl::Context& ksl) {
  return GamepadMode(ksl) && Exists(ksl, kObjMap) && Field(kObjMap, v_chibi_heal).Get().Truth();
}

// Whether the button takes the pointer. As the reads below change nothing, a rule that can only
// turn the button off is not asked once it is off.
bool Active(ksl::Context& ksl, const Slot& slot, const Value& size) {
  auto& s = ksl.self;
  bool active = slot.type < size && (!ksl.global[v_g_paused].Get().Truth() || Healing(ksl));
  if (slot.window != kWindowNone && Is(slot.alignment, kOffer)) active = OfferActive(ksl, slot, active);
  if (slot.window != kWindowNone && Is(slot.alignment, 0)) active = false;
  if (active && Exists(ksl, kObjNewUnlock)) active = false;
  if (active && slot.room == items::kRoomMap &&
      (ksl.global[v_boss_transition].Get().Truth() || ksl.global[v_boss].Get().Truth() || Running(AlarmOf(kObjMap, 4)))) {
    active = false;
  }
  if (active && slot.room == items::kRoomTown &&
      (Running(AlarmOf(kObjControl, 5)) || Field(kObjControl, v_fade_time).Get() > Value(0))) {
    active = false;
  }
  // The few steps after the pointer came or an action ran keep the button live.
  if (s[v_mouseover_time].Get() < s[v_mouseover_max].Get()) active = true;
  return active;
}

// The right button's press; with an item menu open in gamepad mode, the menu's own action.
bool SecondaryPressed(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (GamepadMode(ksl) && (s[v_pc_item_LMB_menu].Get().Truth() || s[v_pc_item_RMB_menu].Get().Truth())) {
    return ksl.Call(ksl_Script_input_pressed, 5).Truth();
  }
  return ksl.Call(ksl_Script_mouse_btn_pressed, 2).Truth();
}

// The item that takes a finished item's place in the same slot; -1: none, the slot empties.
int32_t Successor(const Value& ind) {
  if (!ind.IsNumber() || ind.Real() != static_cast<double>(ind.Int())) return -1;
  const int32_t row = ind.Int();
  if (row >= 20 && row <= 24) return 115;
  if (row >= 26 && row <= 30) return 116;
  if (row >= 100 && row <= 103) return 117;
  if (row == 104 || row == 105) return 118;
  if (row >= 119 && row <= 122) return row - 4;
  if (row >= 115 && row <= 118) return row + 4;
  return -1;
}

void Deletion(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_deleting].Get().Truth()) return;
  // Its last step waits for a screen fade to turn back.
  const bool fading = Exists(ksl, kObjControl) && Field(kObjControl, v_fade_time).Get() != Value(0) &&
                      Field(kObjControl, v_fade_inc).Get() != Value(-1);
  if (!(Is(s[v_deleting].Get(), 1) && fading)) s[v_deleting] -= 1;
  if (!Is(s[v_deleting].Get(), 0)) return;
  const int32_t next = Successor(s[v_ind].Get());
  if (next >= 0) {
    ksl.Call(ksl_Script_inv_push, items::OwnBag(ksl), next, -1, -1, s[v_type].Get());
  } else {
    ksl.Call(ksl_Script_item_drop);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Step, 2) {
  auto& s = ksl.self;
  const Slot slot{s[v_alignment].Get(), s[v_type].Get(), Room(), TownWindow(ksl)};
  const int32_t c = items::ContainerIndex(slot.alignment);
  const Value size = c < 0 ? Value(0) : ksl.global[v_g_inv_size][c].Get();
  const bool active = Active(ksl, slot, size);
  s[v_active] = active;
  const bool bankCell = slot.window == kWindowBank && Is(slot.alignment, kOffer);
  s[v_draw] = (slot.type < size || s[v_equipable].Get().Truth() || bankCell ||
               (slot.room == items::kRoomRunEnd && slot.alignment > Value(1))) &&
              !s[v_consumed].Get().Truth();
  s[v_bank_locked] = bankCell && slot.type >= ksl.global[v_g_bank_cells].Get();
  s[v_can_click] = true;
  if (!active) s[v_mouseover] = false;
  // The press is read only for the button under the pointer (the reads change nothing).
  if (active && s[v_mouseover].Get().Truth() && SecondaryPressed(ksl)) ksl.Call(f_event_user, 2);
  Deletion(ksl);
}
