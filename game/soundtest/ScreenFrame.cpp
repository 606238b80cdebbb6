// The sound test's frame, drawn first each frame: the panels' slide, the backdrop that fades
// per track behind them, the dark mode's cover, the idle shard picture behind hidden panels, the
// frame bands, the heading rule, the progress bar, the caption panel and the list's heading.
#include <algorithm>
#include <cmath>

#include "game/soundtest/ScreenDraw.h"

// Moves the panels and paints the layers around them from back to front. SlideStep has to come
// first in a frame, because it updates `intro_offset` and the Offsets it returns place the bands,
// bar, caption and heading. Within DrawBehind, BackdropStep settles `bg_fade` and DarkMode then
// draws it together with its own darkness as one black cover. Leaving uses the same slide: with
// `destroying` set the panels go out, and the instance is destroyed at the end.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(room);
KV_VARIABLE(ext_bg);
KV_VARIABLE(intro_offset);
KV_VARIABLE(intro_offset_def);
KV_VARIABLE(ui_is_shown);
KV_VARIABLE(destroying);
KV_VARIABLE(dark_mode);
KV_VARIABLE(dark_mode_alpha);
KV_VARIABLE(bg_def);
KV_VARIABLE(bg_cur);
KV_VARIABLE(bg_next);
KV_VARIABLE(bg_next_song);
KV_VARIABLE(bg_fade);
KV_VARIABLE(bg_fade_rate);
KV_VARIABLE(bg_fade_wait);
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(mus_fadeout_rate);
KV_VARIABLE(mus_fadeout_rate_def);
KV_VARIABLE(mus_time_started);
KV_VARIABLE(mus_repeat);
KV_VARIABLE(mus_len_open);
KV_VARIABLE(mus_len_full);
KV_VARIABLE(fx_on);
KV_VARIABLE(fx_cooldown);
KV_VARIABLE(fx_zoom);
KV_VARIABLE(fx_zoom_def);
KV_VARIABLE(fx_a);
KV_VARIABLE(col_dk);
KV_VARIABLE(arr_string);
KV_VARIABLE(pv_mode);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_width);
KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_shard_fx);
KV_DECLARE_SCRIPT(input);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kSprFrame = 724, kSprCaption = 777;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignLeft = 0;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }

// The white pixel, scaled over a rectangle in a colour.
void Block(ksl::Context& ksl, double x, double y, double w, double h, const Value& colour, double alpha) {
  ksl.Call(f_draw_sprite_ext, kSprFill, 0, x, y, w, h, 0, colour, alpha);
}

void Cover(ksl::Context& ksl, double alpha) {
  if (alpha > 0) Block(ksl, 0, 0, kViewW, kViewH, kBlack, alpha);
}

// The backdrop of each scene number, as obj_bg shows it.
int32_t BackdropSprite(double scene) {
  constexpr int32_t kBackdrops[6] = {251, 127, 1043, 953, 167, 984};
  const int32_t i = int32_t(scene);
  // Only whole numbers from 1 to 6 have an entry: scene 2 gives 127, while 0, 7 or 2.5 fall back
  // to 1067.
  return scene == i && i >= 1 && i <= 6 ? kBackdrops[i - 1] : 1067;
}

void BackdropStep(ksl::Context& ksl) {
  auto& s = ksl.self;
  // With the panels shown the default backdrop is wanted, with them hidden the track's own, so
  // hiding or showing them can start a change by itself.
  s[v_bg_next] = Flag(ksl, v_ui_is_shown) ? s[v_bg_def].Get() : s[v_bg_next_song].Get();
  const double rate = Num(ksl, v_bg_fade_rate);
  double fade = Num(ksl, v_bg_fade);
  if (s[v_bg_cur].Get() == s[v_bg_next].Get()) {
    fade -= rate;
    const bool leavingElsewhere = Flag(ksl, v_destroying) && ksl::BuiltInVariable(v_room) != Value(kRoomMenu);
    // On the way out to a room other than the menu, the cover stays at 0.8 or more instead of
    // clearing.
    if (leavingElsewhere && fade < 0.8) {
      fade = 0.8;
    } else if (fade <= 0) {
      fade = 0;
    }
  } else if (Num(ksl, v_bg_fade_wait) > 0) {
    s[v_bg_fade_wait] = Num(ksl, v_bg_fade_wait) - 1;
  } else {
    fade += rate;
    // The backdrop is swapped only once the cover is full, so the change is not seen. From the
    // next frame the two match and the fade runs back down to 0.
    if (fade >= 1) s[v_bg_cur] = s[v_bg_next].Get();
  }
  s[v_bg_fade] = fade;
  // The dimming follows the slide: with the panels fully in it is 0.4, a quarter of the way out
  // 0.3, and fully out 0.
  if (!Flag(ksl, v_destroying)) Cover(ksl, 0.4 * (1 - Num(ksl, v_intro_offset) / Num(ksl, v_intro_offset_def)));
  // Worked out before the With, inside which `ksl.self` is the backdrop object and no longer holds
  // `bg_cur`.
  const int32_t backdrop = BackdropSprite(Num(ksl, v_bg_cur));
  ksl.With(kObjBg, [&] { ksl.self[v_ext_bg] = backdrop; });
}

