// oPart_Dazed: small sparks flung every way with a yellow spark and a glow at the centre, then,
// eleven steps later, two slow particles along each of the four axes from one point near it.
#include "game/effects/Burst.h"

KV_VARIABLE(DEFAULT);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_FUNCTION(irandom_range);

using namespace effects;

namespace {
constexpr int32_t kOffsetRange = 8;  // the axes' common start, on the diagonal through the centre
}  // namespace

KV_OBJECT_EVENT(oPart_Dazed, Create, 0) {
  const BurstUnits u = BurstWorkingUnits();
  const double L = u.L, s = u.s, f = u.f;
  static const ksl::Name* const kSlots[] = {&v_DEFAULT, &v_DEFAULT_SMALL, &v_DEFAULT_HITSPARK, &v_DEFAULT_GLOW};
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT, .additive = false,
       .speed = {11 * f, 13 * f, -0.6, 0.05}, .direction = {0, 360, 0, 10}, .gravity = {0, 90},
       .sprite = kSprBurstDebris, .scale = s, .size = {1, 2, -0.05, 0}, .life = {0.3 * L, 0.4 * L}},
      {.slot = &v_DEFAULT_SMALL, .alpha = {1, 1, 0.2},
       .speed = {25 * f, 40 * f, -2.5, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstSmall, .scale = s, .size = {1.5, 2, -0.1, 0}, .life = {0.33 * L, 0.66 * L}},
      {.slot = &v_DEFAULT_HITSPARK, .colour = {kYellow, kYellow, kYellow},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstHitspark, .scale = s, .size = {1, 1, 0, 0}, .life = {5, 5}},
      {.slot = &v_DEFAULT_GLOW, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {2.5, 2.5, 0.1, 0}, .life = {5, 5}},
  };
  BuildBurst(ksl, kSlots, presets);
  ArmBurst(ksl, u, 1);
}

KV_OBJECT_EVENT(oPart_Dazed, Alarm, 1) { SparksAndGlow(ksl); }

KV_OBJECT_EVENT(oPart_Dazed, Alarm, 2) {
  const ksl::Value r = ksl.Call(f_irandom_range, -kOffsetRange, kOffsetRange);
  for (double direction : {0, 90, 180, 270}) Emit(ksl, v_DEFAULT, 2, direction, 30, r, r);
}

// Draws nothing: the effect is its particles.
KV_OBJECT_EVENT(oPart_Dazed, Draw, 0) {}

KV_OBJECT_EVENT(oPart_Dazed, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Dazed, CleanUp, 0) { CleanUpBurst(ksl); }
