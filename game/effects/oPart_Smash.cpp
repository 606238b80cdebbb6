// oPart_Smash: a white spark with a red-to-white glow, streaks and sparks flung every way, the
// one-shot smash sprite on top, then three more sparks at random points near the centre.
#include "game/effects/Burst.h"

// Create fills five preset slots on the instance, sets the spark counter and ends with ArmBurst.
// Alarm 1 then emits the whole first burst in one step, puts the smash sprite on a separate
// instance and arms Alarm 4, which hands over to RepeatHitspark. The events pass nothing to each
// other except through the instance's own variables, so the slots and the counter have to be
// filled in Create.
KV_VARIABLE(DEFAULT);
KV_VARIABLE(DEFAULT_LINES);
KV_VARIABLE(DEFAULT_SMALL);
KV_VARIABLE(DEFAULT_HITSPARK);
KV_VARIABLE(DEFAULT_GLOW);
KV_VARIABLE(hitspark_count);
KV_VARIABLE(alarm);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_speed);
KV_FUNCTION(irandom_range);
KV_FUNCTION(choose);
KV_FUNCTION(instance_create_depth);

using namespace effects;

namespace {
constexpr int32_t kRepeatSparks = 3;
constexpr int32_t kFxDepth = -999;
constexpr double kFxImageSpeed = 2;
}  // namespace

KV_OBJECT_EVENT(oPart_Smash, Create, 0) {
  const BurstUnits u = BurstWorkingUnits();
  const double L = u.L, s = u.s, f = u.f;
  // The slot addresses stay the same for every instance, so this list is static; the presets
  // depend on the working units and are built anew in each Create. Both lists name the same five
  // slots.
  static const ksl::Name* const kSlots[] = {&v_DEFAULT, &v_DEFAULT_LINES, &v_DEFAULT_SMALL, &v_DEFAULT_HITSPARK,
                                            &v_DEFAULT_GLOW};
  const ParticlePreset presets[] = {
      {.slot = &v_DEFAULT, .alpha = {1, 1, 0}, .additive = false,
       .speed = {11 * f, 13 * f, -0.88, 0.05}, .direction = {0, 360, 0, 10}, .gravity = {0.4, 90},
       .sprite = kSprBurstDebris, .scale = s, .size = {2, 2.5, 0, 0}, .life = {0.7 * L, L}, .normalAfter = true},
      {.slot = &v_DEFAULT_LINES,
       .speed = {35 * f, 40 * f, -2, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstStreak, .scale = 0.25 * s, .size = {1, 1, 0, 0}, .life = {0.2 * L, 0.2 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_SMALL,
       .speed = {25 * f, 40 * f, -2.5, 0}, .direction = {0, 360, 0, 10},
       .sprite = kSprBurstSmall, .scale = s, .size = {1, 1, 0, 0}, .life = {0.33 * L, 0.66 * L}, .normalAfter = true},
      {.slot = &v_DEFAULT_HITSPARK,
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstSmashSpark, .scale = s, .size = {1.5, 2, 0, 0}, .life = {10, 10}},
      {.slot = &v_DEFAULT_GLOW, .colour = {kRed, kRed, kWhite}, .alpha = {1, 0.3, 0},
       .orientation = {0, 360, 0, 0},
       .sprite = kSprBurstGlow, .scale = s, .size = {2.5, 2.5, 0.1, 0}, .life = {5, 5}},
  };
  BuildBurst(ksl, kSlots, presets);
  ksl.self[v_hitspark_count] = kRepeatSparks;
  ArmBurst(ksl, u, 4);
}

KV_OBJECT_EVENT(oPart_Smash, Alarm, 1) {
  Emit(ksl, v_DEFAULT_HITSPARK, 1, 0, 0);
  Emit(ksl, v_DEFAULT_GLOW, 1, 0, 0);
  Emit(ksl, v_DEFAULT_LINES, 8, 90, 360);
  // One draw serves as both the x and the y offset, so debris and small sparks leave from a common
  // point on the diagonal, at most 16 from the centre on either axis. Two draws would spread that
  // point over a square.
  const ksl::Value o = ksl.Call(f_irandom_range, -16, 16);
  Emit(ksl, v_DEFAULT, 12, 90, 360, o, o);
  Emit(ksl, v_DEFAULT_SMALL, ksl.Call(f_choose, 1, 2), 90, 360, o, o);
  // The position is read here, outside the With below, because inside it self is the new instance.
  const ksl::Value fx = ksl.Call(f_instance_create_depth, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kFxDepth, kObjOfx);
  ksl.With(fx, [&] {
    ksl.self[v_sprite_index] = kSprSmashFx;
    ksl.self[v_image_speed] = kFxImageSpeed;
  });
  ksl.self[v_alarm][4] = 1;
}

KV_OBJECT_EVENT(oPart_Smash, Alarm, 4) { RepeatHitspark(ksl); }

KV_OBJECT_EVENT(oPart_Smash, Alarm, 0) { EndBurst(ksl); }
KV_OBJECT_EVENT(oPart_Smash, CleanUp, 0) { CleanUpBurst(ksl); }
