#include "runtime/Files/Support/SupportVarious.h"

#include <cstring>

#include "host/HostEnv.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char* CopyText(const char* text, uint64_t length) {
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

char* Support_GetEnv(const char* name) {
  const char* value = host::GetEnv(name);
  if (!value) return nullptr;
  return CopyText(value, std::strlen(value));
}

char* Support_FilenamePath(const char* path, bool keepSeparator) {
  const char* separator = UTF8_FindLastOf(path, '\\', '/');
  int64_t length = separator ? (separator - path) + (keepSeparator ? 1 : 0) : 0;
  if (length <= 0) return CopyText("", 0);
  return CopyText(path, static_cast<uint64_t>(length));
}

uint32_t Support_NextPowerOfTwo(uint32_t n) {
  uint32_t m = n - 1;
  m |= m >> 1;
  m |= m >> 2;
  m |= m >> 4;
  m |= m >> 8;
  m |= m >> 16;
  return m + 1;
}

char* Common_WideToNarrow(const uint16_t* wide) {
  uint64_t length = 0;
  while (wide[length] != 0) ++length;
  auto* narrow = static_cast<char*>(KV_ALLOC(length + 1));
  for (uint64_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(wide[i] & 0xFF);
  narrow[length] = '\0';
  return narrow;
}
