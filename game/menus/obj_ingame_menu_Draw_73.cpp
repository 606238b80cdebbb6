// obj_ingame_menu, Draw End: the backdrop over the frozen game, the panel folding through a
// transition (the next page shown at its midpoint, the menu gone at the end of a close) or at
// rest widened, then the layer the page's buttons drew into, with the questions, the options
// pages' names, labels and pad prompts, sliding with the panel; the controller's overlay on top.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(just_created);
KV_VARIABLE(destroying);
KV_VARIABLE(exiting_st);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_max);
KV_VARIABLE(anim_speed);
KV_VARIABLE(anim_xstart);
KV_VARIABLE(anim_xend);
KV_VARIABLE(anim_yend);
KV_VARIABLE(xx);
KV_VARIABLE(frame);
KV_VARIABLE(x_offset);
KV_VARIABLE(y_offset);
KV_VARIABLE(pause_x);
KV_VARIABLE(pause_x_middle);
KV_VARIABLE(pause_x_center);
KV_VARIABLE(pause_x_right);
KV_VARIABLE(pause_y);
KV_VARIABLE(pause_extra_width);
KV_VARIABLE(height_per_item);
KV_VARIABLE(left_btn);
KV_VARIABLE(btn_x);
KV_VARIABLE(header_text_xoffset);
KV_VARIABLE(header_text_xoffset_rate);
KV_VARIABLE(sprite_width);
KV_VARIABLE(time);
KV_VARIABLE(draw_end);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(gp_ab_override);
KV_GLOBAL(g_pause_surface);
KV_GLOBAL(g_AI_pick_curve);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(event_user);
KV_FUNCTION(event_perform);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(string_upper);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_submenu_names);
KV_DECLARE_SCRIPT(draw_options_labels);
KV_DECLARE_SCRIPT(options_active);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(get_cont_text);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(is_boss_floor_real);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(sound_stop);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;
using namespace assets;
constexpr int32_t kEventDraw = 8, kDrawEnd = 73;
constexpr int32_t kOpenFrame = 4;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }

void Backdrop(ksl::Context& ksl) {
  const int32_t room = Room();
  if (room == kRoomIntro || room == kRoomMenu) return;
  const bool fading = (Flag(ksl, v_just_created) && !Flag(ksl, v_exiting_st)) || Flag(ksl, v_destroying);
  double a = fading ? std::fabs(Num(ksl, v_anim_counter)) * 0.8 / Num(ksl, v_anim_counter_max) : 0.8;
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && room == kRoomMap &&
      ksl.global[v_g_bottom_bar_visible].Get().Truth()) {
    a = std::max(a, 0.15);
  }
  ksl.Call(ksl_Script_draw_rect_ext, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kLayerWidth, kLayerHeight, kBlack, a);
}

// The open panel's face drawn at (x, y), `extra` wider, for a test's draw recorder: what the
// panel lies over is hidden under it.
void RecordFace(double x, double y, double extra) {
  if (!ksl::DrawRecording()) return;
  const double left = x + kPanelFaceLeft, top = y + kPanelFaceTop;
  ksl::RecordPanel("pause panel", left, top, left + kPanelFaceWidth + extra, top + kPanelFaceHeight);
}

// The open panel widened by `pause_extra_width` at its middle column.
void RestingPanel(ksl::Context& ksl) {
  const double x = Num(ksl, v_x), y = Num(ksl, v_y), xOffset = Num(ksl, v_x_offset), yOffset = Num(ksl, v_y_offset);
  const double middle = Num(ksl, v_pause_x_middle), extra = Num(ksl, v_pause_extra_width);
  const double cut = middle - x - xOffset;
  ksl::DrawSpritePart(ksl, kSprPanel, kOpenFrame, 0, 0, cut, kLayerHeight, x + xOffset, y + yOffset);
  ksl.Call(f_draw_sprite_part_ext, kSprPanel, kOpenFrame, cut, 0, 1, kLayerHeight, middle, y + yOffset, extra, 1,
           kWhite, 1);
  ksl::DrawSpritePart(ksl, kSprPanel, kOpenFrame, cut + 1, 0, kLayerWidth - middle + x, kLayerHeight, middle + extra,
                      y + yOffset);
  RecordFace(x + xOffset, y + yOffset, extra);
}

// Advances the transition a frame; false when it destroyed the menu (the frame is still drawn).
void TransitionStep(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double counter = Num(ksl, v_anim_counter), max = Num(ksl, v_anim_counter_max);
  const double t = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), std::fabs(counter) / max).Real();
  const double start = Num(ksl, v_anim_xstart), end = Num(ksl, v_anim_xend);
  const bool moving = Flag(ksl, v_just_created) || Flag(ksl, v_destroying);
  s[v_xx] = moving ? start + (end - start) * t : end;
  if (counter < max) {
    const double frame = std::floor(std::fabs(counter) / Num(ksl, v_anim_speed));
    s[v_frame] = frame;
    s[v_anim_counter] = counter + 1;
    ksl::DrawSprite(ksl, kSprPanel, frame, Num(ksl, v_xx), Num(ksl, v_anim_yend));
    if (frame == kOpenFrame) RecordFace(Num(ksl, v_xx), Num(ksl, v_anim_yend), 0);
    if (counter + 1 == 0) {
      ksl.Call(f_event_user, 0);
      if (Flag(ksl, v_destroying)) ksl.Call(f_instance_destroy);
    }
    if (!Flag(ksl, v_just_created) && !Flag(ksl, v_destroying) && frame == kOpenFrame) {
      ksl.Call(ksl_Script_sound_stop, kSoundPanel);
      ksl.Call(ksl_Script_sound_play, kSoundPanel);
    }
    return;
  }
  s[v_frame] = 0;
  s[v_just_created] = false;
  s[v_anim_counter] = max + 1;
  s[v_xx] = end;
  RestingPanel(ksl);
}

