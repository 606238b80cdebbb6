// The page of a text model (its lines and its per-texture vertex-buffer records, drawn in the
// order they were made) and the line record. A page is open for writing while its texture
// dictionary exists; __clean_up closes it.
#include "game/setup/AssetIndices.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Collects the lines and vertex-buffer records of one page during layout, then submits or frees
// them. The record array settles the draw order, while the dictionary serves to find a texture's
// record again. Lines and records are added while the page is open; each record must have its
// vertex buffer built before the page is submitted, and flushing ends its use for drawing. Work on
// a single record runs in the record's own scripts, called with that record as self.
KV_GLOBAL(__typeset_msdf_u_vTexel);
KV_GLOBAL(__typeset_msdf_u_fMSDFRange);
KV_VARIABLE(lines);
KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
KV_VARIABLE(lines_array);
KV_VARIABLE(vertex_buffer_array);
KV_VARIABLE(start_event);
KV_VARIABLE(max_x);
KV_VARIABLE(min_x);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(texture_to_buffer_dict);
KV_VARIABLE(y);
KV_VARIABLE(halign);
KV_VARIABLE(buffer);
KV_VARIABLE(word_start_tell);
KV_VARIABLE(shader);
KV_VARIABLE(texel_width);
KV_VARIABLE(texel_height);
KV_VARIABLE(msdf_range);
KV_VARIABLE(msdf_feather_thickness);
KV_VARIABLE(__new_line);
KV_VARIABLE(__new_vertex_buffer);
KV_VARIABLE(__find_vertex_buffer);
KV_VARIABLE(__reset_word_start);
KV_VARIABLE(__clean_up);
KV_VARIABLE(__flush);
KV_VARIABLE(__submit);
KV_FUNCTION(array_create);
KV_FUNCTION(string);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(variable_struct_set);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(gpu_get_tex_filter);
KV_FUNCTION(gpu_set_tex_filter);

KV_DECLARE_SCRIPT(__typeset_class_line);
KV_DECLARE_SCRIPT(__typeset_class_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_page_new_line);
KV_DECLARE_SCRIPT(__typeset_page_new_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_page_find_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_page_reset_word_start);
KV_DECLARE_SCRIPT(__typeset_page_clean_up);
KV_DECLARE_SCRIPT(__typeset_page_flush);
KV_DECLARE_SCRIPT(__typeset_page_submit);
KV_DECLARE_SCRIPT(__typeset_vbuff_clean_up);
KV_DECLARE_SCRIPT(__typeset_vbuff_flush);
KV_DECLARE_SCRIPT(__typeset_vbuff_submit);

namespace {

using namespace assets;

// Each record of the page's array in order, with the record as self.
template <typename... A>
void EachRecord(ksl::Context& ksl, CompiledScriptFunction method, const A&... arguments) {
  const ksl::Value records = ksl.self[v_vertex_buffer_array];
  // The length is read once, so the method called must not add or remove records of this page.
  const int32_t n = typeset::Length(records);
  for (int32_t i = 0; i < n; ++i) typeset::On(typeset::Element(records, i), method, arguments...);
}

}  // namespace

KV_SCRIPT(__typeset_class_page) {
  ksl::Value page = typeset::NewRecord(ksl, {{&v___new_line, ksl_Script___typeset_page_new_line},
                                             {&v___new_vertex_buffer, ksl_Script___typeset_page_new_vertex_buffer},
                                             {&v___find_vertex_buffer, ksl_Script___typeset_page_find_vertex_buffer},
                                             {&v___reset_word_start, ksl_Script___typeset_page_reset_word_start},
                                             {&v___clean_up, ksl_Script___typeset_page_clean_up},
                                             {&v___flush, ksl_Script___typeset_page_flush},
                                             {&v___submit, ksl_Script___typeset_page_submit}});
  ksl::Scope p(page.Object());
  // A count kept beside lines_array; __new_line raises it and also uses it as the next index, so
  // the two must change together.
  p[v_lines] = 0;
  p[v_start_char] = 0;
  p[v_last_char] = 0;
  p[v_lines_array] = ksl.Call(f_array_create, 0);
  p[v_vertex_buffer_array] = ksl.Call(f_array_create, 0);
  p[v_start_event] = 0;
  p[v_max_x] = 0;
  p[v_min_x] = 0;
  p[v_width] = 0;
  p[v_height] = 0;
  p[v_texture_to_buffer_dict] = ksl::NewStruct();
  return page;
}

KV_SCRIPT(__typeset_class_line) {
  ksl::Value line = ksl::NewStruct();
  ksl::Scope l(line.Object());
  l[v_start_char] = 0;
  l[v_last_char] = 0;
  // The vertical middle of the line, not its top: the element's draw recorder subtracts half the
  // height, so y 30 with height 20 covers 20 to 40.
  l[v_y] = 0;
  l[v_width] = 0;
  l[v_height] = 0;
  // 0 starts the line at the element's point, 1 centres it there and 2 ends it there.
  l[v_halign] = 0;
  return line;
}

