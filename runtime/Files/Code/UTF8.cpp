#include "runtime/Files/Code/UTF8.h"

#include "host/HostSanitizer.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>

// The word loop reads whole aligned 8-byte words, so it may touch bytes after the terminator
// inside the terminator's own word (never another page). AddressSanitizer reports those reads,
// so sanitizer builds count byte by byte.
#if defined(KV_ADDRESS_SANITIZER)
#define KV_UTF8_BYTEWISE_LENGTH 1
#endif

namespace {

inline bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

int64_t CountBytewise(const unsigned char* p, int64_t count) {
  for (; *p; ++p) count += !IsContinuation(*p);
  return count;
}

}  // namespace

int64_t UTF8_Length(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
#ifdef KV_UTF8_BYTEWISE_LENGTH
  return CountBytewise(p, 0);
#else
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  int64_t count = 0;
  for (; reinterpret_cast<uintptr_t>(p) & 7; ++p) {
    if (*p == 0) return count;
    count += !IsContinuation(*p);
  }
  for (;;) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if ((word - kOnes) & ~word & kHighBits) break;  // the word holds the terminator
    // A byte starts a code point unless its top bits are 10: bit 7 clear or bit 6 set.
    uint64_t starts = (~word | (word << 1)) & kHighBits;
    count += static_cast<int64_t>((((starts >> 7) * kOnes) >> 56));
    p += 8;
  }
  return CountBytewise(p, count);
#endif
}

int32_t UTF8_CompareN(const char* a, const char* b, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t ca = UTF8_DecodeChar(&a);
    uint32_t cb = UTF8_DecodeChar(&b);
    if (ca != cb) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    if (ca == 0) return 0;
  }
  return 0;
}

int32_t UTF8_CompareNoCase(const char* a, const char* b) {
  for (;;) {
    uint32_t ca = UTF8_DecodeChar(&a);
    uint32_t cb = UTF8_DecodeChar(&b);
    // Stop where either text ends: a code point whose low 16 bits are 0 lower-cases like the
    // terminator and must not carry the walk past it.
    if (ca == 0 || cb == 0) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    if (ca == cb) continue;
    wint_t la = std::towlower(static_cast<wint_t>(ca & 0xFFFF));
    wint_t lb = std::towlower(static_cast<wint_t>(cb & 0xFFFF));
    if (la != lb) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
  }
}

const char* UTF8_FindLastOf(const char* text, char c1, char c2) {
  const int32_t first = static_cast<signed char>(c1);
  const int32_t second = static_cast<signed char>(c2);
  const char* p = text + std::strlen(text);
  for (;;) {
    const auto codePoint = static_cast<int32_t>(UTF8_PeekChar(p));
    if (codePoint == first || codePoint == second) return p;
    if (p == text) return nullptr;
    --p;
    while (p > text && IsContinuation(static_cast<unsigned char>(*p))) --p;
  }
}

void StringList_AddUnique(StringList* list, const char* name) {
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
  for (int32_t i = 0; i < list->count; ++i) {
    if (std::strcmp(list->items[i], name) == 0) return;
  }
  size_t size = std::strlen(name) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (!copy) return;
  auto** items = static_cast<char**>(
      std::realloc(list->items, sizeof(char*) * static_cast<size_t>(list->count + 1)));
  if (!items) {
    std::free(copy);
    return;
  }
  std::memcpy(copy, name, size);
  list->items = items;
  list->items[list->count++] = copy;
}

void StringList_Free(StringList* list) {
  for (int32_t i = 0; i < list->count; ++i) std::free(list->items[i]);
  std::free(list->items);
  list->items = nullptr;
  list->count = 0;
}
