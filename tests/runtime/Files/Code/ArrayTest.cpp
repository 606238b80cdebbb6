#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Thread.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

// Copy-on-write on, and an owner token per test, restored afterwards.
class ArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCopyOnWrite_ = g_ArrayCopyOnWrite;
    KVC_SaveArrayOwner(&savedOwner_);
    g_ArrayCopyOnWrite = true;
    g_CurrentArrayOwner = kEventOfA;
    ArrayBoundsError_Clear();
  }
  void TearDown() override {
    g_ArrayCopyOnWrite = savedCopyOnWrite_;
    KVC_RestoreArrayOwner(&savedOwner_);
  }
  static constexpr uintptr_t kEventOfA = 0xA;
  static constexpr uintptr_t kEventOfB = 0xB;

  static void Store(RValue* slot, int32_t index, double number) {
    Value value = Number(number);
    EXPECT_TRUE(Variable_StoreSlot(slot, &value, nullptr, index));
  }
  static double Read(RValue* slot, int32_t index) {
    Value result;
    EXPECT_TRUE(RValue_ReadIndexed(&result, slot, nullptr, index, false, false));
    return result->real;
  }

 private:
  bool savedCopyOnWrite_ = false;
  uintptr_t savedOwner_ = 0;
};

TEST_F(ArrayTest, WritingPastTheEndGrowsWithZeros) {
  Value slot;
  Store(&slot, 5, 9);
  ASSERT_EQ(RValue_Kind(&slot), KIND_ARRAY);
  ASSERT_EQ(slot->arr->Length(), 6);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(RValue_Kind(slot->arr->ElementAt(i)), KIND_NUMBER);
    EXPECT_EQ(slot->arr->ElementAt(i)->real, 0.0);
  }
  EXPECT_EQ(Read(&slot, 5), 9.0);

  Value direct = NewArray();
  *Array_WriteElement(&direct, 2) = Number(4).v;
  EXPECT_EQ(direct->arr->Length(), 3);
  EXPECT_EQ(direct->arr->ElementAt(1)->real, 0.0);
}

TEST_F(ArrayTest, WriteThroughASharedArrayCopiesOnlyForTheWriter) {
  Value variableOfA;
  Store(&variableOfA, 0, 1);
  Store(&variableOfA, 1, 2);
  RefDynamicArrayOfRValue* original = variableOfA->arr;

  g_CurrentArrayOwner = kEventOfB;  // B's event reads A's variable and writes to it
  Value variableOfB;
  RValue_Assign(&variableOfB, &variableOfA);
  EXPECT_EQ(original->refCount, 2);
  Store(&variableOfB, 0, 100);

  EXPECT_NE(variableOfB->arr, original);
  EXPECT_EQ(variableOfB->arr->owner, kEventOfB);
  EXPECT_EQ(Read(&variableOfB, 0), 100.0);
  EXPECT_EQ(Read(&variableOfB, 1), 2.0);
  EXPECT_EQ(Read(&variableOfA, 0), 1.0);  // A still sees its old values
  EXPECT_EQ(original->refCount, 1);
}

TEST_F(ArrayTest, WriteThroughTheOnlyReferenceNeverCopies) {
  Value variable;
  Store(&variable, 0, 1);
  RefDynamicArrayOfRValue* array = variable->arr;
  g_CurrentArrayOwner = kEventOfB;
  Store(&variable, 0, 5);
  EXPECT_EQ(variable->arr, array);
  *Array_WriteElement(&variable, 0) = Number(6).v;
  EXPECT_EQ(variable->arr, array);
  EXPECT_EQ(array->ElementAt(0)->real, 6.0);
}

TEST_F(ArrayTest, CopyOnWriteOffSharesTheArray) {
  g_ArrayCopyOnWrite = false;
  Value a;
  Store(&a, 0, 1);
  g_CurrentArrayOwner = kEventOfB;
  Value b;
  RValue_Assign(&b, &a);
  Store(&b, 0, 7);
  EXPECT_EQ(b->arr, a->arr);
  EXPECT_EQ(Read(&a, 0), 7.0);
}

TEST_F(ArrayTest, WriteModeReadMakesTheSecondDimension) {
  Value grid;
  Store(&grid, 2, 7);
  Value element;
  ASSERT_TRUE(RValue_ReadIndexed(&element, &grid, nullptr, 2, true, true));
  ASSERT_EQ(RValue_Kind(&element), KIND_PTR);
  RValue* row = static_cast<RValue*>(element->ptr);
  EXPECT_EQ(row, grid->arr->ElementAt(2));
  ASSERT_EQ(RValue_Kind(row), KIND_ARRAY);
  Store(row, 3, 1);
  EXPECT_EQ(row->arr->Length(), 4);
  EXPECT_EQ(grid->arr->Length(), 3);
}

