// The element's model lookup (by a key of its text and twelve shaping settings, so elements that
// differ only in how they are drawn share one model) and its draw: the animation clock and the
// typewriter advance at most once a frame, the text shaders get the element's uniforms, the model
// draws its page and the collector runs one slice.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/text/TypesetElement.h"
#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(__typeset_mcache_dict);
KV_GLOBAL(__typeset_null_model);
#define TYPESET_UNIFORM(name) KV_GLOBAL(__typeset_u_##name); KV_GLOBAL(__typeset_msdf_u_##name);
TYPESET_UNIFORM(fTime)
TYPESET_UNIFORM(vColourBlend)
TYPESET_UNIFORM(vFog)
TYPESET_UNIFORM(aDataFields)
TYPESET_UNIFORM(aBezier)
TYPESET_UNIFORM(fBlinkState)
TYPESET_UNIFORM(iTypewriterMethod)
TYPESET_UNIFORM(iTypewriterCharMax)
TYPESET_UNIFORM(fTypewriterSmoothness)
TYPESET_UNIFORM(vTypewriterStartPos)
TYPESET_UNIFORM(vTypewriterStartScale)
TYPESET_UNIFORM(fTypewriterStartRotation)
TYPESET_UNIFORM(fTypewriterAlphaDuration)
TYPESET_UNIFORM(fTypewriterWindowArray)
#undef TYPESET_UNIFORM
KV_GLOBAL(__typeset_msdf_u_vShadowOffset);
KV_GLOBAL(__typeset_msdf_u_vShadowColour);
KV_GLOBAL(__typeset_msdf_u_vBorderColour);
KV_GLOBAL(__typeset_msdf_u_fBorderThickness);
KV_GLOBAL(__typeset_msdf_u_vOutputSize);
KV_VARIABLE(current_time);
KV_VARIABLE(delta_time);
KV_VARIABLE(ref);
KV_VARIABLE(text);
KV_VARIABLE(flushed);
KV_VARIABLE(model);
KV_VARIABLE(model_cache_name);
KV_VARIABLE(model_cache_name_dirty);
KV_VARIABLE(__model_generation);
KV_VARIABLE(starting_font);
KV_VARIABLE(starting_colour);
KV_VARIABLE(starting_halign);
KV_VARIABLE(starting_valign);
KV_VARIABLE(line_height_min);
KV_VARIABLE(line_height_max);
KV_VARIABLE(wrap_max_width);
KV_VARIABLE(wrap_max_height);
KV_VARIABLE(wrap_per_char);
KV_VARIABLE(wrap_no_pages);
KV_VARIABLE(bezier_array);
KV_VARIABLE(__ignore_command_tags);
KV_VARIABLE(last_drawn);
KV_VARIABLE(animation_time);
KV_VARIABLE(animation_tick_speed__);
KV_VARIABLE(animation_array);
KV_VARIABLE(animation_blink_on_duration);
KV_VARIABLE(animation_blink_off_duration);
KV_VARIABLE(animation_blink_time_offset);
KV_VARIABLE(animation_blink_state);
KV_VARIABLE(blend_colour);
KV_VARIABLE(blend_alpha);
KV_VARIABLE(fog_colour);
KV_VARIABLE(fog_alpha);
KV_VARIABLE(tw_do);
KV_VARIABLE(tw_in);
KV_VARIABLE(tw_backwards);
KV_VARIABLE(tw_anim_ease_method);
KV_VARIABLE(tw_anim_smoothness);
KV_VARIABLE(tw_anim_dx);
KV_VARIABLE(tw_anim_dy);
KV_VARIABLE(tw_anim_xscale);
KV_VARIABLE(tw_anim_yscale);
KV_VARIABLE(tw_anim_rotation);
KV_VARIABLE(tw_anim_alpha_duration);
KV_VARIABLE(tw_window_array);
KV_VARIABLE(__page);
KV_VARIABLE(msdf_shadow_xoffset);
KV_VARIABLE(msdf_shadow_yoffset);
KV_VARIABLE(msdf_shadow_colour);
KV_VARIABLE(msdf_shadow_alpha);
KV_VARIABLE(msdf_border_colour);
KV_VARIABLE(msdf_border_thickness);
KV_VARIABLE(uses_standard_font);
KV_VARIABLE(uses_msdf_font);
KV_VARIABLE(quad_effects);
KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
KV_VARIABLE(pages_array);
KV_VARIABLE(lines_array);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(angle);
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(valign);
KV_VARIABLE(halign);
KV_VARIABLE(height);
KV_VARIABLE(width);
KV_VARIABLE(y);
KV_VARIABLE(left);
KV_VARIABLE(top);
KV_VARIABLE(right);
KV_VARIABLE(bottom);
KV_FUNCTION(string);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(weak_ref_alive);
KV_FUNCTION(game_get_speed);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(shader_set_uniform_i);
KV_FUNCTION(shader_set_uniform_f_array);
KV_FUNCTION(surface_get_target);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_get_height);
KV_FUNCTION(window_get_width);
KV_FUNCTION(window_get_height);

