// The battle's shared particle systems and cached types, freed where they are still live.
#include "game/effects/ParticleController.h"

KV_GLOBAL(partSystem);
KV_GLOBAL(partType);
KV_FUNCTION(is_array);
KV_FUNCTION(array_length);
KV_FUNCTION(part_system_exists);
KV_FUNCTION(part_system_destroy);
KV_FUNCTION(part_type_exists);
KV_FUNCTION(part_type_destroy);

namespace effects {

namespace {
void FreeEach(ksl::Context& ksl, const ksl::Name& global, const ksl::Name& exists, const ksl::Name& destroy) {
  const ksl::Value list = ksl.global[global].Get();
  // The global may hold something other than an array, which has no entries to free.
  if (!ksl.Call(f_is_array, list).Truth()) return;
  const int32_t count = ksl.Call(f_array_length, list).Int();
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value index = ksl.global[global][i].Get();
    // Destroyed entries keep their old index in the array, so this test is what lets a later call
    // pass over them. Code that reuses an entry has to test it the same way.
    if (ksl.Call(exists, index).Truth()) ksl.Call(destroy, index);
  }
}
}  // namespace

void FreeSharedParticles(ksl::Context& ksl) {
  // Both arrays go through the same walk, each with its own pair of built-ins.
  FreeEach(ksl, v_partSystem, f_part_system_exists, f_part_system_destroy);
  FreeEach(ksl, v_partType, f_part_type_exists, f_part_type_destroy);
}

}  // namespace effects
