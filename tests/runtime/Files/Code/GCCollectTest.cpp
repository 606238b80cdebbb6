// What a collection frees and keeps, on the main thread (the collector thread is off).
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Platform/Console.h"

namespace {

using gc_test::Append;
using gc_test::GCTest;
using gc_test::IsRegistered;
using gc_test::Link;
using gc_test::LinkArray;
using gc_test::MakeMethod;
using gc_test::Unlink;

// Handing back the result untouched makes it a body for method values that are tested for their
// lifetime and not for their effect.
RValue* DoNothing(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; }

// One object of each kind the collector owns, made unreachable or kept from the root.
struct KindCase {
  const char* name;
  // Returns the base type, so that one loop can treat the four kinds alike.
  KVObjectBase* (*make)();
};

KVObjectBase* MakeStruct() { return Struct_Create(); }
// A wrapper is needed because a pointer to a function returning a derived type does not convert to
// one returning the base type.
KVObjectBase* MakeArray() { return Array_CreateEmpty(); }
KVObjectBase* MakeMethodValue() { return MakeMethod(DoNothing); }
// It has no target, so no other object's lifetime can keep this reference alive.
KVObjectBase* MakeWeakRef() { return WeakRef_Create(nullptr); }

const KindCase kKinds[] = {
    {"struct", MakeStruct},
    {"array", MakeArray},
    {"method", MakeMethodValue},
    {"weakref", MakeWeakRef},
};

// Two objects of a kind are made and one is linked to the root. The first collection must tell
// them apart; the second, after the unlink, must free the other one too, so that it was the link
// that kept it.
TEST_F(GCTest, UnreachableObjectsOfEveryKindAreFreedAndReachableOnesKept) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    KVObjectBase* kept = kind.make();
    KVObjectBase* lost = kind.make();
    // Arrays carry a reference count besides being collected, hence the separate link helper and
    // the DecRef on the one that nobody holds.
    if (kept->objectKind == OBJECT_KIND_ARRAY) {
      LinkArray(root, "kept", static_cast<RefDynamicArrayOfRValue*>(kept));
      static_cast<RefDynamicArrayOfRValue*>(lost)->DecRef();
    } else {
      Link(root, "kept", kept);
    }
    Collect(0);
    EXPECT_TRUE(IsRegistered(kept));
    EXPECT_FALSE(IsRegistered(lost));
    // The root's store left `kept` in generation 0's remembered set, which only a collection
    // of an older generation looks past.
    Unlink(root, "kept");
    Collect(1);
    EXPECT_FALSE(IsRegistered(kept));
  }
}

// The graph is a to b and back, b to the array, the array to a and to the method, and the method
// to b. A single link from the root to a therefore reaches all four.
TEST_F(GCTest, CyclesAndEverythingTheyReachAreFreedTogether) {
  KVObjectBase* a = Struct_Create();
  KVObjectBase* b = Struct_Create();
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  CScriptRef* method = MakeMethod(DoNothing);
  Link(a, "b", b);
  Link(b, "a", a);
  LinkArray(b, "array", array);
  Append(array, a);
  Append(array, method);
  RValue_FromObject(&method->boundSelf, b);
  // boundSelf is written directly, not through a linking helper, so the store has to be announced
  // to the collector by hand.
  GC_WriteBarrier(method, b);
  b->SetMemberString("text", "a string the cycle holds", 7);

  Link(root, "cycle", a);
  Collect(0);
  for (const void* object : {static_cast<const void*>(a), static_cast<const void*>(b),
                             static_cast<const void*>(array), static_cast<const void*>(method)}) {
    EXPECT_TRUE(IsRegistered(object));
  }
  Unlink(root, "cycle");
  // Taken after the unlink, so the difference covers the collection alone: a, b, the array and the
  // method make four.
  int32_t before = GC_LiveObjectCount();
  // Generation 1 is needed because linking a to the root left it in generation 0's remembered set.
  Collect(1);
  EXPECT_EQ(GC_LiveObjectCount(), before - 4);
  for (const void* object : {static_cast<const void*>(a), static_cast<const void*>(b),
                             static_cast<const void*>(array), static_cast<const void*>(method)}) {
    EXPECT_FALSE(IsRegistered(object));
  }
}