KV_DECLARE_SCRIPT(__typeset_class_model);
KV_DECLARE_SCRIPT(__typeset_model_draw);
KV_DECLARE_SCRIPT(__typeset_gc_collect);
KV_DECLARE_SCRIPT(__update_typewriter);
KV_DECLARE_SCRIPT(__typeset_element_get_bbox);

namespace {

using namespace assets;
constexpr double kClockWrap = 16383;
constexpr int32_t kOutwardsMethods = 15;

const ksl::Name* const kKeyMembers[] = {&v_starting_font,  &v_starting_colour, &v_starting_halign, &v_starting_valign,
                                        &v_line_height_min, &v_line_height_max, &v_wrap_max_width, &v_wrap_max_height,
                                        &v_wrap_per_char,  &v_wrap_no_pages,   &v_bezier_array,    &v___ignore_command_tags};

std::string ModelCacheName(ksl::Context& ksl) {
  std::string key = ksl.Call(f_string, ksl.self[v_text].Get()).Text();
  for (const ksl::Name* member : kKeyMembers) {
    key += ':';
    key += ksl.Call(f_string, ksl.self[*member].Get()).Text();
  }
  return key;
}

// The handles of one shader's uniforms.
struct Uniforms {
  const ksl::Name &time, &blend, &fog, &data, &bezier, &blink, &method, &charMax, &smoothness, &startPos, &startScale,
      &startRotation, &alphaDuration, &window;
};
const Uniforms kStandard{v___typeset_u_fTime, v___typeset_u_vColourBlend, v___typeset_u_vFog, v___typeset_u_aDataFields,
                         v___typeset_u_aBezier, v___typeset_u_fBlinkState, v___typeset_u_iTypewriterMethod,
                         v___typeset_u_iTypewriterCharMax, v___typeset_u_fTypewriterSmoothness,
                         v___typeset_u_vTypewriterStartPos, v___typeset_u_vTypewriterStartScale,
                         v___typeset_u_fTypewriterStartRotation, v___typeset_u_fTypewriterAlphaDuration,
                         v___typeset_u_fTypewriterWindowArray};
const Uniforms kMsdf{v___typeset_msdf_u_fTime, v___typeset_msdf_u_vColourBlend, v___typeset_msdf_u_vFog,
                     v___typeset_msdf_u_aDataFields, v___typeset_msdf_u_aBezier, v___typeset_msdf_u_fBlinkState,
                     v___typeset_msdf_u_iTypewriterMethod, v___typeset_msdf_u_iTypewriterCharMax,
                     v___typeset_msdf_u_fTypewriterSmoothness, v___typeset_msdf_u_vTypewriterStartPos,
                     v___typeset_msdf_u_vTypewriterStartScale, v___typeset_msdf_u_fTypewriterStartRotation,
                     v___typeset_msdf_u_fTypewriterAlphaDuration, v___typeset_msdf_u_fTypewriterWindowArray};

struct Rgb {
  double r, g, b;
};
Rgb Components(const ksl::Value& colour) {
  const int64_t c = int64_t(colour.Real());
  return {double(c & 255) / 255, double((c >> 8) & 255) / 255, double((c >> 16) & 255) / 255};
}

void SetColour(ksl::Context& ksl, const ksl::Value& handle, const ksl::Value& colour, const ksl::Value& alpha) {
  const Rgb c = Components(colour);
  ksl.Call(f_shader_set_uniform_f, handle, c.r, c.g, c.b, alpha);
}

// `effects`: the effect bits the model's quads carry. The clock and the blink state reach the
// program only where a quad reads them; else they are held (at 0 and shown), so that the draw is
// the same every frame, and a frame that draws the same is not drawn again.
void SetElementUniforms(ksl::Context& ksl, const Uniforms& u, int32_t method, int32_t charMax, uint64_t effects) {
  ksl::Scope e = ksl.self;
  ksl::Scope g = ksl.global;
  const bool clocked = (effects & typeset::kClockedEffects) != 0, blinks = (effects & typeset::kBlinkEffect) != 0;
  ksl.Call(f_shader_set_uniform_f, g[u.time].Get(), clocked ? e[v_animation_time].Get() : ksl::Value(0.0));
  SetColour(ksl, g[u.blend], e[v_blend_colour], e[v_blend_alpha]);
  SetColour(ksl, g[u.fog], e[v_fog_colour], e[v_fog_alpha]);
  ksl.Call(f_shader_set_uniform_f_array, g[u.data].Get(), e[v_animation_array].Get());
  ksl.Call(f_shader_set_uniform_f_array, g[u.bezier].Get(), e[v_bezier_array].Get());
  ksl.Call(f_shader_set_uniform_f, g[u.blink].Get(), blinks ? e[v_animation_blink_state].Get() : ksl::Value(1.0));
  const bool typewriter = e[v_tw_do].Get().Truth();
  ksl.Call(f_shader_set_uniform_i, g[u.method].Get(), typewriter ? method : 0);
  if (!typewriter) return;
  ksl.Call(f_shader_set_uniform_i, g[u.charMax].Get(), charMax);
  ksl.Call(f_shader_set_uniform_f, g[u.smoothness].Get(), e[v_tw_anim_smoothness].Get());
  ksl.Call(f_shader_set_uniform_f, g[u.startPos].Get(), e[v_tw_anim_dx].Get(), e[v_tw_anim_dy].Get());
  ksl.Call(f_shader_set_uniform_f, g[u.startScale].Get(), e[v_tw_anim_xscale].Get(), e[v_tw_anim_yscale].Get());
  ksl.Call(f_shader_set_uniform_f, g[u.startRotation].Get(), e[v_tw_anim_rotation].Get());
  ksl.Call(f_shader_set_uniform_f, g[u.alphaDuration].Get(), e[v_tw_anim_alpha_duration].Get());
  ksl.Call(f_shader_set_uniform_f_array, g[u.window].Get(), e[v_tw_window_array].Get());
}

void SetMsdfUniforms(ksl::Context& ksl) {
  ksl::Scope e = ksl.self;
  ksl::Scope g = ksl.global;
  ksl.Call(f_shader_set_uniform_f, g[v___typeset_msdf_u_vShadowOffset].Get(), e[v_msdf_shadow_xoffset].Get(),
           e[v_msdf_shadow_yoffset].Get());
  SetColour(ksl, g[v___typeset_msdf_u_vShadowColour], e[v_msdf_shadow_colour], e[v_msdf_shadow_alpha]);
  const Rgb border = Components(e[v_msdf_border_colour]);
  ksl.Call(f_shader_set_uniform_f, g[v___typeset_msdf_u_vBorderColour].Get(), border.r, border.g, border.b);
  ksl.Call(f_shader_set_uniform_f, g[v___typeset_msdf_u_fBorderThickness].Get(), e[v_msdf_border_thickness].Get());
  const ksl::Value target = ksl.Call(f_surface_get_target);
  if (target.Real() >= 0) {
    ksl.Call(f_shader_set_uniform_f, g[v___typeset_msdf_u_vOutputSize].Get(), ksl.Call(f_surface_get_width, target),
             ksl.Call(f_surface_get_height, target));
  } else {
    ksl.Call(f_shader_set_uniform_f, g[v___typeset_msdf_u_vOutputSize].Get(), ksl.Call(f_window_get_width),
             ksl.Call(f_window_get_height));
  }
}

// The drawn page's lines, each as its own box, when the page has several and each line is
// aligned on the element's point (none pinned to the model's edges) and the element is neither
// scaled nor turned; false when the text is to be told as one box.
bool RecordLines(ksl::Context& ksl, const ksl::Value& model, const std::string& text, double x, double y, float alpha) {
  ksl::Scope e = ksl.self;
  if (e[v_xscale].Get() != ksl::Value(1) || e[v_yscale].Get() != ksl::Value(1) || e[v_angle].Get() != ksl::Value(0)) {
    return false;
  }
  ksl::Scope m(model.Object());
  const ksl::Value pages = m[v_pages_array];
  const ksl::Value page = typeset::Element(pages, std::clamp(e[v___page].Get().Int(), 0, std::max(typeset::Length(pages) - 1, 0)));
  if (page.Kind() != KIND_STRUCT) return false;
  const ksl::Value lines = ksl::Scope(page.Object())[v_lines_array];
  const int32_t count = typeset::Length(lines);
  if (count < 2) return false;
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value line = typeset::Element(lines, i);
    if (line.Kind() != KIND_STRUCT) return false;
    const ksl::Value halign = ksl::Scope(line.Object())[v_halign];
    if (halign != ksl::Value(0) && halign != ksl::Value(1) && halign != ksl::Value(2)) return false;
  }
  // The model's top as get_bbox places it by the vertical alignment.
  const double height = m[v_height].Get().Real();
  const int32_t valign = m[v_valign].Get().Int();
  const double top = valign == 1 ? -double(int64_t(height) / 2) : valign == 2 ? -height : 0;
  const double left = x - e[v_origin_x].Get().Real(), up = y - e[v_origin_y].Get().Real() + top;
  for (int32_t i = 0; i < count; ++i) {
    ksl::Scope ln(typeset::Element(lines, i).Object());
    const double w = ln[v_width].Get().Real(), h = ln[v_height].Get().Real();
    if (w <= 0) continue;  // a blank line draws nothing
    const int32_t halign = ln[v_halign].Get().Int();
    const double l = left + (halign == 1 ? -typeset::Div2(w) : halign == 2 ? -w : 0);
    const double t = up + ln[v_y].Get().Real() - typeset::Div2(h);
    ksl::RecordText("typeset", text.c_str(), l, t, l + w, t + h, alpha);
  }
  return true;
}

