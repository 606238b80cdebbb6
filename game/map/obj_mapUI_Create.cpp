// obj_mapUI, Create and Destroy: the map overview opens over the map view where it stands: the
// camera's pan stops (unless a pad steers it), the map pauses with the opening sound, and the map
// button comes to the front so that it closes the overview again. Gone, it unpauses the map
// unless the pause menu is open.
#include "game/map/MapOverlay.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);
KV_VARIABLE(camera_pan);
KV_VARIABLE(anim_time);
KV_VARIABLE(anim_dir);
KV_VARIABLE(anim_speed);
KV_VARIABLE(max_anim_time);
KV_VARIABLE(xx);
KV_VARIABLE(tx);
KV_VARIABLE(explored);
KV_VARIABLE(type);
KV_VARIABLE(depth);
KV_VARIABLE(og_depth);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace map_screen;

namespace {

using namespace assets;
constexpr int32_t kOpenSound = 32;
constexpr int32_t kFrames = 5;
constexpr double kOffScreen = -1000;

void SetColumns(ksl::Context& ksl, const ksl::Name& field, double frame2, double frame3, double frame4) {
  const double offsets[kFrames] = {kOffScreen, kOffScreen, frame2, frame3, frame4};
  for (int32_t f = 0; f < kFrames; ++f) ksl.self[field][f] = offsets[f];
}

}  // namespace

KV_OBJECT_EVENT(obj_mapUI, Create, 0) {
  auto& self = ksl.self;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) ksl.With(kObjMap, [&] { ksl.self[v_camera_pan] = 0; });
  self[v_anim_time] = 0;
  self[v_anim_dir] = 1;
  self[v_anim_speed] = 3;
  self[v_max_anim_time] = kFrames * 3 - 1;
  SetColumns(ksl, v_xx, 77, 257, 255);
  SetColumns(ksl, v_tx, 185, 257, 255);
  self[v_explored] = 0;
  ksl.global[v_g_paused] = true;
  ksl.Call(ksl_Script_sound_play, kOpenSound);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(kMapButton)) return;
    ksl.self[v_og_depth] = ksl.self[v_depth].Get();
    ksl.self[v_depth] = -10000001;  // in front of everything
  });
}

KV_OBJECT_EVENT(obj_mapUI, Destroy, 0) {
  ksl.global[v_g_paused] = ksl.Call(f_instance_exists, kObjIngameMenu).Truth();
}
