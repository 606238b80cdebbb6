// The vertex-buffer record of a page: the raw vertex bytes of one texture's quads while the
// generator writes (with the write positions of lines, the current character and word), then
// the vertex buffer built from them. Both are engine resources the record frees itself; a built
// vertex buffer is also entered in the engine's register, which frees it when the record dies
// unflushed.
#include <cstring>

#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_GLOBAL(__typeset_vertex_format);
KV_VARIABLE(texture);
KV_VARIABLE(texel_width);
KV_VARIABLE(texel_height);
KV_VARIABLE(shader);
KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(vertex_buffer);
KV_VARIABLE(char_start_tell);
KV_VARIABLE(word_start_tell);
KV_VARIABLE(msdf_range);
KV_VARIABLE(__clean_up);
KV_VARIABLE(__build_vertex_buffer);
KV_VARIABLE(__flush);
KV_VARIABLE(__submit);
KV_FUNCTION(array_create);
KV_FUNCTION(texture_get_texel_width);
KV_FUNCTION(texture_get_texel_height);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(vertex_create_buffer_from_buffer_ext);
KV_FUNCTION(vertex_freeze);
KV_FUNCTION(vertex_submit);
KV_FUNCTION(vertex_delete_buffer);

KV_DECLARE_SCRIPT(__typeset_vbuff_clean_up);
KV_DECLARE_SCRIPT(__typeset_vbuff_build_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_vbuff_flush);
KV_DECLARE_SCRIPT(__typeset_vbuff_submit);
KV_DECLARE_SCRIPT(__typeset_gc_add_vbuff);
KV_DECLARE_SCRIPT(__typeset_gc_remove_vbuff);

namespace {

constexpr int32_t kBufferGrow = 1;
constexpr int32_t kTextQuads = 100;
constexpr int32_t kTriangleList = 4;

}  // namespace

// __typeset_class_vertex_buffer(texture, for_text): text records start with room for 100 quads,
// others (in-line sprites and surfaces) for one.
KV_SCRIPT(__typeset_class_vertex_buffer) {
  ksl::Value record = typeset::NewRecord(ksl, {{&v___clean_up, ksl_Script___typeset_vbuff_clean_up},
                                               {&v___build_vertex_buffer, ksl_Script___typeset_vbuff_build_vertex_buffer},
                                               {&v___flush, ksl_Script___typeset_vbuff_flush},
                                               {&v___submit, ksl_Script___typeset_vbuff_submit}});
  const bool forText = !args[1].IsUndefined() && args[1].Truth();
  ksl::Scope r(record.Object());
  r[v_texture] = args[0];
  r[v_texel_width] = ksl.Call(f_texture_get_texel_width, args[0]);
  r[v_texel_height] = ksl.Call(f_texture_get_texel_height, args[0]);
  r[v_shader] = 1;
  const ksl::Value buffer = ksl.Call(f_buffer_create, typeset::kQuadBytes * (forText ? kTextQuads : 1), kBufferGrow, 1);
  // Space not yet written reads as zero bytes (growing adds zeroed space; the first block is
  // cleared here), which the finishing pass relies on.
  if (const ksl::Buffer b(buffer.Int()); b) std::memset(b.Data(), 0, size_t(b.Size()));
  r[v_buffer] = buffer;
  r[v_line_start_array] = ksl.Call(f_array_create, 0);
  r[v_vertex_buffer] = ksl::Value();
  r[v_char_start_tell] = 0;
  r[v_word_start_tell] = 0;
  r[v_msdf_range] = ksl::Value();
  return record;
}

KV_SCRIPT(__typeset_vbuff_clean_up) {
  ksl.self[v_char_start_tell] = ksl::Value();
  ksl.self[v_word_start_tell] = ksl::Value();
  ksl.self[v_line_start_array] = ksl::Value();
  if (args[0].Truth() && !ksl.self[v_buffer].Get().IsUndefined()) {
    ksl.Call(f_buffer_delete, ksl.self[v_buffer].Get());
    ksl.self[v_buffer] = ksl::Value();
  }
  return ksl::Value();
}

// The bytes written so far become vertices of the text format; frozen when asked.
KV_SCRIPT(__typeset_vbuff_build_vertex_buffer) {
  const ksl::Value buffer = ksl.self[v_buffer];
  const int32_t count = ksl.Call(f_buffer_tell, buffer).Int() / typeset::kVertexBytes;
  const ksl::Value vb =
      ksl.Call(f_vertex_create_buffer_from_buffer_ext, buffer, ksl.global[v___typeset_vertex_format].Get(), 0, count);
  if (args[0].Truth()) ksl.Call(f_vertex_freeze, vb);
  ksl.self[v_vertex_buffer] = vb;
  ksl.Call(ksl_Script___typeset_gc_add_vbuff, typeset::Self(ksl), vb);
  return ksl::Value();
}

KV_SCRIPT(__typeset_vbuff_flush) {
  ksl.Call(ksl_Script___typeset_vbuff_clean_up, true);
  const ksl::Value vb = ksl.self[v_vertex_buffer];
  if (!vb.IsUndefined()) {
    ksl.Call(ksl_Script___typeset_gc_remove_vbuff, vb);
    ksl.Call(f_vertex_delete_buffer, vb);
    ksl.self[v_vertex_buffer] = ksl::Value();
  }
  return ksl::Value();
}

KV_SCRIPT(__typeset_vbuff_submit) {
  ksl.Call(f_vertex_submit, ksl.self[v_vertex_buffer].Get(), kTriangleList, ksl.self[v_texture].Get());
  return ksl::Value();
}
