// The four direction actions become at most one move a step: a press moves at once, a held
// direction again from its 24th held step and then every 4th. Up with down (or left with right)
// cancel; while the pause menu locks the axis only vertical moves remain. It also notes whether a
// choice button (types 187, 188) shows.
#include <cmath>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_dir_held_time);
KV_VARIABLE(gp_axis_lock);
KV_VARIABLE(gp_end_reached);
KV_VARIABLE(gp_end_reached_xshift);
KV_VARIABLE(gp_end_reached_yshift);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(active);

namespace cursor {
namespace {

constexpr double kRepeatDelay = 24;
constexpr double kRepeatPeriod = 4;
constexpr double kTolerance = 0.00001;

bool RepeatStep(double held) {
  if (held < kRepeatDelay) return false;
  const double phase = std::fmod(held, kRepeatPeriod);
  return phase < kTolerance || kRepeatPeriod - phase < kTolerance;
}

bool ChoiceButtonShown(ksl::Context& ksl) {
  bool shown = false;
  const int32_t buttons = InstanceCount(ksl, kObjBtn);
  for (int32_t i = 0; i < buttons; ++i) {
    const ksl::Target b = Of(InstanceAt(ksl, kObjBtn, i));
    if (IsOneOf(b[v_type].Get(), {187, 188}) && b[v_visible].Get().Truth() && b[v_active].Get().Truth()) shown = true;
  }
  return shown;
}

}  // namespace

void DirectionInput(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  step.dir_repeat = false;
  if (Held(ksl, kActUp) || Held(ksl, kActDown) || Held(ksl, kActLeft) || Held(ksl, kActRight)) {
    s[v_gp_dir_held_time] += 1;
    step.dir_repeat = RepeatStep(s[v_gp_dir_held_time].Get().Real());
  } else {
    s[v_gp_dir_held_time] = 0;
    s[v_gp_end_reached] = false;
    s[v_gp_end_reached_xshift] = 0;
    s[v_gp_end_reached_yshift] = 0;
  }
  const auto moves = [&](int32_t action) {
    return Pressed(ksl, action) || (step.dir_repeat && Held(ksl, action));
  };
  step.dx = 0;
  step.dy = 0;
  if (moves(kActUp)) step.dy -= 1;
  if (moves(kActDown)) step.dy += 1;
  if (moves(kActLeft)) step.dx -= 1;
  if (moves(kActRight)) step.dx += 1;
  if (s[v_gp_axis_lock].Get() == Value(1)) step.dx = 0;
  step.choice_btn_shown = ChoiceButtonShown(ksl);
}

}  // namespace cursor
