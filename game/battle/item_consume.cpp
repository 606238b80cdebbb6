// item_consume(container, slot): the item of that slot is taken out during attack resolution: its
// button grants no more dice, the greed's pointer moves to the slot, and the item's icon flies
// from the slot toward the middle of the battle (against the scene's background offset).
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

// Finds the button that matches container and slot, silences it, and builds a flying icon from its
// inventory entry. Each nested With changes self, so the button's id and position are copied into
// locals before the pointer and the icon use them. The inventory entry is only read here, never
// removed.
KV_GLOBAL(item_consume);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(spd);
KV_VARIABLE(image_speed);
KV_VARIABLE(image_index);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(alarm);
KV_VARIABLE(parent_obj);
KV_VARIABLE(item);
KV_VARIABLE(rarity);
KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kItemSheet = 146;
constexpr int32_t kGreyedItemSheet = 879;  // icons of kind 1 outside slot 0
constexpr int32_t kFlyToX = 305;
constexpr int32_t kFlyToY = 144;

}  // namespace

KV_SCRIPT(item_consume) {
  const Value container = args[0];
  const Value slot = args[1];
  ksl.With(kObjInvBtn, [&] {
    // The block runs for every inventory button; all but the matching one leave here.
    if (ksl.self[v_alignment].Get() != container || ksl.self[v_type].Get() != slot) return;
    const Value inv = ksl.Call(ksl_Script_get_inv, container);
    const Value button = ksl.self[v_id].Get();
    ksl.self[v_dice_spawn] = false;
    const Value buttonX = ksl.self[v_x].Get();
    const Value buttonY = ksl.self[v_y].Get();

    ksl.With(kObjGreedPointer, [&] {
      ksl.Call(f_event_user, 0);
      ksl.self[v_target_x] = buttonX;
      ksl.self[v_spd] = 0.1;
      ksl.self[v_image_speed] = 0.5;
    });

    Value bx = 0;
    Value by = 0;
    // The existence test comes first, so the background's fields are read only when there is one.
    // Otherwise the offset stays 0.
    if (ksl.Call(f_instance_exists, kObjBg).Truth() && FirstField(ksl, kObjBg, v_ext_bg_enabled).Truth()) {
      bx = FirstField(ksl, kObjBg, v_bg_x);
      by = FirstField(ksl, kObjBg, v_bg_y);
    }

    const Value entry = At(inv, slot.Int());
    const Value icon = ksl.Call(ksl_Script_instance_create, buttonX + Value(3), buttonY + Value(2), kObjFlyingIcon);
    // Both conditions are needed: an item of kind 1 in slot 0 keeps the normal sheet.
    const bool greyed = At(entry, items::kItemType) == Value(1) && slot != Value(0);
    ksl.With(icon, [&] {
      ksl.self[v_depth] = -100;
      ksl.self[v_sprite_index] = greyed ? kGreyedItemSheet : kItemSheet;
      ksl.self[v_image_index] = At(entry, items::kItemFrame);
      // The frame picks the item's picture, so the animation is stopped to keep it from running
      // through the sheet.
      ksl.self[v_image_speed] = 0;
      ksl.self[v_alarm][0] = 10;
      ksl.self[v_parent_obj] = button;
      ksl.self[v_item] = true;
      // The target is shifted against the background: with bg_x at 20 the icon flies to 285
      // instead of 305.
      ksl.self[v_target_x] = Value(kFlyToX) - bx;
      ksl.self[v_target_y] = Value(kFlyToY) - by;
      ksl.self[v_rarity] = At(entry, items::kItemRarity);
      ksl.self[v_spd] = 0.02;
    });
  });
  return Value();
}

KV_GLOBAL_SCRIPT(item_consume) {
  ksl.self[v_item_consume] = ksl.Method(ksl_Script_item_consume, ksl.self.Object());
  return Value();
}
