// The five media buttons at the lower left (hide, previous, play or pause, next, repeat), each
// with its key or pad label for the device in use, or the drum kit's hint in their place; and
// the back button at the top right. The Step sets their hover and pressed timers; here they are
// drawn and the timers counted down.
#include <string>

#include "game/soundtest/ScreenDraw.h"
#include "runtime/Files/Code/KSLGraphics.h"

// MediaButtons works out the label family once, then draws either the hint or the buttons one by
// one, and BackButton draws on its own. Hover, position and press state come from arrays shared
// with the Step, indexed by button row. Drawing is also what runs the press timers down, so a
// second draw in the same frame would shorten the press effect, and a button that isn't drawn
// keeps its count. Font, alignment and colour are global draw state, and the font must be set
// before a label is measured.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(gp_ab_override);
KV_VARIABLE(_platform);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(gp_platform);
KV_VARIABLE(st_mouse_btn);
KV_VARIABLE(mouse_count_dynamic);
KV_VARIABLE(mouse_count_media);
KV_VARIABLE(button_anim_countdown);
KV_VARIABLE(button_key_held);
KV_VARIABLE(arr_btn);
KV_VARIABLE(arr_string);
KV_VARIABLE(drumkit_mode);
KV_VARIABLE(ui_is_shown);
KV_VARIABLE(mus_repeat);
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(track_cur);
KV_VARIABLE(track_select);
KV_VARIABLE(mouse_mode);
KV_VARIABLE(pv_mode);
KV_VARIABLE(col);
KV_VARIABLE(col_dk);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_text_color);
KV_FUNCTION(string_width);
KV_FUNCTION(string_height);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_cont_icon);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignCentre = 1, kHalignRight = 2;
constexpr double kButtonW = 34, kButtonH = 29;
// For the two small buttons, which take the branch of MediaButton that draws no plate.
constexpr int32_t kNoPlate = -1;

bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }
Value Gp(const ksl::Name& field) { return ksl::TargetMember(kObjGp, field.Id()).Get(); }

// The label family: 0 keyboard, else the pad's (row 2 with the face buttons swapped).
int32_t Platform(ksl::Context& ksl) {
  int32_t p = Gp(v__platform).Int();
  // Tested before the override, so gp_ab_override can't change the keyboard's labels. With a pad,
  // a _platform of 0 falls back to gp_platform. The result picks the row of arr_btn, and 0 also
  // means text rather than a pad icon.
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth() || (Gp(v_keyboard_active).Truth() && Gp(v_keyboard_active_check).Truth())) {
    return 0;
  }
  if (p == 0) p = Gp(v_gp_platform).Int();
  if (ksl.global[v_gp_ab_override].Get().Truth()) p = 2;
  return p;
}

// plate and icon are frames of kSprMedia, label is a column in arr_btn's row, and padIcon is the
// number given to draw_cont_icon.
struct Face {
  int32_t plate, icon, label, padIcon;
};

Face FaceOf(ksl::Context& ksl, int32_t i) {
  // Pause shows only if pressing would concern the playing track: with track 3 playing and track 5
  // selected, the play face appears unless mouse_mode is on.
  const bool pause = Flag(ksl, v_mus_is_playing) &&
                     (ksl.self[v_track_cur].Get() == ksl.self[v_track_select].Get() || Flag(ksl, v_mouse_mode));
  switch (i) {
    case 0: return {kNoPlate, 5, 4, 12};
    case 1: return {4, 2, 2, 10};
    case 2: return pause ? Face{4, 1, 6, 8} : Face{4, 0, 0, 4};
    case 3: return {4, 3, 3, 11};
    default: return {kNoPlate, Flag(ksl, v_mus_repeat) ? 7 : 6, 5, 13};
  }
}

