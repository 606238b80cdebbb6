// The TEMP particle scripts: each sets one group of properties on a particle type its caller owns
// and gives the type back, so the caller writes `partType[slot] = PART_TEMP_COLOR(partType[slot], ...)`.
// The built-ins ignore a type that is not live, so the result is then the argument unchanged.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(PART_TEMP_MOTION);
KV_GLOBAL(PART_TEMP_SPRITE);
KV_GLOBAL(PART_TEMP_COLOR);
KV_GLOBAL(PART_TEMP_LIFE);
KV_FUNCTION(part_type_speed);
KV_FUNCTION(part_type_direction);
KV_FUNCTION(part_type_orientation);
KV_FUNCTION(part_type_gravity);
KV_FUNCTION(part_type_sprite);
KV_FUNCTION(part_type_scale);
KV_FUNCTION(part_type_size);
KV_FUNCTION(part_type_blend);
KV_FUNCTION(part_type_alpha3);
KV_FUNCTION(part_type_color3);
KV_FUNCTION(part_type_step);
KV_FUNCTION(part_type_death);
KV_FUNCTION(part_type_life);

// (type, speed ×4, direction ×4, orientation ×5, gravity ×2)
KV_SCRIPT(PART_TEMP_MOTION) {
  const ksl::Value& type = args[0];
  ksl.Call(f_part_type_speed, type, args[1], args[2], args[3], args[4]);
  ksl.Call(f_part_type_direction, type, args[5], args[6], args[7], args[8]);
  ksl.Call(f_part_type_orientation, type, args[9], args[10], args[11], args[12], args[13]);
  ksl.Call(f_part_type_gravity, type, args[14], args[15]);
  return type;
}

// (type, sprite, animate, stretch, random, x scale, y scale, size ×4)
KV_SCRIPT(PART_TEMP_SPRITE) {
  const ksl::Value& type = args[0];
  ksl.Call(f_part_type_sprite, type, args[1], args[2], args[3], args[4]);
  ksl.Call(f_part_type_scale, type, args[5], args[6]);
  ksl.Call(f_part_type_size, type, args[7], args[8], args[9], args[10]);
  return type;
}

// (type, additive, alpha ×3, colour ×3)
KV_SCRIPT(PART_TEMP_COLOR) {
  const ksl::Value& type = args[0];
  ksl.Call(f_part_type_blend, type, args[1]);
  ksl.Call(f_part_type_alpha3, type, args[2], args[3], args[4]);
  ksl.Call(f_part_type_color3, type, args[5], args[6], args[7]);
  return type;
}

// (type, step number, step type, death number, death type, life min, life max)
KV_SCRIPT(PART_TEMP_LIFE) {
  const ksl::Value& type = args[0];
  ksl.Call(f_part_type_step, type, args[1], args[2]);
  ksl.Call(f_part_type_death, type, args[3], args[4]);
  ksl.Call(f_part_type_life, type, args[5], args[6]);
  return type;
}

KV_GLOBAL_SCRIPT(PART_TEMP_MOTION) {
  ksl.self[v_PART_TEMP_MOTION] = ksl.Method(ksl_Script_PART_TEMP_MOTION, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_TEMP_SPRITE) {
  ksl.self[v_PART_TEMP_SPRITE] = ksl.Method(ksl_Script_PART_TEMP_SPRITE, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_TEMP_COLOR) {
  ksl.self[v_PART_TEMP_COLOR] = ksl.Method(ksl_Script_PART_TEMP_COLOR, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_TEMP_LIFE) {
  ksl.self[v_PART_TEMP_LIFE] = ksl.Method(ksl_Script_PART_TEMP_LIFE, ksl.self.Object());
  return ksl::Value();
}
