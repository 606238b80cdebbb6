/*
 * Keeps the script values held by layers reachable for the garbage collector. LayerProxy_Create
 * makes the root object along with the first proxy and links each new proxy at the head of
 * g_Attached. Marking then runs from the root through that list to each proxy, and from there to
 * its layer's values. LayerProxy_Detach cuts a proxy off from both its layer and the list, and the
 * collector deletes the object later.
 */
#include "runtime/Files/Room/LayerProxy.h"

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Room/Layer.h"

namespace {

// Marks every attached proxy; kept alive by the object container, rooted while a room runs.
class LayerProxyRoot : public KVObjectBase {
 public:
  LayerProxyRoot() : KVObjectBase(0, KIND_UNSET) {
    objectKind = OBJECT_KIND_CONTAINER;
    RegisterWithCollector();
    GC_AddToObjectContainer(this);
  }
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override {
    PreFree();
    FreeMembers(keepSmallMap, nullptr);
    delete this;
  }
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override {
    FreeMembers(keepSmallMap, deferList);
    delete this;
  }
};

Layer_GCProxy* g_Attached = nullptr;
KVObjectBase* g_Root = nullptr;

bool LayerProxyRoot::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  for (Layer_GCProxy* at = g_Attached; at != nullptr; at = at->listNext) KVObjectBase::QueueForMark(at, false);
  return true;
}

// A proxy that is already off the list has null links and is not the head, so unlisting it again
// changes nothing.
void Unlist(Layer_GCProxy* proxy) {
  if (proxy->listPrevious != nullptr) proxy->listPrevious->listNext = proxy->listNext;
  else if (g_Attached == proxy) g_Attached = proxy->listNext;
  if (proxy->listNext != nullptr) proxy->listNext->listPrevious = proxy->listPrevious;
  proxy->listNext = proxy->listPrevious = nullptr;
}

}  // namespace

Layer_GCProxy::Layer_GCProxy(CLayer* layer) : KVObjectBase(0, KIND_UNSET), layer(layer) {
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
  GC_AddToObjectContainer(this);
}

bool Layer_GCProxy::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  if (layer != nullptr) {
    GC_MarkValue(&layer->beginScript, this);
    GC_MarkValue(&layer->endScript, this);
    GC_MarkValue(&layer->effect, this);
  }
  return true;
}

void Layer_GCProxy::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void Layer_GCProxy::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

Layer_GCProxy* LayerProxy_Create(CLayer* layer) {
  if (g_Root == nullptr) g_Root = new LayerProxyRoot();
  auto* proxy = new Layer_GCProxy(layer);
  proxy->listNext = g_Attached;
  if (g_Attached != nullptr) g_Attached->listPrevious = proxy;
  g_Attached = proxy;
  return proxy;
}

void LayerProxy_Detach(Layer_GCProxy* proxy) {
  if (proxy == nullptr) return;
  // The proxy can outlive its layer until the collector frees it; Mark tests this pointer, so it
  // must be null before the layer's record is reused.
  proxy->layer = nullptr;
  Unlist(proxy);
  GC_RemoveFromObjectContainer(proxy);
}

// Hands out the variable's address, so a root made or dropped later is seen through the same
// holder.
KVObjectBase* const* LayerProxy_RootHolder() { return &g_Root; }

void LayerProxy_DropRoot() {
  while (g_Attached != nullptr) LayerProxy_Detach(g_Attached);
  if (g_Root != nullptr) GC_RemoveFromObjectContainer(g_Root);
  g_Root = nullptr;
}
