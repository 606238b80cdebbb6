/*
 * Checks the list structure: growth, inserting, deleting, searching, sorting, copying, and the
 * marks by which a list owns the maps and lists it nests. Lists are created by id and used through
 * the pointer found for it; the ids matter again where a list is destroyed or nests itself.
 * Several tests look at slots past the count, by lengthening the list with Set and reading what
 * appears. Where the order is random or undefined, the tests count or sort the values instead of
 * comparing positions.
 */
#include "runtime/Files/Support/DSList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DSTestSupport.h"
#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Support/DSMap.h"

using namespace ds_test;
using namespace value_test;

namespace {

class DSListTest : public DSTest {
 protected:
  CDS_List* NewList(int32_t* id = nullptr) {
    int32_t made = DS_ListCreateIndex();
    if (id) *id = made;
    return DS_FindList(made);
  }
  // Appends with Add, so the capacity grows as in normal use: a short list made here has 16 slots.
  CDS_List* ListOf(std::initializer_list<double> numbers) {
    CDS_List* list = NewList();
    for (double n : numbers) {
      Value v = Number(n);
      list->Add(&v);
    }
    return list;
  }
};

// Reads the number field without looking at the kind, so it suits only lists of real numbers. It
// stops at the count and does not show leftover slots.
std::vector<double> Numbers(const CDS_List* list) {
  std::vector<double> out;
  for (int32_t i = 0; i < list->count; ++i) out.push_back(list->items[i].real);
  return out;
}

}  // namespace

TEST_F(DSListTest, AppendingGrowsBySixteenThenByAnEighth) {
  CDS_List* list = NewList();
  std::vector<int32_t> capacities;
  Value v = Number(1);
  for (int i = 0; i < 200; ++i) {
    list->Add(&v);
    if (capacities.empty() || capacities.back() != list->capacity) {
      capacities.push_back(list->capacity);
    }
  }
  // A step is the larger of 16 and an eighth of the capacity, rounded down. Up to 128 that is 16;
  // from 144 on the eighth wins: 144 + 18 = 162, 162 + 20 = 182, 182 + 22 = 204.
  EXPECT_EQ(capacities,
            (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204}));
}

TEST_F(DSListTest, InsertAcceptsOnlyPositionsUpToTheCount) {
  CDS_List* list = ListOf({1, 2});
  Value nine = Number(9);
  list->Insert(2, &nine);  // at the count: appends
  // The list holds three items by now, so 3 would still append and 4 is the first position
  // refused.
  list->Insert(4, &nine);  // beyond: nothing
  list->Insert(-1, &nine);
  list->Insert(0, &nine);
  EXPECT_EQ(Numbers(list), (std::vector<double>{9, 1, 2, 9}));
}

TEST_F(DSListTest, DeleteLeavesZeroInTheVacatedSlot) {
  CDS_List* list = NewList();
  for (const char* text : {"a", "b", "c"}) {
    Value v = String(text);
    list->Add(&v);
  }
  list->Delete(0);
  list->Delete(5);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(TextOf(&list->items[0]), "b");
  EXPECT_EQ(TextOf(&list->items[1]), "c");
  Value x = String("x");
  // Writing at 3 raises the count from 2 to 4 and uncovers slot 2, where "c" stood before the
  // delete moved it down. The slot must read 0: a string left there would be held by two slots.
  list->Set(3, &x, nullptr);
  EXPECT_EQ(list->count, 4);
  EXPECT_EQ(RValue_Kind(&list->items[2]), KIND_NUMBER);
  EXPECT_EQ(list->items[2].real, 0.0);
}

TEST_F(DSListTest, SetLengthensANewListAndRefusesNegativeIndices) {
  CDS_List* list = NewList();
  Value v = Number(7);
  list->Set(5, &v, nullptr);
  EXPECT_EQ(Numbers(list), (std::vector<double>{0, 0, 0, 0, 0, 7}));
  // 22 is the six slots needed plus 16.
  EXPECT_EQ(list->capacity, 22);
  Value previous = Undefined();
  Value eight = Number(8);
  list->Set(5, &eight, &previous);
  EXPECT_EQ(previous->real, 7.0);
  list->Set(-1, &v, nullptr);
  EXPECT_EQ(errors.Last(), "DS_LIST index is negative (-1)\n");
  EXPECT_EQ(list->count, 6);
  list->Set(1000, &v, nullptr);  // far beyond the capacity
  EXPECT_EQ(list->count, 1001);
  EXPECT_GE(list->capacity, 1001);
}

TEST_F(DSListTest, FindIndexUsesThePrecision) {
  CDS_List* list = ListOf({0.1, 0.30000000000000004});
  // The two numbers near 0.3 differ by about 5.6e-17, which the default precision accepts and a
  // precision of 0 does not.
  Value target = Number(0.3);
  EXPECT_EQ(list->FindIndex(&target), 1);
  g_DsPrecision = 0;
  EXPECT_EQ(list->FindIndex(&target), -1);
}

TEST_F(DSListTest, SortOrdersStringsByBytesBothWays) {
  CDS_List* list = NewList();
  for (const char* text : {"b", "a", "B"}) {
    Value v = String(text);
    list->Add(&v);
  }
  // Capitals come before small letters in byte order: "B" is 0x42, "a" 0x61 and "b" 0x62.
  list->Sort(true);
  EXPECT_EQ(TextOf(&list->items[0]), "B");
  EXPECT_EQ(TextOf(&list->items[1]), "a");
  EXPECT_EQ(TextOf(&list->items[2]), "b");
  list->Sort(false);
  EXPECT_EQ(TextOf(&list->items[0]), "b");
  CDS_List* numbers = ListOf({3, -1, 2, 2, 10});
  numbers->Sort(true);
  EXPECT_EQ(Numbers(numbers), (std::vector<double>{-1, 2, 2, 3, 10}));
}

