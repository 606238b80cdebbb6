// KVObjectBase: the base of every script-visible object (structs, instances, arrays, method
// values, weak references, accessor and property objects, containers, other subsystems' proxies).
//
// Invariants:
// - Members live in `members`, an int-keyed HashMap from variable slot id to a cell of the member
//   pool (RValuePool); the map has no cells until the first member is made. An object with a
//   fixed slot array answers the ids 0 .. slotCount-1 from it (SlotRef, FindDispose, freeing);
//   every other id still goes to the member map.
// - A member cell belongs to exactly one object; it returns to the pool when the member map is
//   emptied or the object is destroyed. Prototypes share their cells with readers, never copy.
// - Objects are owned by the collector: a registered object has gcSlot >= 0. Storing a reference
//   to an object into another object passes GC_WriteBarrier (container, target).
// - memberStamp is 0 or a stamp no other object has worn (MemberCellHint.h); an object keeps it
//   only while every member cell it had when stamped is still its own under the same id, so the
//   removal of a member and FreeMembers clear it.
// - weakRefs lists the weak references whose target is this object; PreFree clears them all
//   before the object's memory is released.
// - Freed objects of kinds 0, 2 and 4 are recycled whole through their kind's pool; every other
//   kind is deleted.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Platform/HashMap.h"

class CWeakRef;
struct NativeAccessorEntry;  // NativeClass.h

enum ObjectKind : int32_t {
  OBJECT_KIND_STRUCT = 0,
  OBJECT_KIND_INSTANCE = 1,
  OBJECT_KIND_ACCESSOR = 2,
  OBJECT_KIND_METHOD = 3,
  OBJECT_KIND_PROPERTY = 4,
  OBJECT_KIND_ARRAY = 5,
  OBJECT_KIND_WEAKREF = 6,
  OBJECT_KIND_CONTAINER = 7,  // also the data-structure proxies
  // 8 to 25: classes of other subsystems
  OBJECT_KIND_COUNT = 26,
};

constexpr uint32_t OBJECT_FLAG_EXTENSIBLE = 1;
constexpr uint32_t OBJECT_FLAG_DISPOSED = 2;
constexpr uint32_t OBJECT_FLAG_CONSTRUCTOR = 4;
constexpr uint32_t OBJECT_FLAG_QUEUED = 0x10;

// Hooks of the object protocol; a null hook defers to the nearest prototype that has one.
using GetOwnPropertyHook = void (*)(KVObjectBase* object, RValue* descriptor, const char* name);
using DeletePropertyHook = void (*)(KVObjectBase* object, RValue* result, const char* name,
                                    bool strict);
using DefineOwnPropertyHook = int32_t (*)(KVObjectBase* object, const char* name,
                                          RValue* descriptor, bool throwOnRefusal);

using MemberMap = HashMap<RValue*, HashMapIntKey>;

class KVObjectBase {
 public:
  // All links, hooks and lists empty; no slot array is allocated; flags 1 (extensible); not yet
  // registered (gcSlot -1). Class constructors and KVObjectBase_Alloc register.
  KVObjectBase(int32_t slotCount, uint32_t initialMemberKind);
  KVObjectBase(const KVObjectBase&) = delete;
  KVObjectBase& operator=(const KVObjectBase&) = delete;

  // Virtual operations, in slot order.
  virtual ~KVObjectBase();
  // The cell to read id from: own, else a prototype's (shared), else a new own cell; a native
  // property found there is read through its getter into a scratch value.
  virtual RValue* ResolveMember(int32_t id);
  // The own cell of id, created when absent; prototypes are not consulted.
  virtual RValue* ResolveMemberForWrite(int32_t id);
  virtual bool Mark(uint32_t* markBits, int32_t bitCount);
  virtual bool MarkThisOnly(uint32_t* markBits, int32_t bitCount);
  virtual void MarkChildren();
  // Frees what the object holds on the main thread; pooled kinds stay, other classes delete
  // themselves.
  virtual void Free(bool keepSmallMap);
  // Frees on the collector thread, handing strings and arrays to the defer list.
  virtual void ThreadFree(bool keepSmallMap, GCDeferList* deferList);
  // Clears every weak reference to this object.
  virtual void PreFree();
  // The object's "@@Dispose@@" method value, or null.
  virtual RValue* FindDispose();

  // Registers with the collector: gcSlot, the current allocation generation, its slot range.
  void RegisterWithCollector();
  // Collector entry points (GCObjectSeam.cpp until the collector lands): queue for marking, and
  // free one unreachable object on the main thread (pooled kinds go back to their pool).
  static void QueueForMark(KVObjectBase* object, bool force);
  static void FreeAndPool(KVObjectBase* object, bool keepSmallMap);

  // The storage of id: the fixed slot when there is one, else the member cell, created with
  // initialMemberKind when absent. The hit path is a single probe with no allocation.
  RValue* SlotRef(int32_t id);
  // SlotRef's storage of id with one probe of the member map whether the member is found or
  // made, for writes that often make members.
  RValue* FindOrCreateMember(int32_t id);
  // The own storage of id (fixed slot or member), or null; never creates.
  RValue* FindOwnMember(int32_t id) const;
  // The member cell of id in the member map only (no fixed slots), or null.
  RValue* FindMapMember(int32_t id) const;
  // By name: null when the name has no slot id yet; otherwise SlotRef of its id (a known name
  // that the object lacks gets an unset member).
  RValue* FindMemberByName(const char* name);
  // By name, own storage only; null when absent; never creates.
  RValue* FindOwnMemberByName(const char* name) const;
  // By name through the prototype chain (own first); never creates.
  RValue* FindMemberInChainByName(const char* name) const;
  // By name, creating the slot id and the member when absent.
  RValue* SlotRefByName(const char* name);
  // True when the object has the member and its kind is not unset.
  bool HasMember(const char* name) const;