TEST_F(ArrayTest, GrowingWriteModeReadCopiesBeforeGrowing) {
  Value variableOfA;
  Store(&variableOfA, 0, 1);
  g_CurrentArrayOwner = kEventOfB;
  Value variableOfB;
  RValue_Assign(&variableOfB, &variableOfA);
  Value element;
  ASSERT_TRUE(RValue_ReadIndexed(&element, &variableOfB, nullptr, 4, true, true));
  EXPECT_EQ(variableOfB->arr->Length(), 5);
  EXPECT_EQ(variableOfA->arr->Length(), 1);  // the other owner's array keeps its length
}

TEST_F(ArrayTest, FailedReadsFillThePendingBoundsError) {
  Value slot;
  Store(&slot, 2, 3);
  for (int32_t index : {-1, 10, 3}) {
    ArrayBoundsError_Clear();
    Value result = String("stale");
    EXPECT_FALSE(RValue_ReadIndexed(&result, &slot, nullptr, index, false, false)) << index;
    EXPECT_TRUE(g_ArrayBoundsError.set);
    EXPECT_EQ(g_ArrayBoundsError.index, index);
    EXPECT_EQ(g_ArrayBoundsError.length, 3);
    EXPECT_EQ(g_ArrayBoundsError.length2, -1);
    EXPECT_EQ(RValue_Kind(&result), KIND_NUMBER);
    EXPECT_EQ(result->real, 0.0);
  }
  ArrayBoundsError_Clear();
  Value number = Number(1);
  EXPECT_FALSE(Variable_StoreSlot(&slot, &number, nullptr, -2));
  EXPECT_TRUE(g_ArrayBoundsError.set);
  EXPECT_EQ(slot->arr->Length(), 3);
}

TEST_F(ArrayTest, IndexingANonArrayReports) {
  ErrorCapture errors;
  Value number = Number(4);
  Value result;
  EXPECT_TRUE(RValue_ReadIndexed(&result, &number, nullptr, 0, false, false));
  EXPECT_EQ(errors.Last(), "trying to index a variable which is not an array");
  EXPECT_EQ(result->real, 4.0);

  EXPECT_EQ(Array_ReadElement(&number, 0), &number.v);
  EXPECT_EQ(errors.Last(), "trying to index variable that is not an array");

  Value array = NewArray();
  EXPECT_EQ(Array_ReadElement(&array, 0), nullptr);
  EXPECT_EQ(errors.Last(), "index out of bounds request 0 maximum size is 0");
  EXPECT_EQ(Array_TryElement(&array, 0), nullptr);
  errors.Clear();
  EXPECT_EQ(Array_TryElement(&Unset(), 0), nullptr);
  EXPECT_EQ(errors.Last(), "ARRAY argument is unset");
}

TEST_F(ArrayTest, ImmutableArraysRefuseWrites) {
  ErrorCapture errors;
  Value array = NewArray();
  Store(&array, 0, 1);
  array->arr->arrayFlags |= ARRAY_FLAG_IMMUTABLE;
  RValue* target = Array_WriteElement(&array, 0);
  EXPECT_EQ(errors.Last(), "Unable to write to immutable array");
  *target = Number(99).v;  // lands in the discard slot
  EXPECT_EQ(array->arr->ElementAt(0)->real, 1.0);
  errors.Clear();
  Value number = Number(2);
  Variable_StoreSlot(&array, &number, nullptr, 0);
  EXPECT_EQ(errors.Last(), "Unable to write to immutable array");
  EXPECT_EQ(array->arr->ElementAt(0)->real, 1.0);
}

TEST_F(ArrayTest, NegativeWriteElementReportsTheBoundsError) {
  ErrorCapture errors;
  Value array = NewArray();
  Array_WriteElement(&array, -1);
  EXPECT_EQ(errors.Last(), "index out of bounds request -1 maximum size is 0");
}

TEST_F(ArrayTest, StoringAnElementIntoAGrowingIndexOfItsArray) {
  Value slot;
  Store(&slot, 0, 10);
  Store(&slot, 1, 11);
  Store(&slot, 2, 12);
  // a[10] = a[1], with the source still inside the block that the growth moves.
  RValue* source = slot->arr->ElementAt(1);
  ASSERT_TRUE(Variable_StoreSlot(&slot, source, nullptr, 10));
  EXPECT_EQ(slot->arr->Length(), 11);
  EXPECT_EQ(Read(&slot, 10), 11.0);
}