KV_SCRIPT(__typeset_page_new_line) {
  const ksl::Value line = ksl.Call(ksl_Script___typeset_class_line);
  const ksl::Value count = ksl.self[v_lines];
  // The count before the call is the index of the new line: with two lines stored, it goes to
  // index 2 and the count becomes 3.
  typeset::SetElement(ksl.self[v_lines_array], count.Int(), line);
  ksl.self[v_lines] = count + ksl::Value(1);
  return line;
}

// Appends without looking in the dictionary, so calling this directly for a texture that already
// has a record gives it a second one, which __find_vertex_buffer will not return.
KV_SCRIPT(__typeset_page_new_vertex_buffer) {
  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_vertex_buffer, args[0], args[1]);
  typeset::Push(ksl.self[v_vertex_buffer_array], record);
  return record;
}

// The record of a texture, keyed by the texture's text form; for_text counts only when the
// record is made.
KV_SCRIPT(__typeset_page_find_vertex_buffer) {
  // Needs an open page, since the lookup and the store below both use the dictionary. Asking for
  // textures A, B, A makes two records: the third request gets A's first record, so its quads are
  // drawn before B's.
  const ksl::Value key = ksl.Call(f_string, args[0]);
  const ksl::Value dict = ksl.self[v_texture_to_buffer_dict];
  ksl::Value record = ksl.Call(f_variable_struct_get, dict, key);
  if (!record.IsUndefined()) return record;
  // This call already puts the record in the draw array; just the dictionary entry remains to be
  // added.
  record = ksl.Call(ksl_Script___typeset_page_new_vertex_buffer, args[0], args[1]);
  ksl.Call(f_variable_struct_set, dict, key, record);
  return record;
}

KV_SCRIPT(__typeset_page_reset_word_start) {
  const ksl::Value records = ksl.self[v_vertex_buffer_array];
  const int32_t n = typeset::Length(records);
  for (int32_t i = 0; i < n; ++i) {
    ksl::Scope r(typeset::Element(records, i).Object());
    // A word's quads may be spread over several textures, so every record's mark moves to its own
    // current write position, including records the last word did not touch. The raw buffers must
    // still exist.
    r[v_word_start_tell] = ksl.Call(f_buffer_tell, r[v_buffer].Get());
  }
  return ksl::Value();
}

// With true the raw buffers are deleted too; with false the records lose just their write
// positions and keep their bytes. Built vertex buffers stay in both cases, so a cleaned-up page
// can still be drawn.
KV_SCRIPT(__typeset_page_clean_up) {
  ksl.self[v_texture_to_buffer_dict] = ksl::Value();
  EachRecord(ksl, ksl_Script___typeset_vbuff_clean_up, args[0]);
  return ksl::Value();
}

KV_SCRIPT(__typeset_page_flush) {
  ksl.Call(ksl_Script___typeset_page_clean_up, true);
  // Each record's flush cleans up again, but by then its buffer member is undefined, so nothing is
  // deleted twice. The records stay in the array without vertex buffers.
  EachRecord(ksl, ksl_Script___typeset_vbuff_flush);
  return ksl::Value();
}

// Submits the records in order, switching shaders only where consecutive records differ; a
// distance-field record is sampled with linear filtering and its own texel size and range.
KV_SCRIPT(__typeset_page_submit) {
  // Starts undefined, so the first record sets its shader whatever was set before. Records using
  // standard, standard, distance-field, standard cause three shader_set calls.
  ksl::Value current;
  const ksl::Value records = ksl.self[v_vertex_buffer_array];
  const int32_t n = typeset::Length(records);
  for (int32_t i = 0; i < n; ++i) {
    const ksl::Value record = typeset::Element(records, i);
    ksl::Scope r(record.Object());
    const ksl::Value shader = r[v_shader];
    if (shader != current) {
      current = shader;
      ksl.Call(f_shader_set, current);
    }
    if (current == ksl::Value(kMsdfShader)) {
      // Saved and restored around each distance-field record, so a standard record after it is
      // drawn with the caller's filter setting.
      const ksl::Value old = ksl.Call(f_gpu_get_tex_filter);
      ksl.Call(f_gpu_set_tex_filter, true);
      // Sent for each record, not just on a shader change, because neighbouring records can share
      // the shader and still differ in texture. It must follow shader_set, as uniforms go to the
      // shader in force.
      ksl.Call(f_shader_set_uniform_f, ksl.global[v___typeset_msdf_u_vTexel].Get(), r[v_texel_width].Get(),
               r[v_texel_height].Get());
      // args[0] is the element being drawn. Its feather thickness scales the record's range: 0.5
      // with a range of 4 sends 2. The record starts with an undefined range, so a distance-field
      // record needs one set before this.
      ksl.Call(f_shader_set_uniform_f, ksl.global[v___typeset_msdf_u_fMSDFRange].Get(),
               ksl::Scope(args[0].Object())[v_msdf_feather_thickness] * r[v_msdf_range]);
      typeset::On(record, ksl_Script___typeset_vbuff_submit);
      ksl.Call(f_gpu_set_tex_filter, old);
    } else {
      typeset::On(record, ksl_Script___typeset_vbuff_submit);
    }
  }
  // Runs for a page without records as well, which ends the shader the element's draw set
  // beforehand.
  ksl.Call(f_shader_reset);
  return ksl::Value();
}
