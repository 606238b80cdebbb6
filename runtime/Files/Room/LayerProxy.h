// The collector's view of a layer: a script object (kind 7) pointing back to its layer that, when
// marked, marks the layer's begin script, end script and effect. A layer gets one the first time
// one of those holds a struct or method; it sits in the object container until CLayer::Clear
// detaches it, and the collector frees it afterwards. Every attached proxy is also listed by the
// layer system's root object, a forced root of every collection while a room is current.
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"

struct CLayer;

class Layer_GCProxy : public KVObjectBase {
 public:
  explicit Layer_GCProxy(CLayer* layer);
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  CLayer* layer;  // null once detached
  Layer_GCProxy* listNext = nullptr;
  Layer_GCProxy* listPrevious = nullptr;
};

Layer_GCProxy* LayerProxy_Create(CLayer* layer);
void LayerProxy_Detach(Layer_GCProxy* proxy);
// The holder of the root object that marks every attached proxy (null until the first proxy).
KVObjectBase* const* LayerProxy_RootHolder();
// Takes the root object out of the object container and forgets it (at exit).
void LayerProxy_DropRoot();