// The largest index an int32 holds asks for a length no array can have: each way of growing refuses
// it as a failed allocation (which the engine raises), and the array stays as it was.
TEST_F(ArrayTest, GrowthPastTheLargestLengthIsRefusedAsOutOfMemory) {
  struct Refused {};
  static std::string report;
  Thread_InitMainThread();  // where a failed allocation may raise
  MemoryManager_SetOutOfMemoryHandler([](const char* text, bool raise) {
    report = text;
    if (raise) throw Refused{};
  });
  const std::function<void(RValue*)> writes[] = {
      [](RValue* slot) {
        Value number = Number(1);
        Variable_StoreSlot(slot, &number, nullptr, INT32_MAX);
      },
      [](RValue* slot) { Array_WriteElement(slot, INT32_MAX); },
      [](RValue* slot) {
        Value result;
        RValue_ReadIndexed(&result, slot, nullptr, INT32_MAX, true, true);
      },
  };
  for (const auto& write : writes) {
    Value slot;
    Store(&slot, 0, 7);
    report.clear();
    EXPECT_THROW(write(&slot), Refused);
    EXPECT_EQ(report, "Memory allocation failed: Attempting to allocate 34359738368 bytes\n");
    EXPECT_EQ(slot->arr->Length(), 1);
    EXPECT_EQ(Read(&slot, 0), 7.0);
  }
  MemoryManager_SetOutOfMemoryHandler(nullptr);
}

TEST_F(ArrayTest, CopyRangeTakesItsOwnerAndClampsTheRange) {
  Value slot;
  for (int32_t i = 0; i < 4; ++i) Store(&slot, i, i);
  RefDynamicArrayOfRValue* source = slot->arr;
  source->IncRef();
  RefDynamicArrayOfRValue* copy = Array_CopyRange(source, 0x77, 1, 0x7FFFFFFF);
  EXPECT_EQ(copy->owner, 0x77u);
  EXPECT_EQ(copy->refCount, 1);
  ASSERT_EQ(copy->Length(), 3);
  EXPECT_EQ(copy->ElementAt(0)->real, 1.0);
  EXPECT_EQ(source->refCount, 1);
  RefDynamicArrayOfRValue* none = Array_CopyRange(source, 0, 9, 5);
  EXPECT_EQ(none->Length(), 0);
  source->IncRef();
}

// --- Properties in slots -------------------------------------------------------------------------

struct PropertyCall {
  KVObjectBase* self;
  int32_t argc;
  int64_t index;
  double stored;
};
std::vector<PropertyCall> g_Calls;

RValue* Getter(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  g_Calls.push_back({self, argc, args[0]->i64, 0});
  RValue_AssignReal(result, 42);
  return result;
}

RValue* Setter(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  g_Calls.push_back({self, argc, args[1]->i64, args[0]->real});
  return result;
}

class PropertySlotTest : public ArrayTest {
 protected:
  void SetUp() override {
    ArrayTest::SetUp();
    g_Calls.clear();
  }
};

TEST_F(PropertySlotTest, OwnedPropertyRunsWithItsOwnerWhoeverReads) {
  KVObjectBase* owner = Struct_Create();
  KVObjectBase* reader = Struct_Create();
  Value slot;
  RValue_FromObject(&slot, Property_Create(owner, Getter, Setter));
  Value result;
  ASSERT_TRUE(RValue_ReadIndexed(&result, &slot, reader, ARRAY_NO_INDEX, false, false));
  EXPECT_EQ(result->real, 42.0);
  ASSERT_EQ(g_Calls.size(), 1u);
  EXPECT_EQ(g_Calls[0].self, owner);
  EXPECT_EQ(g_Calls[0].index, ARRAY_NO_INDEX);

  Value number = Number(5);
  Variable_StoreSlot(&slot, &number, reader, 3);
  ASSERT_EQ(g_Calls.size(), 2u);
  EXPECT_EQ(g_Calls[1].self, owner);
  EXPECT_EQ(g_Calls[1].argc, 1);
  EXPECT_EQ(g_Calls[1].index, 3);
  EXPECT_EQ(g_Calls[1].stored, 5.0);
  EXPECT_EQ(RValue_Kind(&slot), KIND_STRUCT);  // the property stays
}

TEST_F(PropertySlotTest, UnboundPropertyNeedsASelf) {
  ErrorCapture errors;
  KVObjectBase* reader = Struct_Create();
  Value slot;
  RValue_FromObject(&slot, Property_Create(nullptr, Getter, nullptr));
  Value result;
  RValue_ReadIndexed(&result, &slot, reader, 2, false, false);
  ASSERT_EQ(g_Calls.size(), 1u);
  EXPECT_EQ(g_Calls[0].self, reader);
  EXPECT_EQ(g_Calls[0].index, 2);

  RValue_ReadIndexed(&result, &slot, nullptr, ARRAY_NO_INDEX, false, false);
  EXPECT_EQ(errors.Last(), "Dynamically bound property called with NULL self");
  Value number = Number(1);
  RValue_AssignOrSetProperty(&slot, &number, reader, ARRAY_NO_INDEX);
  EXPECT_EQ(errors.Last(), "Unable to set property");
}

}  // namespace
