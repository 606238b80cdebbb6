// Construction, freeing and the intrusive list nodes of CInstance. The field defaults live in
// Instance.h; construction adds the object binding, the position and the registrations.
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Object/Instance.h"

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Platform/MemoryManager.h"

InstanceListNode g_WithGatherList;

namespace {

[[maybe_unused]] const bool g_CoreHooksFilled = (Instance_FillCoreHooks(), true);

// The one prototype every instance shares; made on the first construction and kept alive by
// the collector's object container, with which it goes at shutdown.
KVObjectBase* g_InstancePrototype = nullptr;

KVObjectBase* InstancePrototype() {
  if (g_InstancePrototype == nullptr) {
    g_InstancePrototype = Struct_Create();
    g_InstancePrototype->className = "[[Instance]]";
    GC_AddToObjectContainer(g_InstancePrototype);
    g_ObjectContainerForget = Instance_ForgetSharedPrototype;
  }
  return g_InstancePrototype;
}

}  // namespace

void Instance_ForgetSharedPrototype() { g_InstancePrototype = nullptr; }

// --- InstanceListNode ----------------------------------------------------------------------------

void InstanceListNode::Unlink() {
  if (owner == nullptr) return;
  previous->next = next;
  next->previous = previous;
  next = previous = this;
  owner = nullptr;
}

void InstanceListNode::LinkAtTail(InstanceListNode* head) {
  Unlink();
  previous = head->previous;
  next = head;
  head->previous->next = this;
  head->previous = this;
  owner = head;
}

void InstanceListNode::LinkAtHead(InstanceListNode* head) {
  Unlink();
  next = head->next;
  previous = head;
  head->next->previous = this;
  head->next = this;
  owner = head;
}

// --- CInstance -----------------------------------------------------------------------------------

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists)
    : InstanceHead(0, KIND_UNSET) {
  collisionNode.instance = this;
  dirtyNode.instance = this;
  withGatherNode.instance = this;
  creationStamp = g_PassStamp;
  SetObject(objectIndex, addToObjectLists);
  this->x = xstart = xprevious = x;
  this->y = ystart = yprevious = y;
  this->id = id;
  UpdateSimpleDrawFlag();
  RegisterWithCollector();
  objectKind = OBJECT_KIND_INSTANCE;
  prototype = InstancePrototype();
}

void (*g_InstanceFreePhysics)(CInstance* instance) = nullptr;

CInstance::~CInstance() {
  // A collector-freed instance was detached on the main thread already; the destructor may run on
  // the collector's thread and must not touch shared state then.
  if (!detached_) PreFree();
  KV_FREE(pathState);
  pathState = nullptr;
}

void CInstance::PreFree() {
  KVObjectBase::PreFree();
  if (physicsObject != nullptr && g_InstanceFreePhysics != nullptr) g_InstanceFreePhysics(this);
  delete skeleton;
  skeleton = nullptr;
  RemoveFromRoom();
  // Lists of an object it no longer descends from (a parent changed) would keep it otherwise.
  SLinkedList<CInstance>::DropItem(this);
  withGatherNode.Unlink();
  GC_RemoveFromObjectContainer(this);
  detached_ = true;
}

void CInstance::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void CInstance::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

void CInstance::WithListAppend() { withGatherNode.LinkAtTail(&g_WithGatherList); }

bool CInstance::WithListMoveToTail() {
  const bool wasListed = !withGatherNode.IsFree();
  withGatherNode.LinkAtTail(&g_WithGatherList);
  return wasListed;
}
