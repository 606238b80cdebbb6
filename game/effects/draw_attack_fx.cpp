// draw_attack_fx(): once per frame, the scene's dimming overlay and the attack's background
// layer, which advances as it is drawn: its timer and fade, then each particle's motion. Only the
// battle room and the title's intro fight show it; elsewhere nothing is drawn or advanced.
#include <cmath>

#include "game/effects/AttackParticles.h"
#include "game/effects/Effects.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(room);
KV_VARIABLE(atk_bright);
KV_VARIABLE(prt_type);
KV_VARIABLE(prt_timer);
KV_VARIABLE(prt_dur);
KV_VARIABLE(prt_dir);
KV_VARIABLE(prt_alpha);
KV_VARIABLE(prt_alpha_spd);
KV_VARIABLE(prt_count);
KV_VARIABLE(prt_x);
KV_VARIABLE(prt_y);
KV_VARIABLE(prt_hsp);
KV_VARIABLE(prt_vsp);
KV_VARIABLE(prt_a);
KV_VARIABLE(prt_ymin);
KV_VARIABLE(prt_ymax);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_GLOBAL(g_cc_blue);
KV_GLOBAL(g_cc_red);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(merge_color);
KV_FUNCTION(irandom);

using ksl::Value;
using namespace effects;

namespace {

constexpr double kStarted = 0.75;  // a ribbon particle's or stroke's alpha factor when it starts
constexpr double kFadeStep = 0.05;
constexpr double kStrokeTop = 95;
constexpr double kStrokeBand = 120;

// The timer and the fade: in for 20 steps, held until the length has passed, out for 20.
void AdvanceTimer(const ksl::Scope& s) {
  // A length of 0 marks an idle layer, whose timer and fade stand still.
  if (!(s[v_prt_dur].Get() > Value(0))) return;
  s[v_prt_timer] += 1;
  const Value timer = s[v_prt_timer].Get(), duration = s[v_prt_dur].Get();
  if (timer < duration && s[v_prt_alpha].Get() < Value(1)) s[v_prt_alpha] += s[v_prt_alpha_spd].Get();
  // The fade-out starts once the length is reached, so the layer outlives it: with length 60 and a
  // fade step of 0.05, it disappears around step 80.
  if (timer >= duration) {
    if (s[v_prt_alpha].Get() > Value(0)) s[v_prt_alpha] -= s[v_prt_alpha_spd].Get();
    if (s[v_prt_alpha].Get() <= Value(0)) {
      // Clearing both values returns the layer to idle, and the next one counts from 0.
      s[v_prt_timer] = 0;
      s[v_prt_dur] = 0;
    }
  }
}

// The look of one particle as the layer moves it; carried from one particle to the next.
struct Look {
  double xscale = 1, yscale = 1, angle = 0;
  uint32_t colour = kWhite;
};

void MoveStreak(ksl::Context& ksl, const ksl::Scope& s, int32_t i, Look& look) {
  // The streak's length follows its own alpha: 0.5 gives a scale of 20, so fainter streaks are
  // also shorter.
  look.xscale = 40 * s[v_prt_a][i].Get().Real();
  double x = s[v_prt_x][i].Get().Real() + s[v_prt_hsp][i].Get().Real();
  // The maximum acts as a span added to the minimum, not as a lower edge: 100 and 50 give heights
  // from 100 to 150.
  const auto newY = [&] { s[v_prt_y][i] = s[v_prt_ymin] + ksl.Call(f_irandom, s[v_prt_ymax].Get()); };
  if (x < -kStreakMargin) {
    // Shifting by the full wrap width keeps the overshoot, so the spacing between streaks survives
    // the jump.
    x += kStreakWrap;
    newY();
  }
  if (x > kStreakWrap) {
    x -= kStreakWrap;
    newY();
  }
  s[v_prt_x][i] = x;
}

void MoveRibbon(const ksl::Scope& s, int32_t i, double t, double centre, uint32_t tint, Look& look) {
  double y = s[v_prt_y][i].Get().Real();
  // Particles placed below the start line wait by creeping up, which staggers their starts: 10
  // pixels below means 40 calls of waiting. The alpha of -1 marks this state.
  if (y > kRibbonStartY) {
    s[v_prt_a][i] = -1;
    s[v_prt_y][i] = y - 0.25;
    return;
  }
  if (s[v_prt_a][i].Get() == Value(-1)) s[v_prt_a][i] = kStarted;
  // A faded particle stops here and stays put; its alpha ends just around 0, well away from the -1
  // that would start it again.
  if (!(s[v_prt_a][i].Get() > Value(0))) return;
  y += s[v_prt_vsp][i].Get().Real();
  s[v_prt_y][i] = y;
  s[v_prt_vsp][i] -= 0.05;
  const double s1 = std::sin(i + 0.25 * t), s2 = std::sin(i + 0.25 * t / 2);
  // The swing widens with height and time: 40 pixels above the start at timer 20, it reaches 30
  // pixels to either side.
  const double swing = 0.25 * (kRibbonStartY - y) + t;
  s[v_prt_x][i] = centre + swing * s1;
  // The width is 8 at the centre and 0 at the ends of the swing, as if the ribbon turned; the
  // half-speed sine mirrors it.
  look.xscale = (1 - std::abs(s1)) * 8 * (s2 < 0 ? -1 : 1);
  look.yscale = 2;
  if (y < 165) s[v_prt_a][i] -= kFadeStep;
  look.colour = tint;
}

void MoveStroke(const ksl::Scope& s, int32_t i, uint32_t tint, Look& look) {
  // Set before the early returns, so waiting strokes get this shape too; only the colour carries
  // over.
  look = {8, 2, 90, look.colour};
  double y = s[v_prt_y][i].Get().Real();
  if (y > kRibbonStartY) {
    s[v_prt_a][i] = -1;
    s[v_prt_y][i] = y - 0.5;
    return;
  }
  if (s[v_prt_a][i].Get() == Value(-1)) s[v_prt_a][i] = kStarted;
  if (!(s[v_prt_a][i].Get() > Value(0))) return;
  y += s[v_prt_vsp][i].Get().Real();
  // A stroke passing the top re-enters lower in the band: 90 becomes 210.
  if (y < kStrokeTop) y += kStrokeBand;
  s[v_prt_y][i] = y;
  // Strokes fade from their first moving step, about 15 in all, whereas ribbons hold their alpha
  // until they are above 165.
  s[v_prt_a][i] -= kFadeStep;
  look.colour = tint;
}

uint32_t Tint(ksl::Context& ksl, const ksl::Name& colour, double amount) {
  return uint32_t(ksl.Call(f_merge_color, double(kWhite), ksl.global[colour].Get(), amount).Real());
}

void DrawLayer(ksl::Context& ksl, const ksl::Scope& s) {
  const double t = s[v_prt_timer].Get().Real();
  const Value type = s[v_prt_type].Get();
  const bool right = s[v_prt_dir].Get() == Value(1);
  const double centre = right ? kHeroRiseX : kEnemyRiseX;
  // The tints are merged once per layer rather than for every particle, and only for the type that
  // uses them.
  const uint32_t ribbonTint = type == Value(kLayerRibbon) ? Tint(ksl, v_g_cc_blue, 0.5) : kWhite;
  const uint32_t strokeTint = type == Value(kLayerStrokes) ? Tint(ksl, v_g_cc_red, 0.75) : kWhite;
  const double alpha = s[v_prt_alpha].Get().Real();
  const double bx = s[v_bg_x].Get().Real(), by = s[v_bg_y].Get().Real();
  const int32_t count = s[v_prt_count].Get().Int();
  Look look;
  for (int32_t i = 0; i < count; ++i) {
    if (type == Value(kLayerStreaks)) {
      MoveStreak(ksl, s, i, look);
    } else if (type == Value(kLayerRibbon)) {
      MoveRibbon(s, i, t, centre, ribbonTint, look);
    } else if (type == Value(kLayerStrokes)) {
      MoveStroke(s, i, strokeTint, look);
    }
    // Stored positions stay in scene coordinates; the camera offset is taken off only for drawing.
    // The layer's fade multiplies the particle's own alpha.
    ksl::DrawSpriteExt(ksl, kSprLayerParticle, right ? 0 : 1, s[v_prt_x][i].Get().Real() - bx,
                       s[v_prt_y][i].Get().Real() - by, look.xscale, look.yscale, look.angle, look.colour,
                       alpha * s[v_prt_a][i].Get().Real());
  }
}

}  // namespace

KV_SCRIPT(draw_attack_fx) {
  const Value room = ksl::BuiltInVariable(v_room);
  if (room != Value(kRoomBattle) && room != Value(kRoomIntro)) return Value();
  ksl.With(kObjBg, [&] {
    const ksl::Scope& s = ksl.self;
    // Drawn before the particles, so it dims the scene but not them, and also while no layer runs.
    // A brightness of 0.7 gives an overlay alpha of 0.3.
    ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kSceneWidth, kSceneHeight, 0,
             Value(1) - s[v_atk_bright].Get());
    AdvanceTimer(s);
    // Tested after the timer has advanced, so the step that ends the fade draws no particles.
    if (s[v_prt_alpha].Get() > Value(0)) DrawLayer(ksl, s);
  });
  return Value();
}
