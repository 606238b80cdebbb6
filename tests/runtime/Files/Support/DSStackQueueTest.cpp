/*
 * Drives the stack, queue and priority queue through the object pointers that a find call gives
 * for a freshly created index. The tests check results and then read fields such as capacity,
 * head, end and the pair arrays, so they pin the storage layout as well as the behaviour. Growth
 * in steps of 16, compaction, clearing, copying and tie-breaking are covered. The shared fixture
 * empties the tables around each test, so no container carries over.
 */
#include "runtime/Files/Support/DSStackQueue.h"

#include <string>

#include "DSTestSupport.h"

using namespace ds_test;
using namespace value_test;

using DSStackQueueTest = DSTest;

TEST_F(DSStackQueueTest, StackPopsTheTopAndGrowsBySixteen) {
  CDS_Stack* stack = DS_FindStack(DS_StackCreateFast());
  for (int i = 1; i <= 3; ++i) {
    Value v = Number(i);
    stack->Push(&v);
  }
  EXPECT_EQ(stack->capacity, 16);
  Value out = Undefined();
  ASSERT_TRUE(stack->Pop(&out));
  EXPECT_EQ(out->real, 3.0);
  EXPECT_EQ(stack->Top()->real, 2.0);
  EXPECT_EQ(stack->Size(), 2);
  // Each 32-bit word is eight hex digits, so offset 8 is the second word; 2 written low byte first
  // reads 02000000. Take frees the text.
  EXPECT_EQ(Take(stack->WriteText()).substr(8, 8), "02000000");  // the count
  stack->Clear();
  EXPECT_FALSE(stack->Pop(&out));
  EXPECT_EQ(stack->Top(), nullptr);
  EXPECT_EQ(stack->capacity, 0);
}

TEST_F(DSStackQueueTest, StackCopyTakesCountAndCapacity) {
  CDS_Stack* source = DS_FindStack(DS_StackCreateFast());
  CDS_Stack* copy = DS_FindStack(DS_StackCreateFast());
  Value text = String("s");
  for (int i = 0; i < 20; ++i) source->Push(&text);
  copy->Assign(source);
  EXPECT_EQ(copy->Size(), 20);
  // The 17th push takes the source from 16 to 32, and the copy ends with that same figure.
  EXPECT_EQ(copy->capacity, 32);
  EXPECT_EQ(TextOf(copy->Top()), "s");
  // A null source empties the copy.
  copy->Assign(nullptr);
  EXPECT_TRUE(copy->Empty());
}

TEST_F(DSStackQueueTest, QueueCompactsOnlyWhenMoreThanHalfIsTakenOut) {
  const struct {
    int enqueued;
    bool compacted;
  } cases[] = {{20, true}, {40, false}};
  for (const auto& c : cases) {
    CDS_Queue* queue = DS_FindQueue(DS_QueueCreateIndex());
    for (int i = 1; i <= c.enqueued; ++i) {
      Value v = Number(i);
      queue->Enqueue(&v);
    }
    Value out = Undefined();
    for (int i = 1; i <= 17; ++i) {
      ASSERT_TRUE(queue->Dequeue(&out));
      EXPECT_EQ(out->real, i);
    }
    // 17 of 20 is more than half, so the three entries left move to the front: head 0, end 3. 17
    // of 40 is less than half, so the indices stay at 17 and 40.
    if (c.compacted) {
      EXPECT_EQ(queue->head, 0);
      EXPECT_EQ(queue->end, 3);
      EXPECT_EQ(queue->items[3].real, 0.0);  // the old slots are cleared
    } else {
      EXPECT_EQ(queue->head, 17);
      EXPECT_EQ(queue->end, 40);
    }
    // Callers see the same thing in either layout: 18 comes next, with 3 or 23 entries left.
    EXPECT_EQ(queue->Head()->real, 18.0);
    EXPECT_EQ(queue->Tail()->real, c.enqueued);
    EXPECT_EQ(queue->Size(), c.enqueued - 17);
  }
}

