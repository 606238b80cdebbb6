// oPart_Template1: the family's template burst. A spray of small sparks with a spark and a glow on
// the point, then three steps later ten big particles into each of the two systems.
#include "game/effects/Burst.h"

// Create fills four preset slots and calls ArmBurst; Alarm 1 emits the opening spray and arms
// Alarm 2, which emits the big particles and arms nothing further. The delay between the two
// stages is set in Alarm 1, so the second stage cannot run unless the first has.
KV_VARIABLE(DEFAULT);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(alarm);

using namespace effects;

KV_OBJECT_EVENT(oPart_Template1, Create, 0) {
  const BurstUnits u = BurstWorkingUnits();
  const double L = u.L, s = u.s, f = u.f;
  static const ksl::Name* const kSlots[] = {&v_DEFAULT, &v_DEFAULT_SMALL, &v_DEFAULT_HITSPARK, &v_DEFAULT_GLOW};
  // Small sparks start at 25 * f to 40 * f and lose 2.5 a step, so with f at 1 they would stop
  // after 10 to 16 steps, unless their life ends sooner.
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT, .alpha = {1, 1, 0}, .additive = false,
       .speed = {11 * f, 19 * f, -0.77, 0.05}, .direction = {0, 360, 0, 10}, .gravity = {0.4, 90},
       .sprite = kSprBurstChunk, .scale = s, .size = {1, 2, -0.05, 0.33}, .life = {0.3 * L, 0.5 * L}},
      {.slot = &v_DEFAULT_SMALL,
       .speed = {25 * f, 40 * f, -2.5, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstSmall, .scale = s, .size = {1.5, 2, -0.1, 0}, .life = {0.33 * L, 0.66 * L}},
      {.slot = &v_DEFAULT_HITSPARK,
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstHitspark, .scale = s, .size = {2, 2.5, 0, 0}, .life = {5, 5}},
      {.slot = &v_DEFAULT_GLOW, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstSoftGlow, .scale = s, .size = {2.5, 2.5, 0.1, 0}, .life = {5, 5}},
  };
  BuildBurst(ksl, kSlots, presets);
  ArmBurst(ksl, u, 1);
}

KV_OBJECT_EVENT(oPart_Template1, Alarm, 1) {
  Emit(ksl, v_DEFAULT_SMALL, 7, 90, 360);
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  ksl.self[v_alarm][2] = 3;
}

KV_OBJECT_EVENT(oPart_Template1, Alarm, 2) {
  // A zero offset keeps both volleys on the point itself. The calls differ only in the last
  // argument, which picks the system, so twenty particles appear in all.
  const ksl::Value o = 0;
  Emit(ksl, v_DEFAULT, 10, 90, 360, o, 0, 0);
  Emit(ksl, v_DEFAULT, 10, 90, 360, o, 0, 1);
}

KV_OBJECT_EVENT(oPart_Template1, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Template1, CleanUp, 0) { CleanUpBurst(ksl); }
