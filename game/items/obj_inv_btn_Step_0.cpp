// obj_inv_btn, Step: the parent's hover, then which slots the screen shows, the effect timers and
// the shop list's scroll.
#include "game/items/SlotButton.h"

KV_VARIABLE(deleting);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(image_xscale);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(owner);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(items_surf_appear_time);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(elemental_time);
KV_VARIABLE(max_elemental_time);
KV_VARIABLE(gem_break_time);
KV_VARIABLE(max_gem_break_time);
KV_VARIABLE(buyback_bump);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_character_class);
KV_FUNCTION(event_inherited);

using namespace slot_button;
using ksl::Value;

namespace {

// An effect timer that runs while at 0 or above, and switches off at its end.
void RunTimer(ksl::Scope& s, const ksl::Name& time, const ksl::Name& end) {
  if (!(s[time].Get() >= Value(0))) return;
  s[time] += 1;
  if (s[time].Get() == s[end].Get()) s[time] = -1;
}

// Whether the screen shows the slot, and its width (`xscale`). The rules apply in turn, a later
// one over an earlier; as their reads change nothing, a rule that can only hide the slot is not
// asked once it is hidden, nor one that can only show it once it is shown.
bool Visible(ksl::Context& ksl, double& xscale) {
  auto& s = ksl.self;
  const Value alignment = s[v_alignment].Get();
  const int32_t room = Room();
  bool visible = true;
  if (room == items::kRoomTown || room == items::kRoomMap) {
    visible = ksl.global[v_g_bottom_bar_visible].Get().Truth() && alignment > Value(1);
  }
  if (!visible && Exists(ksl, kObjControl) && Field(kObjControl, v_speech_bubble_item).Get() == s[v_id].Get() &&
      Field(kObjControl, v_speech_bubble_time).Get() >= Value(1)) {
    visible = true;
  }
  const int32_t window = TownWindow(ksl);
  if (window != kWindowNone && Is(alignment, kOffer)) {
    visible = true;
    if (window != kWindowBank) {
      xscale = 4.8;  // the offer list is a column of wide rows
    } else {
      visible = s[v_type].Get() < Value(7);
    }
  }
  if (Is(alignment, 0)) {
    const Value owner = s[v_owner].Get();
    visible = room == items::kRoomMap && Exists(ksl, owner.Int()) &&
              ksl::TargetMember(owner.Int(), v_items_surf_appear_time.Id()).Get() > Value(0);
  }
  if (!visible) return false;
  if (room == items::kRoomBattle && Is(alignment, kOffer) && !GreedBattle(ksl)) return false;
  const Value character = ksl.global[v_g_character_class].Get();
  if (s[v_player].Get().Truth() && alignment != character + Value(2)) return false;
  if (s[v_equipable].Get().Truth() && alignment != character + Value(6)) return false;
  return true;
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Step, 0) {
  auto& s = ksl.self;
  if (s[v_deleting].Get().Truth()) s[v_active] = false;
  ksl.Call(f_event_inherited);
  double xscale = 1;
  const bool visible = Visible(ksl, xscale);
  s[v_image_xscale] = xscale;
  s[v_visible] = visible;
  RunTimer(s, v_elemental_time, v_max_elemental_time);
  RunTimer(s, v_gem_break_time, v_max_gem_break_time);
  if (s[v_buyback_bump].Get() != Value(0)) s[v_buyback_bump] -= 1;
  ScrollStep(ksl, true);
}
