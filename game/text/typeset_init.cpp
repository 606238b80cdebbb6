// The text engine's set-up, as far as its fonts and models need it: once per run (the presence
// of __typeset_lcg says it ran) it makes the font registry, the default font (none yet), the font
// directory, reachable-by-name message functions, and what the model generator and the models
// use: the scratch buffer, the text vertex format, the model cache, the null model, the tables
// the generator and its command tags read and the distance-field shader's two per-buffer uniform
// handles; and the plain vertex format the font bake draws its glyphs with.
// __typeset_error is fatal: the message goes to the debug log after "Typeset: " and then raises
// show_error with abort set.
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Shader/Shader_Main.h"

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
KV_GLOBAL(__typeset_msdf_u_vTexel);
KV_GLOBAL(__typeset_msdf_u_fMSDFRange);
KV_VARIABLE(__page);
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(angle);
KV_VARIABLE(msdf_feather_thickness);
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

void Typeset_InitTagTables(ksl::Context& ksl);  // TypesetTagTables.cpp

namespace {

// The configured font directory: empty, the description files lie beside the program.
constexpr const char* kFontDirectory = "";
constexpr int32_t kScratchBytes = 1024;
constexpr int32_t kBufferGrow = 1;
constexpr int32_t kTypeFloat2 = 2, kUsageColour = 2;
constexpr int32_t kMsdfShader = 2;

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

// What the model reads of an element when it is drawn without one.
ksl::Value DefaultElement() {
  ksl::Value element = ksl::NewStruct();
  ksl::Scope e(element.Object());
  e[v___page] = 0;
  e[v_origin_x] = 0;
  e[v_origin_y] = 0;
  e[v_xscale] = 1;
  e[v_yscale] = 1;
  e[v_angle] = 0;
  e[v_msdf_feather_thickness] = 1;
  return element;
}

// The models' state: cache, scratch space, vertex format, generator tables, null model.
void InitModels(ksl::Context& ksl) {
  ksl.global[v___typeset_buffer] = ksl.Call(f_buffer_create, kScratchBytes, kBufferGrow, 1);
  ksl.global[v___typeset_vertex_format] = TextVertexFormat(ksl);
  ksl.global[v___typeset_passthrough_vertex_format] = PassthroughVertexFormat(ksl);
  ksl.global[v___typeset_mcache_dict] = ksl.Call(f_ds_map_create);
  ksl.global[v___typeset_mcache_name_list] = ksl.Call(f_ds_list_create);
  Typeset_InitTagTables(ksl);
  ksl.global[v___typeset_character_delay] = false;
  ksl.global[v___typeset_character_delay_map] = ksl.Call(f_ds_map_create);
  ksl.global[v___typeset_default_element] = DefaultElement();
  ksl.global[v___typeset_null_model] = ksl.Call(ksl_Script___typeset_class_null_model);
  // A data file without the distance-field text shader leaves the handles at -1.
  const bool msdf = Shader_Count() > kMsdfShader;
  ksl.global[v___typeset_msdf_u_vTexel] = msdf ? ksl.Call(f_shader_get_uniform, kMsdfShader, "u_vTexel") : -1;
  ksl.global[v___typeset_msdf_u_fMSDFRange] = msdf ? ksl.Call(f_shader_get_uniform, kMsdfShader, "u_fMSDFRange") : -1;
}

}  // namespace

KV_SCRIPT(__typeset_init) {
  if (ksl.Call(f_variable_global_exists, "__typeset_lcg").Truth()) return ksl::Value();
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
  InitModels(ksl);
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

// The file's body runs the set-up before the first room.
KV_GLOBAL_SCRIPT(__typeset_init) {
  ksl.self[v___typeset_init] = ksl.Method(ksl_Script___typeset_init, ksl.self.Object());
  return ksl.Call(ksl_Script___typeset_init);
}
