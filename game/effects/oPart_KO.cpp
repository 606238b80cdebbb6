// oPart_KO: the knock-out. Arrows appear on the point turned up, right, left and down, two each
// and then one more each; at step 33 lines fly out from the centre, downward a third more often
// than any other way (their spread covers the circle three times and a third), with a spark
// that turns from black to yellow and a red glow.
#include "game/effects/Burst.h"

KV_VARIABLE(DEFAULT_LINES);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(DEFAULT_ARROW_SLOW);
KV_VARIABLE(alarm);

using namespace effects;

namespace {
constexpr int32_t kSecondArrows = 12;
constexpr int32_t kLines = 33;
constexpr double kLineSpread = 1200;
constexpr double kArrowDirections[] = {90, 0, 180, 270};
}  // namespace

KV_OBJECT_EVENT(oPart_KO, Create, 0) {
  BurstUnits u = BurstWorkingUnits();
  u.s = 1;
  const double L = u.L, s = u.s, f = u.f;
  static const ksl::Name* const kSlots[] = {&v_DEFAULT_LINES, &v_DEFAULT_HITSPARK, &v_DEFAULT_GLOW,
                                            &v_DEFAULT_ARROW_SLOW};
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT_LINES,
       .speed = {35 * f, 40 * f, -2, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstStreak, .scale = 0.5 * s, .size = {1, 1, 0, 0}, .life = {0.2 * L, 0.2 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_HITSPARK, .colour = {kBlack, kYellow, kYellow},
       .sprite = kSprBurstSmashSpark, .scale = 2 * s, .size = {1, 1, -0.1, 0}, .life = {6, 6}},
      {.slot = &v_DEFAULT_GLOW, .colour = {kRed, kRed, kWhite}, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {1.5, 2, 0.1, 0}, .life = {5, 5}},
      {.slot = &v_DEFAULT_ARROW_SLOW,
       .sprite = kSprBurstArrow, .scale = s, .size = {1, 1, 0, 0}, .life = {0.5 * L, 0.5 * L}, .normalAfter = true},
  };
  BuildBurst(ksl, kSlots, presets);
  ArmBurst(ksl, u, 3);
}

KV_OBJECT_EVENT(oPart_KO, Alarm, 1) {
  for (double direction : kArrowDirections) Emit(ksl, v_DEFAULT_ARROW_SLOW, 2, direction, 60);
  ksl.self[v_alarm][3] = kSecondArrows;
  ksl.self[v_alarm][2] = kLines;
}

KV_OBJECT_EVENT(oPart_KO, Alarm, 3) {
  for (double direction : kArrowDirections) Emit(ksl, v_DEFAULT_ARROW_SLOW, 1, direction, 60);
}

KV_OBJECT_EVENT(oPart_KO, Alarm, 2) {
  Emit(ksl, v_DEFAULT_LINES, 8, 90, kLineSpread);
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
}

// Draws nothing: the effect is its particles.
KV_OBJECT_EVENT(oPart_KO, Draw, 0) {}

KV_OBJECT_EVENT(oPart_KO, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_KO, CleanUp, 0) { CleanUpBurst(ksl); }
