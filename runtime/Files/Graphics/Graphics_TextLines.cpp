// The line list's kept storage: code points and line records grow by doubling and survive a
// clear, so a list laid out again allocates nothing.
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

int32_t Grown(int32_t capacity, int32_t needed, int32_t least) {
  int32_t grown = capacity > 0 ? capacity : least;
  while (grown < needed) grown = grown > (INT32_MAX >> 1) ? needed : grown * 2;
  return grown;
}

}  // namespace

void TextLineList::Release() {
  KV_FREE(lines);
  KV_FREE(codes);
  lines = nullptr;
  codes = nullptr;
  count = capacity = codeCapacity = 0;
}

uint32_t* TextLineList::Decode(const char* text, int32_t bytes, int32_t* decoded) {
  count = 0;
  // A code point takes at least one byte.
  if (codeCapacity < bytes + 1) {
    KV_FREE(codes);  // nothing to keep: the old code points are overwritten
    codeCapacity = Grown(codeCapacity, bytes + 1, 64);
    codes = static_cast<uint32_t*>(KV_ALLOC(sizeof(uint32_t) * size_t(codeCapacity)));
  }
  int32_t n = 0;
  for (const char* p = text; *p != 0;) codes[n++] = UTF8_DecodeChar(&p);
  codes[n] = 0;
  *decoded = n;
  return codes;
}

TextLine* TextLineList::Add(uint32_t* text) {
  if (count == capacity) {
    const int32_t grown = Grown(capacity, count + 1, 8);
    auto* moved = static_cast<TextLine*>(KV_ALLOC(sizeof(TextLine) * size_t(grown)));
    if (count > 0) std::memcpy(moved, lines, sizeof(TextLine) * size_t(count));
    KV_FREE(lines);
    lines = moved;
    capacity = grown;
  }
  TextLine* line = lines + count++;
  *line = TextLine{};
  line->text = text;
  return line;
}
