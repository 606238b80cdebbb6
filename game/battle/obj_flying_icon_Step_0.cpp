// obj_flying_icon, Step: the visible icon moves along its curve from its start to its target;
// on arrival the voracity icon strikes its die, the gem icon wears the gem, and an item's icon
// makes its item effect and stays 21 more steps; any other icon goes at once.
#include "game/battle/FlyingIcon.h"

KV_VARIABLE(visible);
KV_VARIABLE(curve);
KV_VARIABLE(time);
KV_VARIABLE(spd);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(voracity_target_id);
KV_VARIABLE(alarm);
KV_VARIABLE(item);
KV_VARIABLE(item_vfx);
KV_VARIABLE(inv_alignment);
KV_VARIABLE(inv_type);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(decrease_gem_dur);

using ksl::Value;

namespace {

constexpr int32_t kVoracityIcon = 599;
constexpr int32_t kVoracityStrike = 763;
constexpr int32_t kVoracitySound = 136;
constexpr int32_t kGemIcon = 50;
constexpr int32_t kItemEffect = 970;
constexpr int32_t kItemStays = 21;

void Arrive(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value sprite = s[v_sprite_index].Get();
  if (sprite == Value(kVoracityIcon)) {
    ksl.Call(ksl_Script_vfx_create, s[v_x].Get(), s[v_y].Get(), kVoracityStrike, 3);
    ksl.Call(ksl_Script_sound_play, kVoracitySound);
    ksl.With(s[v_voracity_target_id].Get(), [&] { ksl.self[v_alarm][6] = 6; });
  }
  if (sprite == Value(kGemIcon)) ksl.Call(ksl_Script_decrease_gem_dur);
  if (!s[v_item].Get().Truth()) {
    ksl.Call(f_instance_destroy);
    return;
  }
  if (s[v_item_vfx].Get().Truth()) return;
  const Value effect = ksl.Call(ksl_Script_vfx_create, s[v_x] - Value(3), s[v_y] - Value(2), kItemEffect, 3);
  const battle::ItemSlot item = battle::IconItemSlot(ksl);
  ksl.With(effect, [&] {
    ksl.self[v_inv_alignment] = item.container;
    ksl.self[v_inv_type] = item.slot;
  });
  s[v_item_vfx] = true;
  s[v_alarm][1] = kItemStays;
}

}  // namespace

KV_OBJECT_EVENT(obj_flying_icon, Step, 0) {
  auto& s = ksl.self;
  if (!s[v_visible].Get().Truth()) return;
  const Value t = ksl.Call(f_animcurve_channel_evaluate, s[v_curve].Get(), s[v_time].Get());
  s[v_x] = s[v_xstart] + (s[v_target_x] - s[v_xstart]) * t;
  s[v_y] = s[v_ystart] + (s[v_target_y] - s[v_ystart]) * t;
  s[v_time] += s[v_spd].Get();
  if (s[v_time].Get() >= Value(1)) Arrive(ksl);
}
