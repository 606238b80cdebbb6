// Fixture for the collector tests: a world of its own on the shared collector. Objects left by
// earlier tests of the same process (and the shared prototypes) move to generation 4 and are
// remembered there, so that no collection of these tests frees what another test still holds.
// The test's own root is a generation-4 object in generation 4's remembered set, as the global
// object is in a run; it holds the object container. New objects start in generation 0.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/WeakRef.h"

namespace gc_test {

// True when the slot table holds this address (compares pointers only, never reads the object).
inline bool IsRegistered(const void* object) {
  for (int32_t slot = 0; slot < GC_SlotCapacity(); ++slot) {
    if (GC_ObjectInSlot(slot) == object) return true;
  }
  return false;
}

// Stores a struct value of `target` in `holder`'s member `name` (through the write barrier).
inline void Link(KVObjectBase* holder, const char* name, KVObjectBase* target) {
  holder->SetMemberObject(name, target, 7);
}

inline void Unlink(KVObjectBase* holder, const char* name) { holder->SetMemberReal(name, 0, 7); }

// Stores an array value in a member (the array's count goes to the member).
inline void LinkArray(KVObjectBase* holder, const char* name, RefDynamicArrayOfRValue* array) {
  RValue value{};
  value.flags = 0;
  value.kind = KIND_ARRAY;
  value.arr = array;
  holder->SetMemberValue(name, &value, 7);
  array->DecRef();  // the member holds the one count
}

// Appends a struct value to an array, with the array as the barrier's container.
inline void Append(RefDynamicArrayOfRValue* array, KVObjectBase* object) {
  GCContextScope context(array);
  int32_t index = array->Length();
  array->Grow(index + 1);
  RValue value{};
  value.flags = 0;
  RValue_FromObject(&value, object);
  RValue_CopyConstruct(array->ElementAt(index), &value);
}

// A method value running a compiled function.
inline CScriptRef* MakeMethod(CompiledScriptFunction function) {
  CScriptRef* method = ScriptRef_Create();
  method->compiledFunction = function;
  return method;
}

class GCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GC_SetThreaded(false);
    GC_StopThread();
    GC_Reset();
    GC_SetEnabled(true);
    GC_SetHeadless(false);
    GC_SetTargetFrameTime(100);
    savedRoomRunning_ = g_InstanceHooks.roomRunning;
    g_InstanceHooks.roomRunning = [] { return false; };
    savedGameRunning_ = g_GameRunning;
    g_GameRunning = false;
    // Made before the earlier objects are set aside, so that they are set aside with them.
    Method_SharedPrototype();
    Struct_SharedPrototype();
    madeContainer_ = g_GCObjectContainer == nullptr;
    if (madeContainer_) GCObjectContainer_Create();
    KeepEarlierObjects();
    GC_SetAllocationGeneration(GC_LOAD_GENERATION);
    root = Struct_Create();
    Link(root, "ObjectContainer", g_GCObjectContainer);
    GC_RememberInGeneration(GC_LOAD_GENERATION, root);
    GC_SetAllocationGeneration(0);
    // The policy starts from scratch.
    g_GC.previousLiveCount = -1;
    g_GC.smoothedGrowth = 0.0f;
  }

  void TearDown() override {
    // The test's objects go, and nothing is left under way.
    GC_ForgetObject(root);
    GC_SetThreaded(false);
    GC_SetEnabled(true);
    GC_SetHeadless(false);
    g_GameRunning = false;
    GC_Collect(GC_LOAD_GENERATION);
    GC_StopThread();
    GC_Reset();
    GC_SetThreaded(true);
    GC_SetTargetFrameTime(100);
    for (int32_t i = 0; i < GC_RUNTIME_ROOT_COUNT; ++i) {
      GC_SetRuntimeRoot(static_cast<GCRuntimeRoot>(i), nullptr);
    }
    g_InstanceHooks.roomRunning = savedRoomRunning_;
    g_GameRunning = savedGameRunning_;
    KeepEarlierObjects();
    // A container made here stays registered (and kept), but later tests find none, as before.
    if (madeContainer_) g_GCObjectContainer = nullptr;
  }

  // A full collection of generations 0..g, run to its end.
  static void Collect(int32_t generation) { GC_Collect(generation); }

  KVObjectBase* root = nullptr;

 private:
  static void KeepEarlierObjects() { GC_KeepRegisteredObjects(); }

  bool (*savedRoomRunning_)() = nullptr;
  bool savedGameRunning_ = false;
  bool madeContainer_ = false;
};

}  // namespace gc_test