void DrumKitHint(ksl::Context& ksl, const Offsets& o, int32_t p) {
  const Value c = At(ksl.self[v_col_dk].Get(), 5);
  ksl.Call(f_draw_set_halign, kHalignCentre);
  ksl.Call(f_draw_sprite_ext, kSprMedia, 9, 118 + o.left, 214, 1, 1, 0, c, 1);
  ksl.Call(f_draw_sprite_ext, kSprMedia, 11, 208 + o.left, 214, 1, 1, 0, c, 1);
  if (p == 0) {
    // Column 5 and pad icon 13 are the ones the repeat button uses, so the hint shows the same
    // key.
    const Value label = At(At(ksl.self[v_arr_btn].Get(), 0), 5);
    ksl.Call(f_draw_text_color, 226 + o.left, 243, label, c, c, c, c, 1);
  } else {
    ksl.Call(ksl_Script_draw_cont_icon, 226 + o.left, 245, 13, kWhite, 1);
  }
}

void MediaButton(ksl::Context& ksl, const Offsets& o, int32_t p, int32_t i) {
  auto& s = ksl.self;
  // The media rows follow the dynamic ones, so i counts from 0 while r indexes st_mouse_btn and
  // the timer and key arrays.
  const int32_t r = s[v_mouse_count_dynamic].Get().Int() + i;
  const Value row = s[v_st_mouse_btn][r].Get();
  const bool big = i > 0 && i < 4;
  const bool hovered = At(row, 4).Truth();
  const double x = At(row, 1).Real() + o.left;
  // A running timer moves the button and its label down by one pixel.
  const double pressed = s[v_button_anim_countdown][r].Get().Real() > 0 ? 1 : 0;
  const double y = At(row, 2).Real() + pressed;
  const Face face = FaceOf(ksl, i);
  const Value label = At(At(s[v_arr_btn].Get(), p), face.label);
  const double w = ksl.Call(f_string_width, label).Real() + 3;
  const Value yellow = At(s[v_col].Get(), 5), slate = At(s[v_col_dk].Get(), 5);
  Value text;
  double lx, ly = At(row, 2).Real() + kButtonH + pressed;
  if (big) {
    // The r < 6 test comes first so that button_key_held isn't indexed beyond 5.
    const bool lit = hovered || (r < 6 && s[v_button_key_held][r].Get().Truth());
    const Value c = lit ? yellow : slate;
    ksl.Call(f_draw_sprite_ext, kSprMedia, face.plate, x, y, 1, 1, 0, c, 1);
    ksl.Call(f_draw_sprite, kSprMedia, face.icon, x, y);
    // The label's plate is sized for the font: a row clear above and below its glyphs, so no
    // letter's foot hangs under it (an S read as a dollar sign).
    const double tx = x + kButtonW - w, ty = At(row, 2).Real() + kButtonH - 2 + pressed;
    const double plate = ksl.Call(f_string_height, label).Real() + 1;
    // The two overlapping fills cover the whole plate except its top-left pixel, which rounds that
    // corner.
    ksl.Call(f_draw_sprite_ext, kSprFill, 0, tx, ty + 1, w, plate - 1, 0, c, 1);
    ksl.Call(f_draw_sprite_ext, kSprFill, 0, tx + 1, ty, w - 1, plate, 0, c, 1);
    if (ksl::DrawRecording()) ksl::RecordPanel("media button label", tx, ty, tx + w, ty + plate);
    lx = x + kButtonW;
    ly = ty + 1;
    text = lit ? Value(kBlack) : Value(kWhite);
    ksl.Call(f_draw_set_halign, kHalignRight);
  } else {
    // Hide lights up while the interface is hidden, repeat while repeating is on.
    const bool on = i == 0 ? !Flag(ksl, v_ui_is_shown) : Flag(ksl, v_mus_repeat);
    const Value c = on ? Value(kWhite) : slate;
    // Drawn before the icon so the highlight lies behind it.
    if (hovered) ksl.Call(f_draw_sprite_ext, kSprMedia, 8, x, y, 1, 1, 0, yellow, 1);
    ksl.Call(f_draw_sprite_ext, kSprMedia, face.icon, x, y, 1, 1, 0, c, 1);
    lx = x + ksl.Call(f_sprite_get_width, kSprMedia).Real() / 2 - 2;
    ksl.Call(f_draw_set_halign, kHalignCentre);
    if (p != 0) ksl.Call(ksl_Script_draw_cont_icon, lx - 1 + (i == 4 ? 1 : 0), ly + 2, face.padIcon, kWhite, 1);
    text = slate;
  }
  ksl.Call(f_draw_set_colour, text);
  // The three big buttons show their label as text on a pad too; the small ones have already drawn
  // an icon there.
  if (big || p == 0) ksl.Call(f_draw_text, lx, ly, label);
  // A count of 3 gives three shifted draws and then rests at 0.
  if (pressed > 0) s[v_button_anim_countdown][r] = s[v_button_anim_countdown][r].Get() - Value(1);
}

}  // namespace

