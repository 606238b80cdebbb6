// The burst members' common Create, bursts, end and Clean Up.
#include "game/effects/Burst.h"

KV_VARIABLE(type_count);
KV_VARIABLE(partType);
KV_VARIABLE(partSys);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alarm);
KV_VARIABLE(hitspark_count);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_GLOW);
KV_GLOBAL(partSystem);
KV_FUNCTION(random);
KV_FUNCTION(choose);
KV_VARIABLE(room_speed);
KV_FUNCTION(part_type_create);
KV_FUNCTION(part_type_exists);
KV_FUNCTION(part_type_destroy);
KV_FUNCTION(part_type_blend);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(PART_TEMP_SPRITE);
KV_DECLARE_SCRIPT(PART_TEMP_COLOR);
KV_DECLARE_SCRIPT(PART_TEMP_MOTION);
KV_DECLARE_SCRIPT(PART_TEMP_LIFE);
KV_DECLARE_SCRIPT(part_local_burst);

namespace effects {

namespace {
constexpr double kLifeUnitSeconds = 1.2;
}  // namespace

BurstUnits BurstWorkingUnits() {
  return {ksl::BuiltInVariable(v_room_speed).Real() * kLifeUnitSeconds};
}

// The counter doubles as the next free slot number: three slots get 0, 1 and 2 and leave
// `type_count` at 3, which CleanUpBurst later uses as its loop bound. Types are created for every
// slot before any is configured, so presets may come in another order than the slots.
void BuildBurst(ksl::Context& ksl, std::span<const ksl::Name* const> slots, std::span<const ParticlePreset> presets) {
  auto& s = ksl.self;
  s[v_type_count] = 0;
  for (const ksl::Name* slot : slots) {
    s[*slot] = s[v_type_count].Get();
    s[v_type_count] += 1;
  }
  const int32_t count = s[v_type_count].Get().Int();
  for (int32_t i = 0; i < count; ++i) s[v_partType][i] = ksl.Call(f_part_type_create);
  // Only the handles are copied; the systems stay shared, so Clean Up leaves them alone.
  for (int32_t i = 0; i < 2; ++i) s[v_partSys][i] = ksl.global[v_partSystem][i].Get();
  for (const ParticlePreset& p : presets) {
    const int32_t t = s[*p.slot].Get().Int();
    // Each settings script's answer is written back through this reference, and the next call
    // reads it from there.
    auto type = s[v_partType][t];
    type = ksl.Call(ksl_Script_PART_TEMP_SPRITE, type.Get(), p.sprite, p.animate, p.stretch, p.random, p.scale, p.scale,
                    p.size[0], p.size[1], p.size[2], p.size[3]);
    type = ksl.Call(ksl_Script_PART_TEMP_COLOR, type.Get(), p.additive, p.alpha[0], p.alpha[1], p.alpha[2],
                    double(p.colour[0]), double(p.colour[1]), double(p.colour[2]));
    type = ksl.Call(ksl_Script_PART_TEMP_MOTION, type.Get(), p.speed[0], p.speed[1], p.speed[2], p.speed[3],
                    p.direction[0], p.direction[1], p.direction[2], p.direction[3], p.orientation[0],
                    p.orientation[1], p.orientation[2], p.orientation[3], p.relative, p.gravity[0], p.gravity[1]);
    type = ksl.Call(ksl_Script_PART_TEMP_LIFE, type.Get(), 0, 0, 0, 0, p.life[0], p.life[1]);
    // Has to follow the colour script, which is passed `additive`, so that normal blending is the
    // setting that remains.
    if (p.normalAfter) ksl.Call(f_part_type_blend, type.Get(), false);
  }
}

void ArmBurst(ksl::Context& ksl, const BurstUnits& units, double lifetime) {
  ksl.self[v_alarm][0] = lifetime * units.L;
  ksl.self[v_alarm][1] = 1;
}

// Looks up the type in two steps, preset variable to slot number to `partType` entry, so
// BuildBurst must have run on this instance first.
void Emit(ksl::Context& ksl, const ksl::Name& preset, const ksl::Value& count, double direction, double spread,
          const ksl::Value& dx, const ksl::Value& dy, int32_t system) {
  auto& s = ksl.self;
  const ksl::Value type = s[v_partType][s[preset].Get().Int()].Get();
  ksl.Call(ksl_Script_part_local_burst, s[v_partSys][system].Get(), type, s[v_x] + dx, s[v_y] + dy, count, direction,
           spread);
}

// Re-arms its own alarm until the count runs out: from 2, two calls emit and the third returns
// without setting Alarm 4, which ends the chain.
void RepeatHitspark(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_hitspark_count].Get() <= ksl::Value(0)) return;
  const ksl::Value sign = ksl.Call(f_choose, -1, 1);
  // One offset serves both x and y, less than 12 pixels either way, which keeps the point on the
  // diagonal.
  const ksl::Value o = ksl.Call(f_random, 12) * sign;
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0, o, o);
  s[v_hitspark_count] -= 1;
  // The 6 is listed twice, so it comes up half the time, 4 and 10 a quarter each.
  s[v_alarm][4] = ksl.Call(f_choose, 4, 10, 6, 6);
  Emit(ksl, v_DEFAULT_SMALL, ksl.Call(f_choose, 1, 2), 90, 360, o, o);
}

void SparksAndGlow(ksl::Context& ksl) {
  constexpr int32_t kSecondBeat = 12;
  Emit(ksl, v_DEFAULT_SMALL, 7, 90, 360);
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  ksl.self[v_alarm][2] = kSecondBeat;
}

// Destroying the instance also raises its Clean Up event, where the types are freed.
void EndBurst(ksl::Context& ksl) { ksl.Call(f_instance_destroy); }

void CleanUpBurst(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t count = s[v_type_count].Get().Int();
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value type = s[v_partType][i].Get();
    if (ksl.Call(f_part_type_exists, type).Truth()) ksl.Call(f_part_type_destroy, type);
  }
}

}  // namespace effects
