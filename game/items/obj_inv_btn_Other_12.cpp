// obj_inv_btn, user event 2 (a right press on the hovered button): opens the sell menu in the shop,
// else the discard menu, or closes whichever menu is open.
#include "game/items/SlotButton.h"

KV_VARIABLE(alignment);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(gp_text_y_lerp);
KV_VARIABLE(gp_text_y_lerp_def);
KV_VARIABLE(gp_text_alpha);
KV_VARIABLE(inputs);

KV_DECLARE_SCRIPT(can_interact_with_item);
KV_DECLARE_SCRIPT(can_discard);

using namespace slot_button;
using ksl::Value;

namespace {
constexpr int32_t kActionBack = 5;
}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Other, 12) {
  auto& s = ksl.self;
  const Value item = SlotField(ksl, items::kItemId);
  if (!ksl.Call(ksl_Script_can_interact_with_item, item, Value()).Truth()) return;
  s[v_mouseover_time] = 0;
  if (GreedBattle(ksl) && Is(s[v_alignment].Get(), kOffer)) {
    items::PlaySound(ksl, items::kSoundRefused);
    return;
  }
  int32_t sound = kSoundSkip;
  if (!s[v_pc_item_LMB_menu].Get().Truth() && !s[v_pc_item_RMB_menu].Get().Truth()) {
    if (TownWindow(ksl) == kWindowShop && !Is(s[v_alignment].Get(), kOffer)) {
      OpenMenu(ksl, true);  // the sell menu
      items::PlaySound(ksl, kSoundSkip);
    } else if (!ksl.Call(ksl_Script_can_discard, item).Truth()) {
      items::PlaySound(ksl, items::kSoundRefused);
      return;
    } else {
      OpenMenu(ksl, false);
    }
  } else {
    CloseMenus(ksl);
    s[v_gp_text_y_lerp] = Value(0) - s[v_gp_text_y_lerp_def].Get();
    s[v_gp_text_alpha] = 0;
    sound = items::kSoundRefused;
    if (GamepadMode(ksl)) {
      // The press that closed the menu acts nowhere else.
      ksl.With(kObjGp, [&] { ksl.self[v_inputs][kActionBack].SetInner(1, false); });
    } else {
      Focus(ksl, -1);
    }
  }
  if (!Exists(ksl, kObjIngameMenu)) items::PlaySound(ksl, sound);
}
