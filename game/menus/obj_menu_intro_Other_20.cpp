// The title sequence's User Event 10: resets the run state. The title intro draws at twice the
// game's size, so entering it sizes the application surface to 960 x 540.
#include <initializer_list>

#include "game/menus/TitleSequence.h"

// Works from the state its caller has already set: Create assigns it and then triggers this event,
// and only the title intro enlarges the surface. The timers and countdowns set here are those the
// Step event goes on to use.
KV_VARIABLE(state);
KV_VARIABLE(application_surface);
KV_VARIABLE(time_started);
KV_VARIABLE(timer_raw);
KV_VARIABLE(timer);
KV_VARIABLE(timer_s);
KV_VARIABLE(init_countdown);
KV_VARIABLE(click_countdown);
KV_VARIABLE(xprev);
KV_VARIABLE(yprev);
KV_VARIABLE(scene);
KV_VARIABLE(scene_real);
KV_VARIABLE(scene_timer);
KV_VARIABLE(demo_scene_dur);
KV_VARIABLE(demo_transit_dur);
KV_VARIABLE(demo_char);
KV_VARIABLE(demo_spr);
KV_VARIABLE(demo_frame);
KV_VARIABLE(demo_frame_eased);
KV_VARIABLE(demo_state);
KV_VARIABLE(demo_wait);
KV_FUNCTION(surface_resize);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);

using namespace title;

namespace title {

// Also called by Draw and Step, which move from the notice to the intro without triggering this
// event. Room End undoes the resize.
void ShowAtTwiceTheSize(ksl::Context& ksl) {
  ksl.Call(f_surface_resize, ksl::BuiltInVariable(v_application_surface), kShowWidth, kShowHeight);
}

}  // namespace title

KV_OBJECT_EVENT(obj_menu_intro, Other, 20) {
  auto s = ksl.self;
  if (s[v_state].Get() == ksl::Value(kStateIntro)) ShowAtTwiceTheSize(ksl);
  // Negative means not started: Step starts the music when time_started is below 0 and
  // init_countdown has run down from 30 to 0.
  for (const ksl::Name* name : {&v_time_started, &v_timer_raw, &v_timer}) s[*name] = -1;
  s[v_timer_s] = 0;
  s[v_init_countdown] = 30;
  for (const ksl::Name* name : {&v_click_countdown, &v_xprev, &v_yprev, &v_scene, &v_scene_real, &v_scene_timer}) {
    s[*name] = 0;
  }
  s[v_demo_scene_dur] = 320;
  s[v_demo_transit_dur] = 20;
  // array_create runs once per name, so no two of these variables share an array.
  for (const ksl::Name* name : {&v_demo_char, &v_demo_spr, &v_demo_frame, &v_demo_frame_eased, &v_demo_state}) {
    s[*name] = ksl.Call(f_array_create, 2, 0);
  }
  const ksl::Value wait = ksl.Call(f_array_create, 2, 0);
  ksl.Call(f_array_set, wait, 0, 50);
  ksl.Call(f_array_set, wait, 1, 110);
  s[v_demo_wait] = wait;
}