TEST_F(DSStackQueueTest, QueueClearKeepsTheBlockButStartsOver) {
  CDS_Queue* queue = DS_FindQueue(DS_QueueCreateIndex());
  Value text = String("q");
  for (int i = 0; i < 40; ++i) queue->Enqueue(&text);
  queue->Clear();
  EXPECT_TRUE(queue->Empty());
  EXPECT_EQ(queue->capacity, 0);
  EXPECT_EQ(queue->Head(), nullptr);
  Value out = Undefined();
  EXPECT_FALSE(queue->Dequeue(&out));
  // Clear left the capacity at 0, so this call has to grow again, to 16 and not to the size that
  // 40 entries needed.
  queue->Enqueue(&text);
  EXPECT_EQ(queue->capacity, 16);
  EXPECT_EQ(TextOf(queue->Head()), "q");
}

TEST_F(DSStackQueueTest, PriorityTiesGoToTheEarliestEntry) {
  CDS_Priority* queue = DS_FindPriority(DS_PriorityCreateIndex());
  const struct {
    const char* value;
    double priority;
  } entries[] = {{"a", 5}, {"b", 9}, {"c", 9}, {"d", 1}};
  for (const auto& e : entries) {
    Value v = String(e.value);
    Value p = Number(e.priority);
    queue->Add(&v, &p);
  }
  EXPECT_EQ(TextOf(queue->FindMax()), "b");
  EXPECT_EQ(TextOf(queue->FindMin()), "d");
  Value out = Undefined();
  // Slots a, b, c, d become a, d, c, so slot order stops being the order of adding after a delete.
  queue->DeleteMax(&out);
  EXPECT_EQ(TextOf(&out.v), "b");
  EXPECT_EQ(TextOf(&queue->values[1]), "d");  // the last entry took its place
  queue->DeleteMax(&out);
  EXPECT_EQ(TextOf(&out.v), "c");
  EXPECT_EQ(queue->Size(), 2);
}

TEST_F(DSStackQueueTest, PriorityChangesAndDeletesTheFirstMatchOnly) {
  CDS_Priority* queue = DS_FindPriority(DS_PriorityCreateIndex());
  Value v = String("v");
  Value w = String("w");
  Value one = Number(1);
  Value two = Number(2);
  Value seven = Number(7);
  queue->Add(&v, &one);
  queue->Add(&v, &two);
  // Adding the same value twice makes two pairs. Only slot 0 changes, from 1 to 7.
  queue->ChangePriority(&v, &seven);
  EXPECT_EQ(queue->priorities[0].real, 7.0);
  EXPECT_EQ(queue->priorities[1].real, 2.0);
  queue->ChangePriority(&w, &seven);  // not held: nothing
  EXPECT_EQ(queue->FindPriority(&w), nullptr);
  EXPECT_EQ(queue->FindPriority(&v)->real, 7.0);
  queue->DeleteValue(&v);
  EXPECT_EQ(queue->Size(), 1);
  EXPECT_EQ(queue->FindPriority(&v)->real, 2.0);
}

TEST_F(DSStackQueueTest, EmptyPriorityQueueGivesZeroOnDeleteAndNothingOnFind) {
  CDS_Priority* queue = DS_FindPriority(DS_PriorityCreateIndex());
  // Starts as a string, so the number 0 found below must have been written by DeleteMin.
  Value out = String("old");
  queue->DeleteMin(&out);
  EXPECT_EQ(RValue_Kind(&out.v), KIND_NUMBER);
  EXPECT_EQ(out->real, 0.0);
  EXPECT_EQ(queue->FindMin(), nullptr);
  EXPECT_EQ(queue->FindMax(), nullptr);
}

TEST_F(DSStackQueueTest, PriorityCopyKeepsEveryPair) {
  CDS_Priority* source = DS_FindPriority(DS_PriorityCreateIndex());
  CDS_Priority* copy = DS_FindPriority(DS_PriorityCreateIndex());
  for (int i = 0; i < 18; ++i) {
    Value v = Number(i);
    // Priorities fall from 100 to 83 as values rise, so the maximum belongs to value 0 and the
    // minimum to value 17.
    Value p = Number(100 - i);
    source->Add(&v, &p);
  }
  copy->Assign(source);
  EXPECT_EQ(copy->Size(), 18);
  EXPECT_EQ(copy->valueCapacity, 32);
  EXPECT_EQ(copy->FindMax()->real, 0.0);
  EXPECT_EQ(copy->FindMin()->real, 17.0);
  EXPECT_EQ(DS_GetCount(copy), 18);
}
