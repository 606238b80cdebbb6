// The credits' picture entries: the scrolling panoramas with their overlays, the animated logo
// with the copyright line, the game logo over the scene background, the restart of the short
// credits and the town scene that opens the full credits.
#include <algorithm>
#include <cmath>

#include "game/scenes/Credits.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(copyright);
KV_GLOBAL(g_language);
KV_VARIABLE(room_width);
KV_VARIABLE(surf_town);
KV_VARIABLE(surf_screen);
KV_VARIABLE(surface_is_used);
KV_VARIABLE(panel_page);
KV_VARIABLE(credits_progress);
KV_VARIABLE(credits_page);
KV_VARIABLE(timer);
KV_VARIABLE(fade_out);
KV_VARIABLE(fx_a);
KV_VARIABLE(shine_frame);
KV_VARIABLE(bg_bright);
KV_VARIABLE(bg_y);
KV_VARIABLE(town_bg_prog);
KV_VARIABLE(full_credits);
KV_VARIABLE(full_credits_ext);
KV_VARIABLE(d_logo_yshift);
KV_VARIABLE(d_logo_y_rate);
KV_VARIABLE(arr_subtitles_timer);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_text_color);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(ease_out_quad);
KV_DECLARE_SCRIPT(ease_in_quad);
KV_DECLARE_SCRIPT(draw_intro_town);

namespace {

using ksl::Value;
using namespace credits;

constexpr int32_t kFirstPicture = 5;  // `panel_page` of the first drawn picture
constexpr int32_t kLastPicture = 8;
constexpr int32_t kTextTagline = 181;
using namespace assets;
constexpr int32_t kBlendNormal = 0, kBlendAdd = 1;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1;
constexpr uint32_t kTownClear = 0x592645;
constexpr uint32_t kTownTint = 0xB4508C;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }

// The entry draws on the 960 x 540 application surface rather than the screen surface.
void LeaveScreen(ksl::Context& ksl) {
  // The flag follows the target. DrawPicture and DrawTown do not call BackToScreen, so they return
  // with the flag false and the screen surface already off the target stack.
  ksl.self[v_surface_is_used] = false;
  ksl.Call(f_surface_reset_target);
}
void BackToScreen(ksl::Context& ksl) {
  ksl.self[v_surface_is_used] = true;
  ksl.Call(f_surface_set_target, ksl.self[v_surf_screen].Get());
}
void Sprite(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double scale, double alpha) {
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, scale, scale, 0, kWhite, alpha);
}

struct Overlay {
  int32_t sprite;
  bool additive;
};

// Picture 1's shimmer: a sine wave travelling across 170 vertical strips.
void Strips(ksl::Context& ksl, int32_t sprite, double x, double y, double t) {
  ksl.Call(f_gpu_set_blendmode, kBlendAdd);
  // Each strip is 4 source columns drawn at double scale, hence the step of 2 * r on screen:
  // neighbours meet without a gap.
  for (int32_t r = 0; r < 680; r += 4) {
    // r / 4 is the strip's index. 6.5 radians per strip is one full turn plus about 0.22, so a
    // wave spans some 29 strips; alpha stays within 0 to 0.5.
    const double a = 0.25 + 0.25 * std::sin(6.5 * (0.5 * t + r / 4.0));
    if (a > 0) ksl.Call(f_draw_sprite_part_ext, sprite, 0, r, 0, 4, 270, x + 2 * r, y, 2, 2, double(kWhite), a);
  }
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

}  // namespace

