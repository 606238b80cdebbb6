// The collector's context stack: compiled code pushes the object that receives an assignment and
// pops it afterwards, so that array and struct references copied meanwhile pass the write
// barrier with that object as container. Innermost last; the count never goes below 0.
#pragma once
#include <cstdint>

class KVObjectBase;

struct GCContextStack {
  KVObjectBase** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern GCContextStack g_GCContextStack;

void GCContextStack_Grow();

inline void GC_PushContext(KVObjectBase* object) {
  if (g_GCContextStack.count == g_GCContextStack.capacity) GCContextStack_Grow();
  g_GCContextStack.items[g_GCContextStack.count++] = object;
}

inline void GC_PopContext(int32_t n) {
  int32_t left = g_GCContextStack.count - n;
  g_GCContextStack.count = left > 0 ? left : 0;
}

inline void GC_PopContextOne() { GC_PopContext(1); }

inline KVObjectBase* GC_ContextTop() {
  return g_GCContextStack.count > 0 ? g_GCContextStack.items[g_GCContextStack.count - 1] : nullptr;
}

// Pushes an object for one scope.
class GCContextScope {
 public:
  explicit GCContextScope(KVObjectBase* object) { GC_PushContext(object); }
  ~GCContextScope() { GC_PopContextOne(); }
  GCContextScope(const GCContextScope&) = delete;
  GCContextScope& operator=(const GCContextScope&) = delete;
};