void DarkMode(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool rise = !Flag(ksl, v_ui_is_shown) && Flag(ksl, v_dark_mode) && !Flag(ksl, v_destroying);
  const double rate = Num(ksl, v_bg_fade_rate);
  const double alpha = std::clamp(Num(ksl, v_dark_mode_alpha) + (rise ? rate : -rate), 0.0, 1.0);
  s[v_dark_mode_alpha] = alpha;
  // One cover serves both the backdrop change and the dark mode, so `bg_fade` must already be up
  // to date for this frame.
  Cover(ksl, Num(ksl, v_bg_fade) + alpha);
}

// While the panels are hidden and a track plays on undisturbed, the shard picture zooms in.
void IdleShards(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool playing = Flag(ksl, v_mus_is_playing);
  // A rate above its default is the mark PlayRequest leaves when it fades a track with the panels
  // hidden.
  const bool fading = !playing || Num(ksl, v_mus_fadeout_rate) > Num(ksl, v_mus_fadeout_rate_def);
  if (Flag(ksl, v_ui_is_shown) || fading || Flag(ksl, v_dark_mode)) {
    // The wait is set only when a stop or fade ends a running effect; opening the panels or the
    // dark mode sets none.
    if (Flag(ksl, v_fx_on) && fading) s[v_fx_cooldown] = 45;
    s[v_fx_on] = 0;
  } else if (Num(ksl, v_fx_cooldown) == 0 && playing && !ksl.Call(ksl_Script_input, kHide).Truth()) {
    s[v_fx_on] = 1;
  }
  double zoom = Num(ksl, v_fx_zoom);
  // While on, the zoom closes a tenth of its distance to 1.5 each frame, so 12 becomes 10.95. When
  // off, it grows by 2.5 percent a frame until it reaches its default and is held there.
  if (Flag(ksl, v_fx_on)) {
    zoom += (1.5 - zoom) * 0.1;
  } else if (zoom < Num(ksl, v_fx_zoom_def)) {
    zoom += zoom * 0.025;
  } else {
    zoom = Num(ksl, v_fx_zoom_def);
  }
  s[v_fx_zoom] = zoom;
  const double t = ksl.Call(ksl_Script_get_sec).Real() - Num(ksl, v_mus_time_started);
  const double full = Num(ksl, v_mus_len_full);
  // The picture starts to fade in the last second of a track without an intro, or 4 s past the
  // full length of one with an intro, where the closing fade is already due. On repeat it stays.
  const bool nearEnd = !Flag(ksl, v_mus_repeat) && (Num(ksl, v_mus_len_open) == 0 ? t > full - 1 : t > full + 4);
  double a = Num(ksl, v_fx_a);
  if (nearEnd) {
    if (a > 0) a -= 0.05;
  } else if (a < 1) {
    a += 0.05;
  }
  s[v_fx_a] = a;
  if (zoom < 12 && a > 0) {
    // The picture's height follows the zoom: y is 120 at a zoom of 1.5 and 20 at a zoom of 2.
    const double y = (zoom - 1.5) * -200 + 120;
    for (int32_t layer : {0, 1}) ksl.Call(ksl_Script_draw_shard_fx, 230, y, layer, 1, 1, 1, 0, zoom, 0, 0.5, a);
  }
  if (Num(ksl, v_fx_cooldown) != 0) s[v_fx_cooldown] = Num(ksl, v_fx_cooldown) - 1;
}