void credits::DrawPicture(ksl::Context& ksl, int32_t type, double t) {
  auto& s = ksl.self;
  LeaveScreen(ksl);
  const int32_t entry = s[v_credits_progress].Get().Int();
  // For the timeline's last entry the next start is kNever, so the duration is 999 less its own
  // start and the scroll barely moves.
  const double duration = EntryStart(ksl, entry + 1) - EntryStart(ksl, entry);
  double x = 0;
  const double y = 0;
  if (type == kTypePicture) {
    // The 16 leaves 8 pixels spare at either end. With a sprite 680 wide and a room 960 wide,
    // travel is 1360 - 960 - 16 = 384: x runs from -8 to -392 and the right edge ends at 968.
    const double travel = 2 * ksl.Call(f_sprite_get_width, kSprPanorama).Real() -
                          ksl::BuiltInVariable(v_room_width).Real() - 16;
    x = std::floor(-travel * Clamp01(t / duration) - 8);
  }
  const int32_t panels = s[v_panel_page].Get().Int();
  if (panels < kFirstPicture) return;
  const int32_t f = panels - kFirstPicture;
  Sprite(ksl, kSprPanorama, f, x, y, 2, 1);
  static const Overlay kOverlays[] = {{582, false}, {538, true}, {391, true}, {221, false}};
  Overlay overlay{kSprPanorama, false};
  // The overlay's alpha carries over from the previous draw, so the steps below count draws, not
  // seconds: 0.02 fades it out in 50 draws, 0.005 brings it back in 200.
  double fx = Real(ksl, v_fx_a);
  if (f >= 0 && f < 4) overlay = kOverlays[f];
  if (f == 0) {
    fx = t < 20 ? 1 : t < 55 ? fx - 0.02 : fx + 0.005;
  } else if (f == 1) {
    Strips(ksl, overlay.sprite, x, y, t);
    // Strips has already drawn this overlay; a zero alpha keeps the plain draw below from adding
    // it again.
    fx = 0;
  } else if (f == 2) {
    // Flickers by the parity of twelfths of a second: t = 0.1 gives 1, odd, so dark; t = 0.2 gives
    // 2, even, so faintly lit.
    fx = int64_t(std::floor(12 * t)) % 2 != 0 ? 0 : 0.03;
  } else if (f == 3) {
    fx = t < 26 ? 1 : fx - 0.01;
  }
  // Clamped before it is stored; otherwise the fade would run on below 0 and the later rise would
  // start late.
  fx = Clamp01(fx);
  s[v_fx_a] = fx;
  if (fx > 0) {
    if (overlay.additive) ksl.Call(f_gpu_set_blendmode, kBlendAdd);
    Sprite(ksl, overlay.sprite, 0, x, y, 2, fx);
    if (overlay.additive) ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  }
  if (panels == kLastPicture) {
    const double e = Real(ksl, v_timer) - Element(ksl, v_arr_subtitles_timer, 11).Real() - 1;
    const double frame = Real(ksl, v_shine_frame);
    // Half a frame per draw: from frame 0 the shine plays once in 44 draws, then stays off because
    // shine_frame is kept at 22.
    if (e >= 0 && frame < 22) {
      Sprite(ksl, kSprShine, frame, x + 606, y + 178, 2, 1);
      s[v_shine_frame] = frame + 0.5;
    }
  }
}

void credits::DrawLogoLine(ksl::Context& ksl, double t) {
  if (!(t > 1)) return;
  const double g = t - 1;
  const double frame = (ksl.Call(f_sprite_get_number, kSprLogoA).Real() - 1) * Clamp01(g / 0.75);
  ksl::DrawSprite(ksl, kSprLogoA, frame, kScreenW / 2, kScreenH / 2);
  ksl.Call(f_draw_set_halign, kAlignCentre);
  ksl.Call(ksl_Script_font_set, kFontDialog, true);
  const double white = kWhite;
  // The line's alpha starts half a second after the logo: 0 at t = 1.5, 1 at t = 2.
  ksl.Call(f_draw_text_color, kScreenW / 2, 250, ksl.global[v_copyright].Get(), white, white, white, white, 2 * g - 1);
  ksl.Call(f_draw_set_halign, kAlignLeft);
}

