// oPart_Drain: eight arrows appear on the point in pairs turned up, right, left and down and stay
// there; 33 steps later streaks fly out every way with a red-to-white spark and a glow.
#include "game/effects/Burst.h"

KV_VARIABLE(DEFAULT_LINES);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(DEFAULT_ARROW_SLOW);
KV_VARIABLE(DEFAULT_ARROW);
KV_VARIABLE(alarm);
KV_FUNCTION(irandom_range);

using namespace effects;

KV_OBJECT_EVENT(oPart_Drain, Create, 0) {
  BurstUnits u = BurstWorkingUnits();
  u.s = 1;
  const double L = u.L, s = u.s, f = u.f;
  // The fifth preset, the quick arrows, serves only the Alarm 3 that no event arms.
  static const ksl::Name* const kSlots[] = {&v_DEFAULT_LINES, &v_DEFAULT_HITSPARK, &v_DEFAULT_GLOW,
                                            &v_DEFAULT_ARROW_SLOW, &v_DEFAULT_ARROW};
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT_LINES,
       .speed = {35 * f, 40 * f, -2, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstStreak, .scale = 0.25 * s, .size = {0.5, 0.5, 0, 0}, .life = {0.2 * L, 0.2 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_HITSPARK, .colour = {kRed, kWhite, kWhite},
       .sprite = kSprBurstHitspark, .scale = s, .size = {1, 1, 0, 0}, .life = {4, 4}},
      {.slot = &v_DEFAULT_GLOW, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {1.5, 2, 0.1, 0}, .life = {5, 5}},
      {.slot = &v_DEFAULT_ARROW_SLOW,
       .sprite = kSprBurstArrow, .scale = s, .size = {1, 1, 0, 0}, .life = {0.5 * L, 0.5 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_ARROW,
       .sprite = kSprBurstArrow, .scale = s, .size = {1, 1, 0, 0}, .life = {0.25 * L, 0.25 * L}, .normalAfter = true},
  };
  BuildBurst(ksl, kSlots, presets);
  ArmBurst(ksl, u, 3);
}

KV_OBJECT_EVENT(oPart_Drain, Alarm, 1) {
  for (double direction : {90, 0, 180, 270}) Emit(ksl, v_DEFAULT_ARROW_SLOW, 2, direction, 60);
  ksl.self[v_alarm][2] = 33;
}

KV_OBJECT_EVENT(oPart_Drain, Alarm, 2) {
  Emit(ksl, v_DEFAULT_LINES, 8, 90, 360);
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  ksl.self[v_alarm][4] = 8;
}

KV_OBJECT_EVENT(oPart_Drain, Alarm, 3) { Emit(ksl, v_DEFAULT_ARROW, 4, 180, 0); }

// The sequence's open end: a draw that nothing uses, no burst, nothing armed.
KV_OBJECT_EVENT(oPart_Drain, Alarm, 4) { ksl.Call(f_irandom_range, -12, 12); }

KV_OBJECT_EVENT(oPart_Drain, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Drain, CleanUp, 0) { CleanUpBurst(ksl); }
