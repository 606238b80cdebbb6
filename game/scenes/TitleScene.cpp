// The title scene (scene sprite 1067) of the main menu, the credits and the tutorial's first
// steps. In the main menu the camera comes down from high above the scene onto the title page:
// the logo fades in, plays its intro and then keeps sparkling, a tall sprite scrolls out above
// it, the view fades from black through white as the menu opens, and a wave band runs across the
// two middle layers. The scene darkens behind the menu pages other than the title page.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "game/scenes/LayerCache.h"
#include "game/scenes/LayerPass.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(bg_logo_state);
KV_VARIABLE(bg_logo_frame);
KV_VARIABLE(bg_logo_wait);
KV_VARIABLE(bg_logo_alpha);
KV_VARIABLE(bg_logo_glow);
KV_VARIABLE(bg_menu_dim);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(demo_exiting);
KV_VARIABLE(fadein_white);
KV_VARIABLE(fadein_alpha);
KV_VARIABLE(os_type);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(copyright);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(string_upper);
KV_FUNCTION(draw_get_font);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);

namespace scenes {
namespace {

using namespace assets;
constexpr int32_t kPageTitle = 201;
constexpr int32_t kPageLeaderboard = 207;
constexpr int32_t kPagesKeepingTheVeil[] = {202, 208};

constexpr double kCameraTop = -300;   // the title page
constexpr double kCameraRest = -80;   // the other pages
constexpr double kLogoFadesFrom = -420;
constexpr double kLogoPlaysFrom = -330;
constexpr double kOverlaysAbove = -100;
constexpr double kLogoStep = 0.2;
constexpr double kLogoLeaves = 1, kLogoReturns = 0.05;  // alpha a pass: the logo goes at once, comes back in 20
constexpr double kLogoIntroGlowFrom = 15;
constexpr double kLogoIntroEnd = 17;
constexpr double kSparkleLast = 8;
constexpr double kSparkleWaits[] = {0, 150, 90, 150, 90};
constexpr double kVeilMax = 0.5;
constexpr double kVeilStep = 0.02;

constexpr int32_t kLastLayer = 6;
constexpr int32_t kWaveLayers[] = {2, 3};
constexpr int32_t kWaveCacheSize = 640;
constexpr int32_t kSprWave = 51;
constexpr int32_t kWaveColumns = 640;
constexpr double kWaveHeight = 200;
constexpr double kWaveTop = 16;
constexpr double kLayerDepths[] = {1, 1.25, 1.5, 2, 3, 5, 6};

constexpr int32_t kSprTitleLogo = 719;
// The four sparkles over the logo at rest, in drawing order, with the element of bg_logo_frame each
// shows.
constexpr struct {
  int32_t sprite, element;
} kSparkles[] = {{477, 1}, {212, 3}, {665, 2}, {161, 4}};
constexpr double kLogoX = 240, kLogoY = -188;
constexpr int32_t kSprTall = 835;
constexpr double kTallY = -1650;

constexpr int32_t kAlignCentre = 1, kAlignRight = 2, kAlignLeft = 0;
constexpr int32_t kBlendNormal = 0, kBlendAdd = 1;
constexpr const char* kVersionText = "v1.09";
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kTextGamepadPrompt = 5542, kTextGamepadAction = 5515;
constexpr double kHintSeconds = 5;

bool IsPage(ksl::Context& ksl, int32_t page) { return ksl.global[v_g_menu_current].Get() == ksl::Value(page); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }

void Cover(ksl::Context& ksl, int32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kCanvasWidth, kCanvasHeight, colour, alpha);
}

void AimCamera(ksl::Context& ksl, const LayerPass& pass) {
  if (IsPage(ksl, kPageTitle)) {
    ksl.self[v_bg_ydest] = kCameraTop;
  } else if (IsPage(ksl, kPageLeaderboard)) {
    KVObjectBase* bg = ksl.self.Object();
    ksl.With(kObjMenu, [&] {
      const bool sliding = ksl.self[v_lb_anim_state].Get() == ksl::Value(0) &&
                           ksl.self[v_lb_anim_timer].Get() <= ksl.self[v_lb_anim_timer_max].Get();
      ksl::Scope{bg}[v_bg_ydest] = sliding ? kCameraTop : kCameraRest;
    });
  } else {
    ksl.self[v_bg_ydest] = pass.soundTest ? 0 : kCameraRest;
  }
}

void PlayLogo(ksl::Context& ksl) {
  const ksl::Value yreal = ksl.self[v_bg_yreal].Get();
  ksl::Member alpha = ksl.self[v_bg_logo_alpha];
  if (ksl.self[v_bg_ydest].Get() >= ksl::Value(kOverlaysAbove)) {
    // A page whose camera scrolls the logo out of the view takes it away first, before its own
    // plate comes down where the logo stood: the logo never stands cut under the plate.
    alpha = std::max(0.0, std::min(1.0, alpha.Get().Real()) - kLogoLeaves);
  } else if (yreal >= ksl::Value(kLogoFadesFrom)) {
    // Back on the title page after such a page the logo, played already, comes back as the camera
    // rises to it.
    const bool back = ksl.self[v_bg_logo_state].Get() == ksl::Value(1) && alpha.Get() < ksl::Value(1);
    alpha += back ? kLogoReturns : 0.01;
  }
  if (!(yreal >= ksl::Value(kLogoPlaysFrom))) return;
  ksl::Member intro = ksl.self[v_bg_logo_frame][0];
  intro += kLogoStep;
  ksl::Member glow = ksl.self[v_bg_logo_glow];
  if (ksl.self[v_bg_logo_state].Get() == ksl::Value(0)) {
    const ksl::Value f = intro.Get();
    if (f >= ksl::Value(kLogoIntroGlowFrom) && glow.Get() < ksl::Value(1)) glow += 0.05;
    if (f >= ksl::Value(kLogoIntroEnd)) {
      ksl.self[v_bg_logo_state] = 1;
      intro = 0;
    }
    return;
  }
  for (int32_t k = 1; k <= 4; ++k) {
    ksl::Member wait = ksl.self[v_bg_logo_wait][k];
    if (wait.Get() > ksl::Value(0)) {
      wait -= 1;
      continue;
    }
    ksl::Member frame = ksl.self[v_bg_logo_frame][k];
    frame += kLogoStep;
    if (frame.Get() > ksl::Value(kSparkleLast)) {
      frame = 0;
      wait = kSparkleWaits[k];
    }
  }
  if (glow.Get() > ksl::Value(0)) glow -= 0.05;
}

void MoveVeil(ksl::Context& ksl, const LayerPass& pass) {
  ksl::Member dim = ksl.self[v_bg_menu_dim];
  if (IsPage(ksl, kPageTitle) || pass.soundTest) {
    if (dim.Get() > ksl::Value(0)) dim -= kVeilStep;
    return;
  }
  for (int32_t page : kPagesKeepingTheVeil) {
    if (IsPage(ksl, page)) return;
  }
  if (dim.Get() < ksl::Value(kVeilMax)) dim += kVeilStep;
}

// A wave band of 640 one-pixel columns, each lifted by the square of a sine running along them.
void DrawWave(ksl::Context& ksl, const LayerPass& pass, int32_t layer, double ox, double oy) {
  LayerCache cache(ksl, layer - 2, kWaveCacheSize, kWaveCacheSize);
  if (cache.BeginRefresh()) {
    const double s = layer == 2 ? 0.75 * pass.t : pass.t;
    const int32_t frame = layer == 2 ? 0 : 2;
    for (int32_t c = 0; c < kWaveColumns; ++c) {
      const double w = 1.2 * std::sin(0.06 * (c - s / 0.07));
      ksl::DrawSpritePartExt(ksl, kSprWave, frame, c, 0, 1, kWaveHeight, -80 + c, kWaveTop - 2 * w * w, 1, 1, kWhite, 1);
    }
    if (layer == 2) ksl::DrawSprite(ksl, kSprWave, 1, -80, kWaveTop);
    cache.EndRefresh();
  }
  cache.Show(ox, oy);
}

void DrawLogo(ksl::Context& ksl, double x, double y) {
  const double alpha = Real(ksl, v_bg_logo_alpha);
  const double glow = Real(ksl, v_bg_logo_glow);
  if (ksl.self[v_bg_logo_state].Get() == ksl::Value(0)) {
    const double intro = ksl.self[v_bg_logo_frame][0].Get().Real();
    ksl::DrawSpriteExt(ksl, kSprLogo, intro, x, y, 1, 1, 0, kWhite, alpha);
    ksl.Call(f_gpu_set_blendmode, kBlendAdd);
    ksl::DrawSpriteExt(ksl, kSprLogo, intro, x, y, 1, 1, 0, kWhite, glow);
  } else {
    // The logo at rest with its sparkles, then the same again as its additive glow.
    for (const bool glowing : {false, true}) {
      const double a = glowing ? 0.5 * glow : alpha;
      if (glowing) ksl.Call(f_gpu_set_blendmode, kBlendAdd);
      ksl::DrawSpriteExt(ksl, kSprTitleLogo, 0, x, y, 1, 1, 0, kWhite, a);
      for (const auto& sparkle : kSparkles) {
        const double frame = ksl.self[v_bg_logo_frame][sparkle.element].Get().Real();
        ksl::DrawSpriteExt(ksl, sparkle.sprite, frame, x, y, 1, 1, 0, kWhite, a);
      }
    }
  }
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

// The menu's opening fade: black until its white has come up, then the white clears.
void DrawOpeningFade(ksl::Context& ksl) {
  ksl.With(kObjMenu, [&] {
    ksl::Member white = ksl.self[v_fadein_white];
    ksl::Member alpha = ksl.self[v_fadein_alpha];
    if (white.Get() < ksl::Value(1)) {
      white += 0.0375;
      Cover(ksl, kBlack, 1);
    } else if (alpha.Get() > ksl::Value(0)) {
      alpha -= 0.025;
    }
    if (alpha.Get() > ksl::Value(0)) Cover(ksl, kWhite, alpha.Get().Real() * white.Get().Real());
  });
}

void DrawOverlays(ksl::Context& ksl, const LayerPass& pass) {
  if (ksl.self[v_bg_yreal].Get() < ksl::Value(kOverlaysAbove)) {
    KVObjectBase* bg = ksl.self.Object();
    ksl.With(kObjMenu, [&] {
      if (ksl.self[v_demo_exiting].Get().Truth()) ksl::Scope{bg}[v_bg_logo_alpha] -= 0.05;
    });
    DrawLogo(ksl, kLogoX, kLogoY + 2.25 * pass.parallax * -pass.y);
    ksl::DrawSprite(ksl, kSprTall, 0, 0, kTallY + 8 * pass.parallax * -pass.y);
    DrawOpeningFade(ksl);
  }
  if (pass.room == kRoomMenu && IsPage(ksl, kPageTitle)) {
    const int32_t font = ksl.Call(f_draw_get_font).Int();
    ksl.Call(ksl_Script_font_set, kFontDialog, true);
    ksl::DrawSetHAlign(kAlignRight);
    ksl.Call(ksl_Script_draw_text_outline, 460, 239, kBlack, kWhite, kVersionText);
    ksl.Call(ksl_Script_draw_text_outline, 460, 249, kBlack, kWhite, ksl.global[v_copyright].Get());
    const int32_t os = ksl::BuiltInVariable(v_os_type).Int();
    if ((os == 0 || os == 1 || os == 6) && pass.t < kHintSeconds) {
      ksl::DrawSetHAlign(kAlignCentre);
      if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
        const ksl::Value hint = ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, kTextGamepadPrompt)) + ksl::Value(": ") +
                                ksl.Call(ksl_Script_gtxt, kTextGamepadAction) + ksl::Value("\n");
        ksl.Call(ksl_Script_draw_text_outline, 240, 249, kBlack, kWhite, hint);
      }
      if (ksl.global[v_g_ide_mode].Get().Truth()) {
        ksl.Call(ksl_Script_draw_text_outline, 240, 261, kBlack, kGreen, "Game launched in IDE MODE - intro skipped");
      }
    }
    // Later text of the frame keeps its own font and the default alignment.
    ksl::DrawSetFont(font);
    ksl::DrawSetHAlign(kAlignLeft);
  }
  const double dim = Real(ksl, v_bg_menu_dim);
  if (dim > 0) Cover(ksl, kBlack, dim);
}

}  // namespace