void ProgressBar(ksl::Context& ksl, const Offsets& o) {
  const Value rule = At(ksl.self[v_col_dk].Get(), 5);
  Block(ksl, 48, 194 + o.top, 176, 2, rule, 1);
  // Only the empty rule is drawn when nothing plays, and the start time and length are not used.
  if (!Flag(ksl, v_mus_is_playing)) return;
  const double p = (ksl.Call(ksl_Script_get_sec).Real() - Num(ksl, v_mus_time_started)) / Num(ksl, v_mus_len_full);
  // The clamp holds the bar full when a repeated track runs on beyond `mus_len_full`. Halfway, 65
  // s of 130 s, it is 88 pixels wide.
  Block(ksl, 48, 194 + o.top, 176 * std::clamp(p, 0.0, 1.0), 2, kWhite, 1);
}

void Caption(ksl::Context& ksl, const Offsets& o) {
  const Value text = At(ksl.self[v_arr_string].Get(), 0);
  ksl.Call(f_draw_sprite, kSprCaption, 0, 9, 9 + o.top);
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_set_halign, kHalignLeft);
  // The text is measured after its font is set, as the panel's width comes from it.
  const double w = ksl.Call(f_string_width, text).Real();
  // The middle piece is stretched from x 24 to exactly where the right end begins: a text 72 wide
  // gives a scale of 5, covering 24 to 99, and the end piece goes at 26 + 72 + 1 = 99.
  ksl.Call(f_draw_sprite_ext, kSprCaption, 1, 24, 9 + o.top, (w + 3) / 15, 1, 0, kWhite, 1);
  ksl.Call(f_draw_sprite, kSprCaption, 2, 26 + w + 1, 9 + o.top);
  ksl.Call(f_draw_text, 26, 14 + o.top, text);
}

}  // namespace

Offsets SlideStep(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double offset = Num(ksl, v_intro_offset);
  const bool destroying = Flag(ksl, v_destroying);
  if (Flag(ksl, v_ui_is_shown) && !destroying) {
    // Rounding down makes the slide end at exactly 0: 100 goes to 80, 64, 51 and so on, and 1 goes
    // to 0.
    s[v_intro_offset] = std::floor(0.8 * offset);
  } else {
    // The added 1 gets the slide off 0, from where dividing alone would not move it: 0, 1, 2, 3,
    // 4, 6 and onwards, faster each frame.
    const double out = std::floor(offset / 0.8) + 1;
    const double full = Num(ksl, v_intro_offset_def);
    if (out > full) {
      // When leaving, the instance is destroyed only once the panels have passed their full
      // offset, so the slide out is seen to its end.
      if (destroying) ksl.Call(f_instance_destroy);
      s[v_intro_offset] = full;
    } else {
      s[v_intro_offset] = out;
    }
  }
  const double now = Num(ksl, v_intro_offset);
  return {-now, -now, now};
}

// The order matters: the cover and shards lie behind the frame bands, and the rule is drawn over
// the right band.
void DrawBehind(ksl::Context& ksl, const Offsets& o) {
  BackdropStep(ksl);
  DarkMode(ksl);
  IdleShards(ksl);
  ksl.Call(f_draw_sprite, kSprFrame, 0, 0, o.top);
  ksl.Call(f_draw_sprite, kSprFrame, 1, 0, o.right);
  if (!Flag(ksl, v_pv_mode)) Block(ksl, 268, 35 + o.right, 184, 1, At(ksl.self[v_col_dk].Get(), 5), 1);
}

void DrawPanels(ksl::Context& ksl, const Offsets& o) {
  ProgressBar(ksl, o);
  Caption(ksl, o);
}

void DrawHeading(ksl::Context& ksl, const Offsets& o) {
  // Set ahead of the preview mode test, so this font and left alignment are in force afterwards in
  // either mode.
  ksl.Call(ksl_Script_font_set, 3, 1);
  ksl.Call(f_draw_set_halign, kHalignLeft);
  if (!Flag(ksl, v_pv_mode)) ksl.Call(f_draw_text, 272, 24 + o.right, "HOLLOWRY OF LUMETH FM TRACKS");
}

}  // namespace soundtest
