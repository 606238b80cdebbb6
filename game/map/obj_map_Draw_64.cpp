// obj_map, Draw GUI: what sits on the screen above the map, each part over the one before: the
// floor-generation screen, the camera-scroll arrows, the camera hint, the boss transit tearing
// a still of the map apart row by row, the map's fade-in and the enemy-test banner.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

// Paints the map's screen-space layer in 480 by 270 coordinates, reading the state that the room
// and step events leave in the globals and on obj_map. The event handler at the end tests a
// condition for each part, and later calls cover earlier ones. Drawing also advances some state:
// the hint's opacity and the map's fade move by one step per draw, and the boss transit creates
// and fills its surface here. The transit's countdown is read but not changed. Font, alignment and
// colour are shared drawing state, so a setting left by one part carries into the next.
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(cam_mode);
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_paused);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(mouse_state);
KV_VARIABLE(tooltip_cam_countdown);
KV_VARIABLE(tooltip_cam_alpha);
KV_VARIABLE(boss_transit_surface);
KV_VARIABLE(boss_transit_dur);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(map_fade);
KV_VARIABLE(testing_text);
KV_VARIABLE(alarm);
KV_VARIABLE(application_surface);
KV_VARIABLE(room);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_text_ext_color);
KV_FUNCTION(draw_text_ext_transformed_color);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_copy);
KV_FUNCTION(draw_surface_part);
KV_FUNCTION(get_timer);
KV_FUNCTION(string);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_character_name);
KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;

namespace {

constexpr int32_t kFill = 1074, kSpinner = 553, kArrow = 116, kHint = 283;
constexpr int32_t kWhite = 16777215, kBlack = 0;
constexpr int32_t kLeft = 0, kCentre = 1, kRight = 2;
using namespace assets;

// Stretches one sprite over the rectangle and tints it, which serves for full-screen veils as well
// as single-row tints.
void Cover(ksl::Context& ksl, double x, double y, double w, double h, int32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kFill, 0, x, y, w, h, colour, alpha);
}
void Text(ksl::Context& ksl, double x, double y, const Value& text, double width, double alpha) {
  ksl.Call(f_draw_text_ext_color, x, y, text, 0, width, kWhite, kWhite, kWhite, kWhite, alpha);
}

// The zone's name and the floor sliding in, the hero and the chapter, a spinner when it is long.
void GenerationScreen(ksl::Context& ksl) {
  auto& g = ksl.global;
  const double time = g[v_g_generation_time].Get().Real();
  const double t = std::min(1.0, time / 30);
  // The veil goes from opaque black at time 0 to half opacity at time 30, then stays there.
  Cover(ksl, 0, 0, 480, 270, kBlack, 1 - t * 0.5);
  // The alpha is negative until time 90, so a short generation shows no spinner; it reaches full
  // strength at 200.
  ksl.Call(f_draw_sprite_ext, kSpinner, 2, 448, 214, 0.5, 0.5, -2 * time, kWhite, (time - 90) / 110);
  // A quadratic ease-out: the offset is 20 at the start, 5 at time 15 and 0 from time 30. The zone
  // adds it and the floor subtracts it, so they close on the centre from opposite sides.
  const double o = 20 * (1 - t) * (1 - t);
  // The hero line is joined as text whatever the pieces are (a name not yet chosen is empty).
  const auto text = [&](const Value& v) { return v.Kind() == KIND_STRING ? v : v.IsUndefined() ? Value("") : ksl.Call(f_string, v); };
  const Value name = text(ksl.Call(ksl_Script_get_character_name, items::At(g[v_g_character_name].Get(), 0)));
  // The text id is 682 plus the zone number, so zone 2 asks for 684.
  const Value zone = ksl.Call(ksl_Script_gtxt, 682 + g[v_g_current_zone].Get().Int());
  const Value floor = ksl.Call(ksl_Script_gtxt, 28, ksl.Call(f_string, g[v_g_dungeon_floor].Get()));
  const Value hero = g[v_g_challenge_mode].Get().Truth()
                         ? name + Value("  |  ") + text(ksl.Call(ksl_Script_gtxt, 103))
                         : name + Value("  |  ") + text(ksl.Call(ksl_Script_gtxt, 5528)) + Value(" ") +
                               ksl.Call(f_string, ksl.Call(ksl_Script_get_chapter));
  ksl.Call(f_draw_set_halign, kCentre);
  ksl.Call(ksl_Script_font_set, 0);
  ksl.Call(f_draw_set_colour, kWhite);
  // This call takes no alpha, so the zone slides in without the fade that t gives the floor and
  // hero lines.
  ksl.Call(f_draw_text, 240 + o, 111, zone);
  ksl.Call(ksl_Script_font_set, 2, 1);
  Text(ksl, 240 - o, 136, floor, 999, t);
  ksl.Call(f_draw_set_halign, kRight);
  ksl.Call(ksl_Script_font_set, 5);
  Text(ksl, 460, 238, hero, 999, t);
}

