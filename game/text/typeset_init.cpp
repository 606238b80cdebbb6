// The text engine's set-up: once per run (the presence of __typeset_lcg says it ran) it makes the
// random generator, the font registry, the default font (none yet), the font directory, the
// reachable-by-name utility functions, the element and model caches, the vertex-buffer register,
// the scratch buffer, the text and plain vertex formats, the tables the generator and its command
// tags read, the uniform handles of both text shaders, the null element, the null model and the
// default element (the first element `typeset` makes).
// __typeset_error is fatal: the message goes to the debug log after "Typeset: " and then raises
// show_error with abort set.
#include <cmath>
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_lcg);
KV_GLOBAL(__typeset_font_directory);
KV_GLOBAL(__typeset_font_data);
KV_GLOBAL(__typeset_default_font);
KV_GLOBAL(__typeset_init);
KV_GLOBAL(__typeset_trace);
KV_GLOBAL(__typeset_error);
KV_GLOBAL(__typeset_get_font_data);
KV_GLOBAL(__typeset_buffer);
KV_GLOBAL(__typeset_vertex_format);
KV_GLOBAL(__typeset_passthrough_vertex_format);
KV_GLOBAL(__typeset_mcache_dict);
KV_GLOBAL(__typeset_mcache_name_list);
KV_GLOBAL(__typeset_null_model);
KV_GLOBAL(__typeset_default_element);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(__typeset_character_delay);
KV_GLOBAL(__typeset_character_delay_map);
KV_GLOBAL(__typeset_process_colour);
KV_GLOBAL(__typeset_random);
KV_GLOBAL(__typeset_array_find_index);
KV_GLOBAL(__typeset_ecache_dict);
KV_GLOBAL(__typeset_ecache_list);
KV_GLOBAL(__typeset_ecache_list_index);
KV_GLOBAL(__typeset_ecache_name_list);
KV_GLOBAL(__typeset_ecache_name_index);
KV_GLOBAL(__typeset_mcache_name_index);
KV_GLOBAL(__typeset_cache_check_time);
KV_GLOBAL(__typeset_gc_vbuff_refs);
KV_GLOBAL(__typeset_gc_vbuff_ids);
KV_GLOBAL(__typeset_gc_vbuff_index);
KV_GLOBAL(__typeset_null_element);
KV_VARIABLE(current_time);
KV_VARIABLE(game_save_id);
KV_FUNCTION(variable_global_exists);
KV_FUNCTION(date_current_datetime);
KV_FUNCTION(directory_exists);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(string);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(show_error);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(buffer_create);
KV_FUNCTION(vertex_format_begin);
KV_FUNCTION(vertex_format_add_position);
KV_FUNCTION(vertex_format_add_position_3d);
KV_FUNCTION(vertex_format_add_normal);
KV_FUNCTION(vertex_format_add_colour);
KV_FUNCTION(vertex_format_add_texcoord);
KV_FUNCTION(vertex_format_add_custom);
KV_FUNCTION(vertex_format_end);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(is_string);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(variable_global_set);

void Typeset_InitTagTables(ksl::Context& ksl);  // TypesetTagTables.cpp

namespace {

// The configured font directory: empty, the description files lie beside the program.
constexpr const char* kFontDirectory = "";
constexpr int32_t kScratchBytes = 1024;
constexpr int32_t kBufferGrow = 1;
constexpr int32_t kTypeFloat2 = 2, kUsageColour = 2;
using namespace assets;

std::string Joined(ksl::Context& ksl, const ksl::Arguments& args) {
  std::string text;
  for (int32_t i = 0; i < args.Count(); ++i) text += ksl.Call(f_string, args[i]).Text();
  return text;
}

}  // namespace

// A directory that is not empty ends in "/" (a trailing "\" becomes one).
std::string Typeset_NormaliseFontDirectory(std::string directory) {
  if (directory.empty()) return directory;
  if (directory.back() == '\\') directory.back() = '/';
  if (directory.back() != '/') directory += '/';
  return directory;
}

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_get_font_data);
KV_DECLARE_SCRIPT(__typeset_class_null_model);
KV_DECLARE_SCRIPT(__typeset_class_null_element);
KV_DECLARE_SCRIPT(__typeset_process_colour);
KV_DECLARE_SCRIPT(__typeset_random);
KV_DECLARE_SCRIPT(__typeset_array_find_index);
KV_DECLARE_SCRIPT(typeset);

