// Button actions: the bottom bar and the map's buttons: showing or hiding the bar, pausing, the
// map overview, centring the camera, descending, making the floor again, the elevator back to
// town and fishing.
#include <cmath>

#include "game/ui/ActionHelpers.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(boss_slain);
KV_GLOBAL(elevator_used);
KV_GLOBAL(elevator_zone);
KV_GLOBAL(elevator_character);
KV_GLOBAL(elevator_quest);
KV_GLOBAL(elevator_quest_slot);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(cam_mode);
KV_VARIABLE(sfx);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(type);
KV_VARIABLE(depth);
KV_VARIABLE(og_depth);
KV_VARIABLE(alignment);
KV_VARIABLE(object_index);
KV_VARIABLE(anim_dir);
KV_VARIABLE(anim_time);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(camera);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(camera_pan_start_x);
KV_VARIABLE(camera_pan_start_y);
KV_VARIABLE(camera_pan_target_x);
KV_VARIABLE(camera_pan_target_y);
KV_VARIABLE(fishing);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(mouse_state);
KV_VARIABLE(mouse_mult);
KV_VARIABLE(mouse_mult_start);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(alarm);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_find);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(point_distance);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(descend);
KV_DECLARE_SCRIPT(generate_floor);
KV_DECLARE_SCRIPT(save_map_state_to_buffer);
KV_DECLARE_SCRIPT(return_to_town);

using ksl::Value;
using namespace buttons;

namespace button_actions {
namespace {

constexpr int32_t kTypeInert = 131;
constexpr int32_t kStructureFishingSpot = 18;
constexpr int32_t kSoundOverviewClose = 146;
constexpr int32_t kSoundFishing = 189;
constexpr double kPanStep = 10;
constexpr int32_t kStructureHeroFigure = 33;
constexpr double kViewWidth = 480, kViewHeight = 270;

}  // namespace

void KeepPlaceForTheElevator(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_elevator_zone] = g[v_g_current_zone].Get();
  g[v_elevator_character] = g[v_g_character_class].Get();
  g[v_elevator_quest] = g[v_g_current_quest].Get();
  g[v_elevator_quest_slot] = g[v_g_current_quest_slot].Get();
}

// 120: Show or hide the bottom bar.
Flow Type120(ksl::Context& ksl) {
  const bool onTheMap = Exists(ksl, kObjMap);
  if (onTheMap && Field(kObjMap, v_paused_by_transit).Get().Truth()) {
    ksl.self[v_sfx] = false;
    return Flow::kGoOn;
  }
  // With the pad, an inert button on the map (a window's row) holds the bar where it is.
  bool allowed = true;
  if (GamepadMode(ksl) && onTheMap) {
    const int32_t n = ksl.Call(f_instance_number, kObjBtn).Int();
    for (int32_t i = 0; i < n; ++i) {
      const Value b = ksl.Call(f_instance_find, kObjBtn, i);
      ksl.With(b, [&] {
        if (ksl.self[v_type].Get() == Value(kTypeInert)) allowed = false;
      });
    }
  }
  if (allowed) {
    ksl.Call(ksl_Script_toggle_bottom_bar);
    ksl.self[v_mouseover_time] = 0;
  }
  return Flow::kGoOn;
}

// 121: Pause: user event 1 of obj_control.
Flow Type121(ksl::Context& ksl) {
  ksl.With(kObjControl, [&] { ksl.Call(f_event_user, 1); });
  return Flow::kGoOn;
}

// 173: Open the map overview, or start closing it.
Flow Type173(ksl::Context& ksl) {
  if (Exists(ksl, kObjMapUi)) {
    ksl.With(kObjMapUi, [&] {
      ksl.Call(ksl_Script_sound_play, kSoundOverviewClose);
      ksl.self[v_anim_dir] = -1;
      ksl.self[v_anim_time] += ksl.self[v_anim_dir].Get();
    });
  } else {
    // The buttons step behind the overview; it puts their depths back when it closes.
    ksl.With(kObjMap, [&] {
      ksl.With(kObjBtn, [&] {
        if (ksl.self[v_object_index].Get() == Value(kObjHearts)) return;
        ksl.self[v_og_depth] = ksl.self[v_depth].Get();
        ksl.self[v_depth] = 2;
      });
      ksl.With(kObjInvBtn, [&] {
        if (ksl.self[v_alignment].Get() != Value(0)) return;
        ksl.self[v_og_depth] = ksl.self[v_depth].Get();
        ksl.self[v_depth] += 4;
      });
      const Value camera = ksl.self[v_camera].Get();
      ksl.Call(ksl_Script_instance_create, ksl.Call(f_camera_get_view_x, camera), ksl.Call(f_camera_get_view_y, camera),
               kObjMapUi);
    });
  }
  ksl.self[v_mouseover_time] = 0;
  return Flow::kGoOn;
}