void MediaButtons(ksl::Context& ksl, const Offsets& o) {
  ksl.Call(ksl_Script_font_set, 3, true);
  const int32_t p = Platform(ksl);
  if (Flag(ksl, v_drumkit_mode)) {
    DrumKitHint(ksl, o, p);
  } else {
    for (int32_t i = 0, n = ksl.self[v_mouse_count_media].Get().Int(); i < n; ++i) MediaButton(ksl, o, p, i);
  }
  // Colour goes back to white but alignment stays as the last drawing left it, so later text has
  // to set its own. BackButton sets no text colour and uses the current one.
  ksl.Call(f_draw_set_colour, kWhite);
}

void BackButton(ksl::Context& ksl, const Offsets& o) {
  auto& s = ksl.self;
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  // With a gamepad the button appears only in pv_mode; on this early exit its timer isn't counted
  // down either.
  if (gamepad && !Flag(ksl, v_pv_mode)) return;
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_set_halign, kHalignRight);
  const Value text = At(s[v_arr_string].Get(), 1);
  const Value c = At(s[v_st_mouse_btn][kBtnBack].Get(), 4).Truth() ? At(s[v_col].Get(), 5) : At(s[v_col_dk].Get(), 5);
  // o.right moves this button vertically, unlike o.left, which shifts the media buttons sideways.
  const double x = 454, y = 11 + o.right;
  const double swell = s[v_button_anim_countdown][kBtnBack].Get().Real() / 3;
  const double W = ksl.Call(f_sprite_get_width, kSprBack).Real(), H = ksl.Call(f_sprite_get_height, kSprBack).Real();
  // A count of 6 gives a swell of 2: a piece 20 high is scaled by 1.2 to 24 and starts 2 pixels
  // higher, so it grows equally above and below. The width grows by only 1 pixel.
  const double xs = (W + swell / 2) / W, ys = (H + 2 * swell) / H;
  const double y1 = y - swell, x1 = x - swell;
  const double tw = ksl.Call(f_string_width, text).Real();
  ksl.Call(f_draw_sprite, kSprBack, 4, x, y);
  ksl.Call(f_draw_sprite_ext, kSprBack, 2, x + swell / 2, y1, xs, ys, 0, c, 1);
  // The middle piece stretches to fit the text: at rest xs is 1 and the scale tw / W makes it
  // exactly tw wide.
  ksl.Call(f_draw_sprite_ext, kSprBack, 1, x1 - tw, y1, tw / W + W * (xs - 1), ys, 0, c, 1);
  ksl.Call(f_draw_sprite, kSprBack, 3, x - tw - 6, y);
  ksl.Call(f_draw_sprite_ext, kSprBack, 0, x1 - tw - 6, y1, xs, ys, 0, c, 1);
  if (swell > 0) s[v_button_anim_countdown][kBtnBack] = s[v_button_anim_countdown][kBtnBack].Get() - Value(1);
  // Drawn after the pieces, at a fixed place, so the text doesn't move with the swell.
  ksl.Call(f_draw_text, 456, 14 + o.right, text);
  if (gamepad) ksl.Call(ksl_Script_draw_cont_icon, x1 - tw - 3, y1 + H - 3, 5);
}

}  // namespace soundtest
