// hfx_draw(): once per frame, the hit effect's squares, additively, then one step on. Each square
// flies its own unit of the tween, starting `hfx_sep` × i / `hfx_count` late: out fast from its
// start, slowing toward its end, while its y sinks toward a point `hfx_grav` below the end; it
// shrinks in whole steps and fades. A reversed effect runs every square backwards.
#include <cmath>

#include "game/effects/AttackParticles.h"
#include "game/effects/Effects.h"
#include "game/effects/HitEffect.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(room);
KV_VARIABLE(hfx_tween);
KV_VARIABLE(hfx_col1);
KV_VARIABLE(hfx_col2);
KV_VARIABLE(hfx_count);
KV_VARIABLE(hfx_dur);
KV_VARIABLE(hfx_sep);
KV_VARIABLE(hfx_reverse);
KV_VARIABLE(hfx_grav);
KV_VARIABLE(hfx_trail);
KV_VARIABLE(hfx_xstart);
KV_VARIABLE(hfx_ystart);
KV_VARIABLE(hfx_xend);
KV_VARIABLE(hfx_yend);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_FUNCTION(gpu_set_blendmode);

KV_DECLARE_SCRIPT(ease_out_quad);
KV_DECLARE_SCRIPT(ease_in_quad);

using ksl::Value;
using namespace effects;

namespace {
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendAdd = 1;
}  // namespace

KV_SCRIPT(hfx_draw) {
  const Value room = ksl::BuiltInVariable(v_room);
  if (room != Value(kRoomBattle) && room != Value(kRoomIntro)) return Value();
  ksl.With(kObjBg, [&] {
    const ksl::Scope& s = ksl.self;
    const double t = s[v_hfx_tween].Get().Real();
    if (Value(t) <= Value(-1)) return;
    ksl.Call(f_gpu_set_blendmode, kBlendAdd);
    const int32_t count = s[v_hfx_count].Get().Int();
    const double sep = s[v_hfx_sep].Get().Real(), grav = s[v_hfx_grav].Get().Real();
    const bool reverse = s[v_hfx_reverse].Get().Truth();
    const int32_t trail = s[v_hfx_trail].Get().Int();
    const double bx = s[v_bg_x].Get().Real(), by = s[v_bg_y].Get().Real();
    const uint32_t col1 = uint32_t(s[v_hfx_col1].Get().Real()), col2 = uint32_t(s[v_hfx_col2].Get().Real());
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t j = trail; j >= 0; --j) {
        // A trail of one copy has no spacing; every kind sets none.
        const double k = j == 0 || trail == 1 ? 0 : double(j) / (trail - 1);
        double p = t - 0.5 * k - sep * i / count;
        if (reverse) p = 1 - p;
        if (p < 0 || p > 1) continue;
        const Value yend = s[v_hfx_yend][i].Get();
        const double x = ksl.Call(ksl_Script_ease_out_quad, p, s[v_hfx_xstart][i].Get(), s[v_hfx_xend][i].Get()).Real() - bx;
        const double y0 = ksl.Call(ksl_Script_ease_out_quad, p, s[v_hfx_ystart][i].Get(), yend).Real() - by;
        const double y = ksl.Call(ksl_Script_ease_in_quad, p, y0, yend.Real() + grav).Real();
        const double scale = std::ceil((i % 4 >= 2 ? 2 : 3) * (1 - p));
        const double alpha = (1 - k) * (1 - p);
        if (alpha > 0) {
          ksl::DrawSpriteExt(ksl, kSprFill, 0, x, y, scale, scale, 0, i % 2 == 1 ? col1 : col2, alpha);
        }
      }
    }
    s[v_hfx_tween] += Value(1) / s[v_hfx_dur].Get();
    if (s[v_hfx_tween].Get() >= Value(2)) s[v_hfx_tween] = -1;
    ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  });
  return Value();
}
