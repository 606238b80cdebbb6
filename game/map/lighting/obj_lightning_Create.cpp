// obj_lightning, Create: the map's darkness, on, with its surfaces (the darkness layer, the lava
// zone's copy) made on first use and the lava zone's distortion shader bound to its noise texture.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(lights);
KV_VARIABLE(lights_surf);
KV_VARIABLE(lava_surf);
KV_VARIABLE(depth);
KV_VARIABLE(shader);
KV_VARIABLE(distort_tex);
KV_VARIABLE(u_distort_tex);
KV_VARIABLE(u_time);
KV_VARIABLE(time);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(shader_get_sampler_index);
KV_FUNCTION(shader_get_uniform);

namespace {

constexpr int32_t kDistortionShader = 0;
constexpr int32_t kNoiseSprite = 19;

}  // namespace

KV_OBJECT_EVENT(obj_lightning, Create, 0) {
  auto& self = ksl.self;
  self[v_lights] = true;
  self[v_lights_surf] = -1;
  self[v_lava_surf] = -1;
  self[v_depth] = 15;
  self[v_shader] = kDistortionShader;
  self[v_distort_tex] = ksl.Call(f_sprite_get_texture, kNoiseSprite, 0);
  self[v_u_distort_tex] = ksl.Call(f_shader_get_sampler_index, kDistortionShader, "distort_tex");
  self[v_u_time] = ksl.Call(f_shader_get_uniform, kDistortionShader, "time");
  self[v_time] = 0;
}
