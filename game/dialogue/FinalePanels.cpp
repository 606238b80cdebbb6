// The last conversation's illustrated panels: the first sinks in over the characters, a white
// flash brings the second behind them, glowing in strips and pulsing layers, then it darkens and
// the screen fades to black before the credits. The box's Step sets the states; this moves the
// values within them and draws.
#include <algorithm>
#include <cmath>

#include "game/dialogue/Dialogue.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Keeps the panel's state in fields of the calling instance, where finale_panel is -1 while no
// panel is up. DrawFinaleBelow advances position, opacity, darkening and flash, while
// DrawFinaleAbove only draws from those values. finale_panel_layering picks which of the two draws
// the panel, so they never both do. DrawFinaleFadeout runs on its own counter and ends by leaving
// for the credits room. Movement and fades go by a fixed amount per call, so calling a function
// twice in a frame doubles their speed.
KV_GLOBAL(full_credits);
KV_GLOBAL(g_paused);
KV_VARIABLE(finale_panel);
KV_VARIABLE(finale_panel_y);
KV_VARIABLE(finale_panel_a);
KV_VARIABLE(finale_panel_glowrate);
KV_VARIABLE(finale_panel_layering);
KV_VARIABLE(finale_panel_darken);
KV_VARIABLE(finale_panel_darken_val);
KV_VARIABLE(d_flash);
KV_VARIABLE(d_flash_fade);
KV_VARIABLE(d_flash_spd);
KV_VARIABLE(d_flash_spd_end);
KV_VARIABLE(d_flash_hold);
KV_VARIABLE(finale_fadeout);
KV_VARIABLE(imgcharL_spr);
KV_VARIABLE(imgchar_spr_prev);
KV_VARIABLE(bg_y);
KV_VARIABLE(room_persistent);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(room_goto);

KV_DECLARE_SCRIPT(get_sec);

using ksl::Value;

namespace dialogue {

namespace {

constexpr int32_t kSprBase = 3, kSprFading = 42, kSprStrips = 143, kSprGlow = 388;
constexpr int32_t kHeroPortrait = 1037;
using namespace assets;
constexpr int32_t kBlendAdd = 1, kBlendNormal = 0;
constexpr int32_t kStripHeight = 4;
constexpr double kStripSpan = 282;

double Real(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }

struct Panel {
  int32_t frame;
  double y, alpha, glow;
};

Panel PanelNow(ksl::Context& ksl) {
  Panel p;
  p.frame = ksl.self[v_finale_panel].Get().Int();
  const Value bgY = buttons::Exists(ksl, kObjBg) ? buttons::Field(kObjBg, v_bg_y).Get() : Value(0);
  // The offset is subtracted, so a larger finale_panel_y stands higher and the panel sinks as Move
  // lowers it.
  p.y = bgY.Real() - Real(ksl, v_finale_panel_y);
  p.alpha = Real(ksl, v_finale_panel_a);
  // A sine phase in radians. It is a product and not a running sum, so changing the rate makes the
  // pulse jump at once.
  p.glow = Real(ksl, v_finale_panel_glowrate) * ksl.Call(ksl_Script_get_sec).Real();
  return p;
}

void Layer(ksl::Context& ksl, int32_t sprite, int32_t frame, const Panel& p, double alpha) {
  ksl::DrawSpriteExt(ksl, sprite, frame, 0, p.y, 1, 1, 0, kWhite, alpha);
}

void Cover(ksl::Context& ksl, int32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kViewWidth, kViewHeight, colour, alpha);
}

void Move(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double y = Real(ksl, v_finale_panel_y);
  // The first panel stops at 20 and the second goes on to 0. From 20, at 0.075 a call, that takes
  // 267 calls; the max keeps the last step from overshooting.
  if (s[v_finale_panel].Get() < Value(1)) {
    if (y > 20) s[v_finale_panel_y] = std::max(20.0, y - 4.0 / 15);
  } else if (y > 0) {
    s[v_finale_panel_y] = std::max(0.0, y - 0.075);
  }
  // State 2 means the white has reached full, which hides the swap of panel and portraits. The
  // block repeats on each call until the flash ends, so a glow rate set elsewhere is put back to 2
  // until then.
  if (s[v_d_flash].Get() == Value(2)) {
    s[v_finale_panel] = 1;
    s[v_finale_panel_glowrate] = 2;
    s[v_imgcharL_spr] = kHeroPortrait;
    s[v_imgchar_spr_prev] = kHeroPortrait;
  }
  if (s[v_finale_panel_darken].Get().Truth() && s[v_finale_panel_darken_val].Get() < Value(1)) {
    s[v_finale_panel_darken_val] += 0.1;
  }
}

void GlowStrips(ksl::Context& ksl, const Panel& p) {
  ksl.Call(f_gpu_set_blendmode, kBlendAdd);
  // 282 / 4 is 70.5, so i runs from 0 to 70 and the last strip starts at 280.
  for (int32_t i = 0; i < kStripSpan / kStripHeight; ++i) {
    // Strength runs from 0 to 1. Neighbouring strips are 0.3 radians apart, so one wave spans
    // about 21 strips, or 84 pixels, and climbs as the glow phase grows.
    const double strength = 0.5 + 0.5 * std::sin(0.3 * i + p.glow);
    ksl.Call(f_draw_sprite_part_ext, kSprStrips, p.frame, 0, kStripHeight * i, kViewWidth, kStripHeight, 0,
             p.y + kStripHeight * i, 1, 1, kWhite, strength * p.alpha);
  }
  // The blend mode stays set for later draws, so it must go back to normal here.
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

void Panels(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Panel p = PanelNow(ksl);
  const bool second = p.frame == 1;
  Layer(ksl, kSprBase, p.frame, p, p.alpha);
  if (second) GlowStrips(ksl, p);
  Layer(ksl, kSprFading, p.frame, p, (1 - Real(ksl, v_finale_panel_darken_val)) * p.alpha);
  // The two pulses are opposed and add up to half the panel's alpha: when the sine is 1, g1 is 0.5
  // and g2 is 0 at full alpha.
  const double g1 = (0.25 + 0.25 * std::sin(p.glow)) * p.alpha, g2 = (0.25 - 0.25 * std::sin(p.glow)) * p.alpha;
  Layer(ksl, kSprGlow, p.frame, p, p.alpha);
  if (second) Layer(ksl, kSprGlow, 2, p, p.alpha);
  ksl.Call(f_gpu_set_blendmode, kBlendAdd);
  Layer(ksl, kSprGlow, p.frame, p, g1);
  if (second) Layer(ksl, kSprGlow, 2, p, g2);
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  if (s[v_finale_panel_darken].Get().Truth()) Cover(ksl, kBlack, 0.25 * Real(ksl, v_finale_panel_darken_val));
}

// Rises to full, holds, then falls back to nothing.
void WhiteFlash(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(s[v_d_flash].Get() >= Value(1))) return;
  if (s[v_d_flash].Get() == Value(1)) {
    s[v_d_flash_fade] += s[v_d_flash_spd].Get();
    // Move waits for this 2. It runs before the flash in DrawFinaleBelow, so the swap comes one
    // call after the peak.
    if (s[v_d_flash_fade].Get() >= Value(1)) s[v_d_flash] = 2;
  } else if (s[v_d_flash_hold].Get() > Value(0)) {
    s[v_d_flash_hold] -= 1;
  } else {
    s[v_d_flash_fade] -= s[v_d_flash_spd_end].Get();
    if (s[v_d_flash_fade].Get() <= Value(0)) s[v_d_flash] = 0;
  }
  Cover(ksl, kWhite, Real(ksl, v_d_flash_fade));
}

}  // namespace

