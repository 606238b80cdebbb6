/*
 * Checks the life cycle of script objects and of the pooled cells that hold their members. Objects
 * are allocated, registered in a collector slot, freed into a pool for their kind and handed out
 * again reset. Member cells go back either straight to the pool or, for work done as the collector
 * thread, through a GCDeferList that has to be merged before the last references and cells are
 * released. The tests compare pool counts before and after, so each baseline is read just ahead of
 * the step it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

// Does nothing when called; its address merely gives getOwnProperty a non-null value that the
// reset must clear.
void DefaultGetOwn(KVObjectBase*, RValue*, const char*) {}

TEST(ObjectPoolTest, AllocatedObjectsAreRegisteredAndExtensible) {
  KVObjectBase* object = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
  ASSERT_GE(object->gcSlot, 0);
  EXPECT_EQ(GC_ObjectInSlot(object->gcSlot), object);
  EXPECT_EQ(object->flags, OBJECT_FLAG_EXTENSIBLE);
  EXPECT_EQ(object->objectKind, OBJECT_KIND_STRUCT);
  EXPECT_EQ(object->slots, nullptr);
}

TEST(ObjectPoolTest, APooledPlainStructComesBackAsNew) {
  KVObjectBase* object = Struct_Create();
  KVObjectBase* prototype = Struct_Create();
  // Each field set from here on differs from its fresh state, so anything the pool fails to reset
  // shows up in the checks on the reused object.
  object->prototype = prototype;
  object->className = "Something";
  object->flags |= OBJECT_FLAG_DISPOSED;
  object->getOwnProperty = DefaultGetOwn;
  object->SetMemberString("name", "value", 7);
  // Saved now because pooling sets gcSlot to -1, and the old slot must still be looked up to see
  // that it was emptied.
  int32_t oldSlot = object->gcSlot;

  KVObjectBase::FreeAndPool(object, true);
  EXPECT_EQ(object->gcSlot, -1);
  EXPECT_EQ(GC_ObjectInSlot(oldSlot), nullptr);
  // A lower bound, since other tests in the same process may have left structs in this pool.
  EXPECT_GE(ObjectPool_Count(OBJECT_KIND_STRUCT), 1);

  KVObjectBase* reused = Struct_Create();
  // The struct pooled last is the first handed out, so the very same address has to come back.
  ASSERT_EQ(reused, object);
  EXPECT_EQ(reused->prototype, nullptr);
  EXPECT_EQ(reused->className, nullptr);
  EXPECT_EQ(reused->getOwnProperty, nullptr);
  EXPECT_EQ(reused->flags, OBJECT_FLAG_EXTENSIBLE);
  EXPECT_GE(reused->gcSlot, 0);
  EXPECT_EQ(GC_ObjectInSlot(reused->gcSlot), reused);
  EXPECT_FALSE(reused->HasMember("name"));
  // The small member map stayed for the new life, emptied.
  EXPECT_EQ(reused->members.Capacity(), 8);
  EXPECT_EQ(reused->members.Count(), 0);
}

TEST(ObjectPoolTest, FreeMembersReturnsCellsAndFreesLargeMaps) {
  KVObjectBase* object = Struct_Create();
  char name[16];
  for (int i = 0; i < 12; ++i) {  // grows the map past 9 cells
    snprintf(name, sizeof name, "m%d", i);
    object->SetMemberReal(name, i, 0);
  }
  ASSERT_GT(object->members.Capacity(), 8);
  // Taken after the members exist, so the difference measured below is exactly the 12 cells given
  // back.
  int64_t freeCells = RValuePool_FreeCount();
  object->FreeMembers(true, nullptr);
  EXPECT_EQ(RValuePool_FreeCount(), freeCells + 12);
  EXPECT_FALSE(object->members.IsCreated());
  delete object;
}

// A large map's cells go back in batches: every cell, in the map's order, on the main thread's
// stack or on the collector thread's list (a string's cell waiting for the merge there).
TEST(ObjectPoolTest, FreeMembersReturnsEveryCellOfSmallAndLargeMaps) {
  for (int32_t count : {12, 64, 65, 200}) {
    for (bool onCollector : {false, true}) {
      KVObjectBase* object = Struct_Create();
      char name[16];
      for (int32_t i = 0; i < count; ++i) {
        snprintf(name, sizeof name, "cell%d", i);
        object->SetMemberReal(name, i, 0);
      }
      // The extra string member makes count + 1 cells in the map, for example 13 for a count of
      // 12, and is the one value that has to wait for the merge.
      RValue text{};
      RValue_InitString(&text, "held");
      object->SetMemberValue("text", &text, 0);
      // Recorded before freeing, because the map's order can't be read once its cells are gone.
      std::vector<RValue*> numbers;  // the number cells in the map's order
      object->members.ForEach([&](MemberMap::Cell* cell) {
        if (RValue_Kind(cell->value) == KIND_NUMBER) numbers.push_back(cell->value);
      });
      ASSERT_EQ(numbers.size(), size_t(count));
      const int64_t freeCells = RValuePool_FreeCount();
      GCDeferList list;
      if (onCollector) {
        object->ThreadFree(false, &list);
        ASSERT_EQ(list.cells.count, count) << count;
        EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), list.cells.cells)) << count;
        // The number cells count as free as soon as they are on the list, before any merge. The
        // string's cell is still missing, so for 65 numbers the count is up by 65 and reaches 66
        // after the merge.
        EXPECT_EQ(RValuePool_FreeCount(), freeCells + count) << count;
        // One reference belongs to the local text value and one to the member's copy.
        EXPECT_EQ(text.str->refCount, 2);  // until the merge
        GCDeferList_Merge(&list);
      } else {
        object->FreeMembers(false, nullptr);
      }
      EXPECT_EQ(RValuePool_FreeCount(), freeCells + count + 1) << count << " " << onCollector;
      EXPECT_EQ(text.str->refCount, 1);
      GCDeferList_Destroy(&list);
      RValue_FreeRef(&text);
      delete object;
    }
  }
}

TEST(ObjectPoolTest, FixedSlotsTakeTheInitialKindAlsoWhenItIsUndefined) {
  // Undefined is tried as well as unset, to show that the fill with the initial kind is not left
  // out for it.
  for (uint32_t kind : {uint32_t{KIND_UNSET}, uint32_t{KIND_UNDEFINED}}) {
    KVObjectBase* object = KVObjectBase_Alloc(3, kind, OBJECT_KIND_STRUCT, true);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(RValue_Kind(&object->slots[i]), kind);
    // Gives one slot a reference-counted value, so that freeing the object has more than plain
    // numbers to deal with.
    RValue_SetString(&object->slots[1], "held");
    KVObjectBase::FreeAndPool(object, false);
    EXPECT_EQ(object->slots, nullptr);
    EXPECT_EQ(object->slotCount, 0);
  }
}

// On the collector thread strings and arrays wait for the main thread; other values go at once.
TEST(ObjectPoolTest, ThreadFreeDefersStringsAndArraysUntilTheMerge) {
  KVObjectBase* object = Struct_Create();
  RValue text{};
  RValue_InitString(&text, "shared");
  RValue array{};
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = Array_CreateEmpty();
  object->SetMemberValue("text", &text, 7);
  object->SetMemberValue("array", &array, 7);
  object->SetMemberReal("number", 1.0, 7);
  KVObjectBase* slotted = KVObjectBase_Alloc(2, KIND_UNSET, OBJECT_KIND_STRUCT, true);
  RValue_CopyConstruct(&slotted->slots[0], &text);
  // The three references are the local value, the member cell and the first fixed slot.
  EXPECT_EQ(text.str->refCount, 3);

  GCDeferList list;
  object->ThreadFree(false, &list);
  slotted->ThreadFree(false, &list);
  // The entries are the string member, the array member and the string in the fixed slot. The
  // number needs no waiting and adds none.
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(text.str->refCount, 3);
  EXPECT_EQ(array.arr->refCount, 2);

  int64_t freeCells = RValuePool_FreeCount();
  GCDeferList_Merge(&list);
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(array.arr->refCount, 1);
  // Three values were deferred but two cells come back, as the third value lived in the object's
  // own slot array and not in a pool cell.
  EXPECT_EQ(RValuePool_FreeCount(), freeCells + 2);  // the two deferred member cells
  EXPECT_EQ(list.count, 0);
  GCDeferList_Destroy(&list);
  RValue_FreeRef(&text);
  RValue_FreeRef(&array);
  // ThreadFree gave up the contents but left both objects allocated, so they still have to be
  // pooled here.
  KVObjectBase::FreeAndPool(object, false);
  KVObjectBase::FreeAndPool(slotted, false);
}

TEST(ObjectPoolTest, ObjectsPooledOnTheCollectorThreadJoinAfterTheMerge) {
  int32_t before = ObjectPool_Count(OBJECT_KIND_ACCESSOR);
  KVObjectBase* a = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  KVObjectBase* b = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  // Both objects leave the collector's slots before they are pushed, so no slot goes on pointing
  // at a pooled object.
  GC_UnregisterObject(a);
  GC_UnregisterObject(b);
  ObjectPool_PushThread(a);
  ObjectPool_PushThread(b);
  // Pushing to the thread's pool must not change the main pool's count; the objects become
  // available there with the merge.
  EXPECT_EQ(ObjectPool_Count(OBJECT_KIND_ACCESSOR), before);
  ObjectPool_MergeThread();
  EXPECT_EQ(ObjectPool_Count(OBJECT_KIND_ACCESSOR), before + 2);
  KVObjectBase* first = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  KVObjectBase* second = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  // The merge keeps last in, first out: b was pushed after a, so b is handed out first.
  EXPECT_EQ(first, b);
  EXPECT_EQ(second, a);
  EXPECT_EQ(first->objectKind, OBJECT_KIND_ACCESSOR);
}

TEST(ObjectPoolTest, MemberCellsAreRecycledBeforeBlocksAreCut) {
  RValue* cell = RValuePool_Alloc();
  RValuePool_Free(cell, nullptr);
  EXPECT_EQ(RValuePool_Alloc(), cell);
  RValueCellList list;
  RValue* a = RValuePool_Alloc();
  RValue* b = RValuePool_Alloc();
  // With a list given, the cell is collected there in the order of the calls instead of going
  // straight back to the pool.
  RValuePool_Free(a, &list);
  RValuePool_Free(b, &list);
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.cells[0], a);
  EXPECT_EQ(list.cells[1], b);
  RValuePool_SpliceFront(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.cells, nullptr);
  // After the splice the cells sit at the front of the pool with the last one freed on top, so b
  // comes out before a. The list itself ends empty with a null cell pointer, ready for reuse.
  EXPECT_EQ(RValuePool_Alloc(), b);
  EXPECT_EQ(RValuePool_Alloc(), a);
  RValuePool_Free(cell, nullptr);
}

}  // namespace
