// obj_inv_btn, user event 4 (the pointer leaves the button): the item menus close, the blacksmith's
// list lays itself out again and the scroll takes one more step.
#include "game/items/SlotButton.h"

KV_VARIABLE(alignment);
KV_VARIABLE(object_index);
KV_VARIABLE(gp_current_btn);

KV_DECLARE_SCRIPT(scroll_shop);

using namespace slot_button;
using ksl::Value;

namespace {

// The gamepad focus rests on a slot of the offer list.
bool FocusOnOffer(ksl::Context& ksl) {
  const Value focus = Field(kObjControl, v_gp_current_btn).Get();
  if (focus.IsUndefined() || !Exists(ksl, focus.Int())) return false;
  return Is(ksl::TargetMember(focus.Int(), v_object_index.Id()).Get(), kObjInvBtn) &&
         Is(ksl::TargetMember(focus.Int(), v_alignment.Id()).Get(), kOffer);
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Other, 14) {
  CloseMenus(ksl);
  if (!GamepadMode(ksl)) Focus(ksl, -1);
  if (TownWindow(ksl) == kWindowSmith && Is(ksl.self[v_alignment].Get(), kOffer) &&
      !(GamepadMode(ksl) && FocusOnOffer(ksl))) {
    ksl.Call(ksl_Script_scroll_shop);
  }
  ScrollStep(ksl, false);
}
