// generate_tag([filter]): draws a tag for a gem by one of the tag table's two drop weights (column
// 7 for a true filter, else 6) among the tags of the filter's type, never the tag of the gem now
// socketed. The redraws stop after 100: then the first candidate answers (every candidate is the
// socketed gem's tag). No candidate at all answers -1, no tag.
#include <vector>

#include "game/items/OwnContainers.h"

KV_GLOBAL(generate_tag);
KV_GLOBAL(g_tag);
KV_GLOBAL(g_tags_);
KV_FUNCTION(ds_map_size);
KV_FUNCTION(irandom);

KV_DECLARE_SCRIPT(tag_can_be_dropped);
KV_DECLARE_SCRIPT(get_gem);

using namespace items;
using ksl::Value;

namespace {
constexpr int32_t kMaxDraws = 100;
}

KV_SCRIPT(generate_tag) {
  const Value filter = args[0];
  const int32_t column = filter.Truth() ? 7 : 6;
  const int32_t n = ksl.Call(f_ds_map_size, ksl.global[v_g_tags_].Get()).Int();
  const Value table = ksl.global[v_g_tag].Get();
  std::vector<int32_t> candidates;
  Value total = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value weight = At(table, i, column);
    if (!weight.Truth() || !ksl.Call(ksl_Script_tag_can_be_dropped, i, filter).Truth()) continue;
    candidates.push_back(i);
    total = total + weight;
  }
  if (candidates.empty()) return -1;

  const Value socketed = ksl.Call(ksl_Script_get_gem, kItemTag);
  for (int32_t draw = 0; draw < kMaxDraws; ++draw) {
    Value r = ksl.Call(f_irandom, total - Value(1));
    int32_t result = candidates.back();  // a fractional remainder past the last weight
    for (int32_t i : candidates) {
      const Value weight = At(table, i, column);
      if (r < weight) {
        result = i;
        break;
      }
      r = r - weight;
    }
    if (Value(result) != socketed) return result;
  }
  return candidates.front();
}

KV_GLOBAL_SCRIPT(generate_tag) {
  ksl.self[v_generate_tag] = ksl.Method(ksl_Script_generate_tag, ksl.self.Object());
  return ksl::Value();
}
