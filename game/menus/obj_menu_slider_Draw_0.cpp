// obj_menu_slider, Draw: the track and knob (the options look on the pause menu's sound page, a
// line and a tinted knob elsewhere) and the caption; on the pause menu and the map's shop the
// slider draws into their screen-sized layers, in view coordinates.
#include <cmath>

#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(type);
KV_VARIABLE(menu);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xs);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(len);
KV_VARIABLE(hor);
KV_VARIABLE(grabbable);
KV_VARIABLE(mouseover);
KV_VARIABLE(dragged);
KV_VARIABLE(line_color);
KV_VARIABLE(base_color);
KV_VARIABLE(hover_color);
KV_VARIABLE(image_angle);
KV_VARIABLE(text);
KV_VARIABLE(x_offset);
KV_VARIABLE(y_offset);
KV_GLOBAL(g_pause_surface);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_line_width);

KV_DECLARE_SCRIPT(shop_surface_init);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr int32_t kSprKnob = 291, kSprOptionsBar = 790;
using namespace assets;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;

// Reads whichever instance is self at the time of the call, so inside a With block it would read
// that block's instance instead of the slider.
double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }

}  // namespace

KV_OBJECT_EVENT(obj_menu_slider, Draw, 0) {
  auto& s = ksl.self;
  double ox = 0, oy = 0;
  const bool shopMap = s[v_type].Get() == Value(130) && Room() == kRoomMap;
  // The slider's own menu value must also be truthy, so one that doesn't belong to the pause menu
  // draws straight to the screen even while that menu is open.
  const bool paused = Exists(ksl, kObjIngameMenu) && Flag(ksl, v_menu);
  if (shopMap) ksl.Call(ksl_Script_shop_surface_init);
  if (paused) {
    // Surfaces are volatile and can vanish between frames, so the layer is made again here before
    // it becomes the target.
    const Value surface = ksl.global[v_g_pause_surface].Get();
    if (surface.IsUndefined() || !ksl.Call(f_surface_exists, surface).Truth()) {
      ksl.global[v_g_pause_surface] = ksl.Call(f_surface_create, kLayerWidth, kLayerHeight);
    }
    ksl.Call(f_surface_set_target, ksl.global[v_g_pause_surface].Get());
  }
  // A layer starts at the screen's corner while the slider stands in room coordinates: with the
  // view at x 300, a track at 342 is drawn at 42.
  if (shopMap || (paused && Room() == kRoomMap)) {
    ox = -ViewX(ksl);
    oy = -ViewY(ksl);
  }
  if (paused) {
    // Self is the pause menu inside this block, so these are the menu's offsets, and the slider
    // moves with its page.
    ksl.With(kObjIngameMenu, [&] {
      ox -= ksl.self[v_x_offset].Get().Real();
      oy -= ksl.self[v_y_offset].Get().Real();
    });
  }
  ksl.Call(f_draw_set_colour, s[v_line_color].Get());
  double ty1 = Num(ksl, v_y1), ty2 = Num(ksl, v_y2);
  // A vertical track reaches past its ends: 100 to 150 is drawn from 96 to 153.
  if (!Flag(ksl, v_hor)) {
    ty1 -= 4;
    ty2 += 3;
  }
  const double x1 = Num(ksl, v_x1), x2 = Num(ksl, v_x2), x = Num(ksl, v_x), y = Num(ksl, v_y);
  // A held knob stays lit even when the pointer slips off it.
  const bool lit = Flag(ksl, v_mouseover) || Flag(ksl, v_dragged);
  if (s[v_menu].Get() == Value(210)) {
    // A bar of three slices: caps of 3 columns, the middle column stretched between them.
    ksl::DrawSpritePart(ksl, kSprOptionsBar, 0, 0, 0, 3, 5, x1 + ox, ty1 + oy);
    // For a len of 100 the middle is 94 wide, from x1 + 3 to x1 + 97, where the right cap begins.
    // This needs x2 = x1 + len.
    ksl.Call(f_draw_sprite_part_ext, kSprOptionsBar, 0, 3, 0, 1, 5, x1 + 3 + ox, ty1 + oy, Num(ksl, v_len) - 6, 1,
             kWhite, 1);
    ksl::DrawSpritePart(ksl, kSprOptionsBar, 0, 80, 0, 3, 5, x2 + ox - 3, ty1 + oy);
    ksl::DrawSpriteExt(ksl, kSprOptionsKnob, lit ? 1 : 0, x + ox, y + oy, 1, 1, Num(ksl, v_image_angle), kWhite, 1);
  } else if (Flag(ksl, v_grabbable)) {
    ksl.Call(f_draw_line_width, x1 + ox, ty1 + oy, x2 + ox, ty2 + oy, 3);
    const Value c = lit ? s[v_hover_color].Get() : s[v_base_color].Get();
    // Only y is rounded to a whole pixel; a glide can leave it fractional.
    ksl::DrawSpriteExt(ksl, kSprKnob, 0, x + ox, std::nearbyint(y + oy), 1, 1, Num(ksl, v_image_angle),
                       uint32_t(c.Int()), 1);
  }
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl::DrawSetHAlign(0);
  ksl.Call(ksl_Script_draw_text_outline, Num(ksl, v_xs) + 4 + ox, y - 6 + oy, kBlack, kWhite, s[v_text].Get());
  // Without the reset, later drawing would still land in the layer.
  if (shopMap || paused) ksl.Call(f_surface_reset_target);
}
