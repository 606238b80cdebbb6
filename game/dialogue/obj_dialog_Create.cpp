// obj_dialog, Create: the newest box is the only one; it takes fresh advance and skip buttons on
// the bottom bar and starts every field of its playback, portraits, skip prompt, scenes and
// reactions. dialog_create fills the conversation record right after.
#include <initializer_list>
#include <utility>

#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(DIP_dialog_2portrait_enabled);
KV_GLOBAL(g_inv_size);
KV_VARIABLE(id);
KV_VARIABLE(depth);
KV_VARIABLE(y);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(force_fadein_countdown);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(button);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(destroy_dialog_button);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);

// The start values, each in the order the box sets them.
#define DIALOG_PLAYBACK(X) \
  X(surf, -1) X(inc, 1) X(anim_speed, 0.05) X(time, 0.05) X(shown, true) X(swap_chars, false) X(flash, false) \
  X(current_text, -1) X(deleting, false) X(init, false) X(type, -1)
// The left portrait starts at -250 and the right at 250, the same distance as
// imgchar_offscreen_dist.
#define DIALOG_PORTRAITS(X) \
  X(imgchar_offscreen_dist, 250) X(imgchar_focus_dist, 12) X(imgchar_focus_side, 1) X(imgchar_spr_prev, -1) \
  X(imgchar_dim_amount, 0.5) X(imgcharL_bright, 1) X(imgcharR_bright, 1) X(imgcharL_spr, -1) X(imgcharR_spr, -1) \
  X(imgcharL_x, -250) X(imgcharR_x, 250) X(imgcharL_lean_x, 0) X(imgcharR_lean_x, 0) X(imgcharL_exit_spr, -1) \
  X(imgcharR_exit_spr, -1) X(left_emote_exit, -1) X(right_emote_exit, -1) X(imgcharL_exit_x, 0) \
  X(imgcharR_exit_x, 0) X(imgchar_do_exit, -1) X(temp_shift_dest, 0) X(temp_shift, 0) X(left_emote, 0) \
  X(right_emote, 0) X(left_flipped, false) X(right_flipped, false)
// The countdown starts full at 180, so the pad's prompt shows for a while before any press. The
// text offset rests at its maximum of 6; a first press in Step drops it to 0 and it climbs back.
#define DIALOG_SKIP_PROMPT(X) \
  X(gp_skip_toggle, false) X(gp_skip_a, 0) X(gp_skip_fade_countdown_def, 180) X(gp_skip_fade_countdown, 180) \
  X(skip_fade_rate, 0.05) X(gp_text_offset_max, 6) X(gp_text_offset, 6)
#define DIALOG_SCENES(X) \
  X(preboss_x, -1) X(preboss_y, -1) X(preboss_wait, -1) X(preboss_timer, -1) X(d_flash, 0) X(d_flash_fade, 0) \
  X(d_flash_spd, 0.01) X(d_flash_spd_end, 0.01) X(d_flash_hold, 0) X(finale_panel, -1) \
  X(finale_panel_layering, 0) X(finale_panel_a, 0) X(finale_panel_y, 100) X(finale_panel_glowrate, 8) \
  X(finale_panel_darken, false) X(finale_panel_darken_val, 0) X(finale_fadeout, -1)
// A dialog_wait of -1 means no wait. 0 is still a pending one: Step's LineWait acts on anything
// above -1, and auto-advance runs only at exactly -1.
#define DIALOG_TIMING(X) \
  X(dialog_wait_bgm, -1) X(dialog_wait, -1) X(dialog_pitch, 1) X(dialog_style, 1) X(dialog_force_countdown, -1) \
  X(tiny_shown, false)
#define DIALOG_AUTO(X) \
  X(auto_countdown_def, 60) X(auto_countdown_tiny, 120) X(auto_countdown, 60) X(auto_yshift_dest, 0) \
  X(auto_yshift, 0) X(skipping, false) X(thud_power, 0) X(thud_percent, 0) X(thud_percent_rate, 0) \
  X(thud_buildup_rate, 0) X(thud_wait, 0) X(thud_flash_countdown, 0) X(thud_x, 0) X(thud_y, 0)
#define DIALOG_HERO_ARRAYS(X) X(preboss_heroes_timer) X(preboss_heroes_type) X(preboss_heroes_img)