TEST_F(GCTest, WhatAMethodValueHoldsLivesAsLongAsTheMethod) {
  CScriptRef* method = MakeMethod(DoNothing);
  KVObjectBase* bound = Struct_Create();
  KVObjectBase* scope = Struct_Create();
  KVObjectBase* statics = Struct_Create();
  RValue_FromObject(&method->boundSelf, bound);
  RValue_FromObject(&method->methodContext, scope);
  // This field is a plain object pointer where the two above are RValues, so marking must follow
  // it separately.
  method->statics = statics;
  GC_WriteBarrier(method, bound);
  // The method is the one object linked to the root; the other three can be reached through its
  // fields alone.
  Link(root, "method", method);
  Collect(0);
  EXPECT_TRUE(IsRegistered(bound));
  EXPECT_TRUE(IsRegistered(scope));
  EXPECT_TRUE(IsRegistered(statics));
  Unlink(root, "method");
  Collect(1);
  EXPECT_FALSE(IsRegistered(method));
  EXPECT_FALSE(IsRegistered(bound));
  EXPECT_FALSE(IsRegistered(statics));
}

// Two references share the target, so clearing just the first one found would fail the test.
TEST_F(GCTest, AWeakReferenceReadsUndefinedOnceItsTargetIsFreed) {
  KVObjectBase* target = Struct_Create();
  CWeakRef* first = WeakRef_Create(target);
  CWeakRef* second = WeakRef_Create(target);
  Link(root, "first", first);
  Link(root, "second", second);
  Link(root, "target", target);
  Collect(0);
  EXPECT_EQ(first->target, target);

  Unlink(root, "target");
  Collect(1);
  EXPECT_FALSE(IsRegistered(target));
  // The references are read next, so they must have outlived their target.
  ASSERT_TRUE(IsRegistered(first));
  ASSERT_TRUE(IsRegistered(second));
  EXPECT_EQ(first->target, nullptr);
  EXPECT_EQ(second->target, nullptr);
  // A script reading the member gets undefined from the dead reference, not a dangling object.
  const RValue* read = first->ResolveMember(Variable_GetSlotForName("ref"));
  EXPECT_EQ(RValue_Kind(read), KIND_UNDEFINED);
}

// The two halves look at opposite directions. First the target is linked and its reference, linked
// nowhere, lives on with it. Then the reference is linked and its target, held by nothing else, is
// freed and the pointer cleared.
TEST_F(GCTest, AWeakReferenceLivesWhileItsTargetDoesAndNeverKeepsIt) {
  KVObjectBase* target = Struct_Create();
  CWeakRef* ref = WeakRef_Create(target);
  Link(root, "target", target);
  Collect(0);
  EXPECT_TRUE(IsRegistered(ref));  // only its target refers to it

  KVObjectBase* other = Struct_Create();
  CWeakRef* onlyRef = WeakRef_Create(other);
  Link(root, "ref", onlyRef);
  Collect(0);
  EXPECT_FALSE(IsRegistered(other));
  EXPECT_EQ(onlyRef->target, nullptr);
}

// --- Dispose methods -----------------------------------------------------------------------------

int g_DisposeCalls = 0;
// The object of the latest call, kept to be compared by address.
KVObjectBase* g_DisposeSelf = nullptr;

// Records into globals because a method value takes a plain function, which can't carry state of
// its own.
RValue* CountDispose(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  ++g_DisposeCalls;
  g_DisposeSelf = self;
  return result;
}

TEST_F(GCTest, ADisposeMethodRunsOnceAndDelaysTheFreeByOneCollection) {
  // The "@@Dispose@@" member is looked up while this is set; without it the object would be freed
  // at once.
  g_GameRunning = true;
  g_DisposeCalls = 0;
  KVObjectBase* object = Struct_Create();
  Link(object, "@@Dispose@@", MakeMethod(CountDispose));
  // Has no dispose method, yet must wait as well: one pending dispose puts off the freeing of
  // other unreachable objects.
  KVObjectBase* plain = Struct_Create();

  Collect(0);
  EXPECT_EQ(g_DisposeCalls, 1);
  EXPECT_EQ(g_DisposeSelf, object);
  EXPECT_TRUE(IsRegistered(object));
  EXPECT_TRUE(IsRegistered(plain));  // the collection ended without freeing anything
  // The flag is what lets the next collection free the object instead of calling its method again.
  EXPECT_NE(object->flags & OBJECT_FLAG_DISPOSED, 0u);

  Collect(0);
  EXPECT_EQ(g_DisposeCalls, 1);
  EXPECT_FALSE(IsRegistered(object));
  EXPECT_FALSE(IsRegistered(plain));
}

