// obj_map, Step: the map screen's frame, in a fixed order, since later sections read what earlier
// ones left: the pointer, the descend key, the input lock and the transit lock, the camera, the
// bottom bar, the hover and the hero's timers, fishing, the pan's easing, the floor build (which
// may end the step), the texture prefetch, the zone music, the boss transit and the layout key.
#include "game/map/MapStep.h"
#include "game/setup/ObjectIndices.h"

#ifndef KV_DEVELOPMENT_KEYS
#define KV_DEVELOPMENT_KEYS 0
#endif

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(boss_transition);
KV_VARIABLE(fishing);
KV_VARIABLE(spinning);
KV_VARIABLE(teleporting);
KV_VARIABLE(camera_pan);
KV_VARIABLE(textures_loaded);
KV_VARIABLE(tooltip_cam_countdown);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(boss_transit_starting_in);
KV_VARIABLE(speech_bubble_delay);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(shutters_time);
KV_FUNCTION(floor);
KV_FUNCTION(window_has_focus);
KV_FUNCTION(instance_exists);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(audio_is_playing);

KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(descend);
KV_DECLARE_SCRIPT(bgm_zone_play);

using ksl::Value;
using namespace map_screen;

namespace {

using namespace assets;
constexpr int32_t kJingle = 180;
constexpr int32_t kKeyShift = 16, kKeyE = 69;

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }
bool Global(ksl::Context& ksl, const ksl::Name& name) { return ksl.global[name].Get().Truth(); }
bool Field(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Truth(); }
double Control(ksl::Context& ksl, const ksl::Name& field) {
  return ksl.Instances(kObjControl)[field].Get().Real();
}
bool Building(ksl::Context& ksl) { return ksl.global[v_g_generation_time].Get() != Value(0); }

// Shift+E, or on the pad both shoulders' actions held and action 8 pressed with no map window.
void DescendKey(ksl::Context& ksl) {
#if KV_DEVELOPMENT_KEYS
  if (!Global(ksl, v_g_debug_enabled)) return;
  const bool keys = ksl.Call(f_keyboard_check, kKeyShift).Truth() && ksl.Call(f_keyboard_check_pressed, kKeyE).Truth();
  const bool pad = !keys && Global(ksl, v_g_gamepad_mode_enabled) && ksl.Call(ksl_Script_input, 10).Truth() &&
                   ksl.Call(ksl_Script_input, 12).Truth() && ksl.Call(ksl_Script_input_pressed, 8).Truth() &&
                   !Exists(ksl, kObjMapUi);
  if (keys || pad) ksl.Call(ksl_Script_descend);
#else
  (void)ksl;
#endif
}

bool InputLocked(ksl::Context& ksl) {
  const bool bubble = Control(ksl, v_speech_bubble_delay) == 0 && Control(ksl, v_speech_bubble_time) > 0 &&
                      !Global(ksl, v_g_map_tutorial);
  return Global(ksl, v_g_paused) || !ksl.Call(f_window_has_focus).Truth() ||
         ksl.global[v_g_town_window].Get() != Value(-1) || Field(ksl, v_fishing) || Field(ksl, v_spinning) ||
         Building(ksl) || Exists(ksl, kObjNewUnlock) || bubble;
}

// A shutter transition or a boss transit holds the input; the buttons and the cursor read it too.
bool TransitLocked(ksl::Context& ksl) {
  const bool transit = Control(ksl, v_shutters_time) > 0 || Global(ksl, v_boss_transition) ||
                       ksl.self[v_boss_transit_countdown].Get().Real() > 0 ||
                       ksl.self[v_boss_transit_starting_in].Get().Real() > 0;
  ksl.self[v_paused_by_transit] = transit;
  return transit;
}

void ZoneMusic(ksl::Context& ksl, const MapFrame& frame) {
  if (Building(ksl) || frame.locked || Exists(ksl, kObjDialog)) return;
  if (ksl.Call(f_audio_is_playing, kJingle).Truth() || Exists(ksl, kObjJournalNew)) return;
  ksl.Call(ksl_Script_bgm_zone_play);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Step, 0) {
  auto& self = ksl.self;
  MapFrame frame;
  frame.mx = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_x));
  frame.my = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_y));
  DescendKey(ksl);
  frame.locked = InputLocked(ksl);
  if (TransitLocked(ksl)) frame.locked = true;

  if (!frame.locked) {
    CameraInput(ksl, frame);
  } else {
    CameraResetLook(ksl, frame);
  }
  if (!frame.locked) BottomBarToggle(ksl);
  if (!frame.locked) HoverAndClick(ksl, frame);
  HoverAnimation(ksl);
  if (Field(ksl, v_teleporting)) TeleportTimer(ksl);
  HeroReactionTimers(ksl);
  if (Field(ksl, v_fishing)) Fishing(ksl);
  if (self[v_camera_pan].Get().Real() > 0 && !Exists(ksl, kObjIngameMenu) && CameraEase(ksl)) {
    OpenJournalAfterPan(ksl);
  }

  if (ksl.global[v_g_fgeneration_phase].Get() != Value(0)) {
    if (!BuildFloorStep(ksl)) return;
  } else if (self[v_tooltip_cam_countdown].Get().Real() > 0) {
    self[v_tooltip_cam_countdown] = self[v_tooltip_cam_countdown].Get() - Value(1);
  }
  if (Building(ksl) && !Field(ksl, v_textures_loaded)) PrefetchTextures(ksl);
  ZoneMusic(ksl, frame);
  if (self[v_boss_transit_starting_in].Get() != Value(0) || self[v_boss_transit_countdown].Get() != Value(0)) {
    BossTransitCountdowns(ksl);
  }
  LayoutDumpKey(ksl);
}
