// The collector's view of a time source's method callback: a script object that keeps the
// method alive while the source exists. A source holds its keeper outside any script value, so
// the keeper sits in the object container; releasing it takes it out and clears its link, and
// the collector frees it later.
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"

class TSCallback_GCProxy : public KVObjectBase {
 public:
  // Registered with the collector and added to the object container.
  explicit TSCallback_GCProxy(KVObjectBase* method);
  // The base mark, then the method's object.
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  KVObjectBase* method;  // null once released
};

// Lets the collector have the keeper: out of the object container, the method link cleared.
// Null is ignored.
void TSCallback_Release(TSCallback_GCProxy* keeper);
