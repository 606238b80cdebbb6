// Text keys for HashMap (runtime/Platform/HashMap.h): the runtime's string hash (MurmurHash3,
// 32-bit, seed 0) with the sign bit cleared, and keys compared by their text, so two names that
// share a hash stay apart.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Platform/Checksum.h"

inline uint32_t CHashMap_HashString(const char* text) {
  uint32_t hash = MurmurHash3_32(text, static_cast<int32_t>(std::strlen(text)), 0) & 0x7FFFFFFFu;
  return hash != 0 ? hash : 1u;
}

inline bool CHashMap_StringKeyEquals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

struct HashMapNameKey {
  using Key = const char*;
  static constexpr bool kHashBeforeKey = true;  // 16-byte cells for int ids
  static uint32_t Hash(const char* key) { return CHashMap_HashString(key); }
  static bool Equal(const char* a, const char* b) { return CHashMap_StringKeyEquals(a, b); }
};
