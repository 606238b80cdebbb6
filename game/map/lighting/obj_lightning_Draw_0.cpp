// obj_lightning, Draw: the map's darkness over the view. Outside the lava zone a black layer with
// a hole per lit room's light, each hole's rim half dark; in the lava zone the frame drawn so far,
// its lit areas cut out, drawn again through the distortion shader, so only the unlit parts
// shimmer. The surfaces are the view's size, made once and again whenever the device lost them.
//
// The rims are drawn straight into the darkness layer, each texel they cover set to the half dark,
// not through a layer of their union laid over it by half: the lights breathe, so each frame
// would make that layer again and draw it over the whole view. Set rather than blended, a texel
// under two rims is as dark as under one, as in the union.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(lights);
KV_VARIABLE(lights_surf);
KV_VARIABLE(lava_surf);
KV_VARIABLE(shader);
KV_VARIABLE(distort_tex);
KV_VARIABLE(u_distort_tex);
KV_VARIABLE(u_time);
KV_VARIABLE(time);
KV_VARIABLE(camera);
KV_VARIABLE(application_surface);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_get_height);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(gpu_set_blendmode_ext);
KV_FUNCTION(gpu_set_tex_filter);
KV_FUNCTION(gpu_set_tex_filter_ext);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(texture_set_stage);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_DECLARE_SCRIPT(draw_light);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kWidth = 480, kHeight = 270;
constexpr int32_t kNormal = 0, kSubtract = 3;
constexpr int32_t kWhite = 16777215, kBlack = 0;
constexpr int32_t kLava = 2;
constexpr int32_t kBlendZero = 1, kBlendOne = 2;
// Half alpha is the byte 127 (alpha bytes are truncated); opaque black with white at that alpha
// subtracted keeps 255 - 127 = 128. Given as that byte's middle, so it truncates to 128.
constexpr double kHalfDark = 128.5 / 255;

// The surface the field names, made afresh when it does not exist.
Value Surface(ksl::Context& ksl, const ksl::Name& field) {
  if (!ksl.Call(f_surface_exists, ksl.self[field].Get()).Truth()) {
    ksl.self[field] = ksl.Call(f_surface_create, kWidth, kHeight);
  }
  return ksl.self[field].Get();
}

// Sets the target to the surface and clears it to transparent black.
void Begin(ksl::Context& ksl, const Value& surface) {
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
}

}  // namespace

KV_OBJECT_EVENT(obj_lightning, Draw, 0) {
  auto& self = ksl.self;
  if (!self[v_lights].Get().Truth()) return;
  const bool lava = ksl.global[v_g_current_zone].Get() == Value(kLava);
  // The lights are cut with full white whatever colour an earlier Draw left set.
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_set_alpha, 1);
  if (!lava) {
    Begin(ksl, Surface(ksl, v_lights_surf));
    // Filled with an opaque black rectangle over the whole surface: a clear to opaque black gives
    // its texels without a pass of the rasteriser.
    ksl.Call(f_draw_clear_alpha, kBlack, 1);
    // The rims: half dark, as opaque black keeps it with white at half alpha subtracted.
    ksl.Call(f_gpu_set_blendmode_ext, kBlendOne, kBlendZero);
    ksl.Call(f_draw_set_colour, kBlack);
    ksl.Call(f_draw_set_alpha, kHalfDark);
    ksl.Call(ksl_Script_draw_light, 0);
    ksl.Call(f_draw_set_colour, kWhite);
    ksl.Call(f_draw_set_alpha, 1);
    ksl.Call(f_gpu_set_blendmode, kSubtract);
    ksl.Call(ksl_Script_draw_light, -20);  // the centres: clear
    ksl.Call(f_gpu_set_blendmode, kNormal);
  } else {
    Begin(ksl, Surface(ksl, v_lava_surf));
    // The application surface may be larger than the view (the window's scale): the copy is
    // brought to the view's size.
    const Value app = ksl::BuiltInVariable(v_application_surface);
    const double sx = kWidth / ksl.Call(f_surface_get_width, app).Real();
    const double sy = kHeight / ksl.Call(f_surface_get_height, app).Real();
    ksl.Call(f_draw_surface_ext, app, 0, 0, sx, sy, 0, kWhite, 1);
    ksl.Call(f_gpu_set_blendmode, kSubtract);
    ksl.Call(ksl_Script_draw_light, -20);
    ksl.Call(f_gpu_set_blendmode, kNormal);
  }
  ksl.Call(f_surface_reset_target);
  const Value camera = ksl.Instances(kObjMap)[v_camera].Get();
  const Value vx = ksl.Call(f_camera_get_view_x, camera), vy = ksl.Call(f_camera_get_view_y, camera);
  if (!lava) {
    ksl.Call(f_draw_surface, self[v_lights_surf].Get(), vx, vy);
    return;
  }
  self[v_time] = self[v_time].Get() + Value(0.01);
  const Value sampler = self[v_u_distort_tex].Get();
  ksl.Call(f_gpu_set_tex_filter_ext, sampler, true);
  ksl.Call(f_shader_set, self[v_shader].Get());
  ksl.Call(f_texture_set_stage, sampler, self[v_distort_tex].Get());
  ksl.Call(f_shader_set_uniform_f, self[v_u_time].Get(), self[v_time].Get());
  ksl.Call(f_draw_surface, self[v_lava_surf].Get(), vx, vy);
  ksl.Call(f_shader_reset);
  ksl.Call(f_gpu_set_tex_filter, false);
}
