// oPart_Stun: a white-and-yellow spark with a glow and a ring of twelve particles that slow and
// rise, three repeat sparks over the next steps, and last a star that stays on the point.
#include "game/effects/Burst.h"

// Create fills the five preset slots and the spark counter, then calls ArmBurst. Alarm 1 emits the
// opening burst and starts two independent timers: Alarm 4 on the next step for the repeat sparks,
// and Alarm 3 much later for the star. Neither timer waits for the other, so each delay can change
// without moving the other.
KV_VARIABLE(DEFAULT);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(STARS_LOOP);
KV_VARIABLE(hitspark_count);
KV_VARIABLE(alarm);
KV_FUNCTION(irandom_range);

using namespace effects;

namespace {
constexpr int32_t kRepeatSparks = 3;
}  // namespace

KV_OBJECT_EVENT(oPart_Stun, Create, 0) {
  const BurstUnits u = BurstWorkingUnits();
  const double L = u.L, s = u.s, f = u.f;
  static const ksl::Name* const kSlots[] = {&v_DEFAULT, &v_DEFAULT_SMALL, &v_DEFAULT_HITSPARK, &v_DEFAULT_GLOW,
                                            &v_STARS_LOOP};
  // Starting speeds scale with f, but the change per step does not. With f at 1 and gravity left
  // aside, a DEFAULT particle starting at 11 and losing 0.88 a step would stop after 12.5 steps;
  // doubling f doubles that time as well.
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT, .alpha = {1, 1, 0}, .additive = false,
       .speed = {11 * f, 13 * f, -0.88, 0.05}, .direction = {0, 360, 0, 10}, .gravity = {0.4, 90},
       .sprite = kSprBurstDebris, .scale = s, .size = {2, 2.5, 0, 0}, .life = {0.7 * L, L}},
      {.slot = &v_DEFAULT_SMALL,
       .speed = {25 * f, 40 * f, -2.5, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstSmall, .scale = s, .size = {1, 1, 0, 0}, .life = {0.33 * L, 0.66 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_HITSPARK, .colour = {kWhite, kYellow, kYellow},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstHitspark, .scale = s, .size = {1, 2.5, 0, 0}, .life = {5, 5}},
      {.slot = &v_DEFAULT_GLOW, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {2.5, 2.5, 0.1, 0}, .life = {5, 5}},
      {.slot = &v_STARS_LOOP,
       .direction = {0, 0, 0, 0}, .relative = false,
       .sprite = kSprBurstStar, .stretch = false, .scale = s, .size = {2, 2.5, 0, 0}, .life = {1.25 * L, 1.5 * L}},
  };
  BuildBurst(ksl, kSlots, presets);
  ksl.self[v_hitspark_count] = kRepeatSparks;
  ArmBurst(ksl, u, 4);
}

KV_OBJECT_EVENT(oPart_Stun, Alarm, 1) {
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  const ksl::Value q = ksl.Call(f_irandom_range, -16, 16);
  Emit(ksl, v_DEFAULT, 12, 90, 360, q, q);
  // The star lives up to 1.5 * L, so it can last until 35 + 1.5 * L steps after this event: step
  // 125 if L were 60. A longer delay pushes that end back by as much.
  ksl.self[v_alarm][3] = 35;
  ksl.self[v_alarm][4] = 1;
}

KV_OBJECT_EVENT(oPart_Stun, Alarm, 3) { Emit(ksl, v_STARS_LOOP, 1, 0, 0); }
KV_OBJECT_EVENT(oPart_Stun, Alarm, 4) { RepeatHitspark(ksl); }

KV_OBJECT_EVENT(oPart_Stun, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Stun, CleanUp, 0) { CleanUpBurst(ksl); }
