// The text engine's register of vertex buffers: each built vertex buffer beside a weak reference
// to the record that owns it, so that the buffers of records that die without being flushed can
// be deleted later; and the collector, which at most once a frame walks a slice of each cache
// (the elements' strong list, the element and model name lists, this register) and drops what is
// stale or dead.
#include <algorithm>
#include <cmath>

#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_GLOBAL(__typeset_gc_vbuff_refs);
KV_GLOBAL(__typeset_gc_vbuff_ids);
KV_GLOBAL(__typeset_gc_vbuff_index);
KV_GLOBAL(__typeset_cache_check_time);
KV_GLOBAL(__typeset_ecache_list);
KV_GLOBAL(__typeset_ecache_list_index);
KV_GLOBAL(__typeset_ecache_dict);
KV_GLOBAL(__typeset_ecache_name_list);
KV_GLOBAL(__typeset_ecache_name_index);
KV_GLOBAL(__typeset_mcache_dict);
KV_GLOBAL(__typeset_mcache_name_list);
KV_GLOBAL(__typeset_mcache_name_index);
KV_VARIABLE(current_time);
KV_VARIABLE(last_drawn);
KV_FUNCTION(weak_ref_create);
KV_FUNCTION(weak_ref_alive);
KV_FUNCTION(game_get_speed);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_delete);
KV_FUNCTION(vertex_delete_buffer);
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

namespace {

// The entries one pass examines of n.
int32_t Slice(int32_t n) { return std::max(3, int32_t(std::ceil(std::sqrt(double(n))))); }

// A walk downwards from `start`, wrapping from the front to the end; `visit(i)` may delete
// position i. Returns where the next walk resumes.
template <typename Size, typename Visit>
int32_t Walk(int32_t start, Size size, Visit visit) {
  int32_t i = std::min(start, size());
  const int32_t k = Slice(size());
  for (int32_t step = 0; step < k; ++step) {
    --i;
    if (i < 0) i += size();
    if (i < 0) return 0;
    visit(i);
  }
  return i;
}

// Drops the names whose map entry is missing or dead, with their entries.
int32_t NamePass(ksl::Context& ksl, const ksl::Value& list, const ksl::Value& dict, int32_t start) {
  return Walk(start, [&] { return ksl.Call(f_ds_list_size, list).Int(); }, [&](int32_t i) {
    const ksl::Value name = ksl.Call(f_ds_list_find_value, list, i);
    const ksl::Value weak = ksl.Call(f_ds_map_find_value, dict, name);
    if (!weak.IsUndefined() && ksl.Call(f_weak_ref_alive, weak).Truth()) return;
    ksl.Call(f_ds_map_delete, dict, name);
    // Either map's: both generations move on, at the cost of one lookup more.
    typeset::ModelCacheChanged();
    typeset::ElementCacheChanged();
    ksl.Call(f_ds_list_delete, list, i);
  });
}

}  // namespace

// One slice of collection, at most once a frame.
KV_SCRIPT(__typeset_gc_collect) {
  const ksl::Value now = ksl::BuiltInVariable(v_current_time);
  const double frame = 0.95 * ksl.Call(f_game_get_speed, 1).Real() / 1000;
  if (now.Real() - ksl.global[v___typeset_cache_check_time].Get().Real() < frame) return ksl::Value();
  ksl.global[v___typeset_cache_check_time] = now;

  const ksl::Value elements = ksl.global[v___typeset_ecache_list];
  ksl.global[v___typeset_ecache_list_index] = Walk(
      ksl.global[v___typeset_ecache_list_index].Get().Int(), [&] { return ksl.Call(f_ds_list_size, elements).Int(); },
      [&](int32_t i) {
        const ksl::Value element = ksl.Call(f_ds_list_find_value, elements, i);
        if (ksl::Scope(element.Object())[v_last_drawn].Get().Real() + 120 < now.Real()) ksl.Call(f_ds_list_delete, elements, i);
      });
  ksl.global[v___typeset_ecache_name_index] = NamePass(ksl, ksl.global[v___typeset_ecache_name_list], ksl.global[v___typeset_ecache_dict],
                                                       ksl.global[v___typeset_ecache_name_index].Get().Int());
  ksl.global[v___typeset_mcache_name_index] = NamePass(ksl, ksl.global[v___typeset_mcache_name_list], ksl.global[v___typeset_mcache_dict],
                                                       ksl.global[v___typeset_mcache_name_index].Get().Int());
  EnsureArrays(ksl);
  ksl.global[v___typeset_gc_vbuff_index] = Walk(
      ksl.global[v___typeset_gc_vbuff_index].Get().Int(), [&] { return typeset::Length(ksl.global[v___typeset_gc_vbuff_ids]); },
      [&](int32_t i) {
        const ksl::Value refs = ksl.global[v___typeset_gc_vbuff_refs], ids = ksl.global[v___typeset_gc_vbuff_ids];
        if (ksl.Call(f_weak_ref_alive, typeset::Element(refs, i)).Truth()) return;
        ksl.Call(f_vertex_delete_buffer, typeset::Element(ids, i));
        ksl.Call(f_array_delete, refs, i, 1);
        ksl.Call(f_array_delete, ids, i, 1);
      });
  return ksl::Value();
}
