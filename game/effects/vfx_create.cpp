// vfx_create(x, y, sprite, anim_speed, [xscale = 1]): a one-shot effect (obj_fx) playing the sprite
// at anim_speed steps per image; a still one (speed 0) is drawn from its first step and stays.
#include "game/effects/Effects.h"

KV_GLOBAL(vfx_create);
KV_VARIABLE(sprite_index);
KV_VARIABLE(anim_speed);
KV_VARIABLE(frame);
KV_VARIABLE(image_xscale);

KV_DECLARE_SCRIPT(instance_create);

KV_SCRIPT(vfx_create) {
  const ksl::Value scale = effects::Optional(args, 4, 1);
  const ksl::Value effect = ksl.Call(ksl_Script_instance_create, args[0], args[1], effects::kObjFx);
  ksl.With(effect, [&] {
    ksl.self[v_sprite_index] = args[2];
    ksl.self[v_anim_speed] = args[3];
    if (args[3] == ksl::Value(0)) ksl.self[v_frame] = 1;
    ksl.self[v_image_xscale] = scale;
  });
  return effect;
}

KV_GLOBAL_SCRIPT(vfx_create) {
  ksl.self[v_vfx_create] = ksl.Method(ksl_Script_vfx_create, ksl.self.Object());
  return ksl::Value();
}
