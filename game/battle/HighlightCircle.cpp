// The spotlight over the battle screen: everything outside a circle darkens to 40 %. The circle
// narrows onto its target while shown and, once released (by hicircle_reset or the battle's wait),
// widens until it darkens nothing. The mask is a 480 x 270 surface kept across frames and made
// again whenever it has been lost.
#include <cmath>

#include "game/battle/BattleDraw.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(hicircle_state);
KV_VARIABLE(hicircle_x);
KV_VARIABLE(hicircle_y);
KV_VARIABLE(hicircle_width);
KV_VARIABLE(hicircle_width_dest);
KV_VARIABLE(hicircle_width_max);
KV_VARIABLE(hicircle_surf);
KV_VARIABLE(wait);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(merge_color);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_surface);

namespace battle_draw {
namespace {

constexpr int32_t kSprQuarterDisc = 789;
constexpr int32_t kShown = 1;
constexpr int32_t kReleased = 2;
constexpr int32_t kFinished = -1;
constexpr int32_t kBlendMultiplyInverse = 3;

}  // namespace

void HighlightCircle(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(Num(s[v_hicircle_state]) > 0)) return;
  if (s[v_wait].Get().Truth()) s[v_hicircle_state] = kReleased;
  const bool shown = s[v_hicircle_state].Get() == ksl::Value(kShown);
  const double width = Num(s[v_hicircle_width]);
  s[v_hicircle_width] = width + (Num(s[v_hicircle_width_dest]) - width) * (shown ? 0.15 : 0.1);
  if (!ksl.Call(f_surface_exists, s[v_hicircle_surf].Get()).Truth()) {
    s[v_hicircle_surf] = ksl.Call(f_surface_create, 480, 270);
  }
  const ksl::Value surface = s[v_hicircle_surf].Get();
  ksl::SurfaceSetTarget(surface.Int());
  const ksl::Value grey = ksl.Call(f_merge_color, 0, double(kWhite), 0.6);
  const double scale = std::floor(Num(s[v_hicircle_width])) / 270;
  ksl.Call(f_draw_clear, grey);
  const double x = Num(s[v_hicircle_x]), y = Num(s[v_hicircle_y]);
  for (int32_t k = 0; k < 4; ++k) SpriteExt(ksl, kSprQuarterDisc, 0, x, y, scale, scale, 90 * k, kBlack, 1);
  ksl.Call(f_surface_reset_target);
  SetBlend(ksl, kBlendMultiplyInverse);
  ksl.Call(f_draw_surface, surface, 0, 0);
  SetBlend(ksl, 0);
  if (shown) return;
  s[v_hicircle_width_dest] = s[v_hicircle_width_max].Get();
  if (Num(s[v_hicircle_width]) > Num(s[v_hicircle_width_max]) - 10) s[v_hicircle_state] = kFinished;
}

}  // namespace battle_draw
