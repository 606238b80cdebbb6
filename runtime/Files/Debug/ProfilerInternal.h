// What the profiler's own files share: the instance and the key helpers.
#pragma once
#include <cstdint>

#include "runtime/Files/Debug/Profiler.h"

extern ProfilerState g_ProfilerState;

inline uint32_t Profiler_MakeKey(int32_t category, int32_t id) {
  return (uint32_t(category) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
}
inline int32_t Profiler_KeyCategory(uint32_t key) { return int32_t(key >> 28); }
inline int32_t Profiler_KeyId(uint32_t key) { return int32_t(key & 0x0FFFFFFFu); }
// The number by which the debugger names a node: category × 100000 + id.
inline uint32_t Profiler_KeyNumber(uint32_t key) {
  return uint32_t(Profiler_KeyCategory(key)) * 100000u + uint32_t(Profiler_KeyId(key));
}

// Empties the marker stack and the node table and adds a fresh root (the current node).
void Profiler_ResetTree();