// The count goes 1, then 2: the link from the root lets marking reach the object and clear its
// flag, so once unlinked it counts as never disposed. The third round calls the method again and
// delays the free, and the fourth frees it.
TEST_F(GCTest, AnObjectRevivedAfterItsDisposeIsKeptAndMayBeDisposedAgain) {
  g_GameRunning = true;
  g_DisposeCalls = 0;
  KVObjectBase* object = Struct_Create();
  Link(object, "@@Dispose@@", MakeMethod(CountDispose));
  Collect(0);
  ASSERT_EQ(g_DisposeCalls, 1);
  Link(root, "revived", object);
  Collect(0);
  EXPECT_TRUE(IsRegistered(object));
  EXPECT_EQ(object->flags & OBJECT_FLAG_DISPOSED, 0u);  // marking cleared it
  Unlink(root, "revived");
  Collect(1);
  EXPECT_EQ(g_DisposeCalls, 2);
  Collect(1);
  EXPECT_FALSE(IsRegistered(object));
}

// The object is built as in the tests above, but g_GameRunning is not set here, so the first
// collection frees it without a call.
TEST_F(GCTest, DisposeMethodsAreNotLookedUpWhileTheGameIsNotRunning) {
  g_DisposeCalls = 0;
  KVObjectBase* object = Struct_Create();
  Link(object, "@@Dispose@@", MakeMethod(CountDispose));
  Collect(0);
  EXPECT_EQ(g_DisposeCalls, 0);
  EXPECT_FALSE(IsRegistered(object));
}

// Unlike "@@Dispose@@", the "dispose" member runs as part of the free, so the call and the free
// fall into the same collection, and g_GameRunning is not set for it.
TEST_F(GCTest, APlainStructsDisposeMemberRunsWhenItIsFreedOnTheMainThread) {
  g_DisposeCalls = 0;
  g_DisposeSelf = nullptr;
  // A script's struct: the default hooks and the shared prototype.
  RValue value{};
  value.flags = 0;
  // The local value is no root: although it still refers to the struct, the collection below frees
  // it.
  KVObjectBase* object = RValue_NewStruct(&value);
  Struct_InitPlainObject(&value);
  Link(object, "dispose", MakeMethod(CountDispose));
  Collect(0);
  EXPECT_EQ(g_DisposeCalls, 1);
  EXPECT_EQ(g_DisposeSelf, object);
  EXPECT_FALSE(IsRegistered(object));
}

// --- Data-structure proxies ----------------------------------------------------------------------

struct DSCase {
  const char* name;
  void* (*make)(const RValue* value);
  // Each destroy casts back to the type its make created, since deleting through void* would not
  // run the destructor.
  void (*destroy)(void* structure);
};

RValue Number(double n) {
  RValue value{};
  value.flags = 0;
  RValue_FromReal(&value, n);
  return value;
}

const DSCase kStructures[] = {
    {"list", [](const RValue* v) -> void* { auto* s = new CDS_List(); s->Add(v); return s; },
     [](void* s) { delete static_cast<CDS_List*>(s); }},
    {"map value",
     [](const RValue* v) -> void* {
       auto* s = new CDS_Map();
       RValue key = Number(1);
       s->Add(&key, v);
       return s;
     },
     [](void* s) { delete static_cast<CDS_Map*>(s); }},
    {"map key",
     [](const RValue* v) -> void* {
       // Here the object is the key and the number is the value, so marking has to visit both
       // sides of an entry.
       auto* s = new CDS_Map();
       RValue value = Number(1);
       s->Add(v, &value);
       return s;
     },
     [](void* s) { delete static_cast<CDS_Map*>(s); }},
    {"stack", [](const RValue* v) -> void* { auto* s = new CDS_Stack(); s->Push(v); return s; },
     [](void* s) { delete static_cast<CDS_Stack*>(s); }},
    {"queue",
     [](const RValue* v) -> void* {
       auto* s = new CDS_Queue();
       RValue filler = Number(0);
       // The filler goes in first so that the Dequeue below removes it and leaves the tested value
       // behind the head.
       s->Enqueue(&filler);
       s->Enqueue(v);
       RValue out{};
       out.flags = 0;
       s->Dequeue(&out);  // the queue's head moves past the first slot
       return s;
     },
     [](void* s) { delete static_cast<CDS_Queue*>(s); }},
    {"grid",
     [](const RValue* v) -> void* {
       auto* s = new CDS_Grid(3, 2);
       // The cell at 2, 1 is the far corner of a 3 by 2 grid, so a scan that stops short would
       // miss it.
       s->Set(-1, 2, 1, v, nullptr);
       return s;
     },
     [](void* s) { delete static_cast<CDS_Grid*>(s); }},
    {"priority value",
     [](const RValue* v) -> void* {
       auto* s = new CDS_Priority();
       RValue priority = Number(5);
       s->Add(v, &priority);
       return s;
     },
     [](void* s) { delete static_cast<CDS_Priority*>(s); }},
};

