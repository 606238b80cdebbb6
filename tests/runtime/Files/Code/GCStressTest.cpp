// Many frames of allocation with cycles while the "GC Thread" frees: run under the address and
// thread sanitizers (scripts/test runs this test alone in the thread-sanitizer build).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

using gc_test::Append;
using gc_test::GCTest;
using gc_test::Link;
using gc_test::LinkArray;
using gc_test::MakeMethod;

constexpr int kFrames = 600;
constexpr int kKeptGraphs = 16;
constexpr int kGarbagePerFrame = 40;

RValue* ReturnSelfId(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  const RValue* id = self->FindMemberByName("id");
  RValue_FromReal(result, id != nullptr ? id->real : -1);
  return result;
}

// One frame's graph: a struct in a cycle with itself, an array, a bound method and a weak
// reference to the previous frame's struct, holding numbers, its own text and a shared text.
KVObjectBase* MakeGraph(int frame, const RValue* sharedText, KVObjectBase* previous) {
  KVObjectBase* node = Struct_Create();
  node->SetMemberReal("id", frame, 7);
  char text[32];
  std::snprintf(text, sizeof text, "frame %d", frame);
  node->SetMemberString("text", text, 7);
  node->SetMemberValue("shared", sharedText, 7);
  Link(node, "self", node);
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  LinkArray(node, "array", array);
  Append(array, node);
  Append(array, Struct_Create());
  {
    GCContextScope context(array);
    int32_t index = array->Length();
    array->Grow(index + 1);
    RValue_CopyConstruct(array->ElementAt(index), sharedText);
  }
  CScriptRef* method = MakeMethod(ReturnSelfId);
  RValue_FromObject(&method->boundSelf, node);
  GC_WriteBarrier(method, node);
  Link(node, "method", method);
  CWeakRef* weak = WeakRef_Create(previous);
  Link(node, "weak", weak);
  return node;
}

// True when the graph is whole: every part reachable and holding what it was given.
bool GraphIsWhole(KVObjectBase* node, int frame) {
  const RValue* id = node->FindMemberByName("id");
  if (id == nullptr || RValue_Kind(id) != KIND_NUMBER || id->real != frame) return false;
  char text[32];
  std::snprintf(text, sizeof text, "frame %d", frame);
  const RValue* own = node->FindMemberByName("text");
  if (own == nullptr || RValue_Kind(own) != KIND_STRING || std::string(own->str->text) != text) {
    return false;
  }
  const RValue* self = node->FindMemberByName("self");
  if (self == nullptr || self->obj != node) return false;
  const RValue* array = node->FindMemberByName("array");
  if (array == nullptr || RValue_Kind(array) != KIND_ARRAY || array->arr->Length() != 3) return false;
  if (array->arr->ElementAt(0)->obj != node) return false;
  const RValue* method = node->FindMemberByName("method");
  if (method == nullptr || RValue_Kind(method) != KIND_STRUCT) return false;
  RValue result{};
  result.flags = 0;
  RValue_InitUndefined(&result);
  Method_CallIfCallable(nullptr, &result, method, 0, nullptr);
  return RValue_Kind(&result) == KIND_NUMBER && result.real == frame;
}

class GCStress : public GCTest {
 protected:
  void SetUp() override {
    GCTest::SetUp();
    GC_StartThread();
    GC_SetThreaded(true);
    GC_SetTargetFrameTime(50);
  }
  void TearDown() override {
    GC_StopThread();
    GCTest::TearDown();
  }
};

TEST_F(GCStress, ManyFramesOfAllocationWithCyclesAndTheCollectorThreadOn) {
  ASSERT_TRUE(GC_IsThreadRunning());
  RValue shared{};
  shared.flags = 0;
  RValue_InitString(&shared, "a text every graph shares");
  const int32_t liveBefore = GC_LiveObjectCount();

  const char* names[kKeptGraphs];
  std::vector<std::string> nameStorage;
  for (int i = 0; i < kKeptGraphs; ++i) nameStorage.push_back("graph" + std::to_string(i));
  for (int i = 0; i < kKeptGraphs; ++i) names[i] = nameStorage[i].c_str();
  std::vector<int> keptFrame(kKeptGraphs, -1);
  KVObjectBase* previous = nullptr;

  for (int frame = 0; frame < kFrames; ++frame) {
    // A kept graph replaces the oldest one, which becomes garbage with all its cycles.
    KVObjectBase* node = MakeGraph(frame, &shared, previous);
    Link(root, names[frame % kKeptGraphs], node);
    keptFrame[frame % kKeptGraphs] = frame;
    previous = node;
    for (int i = 0; i < kGarbagePerFrame; ++i) MakeGraph(-frame, &shared, node);
    if (frame % 97 == 96) GC_RequestCollect();
    if (frame % 151 == 150) GC_SetThreaded(frame % 2 == 0);
    GC_Collect(-1);

    for (int i = 0; i < kKeptGraphs; ++i) {
      if (keptFrame[i] < 0) continue;
      const RValue* held = root->FindMemberByName(names[i]);
      ASSERT_NE(held, nullptr);
      ASSERT_TRUE(GraphIsWhole(held->obj, keptFrame[i])) << "frame " << frame << " graph " << i;
    }
  }

  GC_SetThreaded(true);
  GC_CollectAll();
  // What is left: the kept graphs (six objects each) and, since a target keeps the weak
  // references to it, the weak references of the garbage graphs with their "ref" properties.
  EXPECT_LE(GC_LiveObjectCount(), liveBefore + kKeptGraphs * (6 + 2 * kGarbagePerFrame));
  for (int i = 0; i < kKeptGraphs; ++i) gc_test::Unlink(root, names[i]);
  GC_CollectAll();
  EXPECT_EQ(GC_LiveObjectCount(), liveBefore);
  EXPECT_EQ(shared.str->refCount, 1);
  RValue_FreeRef(&shared);
}

}  // namespace