// text == "": a text is empty when its first character ends it; other kinds compare as values.
bool IsEmptyText(const ksl::Value& text) {
  return text.Kind() == KIND_STRING ? *text.Text() == '\0' : text == ksl::Value("");
}

// Tells a test's draw recorder of the text and the box it was laid out in: a box a line, so the
// room beside a short line stays free for what is drawn there.
void RecordDrawn(ksl::Context& ksl, const ksl::Value& model, const ksl::Value& x, const ksl::Value& y) {
  const std::string text = ksl.Call(f_string, ksl.self[v_text].Get()).Text();
  const float alpha = float(ksl.self[v_blend_alpha].Get().Real());
  if (RecordLines(ksl, model, text, x.Real(), y.Real(), alpha)) return;
  const ksl::Value box = ksl.Call(ksl_Script___typeset_element_get_bbox, x, y);
  ksl::Scope b(box.Object());
  ksl::RecordText("typeset", text.c_str(), b[v_left].Get().Real(), b[v_top].Get().Real(), b[v_right].Get().Real(),
                  b[v_bottom].Get().Real(), alpha);
}

}  // namespace

namespace {
uint64_t g_modelCacheGeneration = 0;
}  // namespace

uint64_t typeset::ModelCacheGeneration() { return g_modelCacheGeneration; }
void typeset::ModelCacheChanged() { ++g_modelCacheGeneration; }

