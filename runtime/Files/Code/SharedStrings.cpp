// The program's constant texts are found by address: a text inside one of the program's read-only
// load segments can never change and lives as long as the program, so its address names its
// string for the whole run. Their strings sit in an open-addressed table that is read without a
// lock (an entry's string is published before its key) and added to under one. The blocks lie in
// the C heap, not the memory manager's pools: they are made once and never freed, and a count of
// the pools' use must not see them.
#include "runtime/Files/Code/SharedStrings.h"

#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/Files/Code/RValue.h"

namespace {

// A count no run's releases bring down to zero; lost updates of threads racing on it only move it.
constexpr int32_t kSharedStringCount = 1 << 30;

struct ReadOnlySegments {
  static constexpr int kMost = 4;
  uintptr_t begin[kMost] = {};
  uintptr_t end[kMost] = {};
  int count = 0;
};

// The first object the loader lists is the program itself. Load segments come in address order;
// read-only ones in a row make one range, as the loader keeps the span between them from any
// other mapping.
int CollectProgramSegments(dl_phdr_info* info, size_t, void* data) {
  auto* segments = static_cast<ReadOnlySegments*>(data);
  bool previousReadOnly = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const bool readOnly = (header.p_flags & PF_W) == 0;
    const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
    const uintptr_t end = begin + header.p_memsz;
    if (readOnly && previousReadOnly) {
      segments->end[segments->count - 1] = end;
    } else if (readOnly && segments->count < ReadOnlySegments::kMost) {
      segments->begin[segments->count] = begin;
      segments->end[segments->count] = end;
      ++segments->count;
    }
    previousReadOnly = readOnly && segments->count > 0 && segments->end[segments->count - 1] == end;
  }
  return 1;
}

const ReadOnlySegments& ProgramSegments() {
  static const ReadOnlySegments segments = [] {
    ReadOnlySegments found;
    dl_iterate_phdr(CollectProgramSegments, &found);
    return found;
  }();
  return segments;
}

bool InProgramReadOnlyData(const char* text) {
  const ReadOnlySegments& segments = ProgramSegments();
  const auto address = reinterpret_cast<uintptr_t>(text);
  for (int i = 0; i < segments.count; ++i) {
    if (address >= segments.begin[i] && address < segments.end[i]) return true;
  }
  return false;
}

// A string block of its own text, as CountedString_CreateFromBytes lays it out, that is never
// freed.
CountedString* NewSharedString(const char* text, size_t length, void* memory) {
  auto* block = static_cast<CountedStringBlock*>(memory);
  CountedString* string = CountedString_AdoptBlock(block, static_cast<int32_t>(length));
  if (length > 0) std::memcpy(CountedString_BlockText(block), text, length);
  string->refCount = kSharedStringCount;
  return string;
}

constexpr uint32_t kProgramTextSlots = 8192;  // a power of two
constexpr uint32_t kMostProgramTexts = kProgramTextSlots / 4 * 3;

struct ProgramTextSlot {
  std::atomic<const char*> text{nullptr};
  std::atomic<CountedString*> string{nullptr};
};
ProgramTextSlot g_ProgramTexts[kProgramTextSlots];
uint32_t g_ProgramTextCount = 0;
std::mutex g_ProgramTextsAdding;

uint32_t ProgramTextSlotOf(const char* text) {
  return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> 51);
}
static_assert(kProgramTextSlots == 1u << (64 - 51), "the slot is the hash's top bits");

[[gnu::noinline]] CountedString* AddProgramText(const char* text) {
  std::lock_guard<std::mutex> adding(g_ProgramTextsAdding);
  uint32_t slot = ProgramTextSlotOf(text);
  for (;; slot = (slot + 1) & (kProgramTextSlots - 1)) {
    const char* held = g_ProgramTexts[slot].text.load(std::memory_order_relaxed);
    if (held == text) return g_ProgramTexts[slot].string.load(std::memory_order_relaxed);
    if (held == nullptr) break;
  }
  if (g_ProgramTextCount >= kMostProgramTexts) return nullptr;
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(INT32_MAX) - kCountedStringTextOffset) return nullptr;
  void* memory = std::malloc(kCountedStringTextOffset + length + 1);
  if (memory == nullptr) return nullptr;
  CountedString* string = NewSharedString(text, length, memory);
  g_ProgramTexts[slot].string.store(string, std::memory_order_relaxed);
  g_ProgramTexts[slot].text.store(text, std::memory_order_release);
  ++g_ProgramTextCount;
  return string;
}

// Each block is a CountedStringBlock with its text in the 4 bytes after the header words.
constexpr size_t kAsciiBlockBytes = 40;
static_assert(kCountedStringTextOffset + 2 <= kAsciiBlockBytes, "a byte and its terminator fit");

struct AsciiStrings {
  alignas(8) unsigned char blocks[128][kAsciiBlockBytes];
  CountedString* strings[128];
};

const AsciiStrings& Ascii() {
  static const AsciiStrings* const table = [] {
    static AsciiStrings made;
    for (int byte = 0; byte < 128; ++byte) {
      const char text = static_cast<char>(byte);
      made.strings[byte] = NewSharedString(&text, byte == 0 ? 0 : 1, made.blocks[byte]);
    }
    return &made;
  }();
  return *table;
}

// The reference is taken in one atomic step: any thread may make a value of a shared string.
void HoldShared(RValue* value, CountedString* shared) {
  __atomic_add_fetch(&shared->refCount, 1, __ATOMIC_RELAXED);
  value->str = shared;
  value->kind = KIND_STRING;
}

}  // namespace

CountedString* SharedString_OfProgramText(const char* text) {
  if (text == nullptr || !InProgramReadOnlyData(text)) return nullptr;
  for (uint32_t slot = ProgramTextSlotOf(text);; slot = (slot + 1) & (kProgramTextSlots - 1)) {
    const char* held = g_ProgramTexts[slot].text.load(std::memory_order_acquire);
    if (held == text) return g_ProgramTexts[slot].string.load(std::memory_order_relaxed);
    if (held == nullptr) return AddProgramText(text);
  }
}

CountedString* SharedString_OfAsciiByte(uint8_t byte) { return byte < 128 ? Ascii().strings[byte] : nullptr; }

void RValue_InitConstantText(RValue* value, const char* text) {
  if (CountedString* shared = SharedString_OfProgramText(text)) {
    HoldShared(value, shared);
    return;
  }
  RValue_InitString(value, text);
}

void RValue_SetShortBytes(RValue* value, const char* bytes, int32_t length) {
  const auto first = length == 1 ? static_cast<uint8_t>(bytes[0]) : uint8_t{0};
  if (length == 0 || (length == 1 && first != 0 && first < 128)) {
    CountedString* shared = Ascii().strings[first];
    RValue_FreeIfRef(value);
    HoldShared(value, shared);
    return;
  }
  RValue_FreeIfRef(value);
  value->str = CountedString_CreateFromBytes(bytes, length);
  value->kind = KIND_STRING;
}
