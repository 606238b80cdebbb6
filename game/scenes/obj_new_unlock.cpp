// obj_new_unlock: the modal popup that announces a new attack, hero, building or shard. Create
// sets the scene's clocks, user event 0 measures the panel and makes the one continue button,
// Step lets Space close every popup, Destroy gives back the shared surface before the caller's
// `after_action` (which may open the next popup) runs. Alarms 0 and 1 are the phases' timers.
#include <cmath>

#include "game/scenes/UnlockPopup.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_unlock_surface);
KV_VARIABLE(btn);
KV_VARIABLE(lock_xstart);
KV_VARIABLE(lock_xend);
KV_VARIABLE(lock_yy);
KV_VARIABLE(spd);
KV_VARIABLE(time);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(anim_speed);
KV_VARIABLE(bg_alpha);
KV_VARIABLE(phase);
KV_VARIABLE(current_lock_frame);
KV_VARIABLE(title);
KV_VARIABLE(txt);
KV_VARIABLE(char_unlocked);
KV_VARIABLE(building_unlocked);
KV_VARIABLE(shard_unlocked);
KV_VARIABLE(shard_name);
KV_VARIABLE(shard_desc);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_VARIABLE(total_width);
KV_VARIABLE(total_height);
KV_VARIABLE(inside_height);
KV_VARIABLE(ability_unlocked);
KV_VARIABLE(attack_enum);
KV_VARIABLE(attack_name);
KV_VARIABLE(attack_desc);
KV_VARIABLE(char_spr);
KV_VARIABLE(alignment);
KV_VARIABLE(after_action);
KV_VARIABLE(gp_loot_all_selected);
KV_VARIABLE(popup_x);
KV_VARIABLE(popup_y);
KV_VARIABLE(camera);
KV_VARIABLE(depth);
KV_VARIABLE(is_unlock_continue);
KV_VARIABLE(type);
KV_FUNCTION(display_get_gui_width);
KV_FUNCTION(display_get_gui_height);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(event_user);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(scr_get_attack_loc_code);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using ksl::Value;
using namespace unlock_popup;

constexpr int32_t kKeySpace = 32;
constexpr double kButtonDepth = -9999;
constexpr double kMeasureAt = -100;  // panels measured off the visible area
constexpr int32_t kPanelAttack = 12;
constexpr int32_t kPanelUnlock = 14;

KV_LAMBDA(NoAfterAction) { return Value(); }

bool SurfaceLive(ksl::Context& ksl, const Value& surface) {
  return !surface.IsUndefined() && ksl.Call(f_surface_exists, surface).Truth();
}

// The picture of a hero popup: heroes 2, 1 and 3.
int32_t HeroPicture(const Value& hero) {
  if (hero == Value(2)) return 178;
  if (hero == Value(1)) return 672;
  return 987;
}

// The detail's height: the room the main panel keeps free below its text.
void MeasureDetail(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_ability_unlocked].Get().Truth()) {
    const Value code = ksl.Call(ksl_Script_scr_get_attack_loc_code, s[v_attack_enum].Get());
    s[v_attack_name] = ksl.Call(ksl_Script_gtxt, code);
    s[v_attack_desc] = ksl.Call(ksl_Script_gtxt, code + Value(1));
    s[v_inside_height] = ksl.Call(ksl_Script_draw_tooltip, kMeasureAt, kMeasureAt, s[v_attack_name].Get(),
                                  s[v_attack_desc].Get(), kPanelAttack);
  }
  const Value shard = s[v_shard_unlocked].Get();
  if (shard != Value(-1)) {
    s[v_inside_height] = shard == Value(0) || shard == Value(1) || shard == Value(3) ? 70 : 50;
  }
  if (s[v_char_unlocked].Get().Truth()) {
    s[v_char_spr] = HeroPicture(s[v_char_unlocked].Get());
    s[v_inside_height] = ksl.Call(f_sprite_get_height, s[v_char_spr].Get()) - Value(55);
  }
}

