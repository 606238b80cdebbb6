// The attract demo's fight: both fighters in front of the scene background with their shadows,
// the enemy's hit shake and the hit effects, faded out after the fight, and the attack banner that
// slides in from the attacker's side.
#include <algorithm>
#include <cmath>

#include "game/menus/TitleDemo.h"
#include "game/menus/TitleSequence.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(room_width);
KV_VARIABLE(room_height);
KV_VARIABLE(scene_timer);
KV_VARIABLE(demo_scene_dur);
KV_VARIABLE(demo_transit_dur);
KV_VARIABLE(demo_char);
KV_VARIABLE(demo_spr);
KV_VARIABLE(demo_frame_eased);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(shake_str);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_time);
KV_VARIABLE(hud_attack_dur);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_xshift);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_wound_border_color);
KV_VARIABLE(hud_wound_icon_color);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_VARIABLE(bg_focus_side);
KV_VARIABLE(bg_xreal);
KV_VARIABLE(bg_xdest);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(bg_yreal);
KV_FUNCTION(array_get);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_DECLARE_SCRIPT(get_shadow_yshift);
KV_DECLARE_SCRIPT(hfx_draw);
KV_DECLARE_SCRIPT(font_set);

using ksl::Value;

namespace title {

namespace {

using namespace assets;

// The enemy's push to the right while its hit shake runs down.
double Shake(ksl::Context& ksl) {
  auto s = ksl.self;
  const double st = s[v_shake_time].Get().Real();
  // The count runs down past 0 to -1, where it rests and the push stays 0. Each call takes one
  // off, so this must be called just once per drawn frame.
  if (st <= -1) return 0;
  const double max = s[v_shake_time_max].Get().Real();
  const double strength = s[v_shake_str].Get().Real() * (st / max);
  s[v_shake_time] = st - 1;
  // The cosine less 1 lies between -2 and 0, so for a positive strength the negated product pushes
  // right by 0 to twice the strength and never left. On the first frame st equals max and the push
  // is 0; on the next, cos(-3) gives about 1.99 times the strength.
  return -(strength * (std::cos(-3 * (max - st)) - 1));
}

void Fighters(ksl::Context& ksl) {
  auto s = ksl.self;
  const double timer = s[v_scene_timer].Get().Real();
  // At the start of a scene the background is put back to its resting place. The fighters are not
  // drawn on that frame, since the test below needs a timer above 1.
  if (timer <= 1) {
    ksl.With(Value(kObjBg), [&] {
      ksl.self[v_bg_focus_side] = 0;
      ksl.self[v_bg_xreal] = 0;
      ksl.self[v_bg_xdest] = 0;
      ksl.self[v_bg_ydest] = 0;
      ksl.self[v_bg_yreal] = -90;
    });
  }
  const double fight = s[v_demo_scene_dur].Get().Real(), transit = s[v_demo_transit_dur].Get().Real();
  if (timer > 1 && timer < fight + transit) {
    // During the fight the quotient is above 1 and is capped. Afterwards it falls to 0: with a
    // transit of 40 steps, 10 steps past the fight gives 30 / 40 = 0.75.
    const double alpha = std::min(1.0, (transit - (timer - fight)) / transit);
    for (int32_t side = 0; side < 2; ++side) {
      // The fighters follow the background, fully across and at 0.8 of its movement up and down,
      // so they seem to stand in the scene.
      double x = 240 - buttons::Field(kObjBg, v_bg_x).Get().Real();
      const double y = 215 + 0.8 * -buttons::Field(kObjBg, v_bg_y).Get().Real();
      double xo = 0;
      if (side == 0) {
        x -= 10;
      } else {
        x += 10;
        xo += Shake(ksl);
      }
      const Value name = ksl.Call(f_array_get, s[v_demo_char].Get(), side);
      const int32_t sprite = ksl.Call(f_array_get, s[v_demo_spr].Get(), side).Int();
      const double frame = ksl.Call(f_array_get, s[v_demo_frame_eased].Get(), side).Real();
      const double sy = ksl.Call(ksl_Script_get_shadow_yshift, name, 0).Real();
      // The shadow is the fighter's own frame, flipped and squashed to half height in black. It is
      // drawn first so that the fighter covers it where they meet, and it shares the shake offset
      // so the two stay together.
      ksl::DrawSpriteExt(ksl, sprite, frame, x + xo, y + sy, 1, -0.5, 0, kBlack, alpha * 0.4);
      ksl::DrawSpriteExt(ksl, sprite, frame, x + xo, y, 1, 1, 0, kWhite, alpha);
    }
  }
  ksl.Call(ksl_Script_hfx_draw);
}

// The banner runs for hud_attack_dur drawn frames, drawn or not.
void Banner(ksl::Context& ksl, bool hudQol) {
  auto s = ksl.self;
  double time = s[v_hud_attack_time].Get().Real();
  if (s[v_hud_attack_id].Get().Real() < 0 || time <= 0) return;
  // Time 1 is the first frame of a banner, set by the demo's step when the hero attacks. The shift
  // has to start afresh here because the last banner left it far out.
  if (time == 1) {
    s[v_hud_attack_xshift] = -100;
    s[v_hud_wound_icon_color] = double(kWhite);
  }
  double shift = s[v_hud_attack_xshift].Get().Real();
  const double dur = s[v_hud_attack_dur].Get().Real();
  // The shift is never above 0. It shrinks by a fifth each frame on the way in (-100, -80, -64)
  // and doubles on the last 30 frames (-1, -2, -4), so the banner eases in and then shoots out.
  shift = time > dur - 30 ? shift - std::abs(shift) : shift * 0.8;
  s[v_hud_attack_xshift] = shift;
  const bool left = s[v_hud_attack_side].Get().Real() == 0;
  const double bx = left ? 80 + shift : 400 - 80 - shift, by = 80;
  if (hudQol) {
    // On the right the same sprite is mirrored, so its origin moves 80 across. Frame, icon and
    // text are not mirrored and have offsets of their own for each side.
    ksl::DrawSpriteExt(ksl, kSprAttackBanner, 0, left ? bx : bx + 80, by, left ? 1 : -1, 1, 0, kWhite, 1);
    const double ix = left ? bx + 3 : bx + 80 - 24, iy = by + 3;
    ksl::DrawSpriteExt(ksl, kSprAttackFrame, 0, ix, iy, 1, 1, 0, uint32_t(s[v_hud_wound_border_color].Get().Real()), 1);
    ksl::DrawSpriteExt(ksl, kSprAttackIcons, s[v_hud_attack_id].Get().Real(), ix + 3, iy + 3, 1, 1, 0,
                       uint32_t(s[v_hud_wound_icon_color].Get().Real()), 1);
    ksl.Call(ksl_Script_font_set, 5);
    ksl.Call(f_draw_set_halign, 1);
    ksl.Call(f_draw_set_colour, double(kWhite));
    ksl.Call(f_draw_text, bx + (left ? 49 : 31), by + 5, s[v_hud_attack_string].Get());
    ksl.Call(f_draw_set_halign, 0);
  }
  time += 1;
  s[v_hud_attack_time] = time;
  // An id of -1 and a time of 0 each stop the next call at the top, until another attack sets both
  // again.
  if (time > dur) {
    s[v_hud_attack_time] = 0;
    s[v_hud_attack_id] = -1;
  }
}

}  // namespace

void DrawDemoFight(ksl::Context& ksl, bool hudQol) {
  ksl.self[v_room_width] = kFilmWidth;
  ksl.self[v_room_height] = kFilmHeight;
  // The fighters need the background's position, but the banner does not, so its count goes on
  // even without a background.
  if (buttons::Exists(ksl, kObjBg)) Fighters(ksl);
  Banner(ksl, hudQol);
}

}  // namespace title
