// hfx_set(kind, side): prepares the hit effect on the scene background, replacing any running
// one: coloured squares that fly from a small box on the struck figure (the one the side does not
// name) out to a ring, or to a band beside it for a dodge, or gather back into it for a buff or a
// debuff. hfx_draw shows it.
#include <cmath>
#include <iterator>

#include "game/effects/Effects.h"
#include "game/effects/HitEffect.h"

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
KV_VARIABLE(buf_col);
KV_VARIABLE(buf_col2);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_orange);
KV_GLOBAL(g_cc_pink);
KV_FUNCTION(irandom);
KV_FUNCTION(make_colour_rgb);

using ksl::Value;
using namespace effects;

namespace {

enum class Ends { kNone, kRing, kBand };

struct Kind {
  int32_t count, duration;
  double sep, grav;
  bool reverse;
  double xOffset, yOffset, spread;  // x offset in units of the direction
  Ends ends;
};

constexpr double kCentreY = 175;
constexpr double kStartBox = 10;

// By kind 0 to 6; the colours are chosen apart.
constexpr Kind kKinds[] = {
    {16, 40, 0, 12, false, 20, -10, 80, Ends::kRing},    // 0 hit
    {16, 30, 0, 12, false, -20, -10, 60, Ends::kRing},   // 1 parry: pushed back toward the attacker
    {40, 40, 0, 12, false, 0, 10, 60, Ends::kBand},      // 2 dodge
    {60, 40, 1, 0, true, 0, 10, 100, Ends::kRing},       // 3 buff
    {60, 40, 1, 0, true, 0, 10, 100, Ends::kRing},       // 4 debuff
    {80, 60, 0.5, 60, false, 0, 10, 160, Ends::kRing},   // 5
    {40, 40, 1, 20, false, 40, -10, 200, Ends::kRing},   // 6 heavy hit
};
constexpr Kind kOtherKind = {40, 40, 0, 12, false, 0, 10, 80, Ends::kNone};

const Kind& KindOf(const Value& kind) {
  for (int32_t k = 0; k < int32_t(std::size(kKinds)); ++k) {
    if (kind == Value(k)) return kKinds[k];
  }
  return kOtherKind;
}

}  // namespace

KV_SCRIPT(hfx_set) {
  const Value& kindArg = args[0];
  const double dir = args[1] == Value(1) ? -1 : 1;
  const Kind& kind = KindOf(kindArg);
  ksl.With(kObjBg, [&] {
    auto& s = ksl.self;
    s[v_hfx_tween] = 0;
    const double cx = kSceneMiddleX + kHitShift * dir, cy = kCentreY;
    s[v_hfx_col1] = ksl.global[v_g_cc_yellow].Get();
    s[v_hfx_col2] = ksl.global[v_g_cc_orange].Get();
    if (kindArg == Value(1) || kindArg == Value(2) || kindArg == Value(5)) {
      s[v_hfx_col1] = ksl.global[v_g_cc_pink].Get();
      s[v_hfx_col2] = ksl.Call(f_make_colour_rgb, 140, 80, 180);
    } else if (kindArg == Value(3)) {
      s[v_hfx_col1] = s[v_buf_col].Get();
      s[v_hfx_col2] = s[v_buf_col2].Get() > Value(0) ? s[v_buf_col2].Get() : s[v_buf_col].Get();
    } else if (kindArg == Value(4)) {
      const Value purple = ksl.Call(f_make_colour_rgb, 140, 80, 180);
      s[v_hfx_col1] = purple;
      s[v_hfx_col2] = purple;
    }
    s[v_hfx_count] = kind.count;
    s[v_hfx_dur] = kind.duration;
    s[v_hfx_sep] = kind.sep;
    s[v_hfx_reverse] = kind.reverse ? 1 : 0;
    s[v_hfx_grav] = kind.grav;
    s[v_hfx_trail] = 0;
    if (kind.ends == Ends::kNone) return;
    const double ex = cx + kind.xOffset * dir, ey = cy + kind.yOffset;
    for (int32_t i = 0; i < kind.count; ++i) {
      const double r = ksl.Call(f_irandom, kind.spread).Real();
      const double a = ksl.Call(f_irandom, 360).Real();  // an angle in radians
      s[v_hfx_xstart][i] = cx - kStartBox / 2 + ksl.Call(f_irandom, kStartBox).Real();
      s[v_hfx_ystart][i] = cy - kStartBox / 2 + ksl.Call(f_irandom, kStartBox).Real();
      s[v_hfx_xend][i] = ex + r * std::sin(a);
      s[v_hfx_yend][i] = kind.ends == Ends::kBand ? cy + kStartBox / 2 + ksl.Call(f_irandom, kStartBox).Real()
                                                  : ey + r * std::cos(a);
    }
  });
  return Value();
}