void SetUpTitleMenu(ksl::Context& ksl, LayerPass& pass) {
  if (pass.room != kRoomMenu) {
    if (ksl.global[v_g_tutorial_progression].Get() == ksl::Value(1)) pass.verticalRate = 0.04;
    return;
  }
  AimCamera(ksl, pass);
  // The slow descent onto the title page.
  const bool descending = ksl.self[v_bg_yreal].Get() < ksl::Value(kCameraTop) &&
                          ksl.self[v_bg_ydest].Get() != ksl::Value(kCameraRest);
  pass.verticalRate = descending ? 0.01 : 0.05;
  if (!pass.foreground) PlayLogo(ksl);
  MoveVeil(ksl, pass);
}

void DrawTitleLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, double ox, double) {
  const double depth = layer < int32_t(std::size(kLayerDepths)) ? kLayerDepths[layer] : layer;
  const double oy = depth * pass.parallax * -pass.y;
  // With the camera above its rest and no tall picture over the scene (the tutorial's fight rising
  // into place), the back layer stands below the screen's top: its top row goes on up to the top,
  // so the room's bare colour never shows above the sky.
  if (layer == 0 && oy > 0) {
    const double width = ksl.Call(f_sprite_get_width, pass.sprite).Real();
    ksl.Call(f_draw_sprite_part_ext, pass.sprite, 0, 0, 0, width, 1, ox, 0, 1, std::ceil(oy) + 1, kWhite, 1);
  }
  ksl::DrawSprite(ksl, pass.sprite, layer, ox, oy);
  for (int32_t wave : kWaveLayers) {
    if (layer == wave) DrawWave(ksl, pass, layer, ox, oy);
  }
  if (layer == kLastLayer) DrawOverlays(ksl, pass);
}

}  // namespace scenes
