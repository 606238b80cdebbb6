// obj_inv_btn, user event 1 (the pointer comes over the button): the parent's hover start, then the
// gem's elemental flash, the blacksmith list's scroll to this offer and the key counter's pulse.
#include "game/items/SlotButton.h"

KV_VARIABLE(type);
KV_VARIABLE(player);
KV_VARIABLE(alignment);
KV_VARIABLE(mouseover);
KV_VARIABLE(elemental_time);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(key_time);
KV_VARIABLE(key_speed);
KV_VARIABLE(key_time_inc);
KV_FUNCTION(event_inherited);
KV_FUNCTION(round);

KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(scroll_shop);

using namespace slot_button;
using ksl::Value;

KV_OBJECT_EVENT(obj_inv_btn, Other, 11) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  const bool hovered = s[v_mouseover].Get().Truth();
  if (Is(s[v_type].Get(), 0) && s[v_player].Get().Truth() &&
      ksl.Call(ksl_Script_get_gem) < Value(items::kStartingGem) && !hovered) {
    s[v_elemental_time] = 0;
  }
  if (TownWindow(ksl) == kWindowSmith && Is(s[v_alignment].Get(), kOffer)) {
    const bool opening = Exists(ksl, kObjTown) &&
                         ksl.Call(f_round, Field(kObjTown, v_building_bg_height).Get()) != Value(84);
    if (!(hovered && opening)) ksl.Call(ksl_Script_scroll_shop, s[v_type].Get());
  }
  if (Is(SlotField(ksl, items::kItemType), items::kKindKey)) {
    ksl.With(kObjHearts, [&] {
      if (!Is(ksl.self[v_key_time].Get(), 0)) return;
      ksl.self[v_key_time] = ksl.self[v_key_speed].Get();
      ksl.self[v_key_time_inc] = 1;
    });
  }
}
