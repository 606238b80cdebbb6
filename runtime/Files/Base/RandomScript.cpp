#include "runtime/Files/Base/RandomScript.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

RandomScript* g_RandomScript = nullptr;

bool RandomScript_Shuffle(void* elements, int32_t count, uint32_t size) {
  if (g_RandomScript == nullptr || count <= 0) return false;
  const uint64_t bytes = uint64_t(count) * size;
  auto* order = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * uint64_t(count)));
  auto* moved = static_cast<uint8_t*>(KV_ALLOC(bytes));
  bool scripted = g_RandomScript->NextOrder(count, order);
  // An order that names a position twice or outside the range would lose elements: refused.
  uint8_t* seen = static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(count)));
  for (int32_t k = 0; scripted && k < count; ++k) {
    scripted = order[k] >= 0 && order[k] < count && seen[order[k]] == 0;
    if (scripted) seen[order[k]] = 1;
  }
  if (scripted) {
    auto* items = static_cast<uint8_t*>(elements);
    for (int32_t k = 0; k < count; ++k) {
      std::memcpy(moved + uint64_t(k) * size, items + uint64_t(order[k]) * size, size);
    }
    std::memcpy(items, moved, bytes);
  }
  KV_FREE(seen);
  KV_FREE(moved);
  KV_FREE(order);
  return scripted;
}
