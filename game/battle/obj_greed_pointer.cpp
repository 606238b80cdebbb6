// obj_greed_pointer: the greed character's hand, sliding one inventory slot to the right every
// ten Steps along the pick curve; the attack resolution sends it back to the gem slot.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(depth);
KV_VARIABLE(image_speed);
KV_VARIABLE(spd);
KV_VARIABLE(time);
KV_VARIABLE(frame);
KV_VARIABLE(payoff);
KV_VARIABLE(start_x);
KV_VARIABLE(target_x);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_nearest);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(floor);

using ksl::Value;

namespace {
using namespace assets;
constexpr int32_t kHandSprite = 378;
}  // namespace

KV_OBJECT_EVENT(obj_greed_pointer, Create, 0) {
  auto& s = ksl.self;
  s[v_depth] = -100;
  s[v_image_speed] = 0;
  s[v_spd] = 0.1;
  ksl.Call(f_event_user, 0);
  s[v_time] = ksl::Value(0) - s[v_spd].Get();  // the first slide starts one Step late
  s[v_frame] = 0;
  s[v_payoff] = false;
}

KV_OBJECT_EVENT(obj_greed_pointer, Step, 0) {
  auto& s = ksl.self;
  s[v_time] += s[v_spd].Get();
  const Value along = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_time].Get());
  s[v_x] = s[v_start_x].Get() + (s[v_target_x].Get() - s[v_start_x].Get()) * along;
  if (s[v_time].Get() >= Value(1)) ksl.Call(f_event_user, 0);
}

// User event 0: the next slot to the right (past the row's end, the one under the hand).
KV_OBJECT_EVENT(obj_greed_pointer, Other, 10) {
  auto& s = ksl.self;
  s[v_time] = 0;
  const Value next =
      ksl.Call(f_instance_nearest, s[v_x].Get() + ksl.global[v_g_inv_xstep].Get(), s[v_y].Get(), kObjInvBtn);
  Value x = s[v_x].Get();
  ksl.With(next, [&] { x = ksl.self[v_x].Get(); });
  s[v_target_x] = x;
  s[v_start_x] = s[v_x].Get();
}

KV_OBJECT_EVENT(obj_greed_pointer, Draw, 0) {
  auto& s = ksl.self;
  ksl.Call(f_draw_sprite, kHandSprite, ksl.Call(f_floor, s[v_frame].Get() / Value(5)), s[v_x].Get(), s[v_y].Get());
  s[v_frame] += 1;
}
