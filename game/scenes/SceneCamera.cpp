// The scene camera: a position that eases toward a target, with a final approach of 0.25 up and
// 0.5 down; in battle it pans toward the side in focus and, against the two bosses, rises as it
// pans; an attack shakes it upward, fading over the shake's length. Only the background pass
// moves it; every pass steps the shake.
#include <algorithm>
#include <cmath>

#include "game/scenes/LayerPass.h"

KV_VARIABLE(bg_pan_enabled);
KV_VARIABLE(bg_focus_side);
KV_VARIABLE(bg_xreal);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_xdest);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_VARIABLE(atk_shake_power);
KV_VARIABLE(atk_shake_dur);
KV_VARIABLE(atk_shake_countdown);
KV_GLOBAL(boss);

namespace scenes {
namespace {

constexpr double kHorizontalRate = 0.05;
constexpr double kPanPerSide = 24;

// A step toward the target, or the final approach once the step is under a pixel.
double Approach(double position, double target, double step) {
  position += step;
  if (std::abs(step) < 1) {
    position = position < target ? std::min(position + 0.25, target) : std::max(position - 0.5, target);
  }
  return position;
}

void Pan(ksl::Context& ksl, LayerPass& pass) {
  const bool inBattle = pass.room == kRoomBattle;
  const double side = ksl.self[v_bg_focus_side].Get().Real();
  if (side == 0) {
    // The target itself flips and shrinks each background pass, so it is back at 0 within frames.
    if (!pass.foreground) ksl.self[v_bg_xdest] = -0.05 * ksl.self[v_bg_xdest].Get().Real();
    if (inBattle) ksl.self[v_bg_ydest] = 0;
    return;
  }
  if (!pass.foreground) ksl.self[v_bg_xdest] = kPanPerSide * side;
  if (!inBattle) return;
  ksl.self[v_bg_ydest] = 0;
  const double xdest = ksl.self[v_bg_xdest].Get().Real();
  if (ksl.global[v_boss].Get().Truth() && side > 0 && xdest != 0 &&
      (OpponentIs(ksl, "necromancer") || OpponentIs(ksl, "greed"))) {
    // Rises from 4 to 8 pixels as it pans toward the boss.
    const double xreal = ksl.self[v_bg_xreal].Get().Real();
    if (!pass.foreground) ksl.self[v_bg_ydest] = -4 - 4 * std::max(0.0, xreal) / xdest;
    pass.verticalRate = 0.01;
  }
}

// The upward shake of this pass (0 or less); steps the shake's countdown.
double Shake(ksl::Context& ksl, double t) {
  const double duration = ksl.self[v_atk_shake_dur].Get().Real();
  if (!(duration > 0)) return 0;
  const double countdown = ksl.self[v_atk_shake_countdown].Get().Real();
  const double amplitude =
      (countdown / duration) * ksl.self[v_atk_shake_power].Get().Real() * (0.5 + 0.5 * std::sin(80 * t));
  if (countdown > 0) {
    ksl.self[v_atk_shake_countdown] = countdown - 1;
    if (countdown - 1 <= 0) {
      ksl.self[v_atk_shake_dur] = 0;
      ksl.self[v_atk_shake_countdown] = 0;
    }
  }
  return std::min(0.0, -amplitude);
}

}  // namespace

void UpdateCamera(ksl::Context& ksl, LayerPass& pass) {
  if (ksl.self[v_bg_pan_enabled].Get().Truth()) Pan(ksl, pass);
  const double xreal = ksl.self[v_bg_xreal].Get().Real();
  const double yreal = ksl.self[v_bg_yreal].Get().Real();
  const double xdest = ksl.self[v_bg_xdest].Get().Real();
  const double ydest = ksl.self[v_bg_ydest].Get().Real();
  if (!pass.foreground) {
    ksl.self[v_bg_xreal] = Approach(xreal, xdest, (xdest - xreal) * kHorizontalRate);
    ksl.self[v_bg_yreal] = Approach(yreal, ydest, (ydest - yreal) * pass.verticalRate);
  }
  const double shake = Shake(ksl, pass.t);
  pass.x = ksl.self[v_bg_xreal].Get().Real();
  pass.y = ksl.self[v_bg_yreal].Get().Real() + shake;
  ksl.self[v_bg_x] = pass.x;
  ksl.self[v_bg_y] = pass.y;
}

}  // namespace scenes
