// The text engine's register of vertex buffers: each built vertex buffer beside a weak reference
// to the record that owns it, so that the buffers of records that die without being flushed can
// be deleted later. The register is kept here; walking it and deleting the dead owners' buffers
// is the element layer's collector.
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_GLOBAL(__typeset_gc_vbuff_refs);
KV_GLOBAL(__typeset_gc_vbuff_ids);
KV_FUNCTION(weak_ref_create);
KV_FUNCTION(array_create);
KV_FUNCTION(array_delete);

namespace {

// The two parallel arrays, made on first use.
void EnsureArrays(ksl::Context& ksl) {
  if (!typeset::IsArray(ksl.global[v___typeset_gc_vbuff_refs])) ksl.global[v___typeset_gc_vbuff_refs] = ksl.Call(f_array_create, 0);
  if (!typeset::IsArray(ksl.global[v___typeset_gc_vbuff_ids])) ksl.global[v___typeset_gc_vbuff_ids] = ksl.Call(f_array_create, 0);
}

}  // namespace

// __typeset_gc_add_vbuff(owner, vertex_buffer)
KV_SCRIPT(__typeset_gc_add_vbuff) {
  EnsureArrays(ksl);
  typeset::Push(ksl.global[v___typeset_gc_vbuff_refs], ksl.Call(f_weak_ref_create, args[0]));
  typeset::Push(ksl.global[v___typeset_gc_vbuff_ids], args[1]);
  return ksl::Value();
}

// __typeset_gc_remove_vbuff(vertex_buffer): forgets the one entry of that buffer; the buffer
// itself is left to the caller.
KV_SCRIPT(__typeset_gc_remove_vbuff) {
  EnsureArrays(ksl);
  const ksl::Value ids = ksl.global[v___typeset_gc_vbuff_ids];
  const int32_t n = typeset::Length(ids);
  for (int32_t i = 0; i < n; ++i) {
    if (typeset::Element(ids, i) != args[0]) continue;
    ksl.Call(f_array_delete, ksl.global[v___typeset_gc_vbuff_refs].Get(), i, 1);
    ksl.Call(f_array_delete, ids, i, 1);
    break;
  }
  return ksl::Value();
}