namespace {

// Position (x, y, packed index), "normal" (centre dx, sprite data, effect flags), colour, texture
// coordinate, and a custom pair of colour usage (distance scale, centre dy): 44 bytes.
ksl::Value TextVertexFormat(ksl::Context& ksl) {
  ksl.Call(f_vertex_format_begin);
  ksl.Call(f_vertex_format_add_position_3d);
  ksl.Call(f_vertex_format_add_normal);
  ksl.Call(f_vertex_format_add_colour);
  ksl.Call(f_vertex_format_add_texcoord);
  ksl.Call(f_vertex_format_add_custom, kTypeFloat2, kUsageColour);
  return ksl.Call(f_vertex_format_end);
}

// 2-D position, colour, texture coordinate: the font bake's glyph quads.
ksl::Value PassthroughVertexFormat(ksl::Context& ksl) {
  ksl.Call(f_vertex_format_begin);
  ksl.Call(f_vertex_format_add_position);
  ksl.Call(f_vertex_format_add_colour);
  ksl.Call(f_vertex_format_add_texcoord);
  return ksl.Call(f_vertex_format_end);
}

// The caches' and the collector's state.
void InitCaches(ksl::Context& ksl) {
  ksl.global[v___typeset_ecache_dict] = ksl.Call(f_ds_map_create);
  typeset::ElementCacheChanged();
  ksl.global[v___typeset_ecache_list] = ksl.Call(f_ds_list_create);
  ksl.global[v___typeset_ecache_list_index] = 0;
  ksl.global[v___typeset_ecache_name_list] = ksl.Call(f_ds_list_create);
  ksl.global[v___typeset_ecache_name_index] = 0;
  ksl.global[v___typeset_mcache_dict] = ksl.Call(f_ds_map_create);
  typeset::ModelCacheChanged();
  ksl.global[v___typeset_mcache_name_list] = ksl.Call(f_ds_list_create);
  ksl.global[v___typeset_mcache_name_index] = 0;
  ksl.global[v___typeset_cache_check_time] = ksl::BuiltInVariable(v_current_time);
  ksl.global[v___typeset_gc_vbuff_refs] = ksl.Call(f_array_create, 0);
  ksl.global[v___typeset_gc_vbuff_ids] = ksl.Call(f_array_create, 0);
  ksl.global[v___typeset_gc_vbuff_index] = 0;
}

// The uniforms of both text shaders: the standard shader's first, then the distance-field one's.
// A data file without a text shader leaves its handles at -1.
struct Uniform {
  const char* name;
  bool standard;
};
constexpr Uniform kUniforms[] = {
    {"u_fTime", true},
    {"u_vColourBlend", true},
    {"u_vFog", true},
    {"u_aDataFields", true},
    {"u_aBezier", true},
    {"u_fBlinkState", true},
    {"u_vTexel", false},
    {"u_fMSDFRange", false},
    {"u_iTypewriterMethod", true},
    {"u_iTypewriterCharMax", true},
    {"u_fTypewriterWindowArray", true},
    {"u_fTypewriterSmoothness", true},
    {"u_vTypewriterStartPos", true},
    {"u_vTypewriterStartScale", true},
    {"u_fTypewriterStartRotation", true},
    {"u_fTypewriterAlphaDuration", true},
    {"u_vShadowColour", false},
    {"u_vShadowOffset", false},
    {"u_vBorderColour", false},
    {"u_fBorderThickness", false},
    {"u_vOutputSize", false},
};

void InitUniforms(ksl::Context& ksl) {
  for (const int32_t shader : {kTextShader, kMsdfShader}) {
    const bool present = ksl::ShaderCount() > shader;
    const std::string prefix = shader == kTextShader ? "__typeset_u_" : "__typeset_msdf_u_";
    for (const Uniform& u : kUniforms) {
      if (shader == kTextShader && !u.standard) continue;
      const ksl::Value handle = present ? ksl.Call(f_shader_get_uniform, shader, u.name) : ksl::Value(-1);
      ksl.Call(f_variable_global_set, (prefix + (u.name + 2)).c_str(), handle);
    }
  }
}

// What the model generator and the models use.
void InitModels(ksl::Context& ksl) {
  ksl.global[v___typeset_buffer] = ksl.Call(f_buffer_create, kScratchBytes, kBufferGrow, 1);
  ksl.global[v___typeset_vertex_format] = TextVertexFormat(ksl);
  ksl.global[v___typeset_passthrough_vertex_format] = PassthroughVertexFormat(ksl);
  Typeset_InitTagTables(ksl);
  ksl.global[v___typeset_character_delay] = false;
  ksl.global[v___typeset_character_delay_map] = ksl.Call(f_ds_map_create);
}

}  // namespace

