// The slot rule both handle tables share: the first empty slot, else one more slot at the end.
#pragma once
#include <cstdint>
#include "runtime/Platform/MemoryManager.h"

template <typename Record>
int32_t ParticleTable_TakeSlot(Record**& table, int32_t& length) {
  for (int32_t i = 0; i < length; ++i) {
    if (table[i] == nullptr) return i;
  }
  table = static_cast<Record**>(KV_REALLOC(table, sizeof(Record*) * size_t(length + 1)));
  table[length] = nullptr;
  return length++;
}

template <typename Record>
int32_t ParticleTable_CountLive(Record** table, int32_t length, int32_t* highest,
                                int32_t* tableLength) {
  int32_t live = 0, top = -1;
  for (int32_t i = 0; i < length; ++i) {
    if (table[i] != nullptr) {
      ++live;
      top = i;
    }
  }
  if (highest) *highest = top;
  if (tableLength) *tableLength = length;
  return live;
}
