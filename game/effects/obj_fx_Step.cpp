// obj_fx, Step: the effect plays `anim_speed` steps per image and removes itself after its last
// image. On the way: the greed's trade offer opens the trade at its 13th image and holds there;
// one step before the end the next effect of the queue starts at the same place (with the stat's
// icon at the first hand-over); a flying die holds on image 17 until the battle releases it.
// The defeated-enemy leftover is animated by its Draw alone.
#include "game/effects/Effects.h"

KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(draft);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_xscale);
KV_VARIABLE(depth);
KV_VARIABLE(anim_speed);
KV_VARIABLE(frame);
KV_VARIABLE(last_frame);
KV_VARIABLE(vfx_stack);
KV_VARIABLE(vfx_stat);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(from_tempt);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(gp_current_btn);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(sprite_get_name);
KV_FUNCTION(string_pos);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_queue_dequeue);
KV_FUNCTION(ds_queue_empty);
KV_FUNCTION(ds_queue_destroy);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(generate_item_drop);

using ksl::Value;
using namespace effects;

namespace {

constexpr int32_t kSpoils = 1;           // the container the trade offers its goods in
constexpr int32_t kTradeDrops = 3;
constexpr int32_t kTradeItem = 74;
constexpr int32_t kTradeHoldImage = 12;
constexpr int32_t kDieHoldImage = 17;
constexpr int32_t kFollowUpDepth = 4;
constexpr int32_t kIconAnimSpeed = 3;

// The greed's trade: the spoils container holds three random drops and item 74, its slot
// buttons line up under the offer, and in gamepad mode the leftmost takes the cursor.
void OpenTrade(ksl::Context& ksl) {
  ksl.global[v_g_greed_trading] = true;
  ksl.global[v_g_paused] = false;
  ksl.Call(ksl_Script_inv_init, kSpoils);
  for (int32_t i = 0; i < kTradeDrops; ++i) {
    ksl.Call(ksl_Script_inv_push, kSpoils, ksl.Call(ksl_Script_generate_item_drop, -4));
  }
  ksl.Call(ksl_Script_inv_push, kSpoils, kTradeItem);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(kSpoils)) return;
    const Value type = ksl.self[v_type].Get();
    const Value left = type < Value(3) ? Value(66) : Value(145);
    ksl.self[v_x] = left + Value(160) + type * ksl.global[v_g_inv_xstep].Get();
    ksl.self[v_y] = 136;
  });
  ksl.self[v_anim_speed] = 0;
  ksl.self[v_last_frame] = kTradeHoldImage;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  Value bound = 10000000000.0;
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(kSpoils) || !(ksl.self[v_x].Get() < bound)) return;
    bound = ksl.self[v_x].Get();
    const Value button = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = button; });
  });
}

// The next effect of the queue at this effect's place; the queue goes with it unless emptied.
void HandOver(ksl::Context& ksl, const Value& queue) {
  const Value sprite = ksl.Call(f_ds_queue_dequeue, queue);
  const Value speed = ksl.Call(f_ds_queue_dequeue, queue);
  const Value x = ksl.self[v_x].Get();
  const Value y = ksl.self[v_y].Get();
  const Value next = ksl.Call(ksl_Script_vfx_create, x, y, sprite, speed);
  if (ksl.Call(f_ds_queue_empty, queue).Truth()) {
    ksl.Call(f_ds_queue_destroy, queue);
  } else {
    ksl.With(next, [&] { ksl.self[v_vfx_stack] = queue; });
    const Value stat = ksl.self[v_vfx_stat].Get();
    if (stat != Value(-1)) {
      const bool debuff = ksl.Call(f_string_pos, "debuff", ksl.Call(f_sprite_get_name, sprite)) > Value(0);
      const Value icon = Value("spr_") + Value(debuff ? "debuff" : "buff") + Value("_") + ksl.Call(f_string, stat);
      ksl.Call(ksl_Script_vfx_create, x, y, ksl.Call(f_asset_get_index, icon), kIconAnimSpeed);
    }
  }
  const Value scale = ksl.self[v_image_xscale].Get();
  ksl.With(next, [&] {
    ksl.self[v_depth] = kFollowUpDepth;
    ksl.self[v_image_xscale] = scale;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_fx, Step, 0) {
  const Value sprite = ksl.self[v_sprite_index].Get();
  if (sprite == Value(kSprLeftover)) return;
  const Value length = ksl.Call(f_sprite_get_number, sprite) * ksl.self[v_anim_speed].Get();
  if (ksl.self[v_anim_speed].Get() != Value(0)) {
    ksl.self[v_frame] += 1;
    if (ksl.self[v_frame].Get() >= length) {
      ksl.Call(f_instance_destroy);
      ksl.self[v_frame] = -1;
    }
  }
  if (sprite == Value(kSprTradeOffer) &&
      ksl.self[v_frame].Get() == Value(kTradeHoldImage) * ksl.self[v_anim_speed].Get()) {
    OpenTrade(ksl);
  }
  const Value queue = ksl.self[v_vfx_stack].Get();
  if (ksl.self[v_anim_speed].Get() != Value(0) && ksl.self[v_frame].Get() == length - Value(1) &&
      queue != Value(-1)) {
    HandOver(ksl, queue);
  }
  if (ksl.self[v_is_dice_VFX].Get().Truth() && !ksl.self[v_from_tempt].Get().Truth() &&
      !ksl.global[v_draft].Get().Truth() && ksl.self[v_anim_speed].Get() != Value(0) &&
      ksl.self[v_frame].Get() == Value(kDieHoldImage) * ksl.self[v_anim_speed].Get() &&
      ksl.self[v_last_frame].Get() == Value(0)) {
    ksl.self[v_last_frame] = kDieHoldImage;
    ksl.self[v_anim_speed] = 0;
  }
}
