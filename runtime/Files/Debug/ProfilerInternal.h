// What the profiler's own files share: the instance and the debugger's number of a key.
#pragma once
#include <cstdint>

#include "runtime/Files/Debug/Profiler.h"

extern ProfilerState g_ProfilerState;

// The number by which the debugger names a node: category × 100000 + id.
inline uint32_t Profiler_KeyNumber(uint32_t key) {
  return uint32_t(Profiler_KeyCategory(key)) * 100000u + uint32_t(Profiler_KeyId(key));
}