void credits::DrawLogo(ksl::Context& ksl, double t) {
  auto& s = ksl.self;
  const bool full = s[v_full_credits].Get().Truth();
  const bool pans = full && s[v_full_credits_ext].Get().Truth();
  s[v_bg_bright] = 0;
  if (pans) {
    s[v_bg_bright] = 1;
    s[v_bg_y] = -300 * std::min(1.0, t / 4);
    // Full brightness holds for two seconds after the pan ends at t = 4, then falls to 0 at t = 8.
    if (t > 6) s[v_bg_bright] = 1 - 0.5 * (t - 6);
  }
  // The black belongs on the application surface, beneath the logo, so the screen surface is taken
  // off for the fill and set again before the logo is drawn. This relies on the screen surface
  // being the target on entry.
  ksl.Call(f_surface_reset_target);
  Fill(ksl, 0, 0, kWideW, kWideH, kBlack, 1 - Real(ksl, v_bg_bright));
  BackToScreen(ksl);
  const double timer = Real(ksl, v_timer);
  double g = timer - (EntryStart(ksl, s[v_credits_progress].Get().Int()) + 0.35);
  double y = std::floor(kScreenH / 2 + Real(ksl, v_d_logo_yshift));
  const double a = Clamp01(t / 0.5);
  if (pans) {
    // k falls from 1 to 0 as the pan runs, dropping the logo from y = -365 to 135; halfway, k =
    // 0.5 gives about -42. The abs keeps the base of the power from going negative, which would
    // yield NaN.
    const double k = std::abs(1 - Real(ksl, v_bg_y) / -300);
    y = kScreenH / 2 - 500 * std::pow(k, 1.5);
    g -= 3;
  }
  const double frame = (ksl.Call(f_sprite_get_number, kSprLogo).Real() - 1) * Clamp01(g / 1.5);
  ksl.Call(f_draw_set_alpha, a);
  ksl::DrawSprite(ksl, kSprLogo, frame, kScreenW / 2, y - 10);
  if (frame > 7 && full) {
    ksl.Call(f_gpu_set_blendmode, kBlendAdd);
    const double shine = 0.25 * Clamp01(1 - g / 4);
    if (shine > 0) {
      // 44 bands of 4 pixels cover a 320 x 176 area centred on the logo's position, each band 0.2
      // radians further along the sine so that the light ripples down it.
      for (int32_t r = 0; r < 44; ++r) {
        const double alpha = shine * (0.5 - 0.5 * std::sin(12 * timer + 0.2 * r));
        ksl.Call(f_draw_sprite_part_ext, kSprLogo, frame, 0, 4 * r, 320, 4, 80, y - 10 - 88 + 4 * r, 1, 1,
                 double(kWhite), alpha);
      }
    }
    ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  }
  if (frame > 7 && !full && ksl.global[v_g_language].Get() != Value(1)) {
    // k goes from 1 at frame 7 to 0 at frame 9, so the tagline slides down its last 6 pixels: at
    // frame 8 it is 1.5 short.
    const double k = std::max(0.0, 1 - (frame - 7) / 2);
    ksl.Call(f_draw_set_colour, double(kWhite));
    ksl.Call(ksl_Script_font_set, kFontCutscene);
    ksl.Call(f_draw_set_halign, kAlignCentre);
    ksl.Call(f_draw_text, kScreenW / 2, std::floor(y + 56 - 6 * k * k), ksl.Call(ksl_Script_gtxt, kTextTagline));
  }
  ksl.Call(f_draw_set_halign, kAlignLeft);
  ksl.Call(f_draw_set_alpha, 1);
  // Scaled once per draw, after y has used it; the panning variant ignores the shift but still
  // scales it.
  s[v_d_logo_yshift] = Real(ksl, v_d_logo_yshift) * Real(ksl, v_d_logo_y_rate);
}

void credits::Restart(ksl::Context& ksl, double t) {
  if (!(t >= 3)) return;
  auto& s = ksl.self;
  // Clock and entry index must go back together, since entry starts are measured on this clock.
  s[v_timer] = 0;
  s[v_credits_progress] = 0;
  s[v_credits_page] = -1;
  s[v_fade_out] = false;
  s[v_d_logo_yshift] = s[v_full_credits].Get().Truth() ? 20 : 80;
}

void credits::DrawTown(ksl::Context& ksl, double t) {
  auto& s = ksl.self;
  if (t < 9.25) {
    // The input stops at 1, so the value holds still from t = 3 until the second ease takes over
    // at 9.25.
    s[v_town_bg_prog] = ksl.Call(ksl_Script_ease_out_quad, std::min(1.0, t / 3), 0.3, 0.6);
  } else {
    s[v_town_bg_prog] = Value(0.6) + ksl.Call(ksl_Script_ease_in_quad, t - 9.25, 0, 0.08);
  }
  s[v_bg_bright] = std::min(1.0, t);
  // Full tint until t = 3, half at 4, none from 5 on, when the tinted copy is skipped.
  const double tint = t > 3 ? 1 - 0.5 * (t - 3) : 1;
  LeaveScreen(ksl);
  // Surfaces are volatile and can vanish between draws, so existence is tested each time.
  if (!ksl.Call(f_surface_exists, s[v_surf_town].Get()).Truth()) {
    s[v_surf_town] = ksl.Call(f_surface_create, kWideW, kWideH);
  }
  const Value town = s[v_surf_town].Get();
  ksl.Call(f_surface_set_target, town);
  ksl.Call(f_draw_clear_alpha, double(kTownClear), 1);
  const double timer = Real(ksl, v_timer);
  ksl.Call(ksl_Script_draw_intro_town, timer, timer - t, 0.2 + t / 16.1, s[v_town_bg_prog].Get(),
           0.4 + 0.6 * (1 - tint));
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface, town, 0, 0);
  // The tinted copy lies over the plain one, so lowering its alpha uncovers the true colours.
  if (tint > 0) ksl.Call(f_draw_surface_ext, town, 0, 0, 1, 1, 0, double(kTownTint), tint);
  Fill(ksl, 0, 0, kWideW, kWideH, kBlack, 1 - Real(ksl, v_bg_bright));
}