// Each list is expanded twice: here to declare a name for every field, and in Create, through
// SET_START, to assign its value. A field added to a list gets both at once.
#define NAME_OF(name, value) KV_VARIABLE(name);
#define NAME_ONLY(name) KV_VARIABLE(name);
DIALOG_PLAYBACK(NAME_OF)
DIALOG_PORTRAITS(NAME_OF)
DIALOG_SKIP_PROMPT(NAME_OF)
DIALOG_SCENES(NAME_OF)
DIALOG_TIMING(NAME_OF)
DIALOG_AUTO(NAME_OF)
DIALOG_HERO_ARRAYS(NAME_ONLY)
KV_VARIABLE(box);
KV_VARIABLE(ext_imgchar_enabled);

using ksl::Value;
using namespace dialogue;

namespace {

// Needs a local s that refers to the box, as Create has.
#define SET_START(name, value) s[v_##name] = value;

bool IsInstance(ksl::Context& ksl, const Value& v) {
  return !v.IsUndefined() && ksl.Call(f_instance_exists, v).Truth();
}

// The advance button (0) stands in front of the box off the top edge; the skip button (1) fades
// in over 180 steps from no dimming.
void MakeButtons(ksl::Context& ksl) {
  for (int32_t i = 0; i < 2; ++i) {
    const Value b = ksl.Call(ksl_Script_create_bottom_bar_btn, i == 0 ? kBtnAdvance : kBtnSkip);
    // Draw and Step find the advance button by index 0, so the order matters. The result is stored
    // before it is checked, so a slot may hold undefined, which readers of slot 0 test for.
    ksl.self[v_button][i] = b;
    if (!IsInstance(ksl, b)) continue;
    ksl.With(b, [&] {
      ksl.self[v_depth] = -101;
      if (i == 0) {
        // Holds only until the first Draw that shows the box, which then moves the button from 320
        // up to 234 as the box opens.
        ksl.self[v_y] = -100;
      } else {
        // Draw lowers the auto-advance label while this is above 0, so at 0 the label keeps its
        // upper place.
        ksl.self[v_gp_dim_a] = 0;
        ksl.self[v_force_fadein_countdown] = 180;
      }
    });
  }
}

// After a won battle with the pad the cursor rests on the leave (or take-all) button.
void RestPadCursor(ksl::Context& ksl) {
  const Value wanted = ksl.global[v_g_inv_size][1].Get().Truth() ? 178 : 116;
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != wanted) return;
    // Kept in a local because the inner With makes the control object self. If no button has the
    // wanted type, the hover target stays as it was.
    const Value button = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_btn_autohover] = button; });
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Create, 0) {
  auto& s = ksl.self;
  // Read before the loop, where self becomes each box in turn, this new one included; without the
  // comparison the box would destroy itself.
  const Value me = s[v_id].Get();
  ksl.With(kObjDialog, [&] {
    if (ksl.self[v_id].Get() != me) ksl.Call(f_instance_destroy);
  });
  // Must come before MakeButtons, and so must the loop above: a destroyed box's Destroy event
  // calls this script too, and could take the new buttons with it.
  ksl.Call(ksl_Script_destroy_dialog_button);
  DIALOG_PLAYBACK(SET_START)
  s[v_depth] = -100;
  MakeButtons(ksl);
  // Draw returns at once while this is -1, so nothing shows until User event 1 has built the first
  // line's text element.
  s[v_box] = -1;
  s[v_ext_imgchar_enabled] = ksl.global[v_DIP_dialog_2portrait_enabled].Get();
  DIALOG_PORTRAITS(SET_START)
  DIALOG_SKIP_PROMPT(SET_START)
  for (const ksl::Name* heroes : {&v_preboss_heroes_timer, &v_preboss_heroes_type, &v_preboss_heroes_img}) {
    // A separate call for each field gives each its own array of four entries, all -1.
    s[*heroes] = ksl.Call(f_array_create, 4, -1);
  }
  DIALOG_SCENES(SET_START)
  DIALOG_TIMING(SET_START)
  const bool pad = buttons::GamepadMode(ksl);
  if (pad && buttons::Room() == kRoomSpoils) RestPadCursor(ksl);
  DIALOG_AUTO(SET_START)
  if (pad) ksl.With(kObjMap, [&] { ksl.self[v_camera_scroll_mode] = 0; });
}
