// oPart_Pierce: a glow and a yellow spark on the point, particles thrown to the left and right, a
// level spark, then small sparks with a second volley aimed right, and a second level spark.
// The instance itself is never drawn.
#include "game/effects/Burst.h"

KV_VARIABLE(DEFAULT);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_HITSPARK_HOR);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(alarm);
KV_FUNCTION(irandom_range);

using namespace effects;

KV_OBJECT_EVENT(oPart_Pierce, Create, 0) {
  const BurstUnits u = BurstWorkingUnits();
  const double L = u.L, s = u.s, f = u.f;
  static const ksl::Name* const kSlots[] = {&v_DEFAULT, &v_DEFAULT_SMALL, &v_DEFAULT_HITSPARK, &v_DEFAULT_HITSPARK_HOR,
                                            &v_DEFAULT_GLOW};
  // Configured in this order: the level spark before the round one.
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT, .additive = false,
       .speed = {11 * f, 13 * f, -0.6, 0.05}, .gravity = {0, 90},
       .sprite = kSprBurstDebris, .scale = s, .size = {1, 2, -0.05, 0}, .life = {0.3 * L, 0.4 * L}},
      {.slot = &v_DEFAULT_SMALL,
       .speed = {25 * f, 40 * f, -1.5, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstSmall, .scale = s, .size = {1.5, 2, -0.1, 0}, .life = {0.33 * L, 0.66 * L}},
      {.slot = &v_DEFAULT_HITSPARK_HOR, .colour = {kYellow, kYellow, kYellow},
       .direction = {0, 0, 0, 0}, .relative = false,
       .sprite = kSprBurstLevelSpark, .scale = s, .size = {2, 2, 0, 0}, .life = {15, 15}, .normalAfter = true},
      {.slot = &v_DEFAULT_HITSPARK, .colour = {kYellow, kYellow, kYellow},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstHitspark, .scale = s, .size = {1.5, 1.5, 0, 0}, .life = {5, 5}, .normalAfter = true},
      {.slot = &v_DEFAULT_GLOW, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {2.5, 2.5, 0.1, 0}, .life = {5, 5}},
  };
  BuildBurst(ksl, kSlots, presets);
  ArmBurst(ksl, u, 1);
}

KV_OBJECT_EVENT(oPart_Pierce, Alarm, 1) {
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  const ksl::Value q = ksl.Call(f_irandom_range, -12, 12);
  Emit(ksl, v_DEFAULT, 6, 0, 90, q);
  Emit(ksl, v_DEFAULT, 6, 180, 90, q);
  ksl.self[v_alarm][2] = 16;
  ksl.self[v_alarm][3] = 6;
}

KV_OBJECT_EVENT(oPart_Pierce, Alarm, 2) {
  Emit(ksl, v_DEFAULT_SMALL, 10, 0, 360);
  const ksl::Value q = ksl.Call(f_irandom_range, -12, 12);
  Emit(ksl, v_DEFAULT, 8, 0, 120, q);
  Emit(ksl, v_DEFAULT, 4, 0, 30, q);
  ksl.self[v_alarm][3] = 6;
}

KV_OBJECT_EVENT(oPart_Pierce, Alarm, 3) { Emit(ksl, v_DEFAULT_HITSPARK_HOR, 1, 0, 0); }

// Draws nothing: the burst is its particles.
KV_OBJECT_EVENT(oPart_Pierce, Draw, 0) {}

KV_OBJECT_EVENT(oPart_Pierce, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Pierce, CleanUp, 0) { CleanUpBurst(ksl); }