// __get_model(allow_create): the element's model, at worst the null model. The model the map
// gave last is the answer again while the cache name and the map's generation are those it was
// found under: the map's entry for the name is then still that model, alive and not flushed.
KV_SCRIPT(__get_model) {
  ksl::Scope e = ksl.self;
  const ksl::Value text = e[v_text];
  if (e[v_flushed].Get().Truth() || IsEmptyText(text)) {
    // Written when it changes only: an empty text asks for its model every frame.
    const ksl::Value null = ksl.global[v___typeset_null_model].Get();
    if (e[v_model].Get() != null || !e[v___model_generation].Get().IsUndefined()) {
      e[v_model] = null;
      e[v___model_generation] = ksl::Value();
    }
    return null;
  }
  if (e[v_model_cache_name_dirty].Get().Truth()) {
    e[v_model_cache_name_dirty] = false;
    e[v_model_cache_name] = ModelCacheName(ksl).c_str();
    e[v___model_generation] = ksl::Value();
  } else if (e[v___model_generation].Get() == ksl::Value(double(typeset::ModelCacheGeneration()))) {
    const ksl::Value kept = e[v_model];
    if (kept.Kind() == KIND_STRUCT && !ksl::Scope(kept.Object())[v_flushed].Get().Truth()) return kept;
  }
  const ksl::Value name = e[v_model_cache_name];
  const ksl::Value weak = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_mcache_dict].Get(), name);
  ksl::Value model;
  if (!weak.IsUndefined() && ksl.Call(f_weak_ref_alive, weak).Truth()) {
    const ksl::Value cached = ksl::Scope(weak.Object())[v_ref];
    if (!ksl::Scope(cached.Object())[v_flushed].Get().Truth()) model = cached;
  }
  const bool found = !model.IsUndefined();
  if (model.IsUndefined() && args[0].Truth()) model = ksl.Call(ksl_Script___typeset_class_model, typeset::Self(ksl), name);
  if (model.IsUndefined()) model = ksl.global[v___typeset_null_model].Get();
  e[v_model] = model;
  // Kept only when the map gave it: a model made just now is the map's entry too, but the
  // making moved the generation on (the next call finds it in the map and keeps it then).
  e[v___model_generation] = found ? ksl::Value(double(typeset::ModelCacheGeneration())) : ksl::Value();
  return model;
}

