// obj_mapUI, Draw: the map overview's frame. The backdrop dims the view as the panel unfolds (or
// folds up), the panel's back, its texts (zone, floor, explored share, the quest outside
// challenge runs, the legend, each label beside its minimap swatch), its front, the minimap of
// the lit rooms and the frame on top are drawn in the frame of the animation's clock. Folded up,
// it gives the buttons their depths back and goes.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/map/MapOverlay.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_zone_name);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_desc);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(anim_time);
KV_VARIABLE(anim_dir);
KV_VARIABLE(anim_speed);
KV_VARIABLE(max_anim_time);
KV_VARIABLE(xx);
KV_VARIABLE(tx);
KV_VARIABLE(explored);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(draw);
KV_VARIABLE(room);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;
using namespace map_screen;

namespace {

using namespace assets;
constexpr double kViewWidth = 480, kViewHeight = 270;
constexpr int32_t kSprBack = 47, kSprFront = 457, kSprFrame = 865;
constexpr int32_t kWhite = 0xFFFFFF;
// Each legend label's swatch, a minimap cell left of it and level with its letters.
constexpr double kSwatchGap = 15, kSwatchRaise = -3;

double Backdrop(ksl::Context& ksl, double time, double dir, double maxTime) {
  double a = 0.5 * std::abs(time) / maxTime;
  auto& g = ksl.global;
  if (g[v_g_gamepad_mode_enabled].Get().Truth() && ksl::BuiltInVariable(v_room) == Value(kRoomMap) &&
      g[v_g_bottom_bar_visible].Get().Truth()) {
    a = std::max(a, 0.15);
  }
  if (dir < 0 && time <= 1) a = 0;
  return a;
}

void Texts(ksl::Context& ksl, double x, double y, double column) {
  auto& g = ksl.global;
  const Value grey = ksl.Call(f_make_colour_rgb, 153, 153, 153);
  const auto legend = [&](auto&& each) {
    for (int32_t i = 0; i < 3; ++i) {
      for (int32_t j = 0; j < 2; ++j) each(i + 3 * j, x + column + 41 + 59 * j, y + 157 + 16 * i);
    }
  };
  // The swatches in their own colours, then the labels in grey.
  ksl.Call(f_draw_set_colour, kWhite);
  legend([&](int32_t entry, double lx, double ly) { DrawLegendSwatch(ksl, entry, lx - kSwatchGap, ly + kSwatchRaise); });
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_colour, grey);
  legend([&](int32_t entry, double lx, double ly) { ksl.Call(f_draw_text, lx, ly, ksl.Call(ksl_Script_gtxt, 5550 + entry)); });
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_colour, kWhite);
  const double tx = x + column + 28, ty = y + 42;
  ksl.Call(f_draw_text, tx, ty, items::At(g[v_g_zone_name].Get(), g[v_g_current_zone].Get().Int()));
  ksl.Call(f_draw_text, tx, ty + 11, ksl.Call(ksl_Script_gtxt, 28, ksl.Call(f_string, g[v_g_dungeon_floor].Get())));
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_colour, grey);
  const Value share = ksl.Call(f_string, ksl.self[v_explored].Get()) + Value("%");
  ksl.Call(f_draw_text, tx, ty + 28, ksl.Call(ksl_Script_gtxt, 29, share));
  if (g[v_g_challenge_mode].Get().Truth()) return;
  const Value quest = ksl.Call(ksl_Script_typeset, items::At(g[v_g_quest_desc].Get(), g[v_g_current_quest].Get().Int()));
  buttons::CallOn(ksl, quest, v_wrap, 130);
  buttons::CallOn(ksl, quest, v_line_height, 8, 8);
  buttons::CallOn(ksl, quest, v_draw, tx, ty + 40);
}

}  // namespace

KV_OBJECT_EVENT(obj_mapUI, Draw, 0) {
  auto& self = ksl.self;
  const double x = self[v_x].Get().Real(), y = self[v_y].Get().Real();
  const double maxTime = self[v_max_anim_time].Get().Real();
  const double a = Backdrop(ksl, self[v_anim_time].Get().Real(), self[v_anim_dir].Get().Real(), maxTime);
  ksl.Call(ksl_Script_draw_rect_ext, x, y, kViewWidth, kViewHeight, 0, a);
  if (self[v_anim_time].Get().Real() < maxTime) self[v_anim_time] += self[v_anim_dir].Get();
  const double time = self[v_anim_time].Get().Real();
  if (time <= 0) {
    BringButtonsBack(ksl);
    ksl.Call(f_instance_destroy);  // the rest of this frame still draws
  }
  const int32_t f = std::clamp(int32_t(std::floor(time / self[v_anim_speed].Get().Real())), 0, 4);
  ksl::DrawSprite(ksl, kSprBack, f, x, y);
  Texts(ksl, x, y, items::At(self[v_xx].Get(), f).Real());
  ksl.Call(f_draw_set_colour, kWhite);
  ksl::DrawSprite(ksl, kSprFront, f, x, y);
  self[v_explored] = DrawMinimap(ksl, x + items::At(self[v_tx].Get(), f).Real() - 170, y + 35, f == 2);
  ksl::DrawSprite(ksl, kSprFrame, f, x, y);
}