void TargetLayer(ksl::Context& ksl) {
  const Value surface = ksl.global[v_g_pause_surface].Get();
  if (surface.IsUndefined() || !ksl.Call(f_surface_exists, surface).Truth()) {
    ksl.global[v_g_pause_surface] = ksl.Call(f_surface_create, kLayerWidth, kLayerHeight);
  }
  ksl.Call(f_surface_set_target, ksl.global[v_g_pause_surface].Get());
}

constexpr double kQuestionMargin = 4, kQuestionLineStep = 11;

int32_t QuitQuestion(ksl::Context& ksl) {
  bool talking = false;
  ksl.With(kObjDialog, [&] { talking = talking || ksl.self[v_time].Get() > Value(0); });
  const bool campaign = !ksl.global[v_g_challenge_mode].Get().Truth();
  const bool risky = ksl.Call(ksl_Script_is_boss_floor_real).Truth() || !ksl.global[v_g_tutorial_beaten].Get().Truth();
  return Room() == kRoomBattle || talking || (campaign && risky) ? 5802 : 5800;
}

void LayerTexts(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double x = Num(ksl, v_x), y = Num(ksl, v_y);
  // The layer's own x: the panel's slide, less the place and offset it rests at.
  const double xOffset = Num(ksl, v_x_offset);
  double lx = Num(ksl, v_xx) - xOffset;
  if (Room() == kRoomMap) lx -= x;
  const Value left = s[v_left_btn].Get();
  if (left != Value(-1) && Live(ksl, left)) {
    double w = 0;
    ksl.With(left, [&] { w = ksl.self[v_sprite_width].Get().Real(); });
    lx += std::nearbyint(w / 1.5);
  }
  const double ly = Num(ksl, v_pause_y) - 2 * y + 3 - Num(ksl, v_y_offset);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  const double c1x = lx + 199, c1y = ly - 3, c2x = c1x + 60;
  ksl::DrawSetHAlign(0);
  const Value page = ksl.global[v_g_menu_current].Get();
  const double textX = Num(ksl, v_pause_x) - x - xOffset;
  if (page == Value(kPageToMenu) || page == Value(kPageToTown)) {
    const int32_t text = page == Value(kPageToMenu) ? QuitQuestion(ksl) : 3002;
    // The question wraps within the panel's text column, clear of its right border, its lines
    // as close as a paragraph's.
    const double width = Num(ksl, v_pause_x_right) - Num(ksl, v_pause_x) - kQuestionMargin;
    ksl.Call(ksl_Script_draw_text_outline, textX, ly, kBlack, kWhite, ksl.Call(ksl_Script_gtxt, text), kQuestionLineStep,
             width);
  }
  if (!ksl.Call(ksl_Script_options_active).Truth()) return;
  ksl.Call(ksl_Script_draw_submenu_names, Num(ksl, v_pause_x_center) - Num(ksl, v_xx), ly - 20);
  ksl.Call(ksl_Script_draw_options_labels, c1x, c1y, c2x, ly);
  s[v_header_text_xoffset] = Num(ksl, v_header_text_xoffset) / Num(ksl, v_header_text_xoffset_rate);
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  const double ly2 = Num(ksl, v_pause_y) - 2 * y + 1 - Num(ksl, v_y_offset);
  ksl.Call(ksl_Script_draw_cont_icon, textX + 1, ly2 + ksl.Call(ksl_Script_input, 10).Real(), 10);
  ksl.Call(ksl_Script_draw_cont_icon, Num(ksl, v_pause_x_right) - x - xOffset - 3, ly2 + ksl.Call(ksl_Script_input, 11).Real(), 11);
}

void SwapHint(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (g[v_g_menu_current].Get() != Value(211) || !g[v_g_gamepad_mode_enabled].Get().Truth() ||
      !g[v_gp_ab_override].Get().Truth()) {
    return;
  }
  ksl::DrawSetHAlign(2);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  const std::string hint = std::string("A <-> B\n") + ksl.Call(ksl_Script_get_cont_text, 12).Text() + ": " +
                           ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, 5501)).Text();
  ksl.Call(ksl_Script_draw_text_outline, 460, 242, kBlack, kWhite, hint.c_str(), 10);
  ksl::DrawSetHAlign(0);
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Draw, 73) {
  auto& s = ksl.self;
  Backdrop(ksl);
  TransitionStep(ksl);
  TargetLayer(ksl);
  LayerTexts(ksl);
  ksl.Call(f_surface_reset_target);
  const int32_t step = int32_t(std::fabs(Num(ksl, v_anim_counter)));
  const double offset = items::At(s[v_btn_x].Get(), std::min(step, 10)).Real();
  ksl.Call(f_draw_surface, ksl.global[v_g_pause_surface].Get(), Num(ksl, v_xx) + offset, Num(ksl, v_anim_yend));
  SwapHint(ksl);
  ksl.Call(f_surface_set_target, ksl.global[v_g_pause_surface].Get());
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
  ksl.Call(f_surface_reset_target);
  ksl.With(kObjControl, [&] {
    ksl.self[v_draw_end] = true;
    ksl.Call(f_event_perform, kEventDraw, kDrawEnd);
  });
}