void MakeContinueButton(ksl::Context& ksl) {
  auto& s = ksl.self;
  Value x = s[v_popup_x].Get() + s[v_total_width].Get() - Value(65);
  Value y = s[v_popup_y].Get() + s[v_total_height].Get() - Value(14);
  // The button lives in the room: on the scrolled map it sits where the view shows the panel.
  if (buttons::Room() == buttons::kRoomMap && !buttons::GamepadMode(ksl)) {
    const Value view = buttons::Field(buttons::kObjMap, v_camera).Get();
    x += ksl.Call(f_camera_get_view_x, view);
    y += ksl.Call(f_camera_get_view_y, view);
  }
  s[v_btn] = ksl.Call(ksl_Script_create_btn, x, y, kButtonContinue);
  ksl.With(s[v_btn].Get(), [&] {
    ksl.self[v_depth] = kButtonDepth;
    ksl.self[v_is_unlock_continue] = true;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_new_unlock, Create, 0) {
  auto& s = ksl.self;
  s[v_btn] = -4;
  s[v_lock_xstart] = -100;
  s[v_lock_xend] = ksl.Call(f_display_get_gui_width) / Value(2);
  s[v_lock_yy] = ksl.Call(f_display_get_gui_height) / Value(2);
  // All popups share one surface: a second popup keeps the first one's, so none is lost.
  if (!SurfaceLive(ksl, ksl.global[v_g_unlock_surface].Get())) ksl.global[v_g_unlock_surface] = -1;
  s[v_spd] = 12;
  s[v_time] = 0;
  s[v_appear_time] = 0;
  s[v_appear_speed] = 0.06;
  s[v_anim_speed] = 0.05;
  s[v_bg_alpha] = 0;
  s[v_phase] = 0;
  s[v_current_lock_frame] = 0;
  s[v_title] = "YOU UNLOCKED SNACK TIME!";
  s[v_txt] = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore.";
  s[v_char_unlocked] = false;
  s[v_building_unlocked] = -1;
  s[v_shard_unlocked] = -1;
  s[v_shard_name] = "";
  s[v_shard_desc] = "";
  s[v_shard_x] = 0;
  s[v_shard_y] = 0;
  s[v_total_width] = 235;
  // A popup that shows only a building keeps no extra room; the panel still reads a height.
  s[v_inside_height] = 0;
  s[v_ability_unlocked] = false;
  s[v_attack_enum] = 7;
  s[v_alignment] = 0;
  if (buttons::GamepadMode(ksl) && buttons::Room() == buttons::kRoomSpoils) {
    buttons::Field(buttons::kObjControl, v_gp_loot_all_selected) = -1;
  }
  s[v_after_action] = ksl.Method(NoAfterAction, s.Object());
}

// Lays the panel out; raised again, it measures anew but keeps its one button.
KV_OBJECT_EVENT(obj_new_unlock, Other, 10) {
  auto& s = ksl.self;
  MeasureDetail(ksl);
  s[v_total_height] =
      ksl.Call(ksl_Script_draw_tooltip, kMeasureAt, kMeasureAt, s[v_title].Get(), s[v_txt].Get(), kPanelUnlock);
  s[v_popup_x] = ksl.Call(f_display_get_gui_width) / Value(4) + ksl.Call(f_sprite_get_width, kSprLock) / Value(2) -
                 Value(40);
  // Whole numbers: the free height is cut to one, then halved and cut again.
  s[v_popup_y] = std::trunc(std::trunc(kSurfaceHeight - s[v_total_height].Get().Real()) / 2);
  if (s[v_btn].Get() == Value(-4)) MakeContinueButton(ksl);
}

// Space clicks every continue button, and so closes every open popup.
KV_OBJECT_EVENT(obj_new_unlock, Step, 0) {
  if (!ksl.Call(f_keyboard_check_pressed, kKeySpace).Truth()) return;
  ksl.With(buttons::kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kButtonContinue)) ksl.Call(f_event_user, 2);
  });
  ksl.Call(ksl_Script_sound_play, kSoundClick);
}

// The phases wait on these two alarms; the events themselves do nothing.
KV_OBJECT_EVENT(obj_new_unlock, Alarm, 0) {}
KV_OBJECT_EVENT(obj_new_unlock, Alarm, 1) {}

// The surface and the popup's own button go first: `after_action` may open the next popup, which
// then makes a surface and a button of its own.
KV_OBJECT_EVENT(obj_new_unlock, Destroy, 0) {
  auto& s = ksl.self;
  const Value surface = ksl.global[v_g_unlock_surface].Get();
  if (SurfaceLive(ksl, surface)) ksl.Call(f_surface_free, surface);
  ksl.global[v_g_unlock_surface] = -1;
  const Value button = s[v_btn].Get();
  if (button != Value(-4)) ksl.With(button, [&] { ksl.Call(f_instance_destroy); });
  s[v_btn] = -4;
  ksl.CallMethod(s[v_after_action].Get());
}
