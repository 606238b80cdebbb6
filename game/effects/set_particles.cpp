// set_particles([type = 0], [seconds = 0.5], [side = 0]): starts the attack's background layer on
// the scene background: its type, its length and its direction (right when the hero acts), with
// fresh particles. The fade goes on from the alpha the previous layer reached.
#include "game/effects/AttackParticles.h"
#include "game/effects/Effects.h"

// Arguments are resolved first, then the state is written inside the background object's scope:
// the shared fields for whatever type is given, and after them the per-particle arrays, which are
// filled by index in a way that depends on the type. A type that is none of the three handled here
// leaves those arrays as they were.
KV_VARIABLE(prt_type);
KV_VARIABLE(prt_timer);
KV_VARIABLE(prt_dur);
KV_VARIABLE(prt_dir);
KV_VARIABLE(prt_xmin);
KV_VARIABLE(prt_xmax);
KV_VARIABLE(prt_ymin);
KV_VARIABLE(prt_ymax);
KV_VARIABLE(prt_hspd_max);
KV_VARIABLE(prt_vspd_max);
KV_VARIABLE(prt_count);
KV_VARIABLE(prt_x);
KV_VARIABLE(prt_y);
KV_VARIABLE(prt_hsp);
KV_VARIABLE(prt_vsp);
KV_VARIABLE(prt_a);
KV_FUNCTION(irandom);
KV_FUNCTION(random);
KV_FUNCTION(abs);

using ksl::Value;
using namespace effects;

namespace {
constexpr double kStreakTop = 120;
constexpr double kStreakBand = 150;
constexpr double kMaxSpeed = 40;
constexpr double kRibbonRise = -1;
constexpr double kStrokeRise = -12;
constexpr int32_t kStrokeSpread = 80;
}  // namespace

KV_SCRIPT(set_particles) {
  const Value type = Optional(args, 0, 0);
  const Value seconds = Optional(args, 1, 0.5);
  const Value side = Optional(args, 2, 0);
  // Seconds become steps without rounding, so the duration can be fractional.
  const Value duration = seconds * Value(kStepsPerSecond);
  ksl.With(kObjBg, [&] {
    auto& s = ksl.self;
    s[v_prt_type] = type;
    s[v_prt_timer] = 0;
    s[v_prt_dur] = duration;
    s[v_prt_dir] = side == Value(0) ? 1 : -1;
    s[v_prt_xmin] = 0;
    s[v_prt_xmax] = kSceneWidth;
    s[v_prt_ymin] = 0;
    s[v_prt_ymax] = kSceneHeight;
    s[v_prt_hspd_max] = kMaxSpeed;
    s[v_prt_vspd_max] = kMaxSpeed;
    const double dir = s[v_prt_dir].Get().Real();
    // The count is read from the background, not set here, so it must already hold a number; at
    // zero no array entry is written.
    const int32_t count = s[v_prt_count].Get().Int();
    if (type == Value(kLayerStreaks)) {
      s[v_prt_ymin] = kStreakTop;
      s[v_prt_ymax] = kStreakBand;
      const double top = kStreakTop;
      for (int32_t i = 0; i < count; ++i) {
        s[v_prt_x][i] = ksl.Call(f_irandom, kSceneWidth);
        s[v_prt_y][i] = top + ksl.Call(f_irandom, kStreakBand).Real();
        // Speed is 20 to 40 in size, signed by the direction. A draw of 10 gives 30, and the alpha
        // below becomes 30 * 0.5 / 40 = 0.375, so faster streaks are more opaque, up to 0.5.
        const double speed = dir * (kMaxSpeed / 2 + ksl.Call(f_random, kMaxSpeed / 2).Real());
        s[v_prt_hsp][i] = speed;
        s[v_prt_vsp][i] = 0;
        s[v_prt_a][i] = ksl.Call(f_abs, speed).Real() * 0.5 / kMaxSpeed;
      }
    } else if (type == Value(kLayerRibbon) || type == Value(kLayerStrokes)) {
      const bool ribbon = type == Value(kLayerRibbon);
      const double base = dir == 1 ? kHeroRiseX : kEnemyRiseX;
      for (int32_t i = 0; i < count; ++i) {
        // Strokes start between 80 pixels left of the base and the base itself.
        s[v_prt_x][i] = ribbon ? 0 : base + ksl.Call(f_irandom, kStrokeSpread).Real() - kStrokeSpread;
        s[v_prt_y][i] = kRibbonStartY + i;
        s[v_prt_hsp][i] = 0;
        s[v_prt_vsp][i] = ribbon ? kRibbonRise : kStrokeRise;
      }
    }
  });
  return Value();
}
