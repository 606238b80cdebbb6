// obj_soundtest, Step: the screen's whole logic, in its fixed order. While the screen slides out
// only the scene's visibility is kept.
#include <cmath>

#include "game/soundtest/SoundTest.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(visible);
KV_VARIABLE(dark_mode_alpha);
KV_VARIABLE(destroying);
KV_VARIABLE(mouse_compatible);
KV_VARIABLE(ui_is_shown);
KV_VARIABLE(drumkit_mode);
KV_VARIABLE(should_start_track);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

KV_OBJECT_EVENT(obj_soundtest, Step, 0) {
  using namespace soundtest;
  auto& s = ksl.self;
  // This is worked out before the With because s refers to ksl.self, which is the background
  // instance inside that block. An alpha of 0.99 still shows the scene, and exactly 1 hides it.
  const bool sceneShows = s[v_dark_mode_alpha].Get().Real() < 1;
  ksl.With(kObjBg, [&] { ksl.self[v_visible] = sceneShows; });
  if (s[v_destroying].Get().Truth()) return;
  StepInput in;
  // Flooring keeps positions left of or above the origin apart from pixel 0: -0.5 becomes -1,
  // where a bare cast would give 0.
  in.mx = int32_t(std::floor(ksl.Call(ksl_Script_get_mouse_x).Real()));
  in.my = int32_t(std::floor(ksl.Call(ksl_Script_get_mouse_y).Real()));
  if (s[v_mouse_compatible].Get().Truth() && s[v_ui_is_shown].Get().Truth()) MousePhase(ksl, in);
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) s[v_drumkit_mode] = false;
  BackHoverSound(ksl);
  // A pending track start takes the place of ControlPhase for this step, and a drag skips
  // ControlPhase too. The countdowns, track position and levels below run in either case.
  if (s[v_should_start_track].Get().Truth()) {
    StartTrack(ksl);
  } else if (!in.dragged) {
    ControlPhase(ksl, in);
  }
  Countdowns(ksl);
  TrackPosition(ksl);
  LevelUpdate(ksl);
  UnlockCodeCheck(ksl, in);
}
