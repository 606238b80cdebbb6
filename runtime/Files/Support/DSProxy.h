// The collector's view of a data structure: a proxy object that marks the script objects the
// structure holds.
//
// Invariants:
// - A structure has a proxy only once it has held an array, struct, method or accessor (or was
//   copied from a structure that had one); it keeps it until it is cleared or destroyed.
// - An attached proxy is in the global object container, so it lives as long as its structure;
//   detaching sets its kind to -1 and its owner to null, takes it out of the container and leaves
//   it to the collector.
// - Every store into a structure with a proxy runs with the proxy on the collector's context
//   stack (DSStoreContext), so the write barrier sees the proxy as the holder.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValueLayout.h"

class DS_GCProxy : public KVObjectBase {
 public:
  // Registered with the collector and added to the object container.
  DS_GCProxy(int32_t dsKind, void* owner);
  ~DS_GCProxy() override;
  // The base mark, then, when newly marked, every value the structure holds.
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  int32_t dsKind;  // DSKind, or -1 once detached
  void* owner;     // the structure, or null once detached
};

// Arrays, structs and methods, and accessors are what the collector must see.
inline bool DS_NeedsProxy(const RValue* value) {
  uint32_t kind = value->kind & RVALUE_KIND_MASK;
  return kind == KIND_ARRAY || kind == KIND_STRUCT || kind == KIND_ACCESSOR;
}

// Makes the structure's proxy when it has none.
void DS_MakeProxy(DS_GCProxy** proxy, int32_t dsKind, void* owner);

// Makes the proxy when the value needs one and the structure has none.
inline void DS_ProxyFor(DS_GCProxy** proxy, int32_t dsKind, void* owner, const RValue* value) {
  if (!*proxy && DS_NeedsProxy(value)) DS_MakeProxy(proxy, dsKind, owner);
}

// Detaches the proxy (if any) and clears the structure's pointer.
void DS_DetachProxy(DS_GCProxy** proxy);

// Pushes the proxy (when there is one) as the collector context for one store.
class DSStoreContext {
 public:
  explicit DSStoreContext(DS_GCProxy* proxy) : proxy_(proxy) {
    if (proxy_) GC_PushContext(proxy_);
  }
  ~DSStoreContext() {
    if (proxy_) GC_PopContext(1);
  }
  DSStoreContext(const DSStoreContext&) = delete;
  DSStoreContext& operator=(const DSStoreContext&) = delete;

 private:
  DS_GCProxy* proxy_;
};
