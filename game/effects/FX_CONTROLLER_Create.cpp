// FX_CONTROLLER, Create: no burst chosen yet, the time scale at full speed, and two fresh particle
// systems that only the controller's Step advances, four fresh cached types and slot 0 of the
// settings table. Systems and types an earlier controller left live are freed first, so battles
// do not pile them up.
#include "game/effects/Effects.h"
#include "game/effects/ParticleController.h"
#include "game/effects/ParticleSettings.h"

KV_VARIABLE(debug);
KV_VARIABLE(particle_create_delay_timer);
KV_VARIABLE(particle_object_type);
KV_VARIABLE(particle_smoke);
KV_VARIABLE(particle_climax);
KV_VARIABLE(particle_sprite);
KV_VARIABLE(particle_x);
KV_VARIABLE(particle_y);
KV_VARIABLE(trigger);
KV_VARIABLE(attacker);
KV_VARIABLE(sprite_index);
KV_VARIABLE(partTimer);
KV_GLOBAL(TIME);
KV_GLOBAL(TIME_SET);
KV_GLOBAL(partSystem);
KV_GLOBAL(partType);
KV_FUNCTION(part_system_create);
KV_FUNCTION(part_system_automatic_update);
KV_FUNCTION(part_system_draw_order);
KV_FUNCTION(part_type_create);

using namespace effects;

KV_OBJECT_EVENT(FX_CONTROLLER, Create, 0) {
  auto& s = ksl.self;
  s[v_debug] = true;
  s[v_particle_create_delay_timer] = 0;
  s[v_particle_object_type] = -4;
  s[v_particle_smoke] = false;
  s[v_particle_climax] = 0;
  s[v_particle_sprite] = s[v_sprite_index].Get();
  s[v_particle_x] = 0;
  s[v_particle_y] = 0;
  s[v_trigger] = false;
  s[v_attacker] = -1;

  ksl.global[v_TIME] = kTimeScaleStart;
  FreeSharedParticles(ksl);
  ksl.global[v_TIME_SET] = kTimeScaleSettled;
  for (int32_t i = 0; i < kParticleSystems; ++i) {
    ksl.global[v_partSystem][i] = ksl.Call(f_part_system_create);
    const ksl::Value system = ksl.global[v_partSystem][i].Get();
    ksl.Call(f_part_system_automatic_update, system, false);
    s[v_partTimer][i] = 0;
    ksl.Call(f_part_system_draw_order, system, true);
  }
  for (int32_t i = 0; i < kCachedParticleTypes; ++i) ksl.global[v_partType][i] = ksl.Call(f_part_type_create);
  ksl.Call(ksl_Script_PART_SET_ARRAYS, 0);
}
