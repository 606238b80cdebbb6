// obj_bg, Create: the parallax tables of the chapter-one battles (set once; the battle code arms
// and clears them), then the scene state through the reset of User event 10.
#include "game/scenes/Scene.h"
#include "game/setup/SetupValues.h"

KV_VARIABLE(layers);
KV_VARIABLE(parallax_time);
KV_VARIABLE(parallax_speed);
KV_VARIABLE(parallax_size);
KV_VARIABLE(bg_yreal);
KV_FUNCTION(array_create);
KV_FUNCTION(event_user);

KV_OBJECT_EVENT(obj_bg, Create, 0) {
  ksl.self[v_layers] = 9;
  // Writing element `layers` makes the array: indices 0 to 9, all zero.
  ksl.self[v_parallax_time][ksl.self[v_layers].Get().Int()] = 0;
  ksl.self[v_parallax_speed] = 1;
  // Layer 5's pieces are half as wide as the others.
  ksl.self[v_parallax_size] = setup::NewArray(ksl, f_array_create, {256, 256, 256, 256, 256, 128, 256, 256, 256});
  ksl.self[v_bg_yreal] = 0;
  ksl.Call(f_event_user, 10);
}
