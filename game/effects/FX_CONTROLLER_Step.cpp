// FX_CONTROLLER, Step: the development switches, then the slow motion: the time scale eases
// towards its settled value and the two particle systems advance by it, by hand. The first
// accumulator takes the scale each step; only in a step in which it passed no whole number does
// the second take it. Every whole number passed advances both systems once, so they always stay
// together and, once the scale is near 0.5, advance in three steps of every four.
#include <cmath>

#include "game/effects/Effects.h"
#include "game/effects/ParticleController.h"

KV_VARIABLE(debug);
KV_VARIABLE(particle_create_delay_timer);
KV_VARIABLE(trigger);
KV_VARIABLE(partTimer);
KV_GLOBAL(TIME);
KV_GLOBAL(TIME_SET);
KV_GLOBAL(partSystem);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(keyboard_key_release);
KV_FUNCTION(lerp);
KV_FUNCTION(part_system_update);

using namespace effects;

namespace {

// Adds `t` to accumulator i; answers how many whole numbers it passed.
int32_t Accumulate(ksl::Context& ksl, int32_t i, const ksl::Value& t) {
  const double before = ksl.self[v_partTimer][i].Get().Real();
  const ksl::Value after = ksl.self[v_partTimer][i].Get() + t;
  ksl.self[v_partTimer][i] = after;
  return int32_t(std::floor(after.Real()) - std::floor(before));
}

void AdvanceSystems(ksl::Context& ksl, int32_t times) {
  for (int32_t n = 0; n < times; ++n) {
    for (int32_t i = 0; i < kParticleSystems; ++i) ksl.Call(f_part_system_update, ksl.global[v_partSystem][i].Get());
  }
}

}  // namespace

KV_OBJECT_EVENT(FX_CONTROLLER, Step, 0) {
  auto& s = ksl.self;
  if (ksl.Call(f_keyboard_check_pressed, kKeyEnd).Truth()) s[v_debug] = !s[v_debug].Get().Truth();
  if (s[v_debug].Get().Truth()) {
    if (!ksl.Call(f_keyboard_check_pressed, kKeyOne).Truth()) ksl.Call(f_keyboard_key_release, kKeyTwo);
    if (s[v_particle_create_delay_timer].Get() > ksl::Value(0)) {
      s[v_particle_create_delay_timer] -= 1;
    } else if (s[v_trigger].Get().Truth()) {
      s[v_trigger] = false;
    }
  }

  ksl.global[v_TIME] = ksl.Call(f_lerp, ksl.global[v_TIME].Get(), ksl.global[v_TIME_SET].Get(), kTimeScaleRate);
  const ksl::Value t = ksl.global[v_TIME].Get();
  const int32_t passed = Accumulate(ksl, 0, t);
  AdvanceSystems(ksl, passed > 0 ? passed : Accumulate(ksl, 1, t));
}