// The arrows bob three pixels once a second; the bottom one hides behind the inventory bar.
void ScrollArrows(ksl::Context& ksl) {
  // get_timer counts microseconds, so the bobbing keeps real time whatever the frame rate.
  const int64_t micros = int64_t(ksl.Call(f_get_timer).Real());
  const double d = micros % 1000000 < 500000 ? 16 : 19;
  const auto arrow = [&](double x, double y, double angle) { ksl.Call(f_draw_sprite_ext, kArrow, 0, x, y, 1, 1, angle, kWhite, 1); };
  arrow(d, 135, 180);
  arrow(480 - d, 135, 0);
  arrow(240, d, 90);
  if (!ksl.global[v_g_bottom_bar_visible].Get().Truth()) arrow(240, 270 - d, 270);
}

// The camera hint fades in while the player may scroll, else shrinks to its small icon.
void CameraHint(ksl::Context& ksl) {
  auto& self = ksl.self;
  auto& g = ksl.global;
  // A pause drops both countdown and opacity, so the large hint doesn't resume where it left off.
  if (g[v_g_paused].Get().Truth()) {
    self[v_tooltip_cam_countdown] = 0;
    self[v_tooltip_cam_alpha] = 0;
    return;
  }
  const bool generating = g[v_g_fgeneration_phase].Get() != Value(0);
  const bool wanted = !generating && g[v_cam_mode].Get() == Value(0) &&
                      (self[v_tooltip_cam_countdown].Get().Real() > 0 || self[v_camera_scroll_mode].Get().Real() > 0);
  // Opacity moves a tenth per draw, about ten draws for a full fade. It is updated before the
  // generation check, so the hint keeps fading out unseen while a floor is built.
  const double alpha = std::clamp(self[v_tooltip_cam_alpha].Get().Real() + (wanted ? 0.1 : -0.1), 0.0, 1.0);
  self[v_tooltip_cam_alpha] = alpha;
  if (generating) return;
  if (alpha > 0) {
    ksl.Call(f_draw_sprite_ext, kHint, 0, 13, 10, 1, 1, 0, kWhite, alpha);
    if (self[v_camera_scroll_mode].Get() == Value(1)) {
      ksl.Call(f_draw_sprite_ext, kHint, 2, 13, 38, 1, 1, 0, kWhite, alpha);
      ksl.Call(ksl_Script_font_set, 3);
      Text(ksl, 44, 39, ksl.Call(ksl_Script_gtxt, 5532), 100, alpha);
    }
    return;
  }
  ksl.Call(f_draw_sprite_ext, kHint, 1, 13, 10, 1, 1, 0, kWhite, 1);
  const Value mode = ksl.Call(ksl_Script_gtxt, g[v_cam_mode].Get() == Value(1) ? 5534 : 5535);
  ksl.Call(ksl_Script_font_set, 3);
  ksl.Call(f_draw_set_halign, kLeft);
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_text, 33, 11, ksl.Call(ksl_Script_gtxt, 5533) + Value(" (") + mode + Value(")"));
}