// 155: Pan the map camera back to the hero: the target is the view with the hero figure in its
// middle, reached ten pixels a step. A view already at the target ends the pan at once instead
// of dividing by its zero distance. While the view follows the hero its look-ahead starts again
// from nothing, as after a move, so the hero stays in the middle until the pointer moves.
Flow Type155(ksl::Context& ksl) {
  ksl.With(kObjMap, [&] {
    auto& s = ksl.self;
    Value heroX, heroY;
    WithCurrentStructure(ksl, kStructureHeroFigure, [&] {
      heroX = ksl.self[v_x].Get();
      heroY = ksl.self[v_y].Get();
    });
    if (heroX.IsNumber() && heroY.IsNumber()) {
      s[v_camera_pan_target_x] = std::floor(heroX.Real() - kViewWidth / 2);
      s[v_camera_pan_target_y] = std::floor(heroY.Real() - kViewHeight / 2);
    }
    if (ksl.global[v_cam_mode].Get() == Value(0)) {
      s[v_camera_scroll_mode] = 0;
      s[v_mouse_state] = 2;
      s[v_mouse_mult] = s[v_mouse_mult_start].Get();
      return;
    }
    const Value camera = s[v_camera].Get();
    s[v_camera_pan_start_x] = ksl.Call(f_camera_get_view_x, camera);
    s[v_camera_pan_start_y] = ksl.Call(f_camera_get_view_y, camera);
    const double d = ksl.Call(f_point_distance, s[v_camera_pan_start_x].Get(), s[v_camera_pan_start_y].Get(),
                              s[v_camera_pan_target_x].Get(), s[v_camera_pan_target_y].Get())
                         .Real();
    if (d > 0) {
      s[v_camera_pan_speed] = kPanStep / d;
      s[v_camera_pan] = s[v_camera_pan_speed].Get();
    } else {
      s[v_camera_pan_speed] = 1;
      s[v_camera_pan] = 1;
    }
  });
  ksl.self[v_mouseover_time] = 0;
  return Flow::kGoOn;
}

// 495: Descend one floor.
Flow Type495(ksl::Context& ksl) {
  ksl.Call(ksl_Script_descend);
  ksl.Call(ksl_Script_tooltip_clear);
  return Flow::kGoOn;
}

// 126: Make the floor again at the next multiple of three (floors 4 to 6 become 6).
Flow Type126(ksl::Context& ksl) {
  auto floor = ksl.global[v_g_dungeon_floor];
  floor = std::ceil(floor.Get().Real() / 3) * 3;
  ksl.Call(ksl_Script_generate_floor);
  ksl.Call(ksl_Script_tooltip_clear);
  return Flow::kGoOn;
}

// 138: Take the dungeon elevator back to town; the town's elevator brings the run back here.
Flow Type138(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_boss_slain] = true;
  g[v_elevator_used] += 1;
  KeepPlaceForTheElevator(ksl);
  ksl.With(kObjControl, [&] { ksl.self[v_speech_bubble_time] = 0; });
  ksl.Call(ksl_Script_save_map_state_to_buffer);
  ksl.Call(ksl_Script_return_to_town);
  return Flow::kGoOn;
}

// 147: Start fishing: the spot's pending alarm is cancelled.
Flow Type147(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, kSoundFishing);
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.With(kObjMap, [&] { ksl.self[v_fishing] = true; });
  WithCurrentStructure(ksl, kStructureFishingSpot, [&] { ksl.self[v_alarm][0] = -1; });
  return Flow::kGoOn;
}

}  // namespace button_actions
