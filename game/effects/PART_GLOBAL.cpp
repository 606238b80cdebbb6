// The GLOBAL particle scripts: each records one group of values in the caller's settings-table
// arrays (written in place: the caller's own arrays, entry `index` grown as needed), makes sure
// the cached type `partType[index]` is live, and applies the values to it. The game calls none of
// them; they complete the particle library beside the TEMP scripts.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(PART_GLOBAL_MOTION);
KV_GLOBAL(PART_GLOBAL_SPRITE);
KV_GLOBAL(PART_GLOBAL_COLOR);
KV_GLOBAL(PART_GLOBAL_LIFE);
KV_GLOBAL(partType);
KV_FUNCTION(part_type_exists);
KV_FUNCTION(part_type_create);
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

namespace {

// A group of the call: the settings array at argument `array`, `count` values from argument `first`.
struct Group {
  int32_t array, first, count;
};

template <size_t N>
void Record(const ksl::Arguments& args, const Group (&groups)[N]) {
  const int32_t index = args[0].Int();
  for (const Group& g : groups) {
    for (int32_t j = 0; j < g.count; ++j) ksl::ArraySetInPlace2D(args.Raw()[g.array], index, j, args[g.first + j].Raw());
  }
}

// The cached type of the index, replaced by a new one when it is not live.
void EnsureCachedType(ksl::Context& ksl, int32_t index) {
  if (!ksl.Call(f_part_type_exists, ksl.global[v_partType][index].Get()).Truth()) {
    ksl.global[v_partType][index] = ksl.Call(f_part_type_create);
  }
}
ksl::Value Cached(ksl::Context& ksl, int32_t index) { return ksl.global[v_partType][index].Get(); }

}  // namespace

// (index, speed array, direction array, orientation array, gravity array, speed ×4, direction ×4,
//  orientation ×5, gravity ×2)
KV_SCRIPT(PART_GLOBAL_MOTION) {
  const int32_t i = args[0].Int();
  Record(args, {{1, 5, 4}, {2, 9, 4}, {3, 13, 5}, {4, 18, 2}});
  EnsureCachedType(ksl, i);
  ksl.Call(f_part_type_speed, Cached(ksl, i), args[5], args[6], args[7], args[8]);
  ksl.Call(f_part_type_direction, Cached(ksl, i), args[9], args[10], args[11], args[12]);
  ksl.Call(f_part_type_orientation, Cached(ksl, i), args[13], args[14], args[15], args[16], args[17]);
  ksl.Call(f_part_type_gravity, Cached(ksl, i), args[18], args[19]);
  return ksl::Value();
}

// (index, sprite array, scale array, size array, sprite ×4, scale ×2, size ×4)
KV_SCRIPT(PART_GLOBAL_SPRITE) {
  const int32_t i = args[0].Int();
  Record(args, {{1, 4, 4}, {2, 8, 2}, {3, 10, 4}});
  EnsureCachedType(ksl, i);
  ksl.Call(f_part_type_sprite, Cached(ksl, i), args[4], args[5], args[6], args[7]);
  ksl.Call(f_part_type_scale, Cached(ksl, i), args[8], args[9]);
  ksl.Call(f_part_type_size, Cached(ksl, i), args[10], args[11], args[12], args[13]);
  return ksl::Value();
}

// (index, blend array, alpha array, colour array, additive, alpha ×3, colour ×3)
KV_SCRIPT(PART_GLOBAL_COLOR) {
  const int32_t i = args[0].Int();
  ksl::ArraySetInPlace(args.Raw()[1], i, args[4].Raw());
  Record(args, {{2, 5, 3}, {3, 8, 3}});
  EnsureCachedType(ksl, i);
  ksl.Call(f_part_type_blend, Cached(ksl, i), args[4]);
  ksl.Call(f_part_type_alpha3, Cached(ksl, i), args[5], args[6], args[7]);
  ksl.Call(f_part_type_color3, Cached(ksl, i), args[8], args[9], args[10]);
  return ksl::Value();
}

// (index, step array, death array, life array, step ×2, death ×2, life ×2)
KV_SCRIPT(PART_GLOBAL_LIFE) {
  const int32_t i = args[0].Int();
  Record(args, {{1, 4, 2}, {2, 6, 2}, {3, 8, 2}});
  EnsureCachedType(ksl, i);
  ksl.Call(f_part_type_step, Cached(ksl, i), args[4], args[5]);
  ksl.Call(f_part_type_death, Cached(ksl, i), args[6], args[7]);
  ksl.Call(f_part_type_life, Cached(ksl, i), args[8], args[9]);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(PART_GLOBAL_MOTION) {
  ksl.self[v_PART_GLOBAL_MOTION] = ksl.Method(ksl_Script_PART_GLOBAL_MOTION, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_GLOBAL_SPRITE) {
  ksl.self[v_PART_GLOBAL_SPRITE] = ksl.Method(ksl_Script_PART_GLOBAL_SPRITE, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_GLOBAL_COLOR) {
  ksl.self[v_PART_GLOBAL_COLOR] = ksl.Method(ksl_Script_PART_GLOBAL_COLOR, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(PART_GLOBAL_LIFE) {
  ksl.self[v_PART_GLOBAL_LIFE] = ksl.Method(ksl_Script_PART_GLOBAL_LIFE, ksl.self.Object());
  return ksl::Value();
}