  // Setters by name; each does nothing unless the object is extensible. The old value is
  // released and the cell's flags word becomes memberFlags.
  void SetMemberString(const char* name, const char* text, uint32_t memberFlags);
  void SetMemberValue(const char* name, const RValue* value, uint32_t memberFlags);
  void SetMemberInt(const char* name, int32_t number, uint32_t memberFlags);
  void SetMemberReal(const char* name, double number, uint32_t memberFlags);
  void SetMemberObject(const char* name, KVObjectBase* object, uint32_t memberFlags);
  void SetMemberPointer(const char* name, void* pointer, uint32_t memberFlags);
  void SetMemberInt64(const char* name, int64_t number, uint32_t memberFlags);
  void SetMemberBool(const char* name, int32_t byte, uint32_t memberFlags);

  void CreateMemberMap();
  // Lists a weak reference that targets this object.
  void AddWeakRef(CWeakRef* ref);
  // Unlists it: the first matching entry takes the last entry's place.
  void RemoveWeakRef(CWeakRef* ref);
  // Releases slots and members (see the .cpp); with a defer list, strings and arrays wait for
  // the main thread.
  void FreeMembers(bool keepSmallMap, GCDeferList* deferList);

  // Makes this a native-class object whose prototype (built once into *prototypeHolder) exposes
  // the accessors as native properties (NativeClass.cpp).
  void InitNativeClass(KVObjectBase** prototypeHolder, const char* name,
                       const char* prototypeName, const NativeAccessorEntry* accessors,
                       int32_t accessorCount);

  bool IsExtensible() const { return (flags & OBJECT_FLAG_EXTENSIBLE) != 0; }

  // Fields (the layout other subsystems read).
  RValue* slots = nullptr;  // fixed slots by id, or null
  KVObjectBase* freeNext = nullptr;
  KVObjectBase* context = nullptr;  // pool link; the enclosing scope of a locals object
  KVObjectBase* prototype = nullptr;
  const char* className = nullptr;  // not owned
  GetOwnPropertyHook getOwnProperty = nullptr;
  DeletePropertyHook deleteProperty = nullptr;
  DefineOwnPropertyHook defineOwnProperty = nullptr;
  MemberMap members;
  CWeakRef** weakRefs = nullptr;
  uint32_t weakRefCount = 0;
  int32_t slotCount = 0;
  uint32_t flags = OBJECT_FLAG_EXTENSIBLE;
  int32_t slotCapacity = 0;
  uint32_t lastMarkEpoch = 0;
  int32_t generation = 0;
  int32_t gcSlot = -1;
  int32_t objectKind = OBJECT_KIND_STRUCT;
  uint32_t initialMemberKind = 0xFFFFFF;
  uint32_t memberStamp = 0;  // see MemberCellHint.h

 private:
  static constexpr int32_t kFreeBatch = 64;
  RValue* CreateMember(int32_t id);
  // A pool cell holding initialMemberKind.
  RValue* NewMemberCell() const;
  void FreeMemberCellsInBatches(GCDeferList* deferList);
  RValue* ReadNativeProperty(RValue* cell);
  RValue* SlotRefForSetter(const char* name);
};

// A new registered object, recycled from the kind's pool when one is there.
KVObjectBase* KVObjectBase_Alloc(int32_t slotCount, uint32_t initialMemberKind, int32_t objectKind,
                                 bool wantSlots);
// An empty plain struct: KVObjectBase_Alloc (0, unset, struct, no slots).
KVObjectBase* Struct_Create();

// Per-kind pools of freed objects (main thread), and those pooled on the collector thread.
void ObjectPool_Push(KVObjectBase* object);
void ObjectPool_PushThread(KVObjectBase* object);
void ObjectPool_MergeThread();
int32_t ObjectPool_Count(int32_t objectKind);
// Deletes every pooled object; once, at shutdown.
void GC_FreeObjectPools();

// The global object (global variables, and the holder of "ObjectContainer"); null before loading.
extern KVObjectBase* g_GlobalObject;

// --- Inline hot path -----------------------------------------------------------------------------

inline RValue* KVObjectBase::FindMapMember(int32_t id) const {
  MemberMap::Cell* cell = members.Find(id);
  return cell != nullptr ? cell->value : nullptr;
}

inline RValue* KVObjectBase::FindOwnMember(int32_t id) const {
  if (slots != nullptr && static_cast<uint32_t>(id) < static_cast<uint32_t>(slotCount)) {
    return &slots[id];
  }
  return FindMapMember(id);
}

inline RValue* KVObjectBase::SlotRef(int32_t id) {
  if (slots != nullptr && static_cast<uint32_t>(id) < static_cast<uint32_t>(slotCount)) {
    return &slots[id];
  }
  if (MemberMap::Cell* cell = members.Find(id)) return cell->value;
  return CreateMember(id);
}

inline RValue* KVObjectBase::FindOrCreateMember(int32_t id) {
  // A map due to grow would grow on finding too: it grows only when a member is made.
  if ((slots != nullptr && static_cast<uint32_t>(id) < static_cast<uint32_t>(slotCount)) ||
      members.Count() > members.GrowAt()) [[unlikely]] {
    return SlotRef(id);
  }
  bool made = false;
  MemberMap::Cell* cell = members.FindOrInsertHashed(id, nullptr, HashMapIntKey::Hash(id), &made);
  if (made) cell->value = NewMemberCell();
  return cell->value;
}