void DrawFinaleBelow(ksl::Context& ksl, const DialogFrame&) {
  auto& s = ksl.self;
  if (s[v_finale_panel].Get() != Value(-1)) {
    Move(ksl);
    if (s[v_finale_panel_layering].Get().Truth()) {
      // Only the opacity changes here, since DrawFinaleAbove does the drawing in this mode. From 0
      // it takes 67 calls to reach full, and darkening stops the rise.
      if (s[v_finale_panel_a].Get() < Value(1) && !s[v_finale_panel_darken].Get().Truth()) s[v_finale_panel_a] += 0.015;
    } else {
      Panels(ksl);
    }
  }
  // Outside the panel check, so a flash also plays with no panel up.
  WhiteFlash(ksl);
}

void DrawFinaleAbove(ksl::Context& ksl, const DialogFrame&) {
  auto& s = ksl.self;
  if (s[v_finale_panel].Get() == Value(-1) || !s[v_finale_panel_layering].Get().Truth()) return;
  const Panel p = PanelNow(ksl);
  Layer(ksl, kSprBase, p.frame, p, p.alpha);
  Layer(ksl, kSprFading, p.frame, p, p.alpha);
  Layer(ksl, kSprGlow, p.frame, p, p.alpha);
  ksl.Call(f_gpu_set_blendmode, kBlendAdd);
  Layer(ksl, kSprGlow, p.frame, p, (0.25 + 0.25 * std::sin(p.glow)) * p.alpha);
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

// Three seconds to black, then the credits.
void DrawFinaleFadeout(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(s[v_finale_fadeout].Get() > Value(-1))) return;
  Cover(ksl, kBlack, Real(ksl, v_finale_fadeout));
  // The cover is drawn before this test, so full black is on screen in the call that leaves the
  // room.
  if (s[v_finale_fadeout].Get() < Value(1)) {
    s[v_finale_fadeout] += 1.0 / 180;
    return;
  }
  ksl.global[v_full_credits] = true;
  ksl.Call(f_instance_destroy, kObjHearts);
  ksl.Call(f_instance_destroy, kObjInvBtn);
  ksl.global[v_g_paused] = false;
  const Value notPersistent(false);
  // A persistent room would be kept as it stands when left, so this has to be cleared before the
  // room changes.
  Variable_SetBuiltIn(nullptr, v_room_persistent.Id(), ARRAY_NO_INDEX, notPersistent.Raw());
  ksl.Call(f_room_goto, kRoomCredits);
  // room_goto takes effect only once the event ends, so the calling instance can still destroy
  // itself here.
  ksl.Call(f_instance_destroy);
}

}  // namespace dialogue
