// The burst helpers: aim a particle type into the cone `direction` ± `spread` / 2 (increment and
// wiggle reset to 0), then emit `count` particles of it at (x, y); the new particles take their
// start direction from the cone, and the cone stays on the type.
#include "game/effects/ParticleSettings.h"

KV_GLOBAL(part_local_burst);
KV_GLOBAL(part_burst);
KV_GLOBAL(partSystem);
KV_GLOBAL(partType);
KV_FUNCTION(part_type_direction);
KV_FUNCTION(part_particles_create);

namespace {
ksl::Value Burst(ksl::Context& ksl, const ksl::Value& system, const ksl::Value& type, const ksl::Arguments& args) {
  const ksl::Value half = args[6] / ksl::Value(2);
  const ksl::Value& direction = args[5];
  ksl.Call(f_part_type_direction, type, direction - half, direction + half, 0, 0);
  ksl.Call(f_part_particles_create, system, args[2], args[3], type, args[4]);
  return ksl::Value();
}
}  // namespace

// (system, type, x, y, count, direction, spread)
KV_SCRIPT(part_local_burst) { return Burst(ksl, args[0], args[1], args); }

// (system slot, cache index, x, y, count, direction, spread): the shared systems and cached types.
KV_SCRIPT(part_burst) {
  const ksl::Value system = ksl.global[v_partSystem][args[0].Int()].Get();
  const ksl::Value type = ksl.global[v_partType][args[1].Int()].Get();
  return Burst(ksl, system, type, args);
}

KV_GLOBAL_SCRIPT(part_local_burst) {
  ksl.self[v_part_local_burst] = ksl.Method(ksl_Script_part_local_burst, ksl.self.Object());
  return ksl::Value();
}
KV_GLOBAL_SCRIPT(part_burst) {
  ksl.self[v_part_burst] = ksl.Method(ksl_Script_part_burst, ksl.self.Object());
  return ksl::Value();
}