// A still of the map, taken on the transit's first frame, torn apart from the edges inward.
void BossTransit(ksl::Context& ksl) {
  auto& self = ksl.self;
  // Surfaces are volatile and Room End frees this one, so its existence is tested before use.
  if (!ksl.Call(f_surface_exists, self[v_boss_transit_surface].Get()).Truth()) {
    self[v_boss_transit_surface] = ksl.Call(f_surface_create, 480, 270);
  }
  const Value still = self[v_boss_transit_surface].Get();
  const double countdown = self[v_boss_transit_countdown].Get().Real(), duration = self[v_boss_transit_dur].Get().Real();
  // The copy is tied to a single countdown value, so the following frames tear the same picture
  // instead of the live screen.
  if (countdown == duration - 1) ksl.Call(f_surface_copy, still, 0, 0, ksl::BuiltInVariable(v_application_surface));
  // Black hides the live map, so the gaps between displaced rows don't show it.
  Cover(ksl, -1, -1, 482, 272, kBlack, 1);
  // Progress runs from 0 to 1.5. The middle rows start to move near 1, with a third of the
  // duration left, and the excess gives them time to fly off.
  const double p = 1.5 * (1 - countdown / duration);
  constexpr double kAmplitude = 4000, kHalf = 135;
  for (int32_t k = 0; k < 270; ++k) {
    // A row waits until progress passes its distance from the nearer edge, as a fraction of 135.
    // Row 54 waits for 0.4; at 0.46, e is 0.06, the offset is -14.4 and the row lands at 39.
    const double e = std::max(0.0, p - (k < kHalf ? k : 270 - k) / kHalf);
    // Squaring makes rows start gently and then shoot away, the upper half upward and the lower
    // half downward.
    const double offset = (k < kHalf ? -kAmplitude : kAmplitude) * e * e;
    const double j = std::floor(k + offset);
    if (j < 0 || j > 270) continue;
    ksl.Call(f_draw_surface_part, still, 0, k, 480, 1, 0, j);
    Cover(ksl, 0, j, 480, 1, kWhite, 0.1);
  }
  // A faint white flash, under 0.125 at its strongest, which dies out at progress 0.5, a third of
  // the way through.
  if (p < 1) Cover(ksl, -1, -1, 482, 272, kWhite, 0.25 * (0.5 - p));
}

// Holds the fade at full while a floor is being built, then lowers it by 0.025 per draw, so the
// map clears in about 40 draws.
void FadeIn(ksl::Context& ksl) {
  auto& self = ksl.self;
  if (ksl.global[v_g_fgeneration_phase].Get() != Value(0)) {
    self[v_map_fade] = 1;
    return;
  }
  if (self[v_map_fade].Get().Real() <= 0) return;
  self[v_map_fade] = self[v_map_fade].Get() - Value(0.025);
  Cover(ksl, 0, 0, 480, 270, kBlack, self[v_map_fade].Get().Real());
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Draw, 64) {
  auto& self = ksl.self;
  auto& g = ksl.global;
  if (g[v_g_generation_time].Get().Truth()) GenerationScreen(ksl);
  // Arrows need scroll mode 1 and an active mouse state, plus either a changed camera mode or a
  // gamepad.
  if (self[v_camera_scroll_mode].Get() == Value(1) && self[v_mouse_state].Get().Real() > 0 &&
      (g[v_cam_mode_changed].Get().Truth() || g[v_g_gamepad_mode_enabled].Get().Truth())) {
    ScrollArrows(ksl);
  }
  if (!g[v_g_gamepad_mode_enabled].Get().Truth() && g[v_cam_mode_changed].Get().Truth()) CameraHint(ksl);
  if (self[v_boss_transit_countdown].Get().Truth()) BossTransit(ksl);
  if (ksl::BuiltInVariable(v_room) == Value(kRoomMap)) FadeIn(ksl);
  // Alarm 11 serves as the banner's timer: the enemy-test keys set it to three seconds of steps,
  // and the text shows while it is above zero.
  if (self[v_alarm][11].Get().Real() > 0) {
    ksl.Call(f_draw_text_ext_transformed_color, 10, 50, self[v_testing_text].Get(), 10, 200, 1, 1, 0, kWhite, kWhite, kWhite,
             kWhite, 1);
  }
}
