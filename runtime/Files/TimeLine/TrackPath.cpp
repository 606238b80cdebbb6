/*
 * Keeps the shared stack of objects being evaluated, and hashes and compares the paths it forms.
 * Pushes and pops must pair up, because the path maps look entries up by whatever the stack holds
 * at that moment. The check for a sequence inside itself searches the same stack.
 */
#include "runtime/Files/TimeLine/TrackPath.h"

#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

SequenceEvalPathStack SequenceEvalPath;

void Sequence_PushDrawStack(const void* object) {
  SequenceEvalPathStack& s = SequenceEvalPath;
  if (s.count == s.capacity) {
    s.capacity = s.capacity == 0 ? 1 : s.capacity * 2;
    s.items = static_cast<const void**>(KV_REALLOC(s.items, sizeof(void*) * size_t(s.capacity)));
  }
  s.items[s.count++] = object;
}

void Sequence_PopDrawStack() {
  if (SequenceEvalPath.count > 0) --SequenceEvalPath.count;
}

bool Sequence_EvalPathHolds(const void* object) {
  for (int32_t i = 0; i < SequenceEvalPath.count; ++i) {
    if (SequenceEvalPath.items[i] == object) return true;
  }
  return false;
}

uint32_t TrackPath_Hash(const void* const* items, int32_t count) {
  uint32_t h = 0;
  for (int32_t k = 0; k < count; ++k) {
    const auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(items[k]));
    // Keeps both shifts within 0 to 31, as a 32-bit shift requires: element 0 goes left by 24 and
    // right by 7.
    const uint32_t s = uint32_t(k + 7) % 32;
    h ^= (a << (31 - s)) | (a >> s);
  }
  return h;
}

bool TrackPath_Equals(const void* const* a, int32_t aCount, const void* const* b, int32_t bCount) {
  if (aCount != bCount) return false;
  for (int32_t i = 0; i < aCount; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Ask before pushing the sequence, or it finds its own entry. The flag limits the message to one
// per sequence.
bool Sequence_IsInsideItself(CSequence* sequence) {
  if (!Sequence_EvalPathHolds(sequence)) return false;
  if (!sequence->reportedInsideItself && g_DebugConsole != nullptr) {
    g_DebugConsole->Output("Sequence %s contains itself; the inner copy is not played\n",
                           sequence->name != nullptr ? sequence->name : "(unnamed)");
  }
  sequence->reportedInsideItself = true;
  return true;
}