// Nothing links the held struct to the root, so surviving the first collection is owed to the
// structure alone. Once the structure is destroyed, the next collection must free the struct,
// which shows that the proxy stops holding it.
TEST_F(GCTest, AStructureKeepsTheObjectsItHoldsThroughItsProxy) {
  for (const DSCase& structure : kStructures) {
    SCOPED_TRACE(structure.name);
    KVObjectBase* held = Struct_Create();
    RValue value{};
    value.flags = 0;
    RValue_FromObject(&value, held);
    void* instance = structure.make(&value);
    Collect(0);
    EXPECT_TRUE(IsRegistered(held));
    structure.destroy(instance);
    Collect(0);
    EXPECT_FALSE(IsRegistered(held));
  }
}

// --- The freeing contract ------------------------------------------------------------------------

// Records what the collector does to it: main-thread state is touched only in PreFree.
struct FreeLog {
  // The counts live outside the probe, so they can still be read after it has deleted itself.
  int preFrees = 0;
  bool preFreeOffMain = false;
  int threadFrees = 0;
  int deletes = 0;
};

class ProbeObject : public KVObjectBase {
 public:
  explicit ProbeObject(FreeLog* log) : KVObjectBase(0, KIND_UNSET), log_(log) {
    objectKind = 8;
    // Comes last, once the kind is set and the log is in place.
    RegisterWithCollector();
  }
  ~ProbeObject() override { ++log_->deletes; }
  void PreFree() override {
    ++log_->preFrees;
    KVObjectBase::PreFree();
  }
  // The direct way out does the whole job itself: detach, free the members, delete.
  void Free(bool keepSmallMap) override {
    PreFree();
    FreeMembers(keepSmallMap, nullptr);
    delete this;
  }
  // Leaves out PreFree, which the collector has to call beforehand. Members go through the defer
  // list here, where Free passes null.
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override {
    ++log_->threadFrees;
    FreeMembers(keepSmallMap, deferList);
    delete this;
  }

 private:
  FreeLog* log_;
};

// One threadFree shows that the collector took the split route and not Free, and one preFree shows
// that it made the detaching call itself, exactly once.
TEST_F(GCTest, AnObjectIsDetachedOnceBeforeItIsFreed) {
  FreeLog log;
  auto* probe = new ProbeObject(&log);
  probe->SetMemberString("name", "held by the probe", 7);
  Collect(0);
  EXPECT_EQ(log.preFrees, 1);
  EXPECT_EQ(log.threadFrees, 1);
  EXPECT_EQ(log.deletes, 1);
}

TEST_F(GCTest, AnEntryInTheWrongSlotIsReportedAndFreed) {
  struct Capture : tagIConsole {
    // Stores the format string without filling in its arguments, which is why the expected line
    // below still contains %d.
    void Output(const char* format, ...) override { lines.emplace_back(format); }
    std::vector<std::string> lines;
  } capture;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &capture;
  KVObjectBase* object = Struct_Create();
  // Read before the field is spoiled, as it is the slot that really holds the object.
  int32_t slot = object->gcSlot;
  object->gcSlot = slot + 100000;  // names a slot that does not hold it
  Collect(0);
  // Put back before the checks, because capture is a local and an ASSERT may leave the test early.
  g_DebugConsole = saved;
  EXPECT_EQ(GC_ObjectInSlot(slot), nullptr);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0], "Entry in wrong slot - entry = %d, actual = %d\n");
}

}  // namespace