// Undefined against a number compares as -2 from both sides and a non-numeric string against a
// number as 1 from both sides: no order exists, yet the sort must stay in bounds and keep every
// value exactly once.
TEST_F(DSListTest, SortingMixedKindsKeepsEveryValue) {
  CDS_List* list = NewList();
  Random_SetSeed(7);
  int strings = 0;
  int undefineds = 0;
  for (int i = 0; i < 500; ++i) {
    Value v;
    // The kinds are counted while the list is filled. As the total is checked too, equal counts of
    // strings and undefined values afterwards mean the numbers are complete as well.
    switch (Random_Int(3)) {
      case 0: v = Number(Random_Int(50)); break;
      case 1: v = String(i % 2 ? "word" : "12"); ++strings; break;
      default: v = Undefined(); ++undefineds; break;
    }
    list->Add(&v);
  }
  // The second sort starts from the order the first one left, so both directions run over input
  // that has no true order.
  list->Sort(true);
  list->Sort(false);
  ASSERT_EQ(list->count, 500);
  int seenStrings = 0;
  int seenUndefined = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    seenStrings += RValue_Kind(&list->items[i]) == KIND_STRING;
    seenUndefined += RValue_Kind(&list->items[i]) == KIND_UNDEFINED;
  }
  EXPECT_EQ(seenStrings, strings);
  EXPECT_EQ(seenUndefined, undefineds);
}

TEST_F(DSListTest, ShuffleKeepsTheValues) {
  CDS_List* list = ListOf({1, 2, 3, 4, 5, 6});
  list->Shuffle();
  std::vector<double> values = Numbers(list);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DSListTest, ClearKeepsTheStorageWithUndefinedLeftovers) {
  CDS_List* list = ListOf({1, 2, 3});
  list->Clear();
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->capacity, 16);
  Value v = Number(5);
  // Set raises the count from 0 to 3 and uncovers the old slots 0 and 1. After Clear they are
  // undefined, unlike the gap in a new list, which holds 0.
  list->Set(2, &v, nullptr);
  EXPECT_EQ(RValue_Kind(&list->items[0]), KIND_UNDEFINED);
}

TEST_F(DSListTest, CopyTakesEverySlotAndTheCapacity) {
  CDS_List* source = ListOf({1, 2, 3});
  // Leaves two items in a capacity of 16, so the copy has to shrink from five items to two.
  source->Delete(2);
  CDS_List* copy = ListOf({9, 9, 9, 9, 9});
  copy->Assign(source);
  EXPECT_EQ(copy->count, 2);
  EXPECT_EQ(copy->capacity, source->capacity);
  EXPECT_EQ(Numbers(copy), (std::vector<double>{1, 2}));
  // A null source empties the list.
  copy->Assign(nullptr);
  EXPECT_EQ(copy->count, 0);
}

TEST_F(DSListTest, MarkedItemsAreOwnedButCopiedMarksAreNot) {
  int32_t id = 0;
  CDS_List* list = NewList(&id);
  int32_t map = DS_MapCreateIndex(0);
  Value mapId = Number(map);
  list->Add(&mapId);
  EXPECT_TRUE(list->MarkItem(0, DS_MARK_MAP));
  EXPECT_FALSE(list->MarkItem(1, DS_MARK_MAP));
  // The mark is added to the bits of the kind, so the raw kind is compared here; a test for a
  // number has to go through RValue_Kind.
  EXPECT_EQ(list->items[0].kind, KIND_NUMBER | DS_MARK_MAP);

  int32_t copyId = 0;
  CDS_List* copy = NewList(&copyId);
  copy->Assign(list);
  // The copy has to go first: it carries the mark but must leave the map alive. Destroying the
  // original first would remove the map and prove nothing about the copy.
  DS_ListDestroyIndex(copyId);
  EXPECT_NE(DS_FindMap(map), nullptr);
  DS_ListDestroyIndex(id);
  EXPECT_EQ(DS_FindMap(map), nullptr);
}

TEST_F(DSListTest, AListThatNestsItselfClearsOnce) {
  int32_t id = 0;
  CDS_List* list = NewList(&id);
  Value self = Number(id);
  list->AddNested(&self, DS_MARK_LIST);
  // Clear follows the mark back to the list it is working on. It must neither clear it a second
  // time nor destroy it, so the id still finds the same list.
  list->Clear();
  EXPECT_EQ(DS_FindList(id), list);
  list->AddNested(&self, DS_MARK_LIST);
  // Destroying meets the same loop, but this time the list itself has to be gone at the end.
  DS_ListDestroyIndex(id);
  EXPECT_EQ(DS_FindList(id), nullptr);
}

TEST_F(DSListTest, MarksOnTextOrArrayItemsAreIgnoredQuietly) {
  int32_t id = 0;
  CDS_List* list = NewList(&id);
  Value word = String("not a number");
  Value array = NewArray();
  list->Add(&word);
  list->Add(&array);
  list->MarkItem(0, DS_MARK_MAP);
  list->MarkItem(1, DS_MARK_LIST);
  // Destroying the list follows the marks and would take these items for ids. Neither holds a
  // number, so they must be passed over without an error about converting them.
  DS_ListDestroyIndex(id);
  EXPECT_EQ(errors.Count(), 0u);
}
