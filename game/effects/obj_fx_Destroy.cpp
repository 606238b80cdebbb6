// obj_fx, Destroy: a flying die becomes a die of its side's nest (dice of the four stat colours go
// to their own nest, others by their place in their group), flying on from where the effect was;
// on the enemy's side it lands one die step further right for each die that came the same way.
// The item-break effect removes its item now.
#include "game/effects/SceneOffset.h"

KV_GLOBAL(g_die_xstep);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(player);
KV_VARIABLE(secondary);
KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_VARIABLE(from_buff);
KV_VARIABLE(init);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(inv_alignment);
KV_VARIABLE(inv_type);
KV_VARIABLE(consumed);
KV_FUNCTION(real);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(die_init);
KV_DECLARE_SCRIPT(inv_delete);

using ksl::Value;
using namespace effects;

namespace {

constexpr int32_t kStatColours = 4;  // colours 0-3 are the nests' own stats
constexpr int32_t kDieAboveEffect = 47;

void BecomeDie(ksl::Context& ksl) {
  const Offset offset = SceneOffset(ksl, true);
  const Value side = ksl.self[v_player].Get();
  const Value colour = ksl.self[v_color].Get();
  const Value value = ksl.self[v_value].Get();
  const Value nest = colour < Value(kStatColours) ? colour : ksl.Call(f_real, ksl.self[v_secondary].Get());
  Value shift = 0;
  if (side == Value(kEnemy)) {
    const Value step = ksl.global[v_g_die_xstep].Get();
    ksl.With(kObjDie, [&] {
      if (ksl.self[v_from_buff].Get().Truth() && ksl.self[v_nest].Get() == nest &&
          ksl.self[v_alignment].Get() == side) {
        shift += step;
      }
    });
  }
  const Value die = ksl.Call(ksl_Script_instance_create, ksl.self[v_x] - offset.x,
                             ksl.self[v_y] - Value(kDieAboveEffect) - offset.y, kObjDie);
  ksl.With(die, [&] {
    ksl.self[v_color] = colour;
    ksl.self[v_value] = value;
    ksl.Call(ksl_Script_die_init, nest, side);
    ksl.self[v_start_x] = ksl.self[v_x].Get();
    ksl.self[v_start_y] = ksl.self[v_y].Get();
    ksl.self[v_target_x] = ksl.self[v_xnest] + shift;
    ksl.self[v_target_y] = ksl.self[v_ynest].Get();
    ksl.self[v_AI_anim] = ksl.self[v_AI_anim_speed].Get();
    ksl.self[v_from_buff] = true;
    ksl.self[v_init] = false;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_fx, Destroy, 0) {
  if (ksl.self[v_is_dice_VFX].Get().Truth()) BecomeDie(ksl);
  if (ksl.self[v_sprite_index].Get() == Value(kSprItemBreak)) {
    ksl.Call(ksl_Script_inv_delete, ksl.self[v_inv_alignment].Get(), ksl.self[v_inv_type].Get());
    ksl.With(kObjInvBtn, [&] { ksl.self[v_consumed] = false; });
  }
}