KV_SCRIPT(__typeset_init) {
  if (ksl.Call(f_variable_global_exists, "__typeset_lcg").Truth()) return ksl::Value();
  ksl.Call(ksl_Script___typeset_trace, "Welcome to the text library! This is version 7.1.2, 2021-04-16");
  const std::string directory = Typeset_NormaliseFontDirectory(kFontDirectory);
  if (!directory.empty() && !ksl.Call(f_directory_exists, directory.c_str()).Truth()) {
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Font directory \"", directory.c_str(), "\" could not be found in \"",
             ksl::BuiltInVariable(v_game_save_id), "\"!");
  }
  ksl.global[v___typeset_lcg] = ksl.Call(f_date_current_datetime) * ksl::Value(100);
  ksl.global[v___typeset_font_directory] = directory.c_str();
  ksl.global[v___typeset_font_data] = ksl.Call(f_ds_map_create);
  ksl.global[v___typeset_default_font] = ksl::Value();
  KVObjectBase* global = ksl.global.Object();
  ksl.global[v___typeset_trace] = ksl.Method(ksl_Script___typeset_trace, global);
  ksl.global[v___typeset_error] = ksl.Method(ksl_Script___typeset_error, global);
  ksl.global[v___typeset_get_font_data] = ksl.Method(ksl_Script___typeset_get_font_data, global);
  ksl.global[v___typeset_process_colour] = ksl.Method(ksl_Script___typeset_process_colour, global);
  ksl.global[v___typeset_random] = ksl.Method(ksl_Script___typeset_random, global);
  ksl.global[v___typeset_array_find_index] = ksl.Method(ksl_Script___typeset_array_find_index, global);
  InitCaches(ksl);
  InitModels(ksl);
  InitUniforms(ksl);
  ksl.global[v___typeset_null_element] = ksl.Call(ksl_Script___typeset_class_null_element);
  ksl.global[v___typeset_null_model] = ksl.Call(ksl_Script___typeset_class_null_model);
  ksl.global[v___typeset_default_element] = ksl.Call(ksl_Script_typeset);
  return ksl::Value();
}

KV_SCRIPT(__typeset_trace) {
  ksl.Call(f_show_debug_message, ("Typeset: " + Joined(ksl, args)).c_str());
  return ksl::Value();
}

KV_SCRIPT(__typeset_error) {
  const std::string message = Joined(ksl, args);
  std::string logged;
  for (char c : message) logged += c == '\n' ? std::string("\n          ") : std::string(1, c);
  ksl.Call(f_show_debug_message, ("Typeset: " + logged).c_str());
  ksl.Call(f_show_error, ("Typeset:\n" + message + "\n ").c_str(), true);
  return ksl::Value();
}

KV_SCRIPT(__typeset_get_font_data) {
  ksl::Value fonts = ksl.global[v___typeset_font_data];
  if (!ksl.Call(f_ds_map_exists, fonts, args[0]).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Font \"", args[0], "\" not recognised\nIf you're using tags, check this font has been tagged with \"Typeset\"");
  }
  return ksl.Call(f_ds_map_find_value, fonts, args[0]);
}

// __typeset_process_colour(colour): a colour name is looked up in the colour table; any other
// value is a colour already.
KV_SCRIPT(__typeset_process_colour) {
  if (!ksl.Call(f_is_string, args[0]).Truth()) return args[0];
  const ksl::Value colours = ksl.global[v___typeset_colours];
  if (!ksl.Call(f_ds_map_exists, colours, args[0]).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Colour \"", args[0], "\" not recognised. Please add it to typeset_colours()");
  }
  return ksl.Call(f_ds_map_find_value, colours, args[0]);
}

// The library's Lehmer generator: a real in [0, 1).
KV_SCRIPT(__typeset_random) {
  const double s = std::fmod(48271.0 * ksl.global[v___typeset_lcg].Get().Real(), 2147483647.0);
  ksl.global[v___typeset_lcg] = s;
  return s / 2147483648.0;
}

// __typeset_array_find_index(array, value): the first equal element's index, or -1.
KV_SCRIPT(__typeset_array_find_index) {
  const ksl::Value array = args[0];
  const int32_t n = ksl.Call(f_array_length, array).Int();
  for (int32_t i = 0; i < n; ++i) {
    if (typeset::Element(array, i) == args[1]) return i;
  }
  return -1;
}

// The file's body runs the set-up before the first room.
KV_GLOBAL_SCRIPT(__typeset_init) {
  ksl.self[v___typeset_init] = ksl.Method(ksl_Script___typeset_init, ksl.self.Object());
  return ksl.Call(ksl_Script___typeset_init);
}
