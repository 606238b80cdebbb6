// The cache of recent splits: 16 sets of 4, a set chosen by a hash of the text's bytes mixed with
// the font's metrics serial, the least recently used of the set replaced. A hit costs a hash and
// a byte comparison; the kept splits keep their storage, so a miss allocates only to grow.
#include "runtime/Files/Graphics/Graphics_TextCache.h"

#include <algorithm>
#include <cstring>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Platform/Checksum.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kSets = 16, kWays = 4;
// Longer texts are split each time, into storage of their own, so that the cache stays small.
constexpr size_t kMostCachedBytes = 2048;

struct Entry {
  SplitText split;
  uint64_t fontSerial = 0;  // 0: holds nothing (serials start at 1)
  uint64_t lastUse = 0;
  uint32_t hash = 0;
  int32_t width = 0;
  int32_t bytes = 0;
  int32_t textCapacity = 0;
  char* text = nullptr;  // the text's bytes, zero-terminated

  ~Entry() { KV_FREE(text); }
  bool Holds(uint64_t serial, uint32_t h, int32_t w, const char* t, int32_t n) const {
    return fontSerial == serial && hash == h && width == w && bytes == n && std::memcmp(text, t, size_t(n)) == 0;
  }
  void Keep(uint64_t serial, uint32_t h, int32_t w, const char* t, int32_t n) {
    if (textCapacity < n + 1) {
      KV_FREE(text);
      textCapacity = std::max(n + 1, textCapacity * 2);
      text = static_cast<char*>(KV_ALLOC(size_t(textCapacity)));
    }
    std::memcpy(text, t, size_t(n) + 1);
    fontSerial = serial;
    hash = h;
    width = w;
    bytes = n;
  }
};

// Made on first use and freed at shut-down, so no storage outlives the memory manager.
struct State {
  Entry entries[kSets * kWays];
  SplitText uncached;
  State() { uncached.drawsRun = false; }
  TextLineList paragraphs;
  uint64_t clock = 0;
};
State* g_State = nullptr;

State& TheState() {
  if (g_State == nullptr) g_State = new State();
  return *g_State;
}

SplitText* SplitUncached(SplitText* split, const char* text, int32_t width) {
  split->widest = -1;
  split->run.Forget();
  Text_SplitLines(text, width, &split->lines);
  return split;
}

}  // namespace

int32_t SplitText::Measure(CFontKW* font) {
  if (widest >= 0) return widest;
  int32_t most = 0;
  for (int32_t i = 0; i < lines.count; ++i) {
    TextLine& line = lines.lines[i];
    const int32_t w = font->TextWidth(line.text, 0);
    line.width = float(w);
    most = std::max(most, w);
  }
  widest = most;
  return most;
}

SplitText* TextCache_Split(CFontKW* font, const char* text, int32_t width) {
  State& s = TheState();
  if (width < 0) width = -1;  // every negative width splits alike
  if (font == nullptr || text == nullptr) return SplitUncached(&s.uncached, text, width);
  const size_t length = std::strlen(text);
  if (length > kMostCachedBytes) return SplitUncached(&s.uncached, text, width);
  const auto bytes = int32_t(length);
  const uint64_t serial = font->MetricsSerial();
  const uint32_t hash = MurmurHash3_32(text, bytes, uint32_t(width));
  const uint32_t mixed = hash ^ uint32_t((serial * 0x9E3779B97F4A7C15ull) >> 32);
  Entry* set = s.entries + (mixed % kSets) * kWays;
  Entry* oldest = set;
  for (Entry* e = set; e != set + kWays; ++e) {
    if (e->Holds(serial, hash, width, text, bytes)) {
      e->lastUse = ++s.clock;
      return &e->split;
    }
    if (e->lastUse < oldest->lastUse) oldest = e;
  }
  oldest->fontSerial = 0;
  oldest->split.widest = -1;
  oldest->split.run.Forget();
  // A split that stopped is not kept: the next draw says it again.
  if (Text_SplitLines(text, width, &oldest->split.lines)) {
    oldest->Keep(serial, hash, width, text, bytes);
    oldest->lastUse = ++s.clock;
  }
  return &oldest->split;
}

TextLineList* Text_ParagraphLines() { return &TheState().paragraphs; }

void TextCache_Release() {
  delete g_State;
  g_State = nullptr;
}