// draw(x, y)
KV_SCRIPT(__typeset_element_draw) {
  ksl::Scope e = ksl.self;
  const ksl::Value model = ksl.Call(ksl_Script___get_model, true);
  const double now = ksl::BuiltInVariable(v_current_time).Real();
  const double frame = 0.95 * ksl.Call(f_game_get_speed, 1).Real() / 1000;
  // The gate counts from the last draw that advanced the clocks, not from the last draw: frames
  // closer together than the gate (a fast display, or frames that catch up) would otherwise push
  // it on for good, and the text would never type out. The cache's clean-up reads the same time.
  if (now - e[v_last_drawn].Get().Real() > frame) {
    const double advanced = e[v_animation_time].Get().Real() +
                            e[v_animation_tick_speed__].Get().Real() * ksl::BuiltInVariable(v_delta_time).Real() / 16666;
    e[v_animation_time] = std::fmod(advanced, kClockWrap);
    if (e[v_tw_do].Get().Truth()) ksl.Call(ksl_Script___update_typewriter);
    e[v_last_drawn] = now;
  }
  const double on = e[v_animation_blink_on_duration].Get().Real();
  const double cycle = on + e[v_animation_blink_off_duration].Get().Real();
  const double phase = std::fmod(e[v_animation_time].Get().Real() + e[v_animation_blink_time_offset].Get().Real(), cycle);
  e[v_animation_blink_state] = phase < on ? 1 : 0;

  int32_t method = 0, charMax = 0;
  if (e[v_tw_do].Get().Truth()) {
    method = e[v_tw_anim_ease_method].Get().Int() + (e[v_tw_in].Get().Truth() ? 0 : kOutwardsMethods);
    if (e[v_tw_backwards].Get().Truth()) {
      const ksl::Value pages = ksl::Scope(model.Object())[v_pages_array];
      const int32_t last = typeset::Length(pages) - 1;
      const ksl::Value page = typeset::Element(pages, std::clamp(e[v___page].Get().Int(), 0, std::max(last, 0)));
      if (!page.IsUndefined()) {
        ksl::Scope p(page.Object());
        charMax = 1 + p[v_last_char].Get().Int() - p[v_start_char].Get().Int();
      }
    }
  }
  ksl::Scope m(model.Object());
  const uint64_t effects = uint32_t(m[v_quad_effects].Get().Int());
  // The program whose uniforms were set last stays set into the page's submit, which sets its
  // records' programs (setting the one in force does nothing) and resets at its end: the reset
  // and set again between, with nothing drawn, would flush an empty batch and switch twice.
  const bool standard = m[v_uses_standard_font].Get().Truth(), msdf = m[v_uses_msdf_font].Get().Truth();
  if (standard) {
    ksl.Call(f_shader_set, kTextShader);
    SetElementUniforms(ksl, kStandard, method, charMax, effects);
  }
  if (msdf) {
    ksl.Call(f_shader_set, kMsdfShader);
    SetElementUniforms(ksl, kMsdf, method, charMax, effects);
    SetMsdfUniforms(ksl);
  }
  // The null model draws nothing.
  const bool drawn = model != ksl.global[v___typeset_null_model].Get();
  if (drawn) typeset::On(model, ksl_Script___typeset_model_draw, args[0], args[1], typeset::Self(ksl));
  // Else (or when the model was flushed and drew nothing) the program is reset here.
  if (standard || msdf) ksl.Call(f_shader_reset);
  if (drawn && ksl::DrawRecording()) RecordDrawn(ksl, model, args[0], args[1]);
  ksl.Call(ksl_Script___typeset_gc_collect);
  return ksl::Value();
}
