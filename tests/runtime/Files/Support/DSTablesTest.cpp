/*
 * Checks the index tables behind the data structures: how ids are handed out and reused, how
 * lookups and destroys report a missing id, and what is left after everything is destroyed. Later
 * tests cover the proxy that stands for a container in the garbage collector, and the lock that
 * lets several threads use the tables. The expected ids are literal numbers, which works because
 * the fixture resets each table to count 0 first. Errors are counted through the fixture's
 * capture.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "DSTestSupport.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

using namespace ds_test;
using namespace value_test;

using DSTables = DSTest;

TEST_F(DSTables, IdsReuseTheLowestFreeSlotAndKindsAreIndependent) {
  EXPECT_EQ(DS_ListCreateIndex(), 0);
  EXPECT_EQ(DS_ListCreateIndex(), 1);
  EXPECT_EQ(DS_ListCreateIndex(), 2);
  DS_ListDestroyIndex(1);
  EXPECT_EQ(DS_ListCreateIndex(), 1);
  // Slots 0 to 2 are all taken again, so the table is extended.
  EXPECT_EQ(DS_ListCreateIndex(), 3);
  EXPECT_EQ(DS_MapCreateIndex(0), 0);  // map 0 and list 0 live side by side
  EXPECT_NE(DS_FindMap(0), nullptr);
  EXPECT_NE(DS_FindList(0), nullptr);
}

// Each way a slot empties (a destroy, a nested list going with its map, destroying all) makes it
// the next id again, below the ids handed out since.
TEST_F(DSTables, EachWayASlotEmptiesMakesItTheNextIdAgain) {
  for (int i = 0; i < 6; ++i) DS_ListCreateIndex();
  // Freed in the order 4, 2 but handed out as 2, 4: the lowest slot wins, not the latest freed.
  // With 0 to 5 full, the next id is 6.
  DS_ListDestroyIndex(4);
  DS_ListDestroyIndex(2);
  EXPECT_EQ(DS_ListCreateIndex(), 2);
  EXPECT_EQ(DS_ListCreateIndex(), 4);
  EXPECT_EQ(DS_ListCreateIndex(), 6);
  const int32_t map = DS_MapCreateIndex(0);
  DS_ListDestroyIndex(1);
  const int32_t nested = DS_ListCreateIndex();
  EXPECT_EQ(nested, 1);
  // The map now owns the list, so destroying the map also empties list slot 1.
  DS_MapAddList(map, "k", nested);
  EXPECT_EQ(DS_ListCreateIndex(), 7);
  DS_MapDestroyIndex(map);
  EXPECT_EQ(DS_FindList(1), nullptr);
  EXPECT_EQ(DS_ListCreateIndex(), 1);
  DS_DestroyAll();
  EXPECT_EQ(DS_ListCreateIndex(), 0);
  EXPECT_EQ(DS_ListCreateIndex(), 1);
}

TEST_F(DSTables, TablesGrowSixteenSlotsAtATime) {
  for (int i = 0; i < 17; ++i) DS_StackCreateFast();
  EXPECT_EQ(g_DsStacks.count, 17);
  EXPECT_EQ(g_DsStacks.capacity, 32);
  // Slots that were allocated but not yet handed out must read as null.
  for (int i = 17; i < 32; ++i) EXPECT_EQ(g_DsStacks.slots[i], nullptr);
}

TEST_F(DSTables, ExistsAnswersOnlyForLiveIdsOfKnownKinds) {
  for (int i = 0; i < 3; ++i) DS_ListCreateIndex();
  DS_GridCreateFast(2, 2);
  // Lists 0 to 2 and grid 0 are live. Id 5 is past the count, -1 is negative, and kinds 7 and 0
  // match no table, so each of these answers 0.
  const struct {
    int32_t id;
    int32_t kind;
    int32_t expected;
  } cases[] = {
      {0, DS_KIND_LIST, 1}, {2, DS_KIND_LIST, 1}, {5, DS_KIND_LIST, 0}, {-1, DS_KIND_LIST, 0},
      {0, DS_KIND_GRID, 1}, {0, DS_KIND_MAP, 0},  {0, 7, 0},            {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DS_Exists(c.id, c.kind), c.expected) << c.id << " kind " << c.kind;
  }
}

TEST_F(DSTables, DestroyingTwiceIsSilentOnlyForListsAndMaps) {
  DS_ListCreateIndex();
  DS_MapCreateIndex(0);
  DS_GridCreateFast(1, 1);
  DS_StackCreateFast();
  DS_QueueCreateIndex();
  DS_PriorityCreateIndex();
  for (void (*destroy)(int32_t) : {DS_ListDestroyIndex, DS_MapDestroyIndex, DS_GridDestroyIndex,
                                   DS_StackDestroyIndex, DS_QueueDestroyIndex,
                                   DS_PriorityDestroyIndex}) {
    destroy(0);
  }
  EXPECT_EQ(errors.Count(), 0u);
  // Slot 0 is empty now but still below the count of 1, which lists and maps accept without an
  // error.
  DS_ListDestroyIndex(0);
  DS_MapDestroyIndex(0);
  EXPECT_EQ(errors.Count(), 0u);
  DS_ListDestroyIndex(9);  // beyond the count: an error even for a list
  EXPECT_EQ(errors.Count(), 1u);
  for (void (*destroy)(int32_t) :
       {DS_GridDestroyIndex, DS_StackDestroyIndex, DS_QueueDestroyIndex, DS_PriorityDestroyIndex}) {
    destroy(0);
  }
  // One error from list 9 and one from each of the four kinds above.
  EXPECT_EQ(errors.Count(), 5u);
  EXPECT_EQ(errors.Last(), kMissing);
}

TEST_F(DSTables, CheckedLookupsReportMissingIds) {
  DS_ListCreateIndex();
  EXPECT_NE(DS_GetListChecked(0), nullptr);
  EXPECT_EQ(DS_GetListChecked(1), nullptr);
  EXPECT_EQ(DS_GetGridChecked(-3), nullptr);
  EXPECT_EQ(DS_GetMap(1000), nullptr);  // the quiet one
  ASSERT_EQ(errors.Count(), 2u);
  EXPECT_EQ(errors.All()[0], kMissing);
}

TEST_F(DSTables, ResourceCountsGiveLiveCountHighestIndexAndTableCount) {
  for (int i = 0; i < 4; ++i) DS_QueueCreateIndex();
  DS_QueueDestroyIndex(3);
  DS_QueueDestroyIndex(1);
  int32_t maxIndex = 0;
  int32_t tableCount = 0;
  // Queues 0 and 2 are left: two live, highest index 2. The table count stays 4 because a destroy
  // empties a slot without shrinking the table.
  EXPECT_EQ(DS_CountQueues(&maxIndex, &tableCount), 2);
  EXPECT_EQ(maxIndex, 2);
  EXPECT_EQ(tableCount, 4);
  EXPECT_EQ(DS_CountGrids(&maxIndex, &tableCount), 0);
  // With nothing live the highest index is -1, written over the earlier 2.
  EXPECT_EQ(maxIndex, -1);
}

TEST_F(DSTables, DestroyAllEmptiesEverySlotButKeepsTheCounts) {
  int32_t map = DS_MapCreateIndex(0);
  int32_t nested = DS_ListCreateIndex();
  // The list can be reached both through its map and through the list table, yet destroying all
  // must raise no error for it.
  DS_MapAddList(map, "k", nested);  // goes with its map
  DS_ListCreateIndex();
  DS_GridCreateFast(3, 3);
  DS_PriorityCreateIndex();
  DS_DestroyAll();
  EXPECT_EQ(errors.Count(), 0u);
  for (const DSIndexTable* table : {&g_DsMaps, &g_DsLists, &g_DsGrids, &g_DsPriorities}) {
    for (int32_t i = 0; i < table->count; ++i) EXPECT_EQ(table->slots[i], nullptr);
  }
  EXPECT_EQ(g_DsLists.count, 2);
  EXPECT_EQ(g_DsMaps.count, 1);
}

TEST_F(DSTables, PrecisionIsTheAbsoluteValue) {
  DS_SetPrecision(-0.5);
  EXPECT_EQ(g_DsPrecision, 0.5);
  CDS_List* list = DS_FindList(DS_ListCreateIndex());
  Value one = Number(1);
  list->Add(&one);
  // Differs from 1 by 0.4, inside the tolerance of 0.5. With the fixture's 1e-8 it would not be
  // found. SetUp puts that value back for the next test.
  Value near = Number(1.4);
  EXPECT_EQ(list->FindIndex(&near), 0);
}

TEST_F(DSTables, AProxyComesWithTheFirstObjectAndGoesWithTheClear) {
  CDS_List* list = DS_FindList(DS_ListCreateIndex());
  Value number = Number(3);
  Value text = String("x");
  list->Add(&number);
  list->Add(&text);
  // Numbers and strings need no proxy; the array added next is the first object.
  EXPECT_EQ(list->proxy, nullptr);
  Value array = NewArray();
  list->Add(&array);
  ASSERT_NE(list->proxy, nullptr);
  // Saved here because Clear sets the list's own pointer to null. The checks after Clear read the
  // detached proxy through this copy.
  DS_GCProxy* proxy = list->proxy;
  EXPECT_EQ(proxy->dsKind, DS_KIND_LIST);
  EXPECT_EQ(proxy->owner, list);
  EXPECT_EQ(proxy->objectKind, OBJECT_KIND_CONTAINER);
  EXPECT_TRUE(GC_IsInObjectContainer(proxy));
  list->Delete(2);
  EXPECT_EQ(list->proxy, proxy);  // kept until a clear
  list->Clear();
  EXPECT_EQ(list->proxy, nullptr);
  EXPECT_EQ(proxy->dsKind, -1);
  EXPECT_EQ(proxy->owner, nullptr);
  EXPECT_FALSE(GC_IsInObjectContainer(proxy));
}

TEST_F(DSTables, StoresRunWithTheProxyAsBarrierHolder) {
  // Static so that the lambda can reach it without a capture, and cleared because it outlives a
  // single run of the test.
  static std::vector<KVObjectBase*> holders;
  holders.clear();
  GC_SetWriteBarrierObserver(
      [](KVObjectBase* holder, KVObjectBase*) { holders.push_back(holder); });
  CDS_Stack* stack = DS_FindStack(DS_StackCreateFast());
  Value array = NewArray();
  stack->Push(&array);
  // Removed before the assertions, since a failing ASSERT returns at once and would leave the
  // observer installed.
  GC_SetWriteBarrierObserver(nullptr);
  ASSERT_NE(stack->proxy, nullptr);
  ASSERT_FALSE(holders.empty());
  EXPECT_EQ(holders.back(), stack->proxy);
}

TEST_F(DSTables, MapsMadeOnManyThreadsGetDistinctIds) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) {
        int32_t id = DS_CreateMapFromPairs(1, "key", 1.0, nullptr);
        // A second key, so each map must end with exactly two entries.
        DS_MapAddReal(id, "more", 2.0);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  int32_t maxIndex = 0;
  int32_t tableCount = 0;
  // 4 threads times 50 maps is 200. Two threads given the same slot would leave fewer live maps
  // than that.
  EXPECT_EQ(DS_CountMaps(&maxIndex, &tableCount), kThreads * kEach);
  EXPECT_EQ(tableCount, kThreads * kEach);
  for (int32_t id = 0; id < tableCount; ++id) EXPECT_EQ(DS_FindMap(id)->GetCount(), 2);
}

// The main thread's holds and other threads' holds exclude each other, nested holds included:
// every increment made under the lock survives. All start together at a gate.
TEST_F(DSTables, TheLockExcludesOtherThreadsFromTheMainThreadsHolds) {
  constexpr int kThreads = 3;
  constexpr int kEach = 5000;
  constexpr int kSteps = 64;  // read-and-write steps per hold, so an unguarded overlap loses some
  // One more than the threads started, because the main thread runs the same work and also counts
  // down at the gate.
  std::atomic<int> waiting{kThreads + 1};
  int64_t counter = 0;  // plain: only the lock orders the writes
  auto work = [&] {
    waiting.fetch_sub(1);
    while (waiting.load() > 0) {
    }
    // Volatile makes each step a real load and store, so the loop can't be folded into one
    // addition. It gives no exclusion; that comes from the lock alone.
    volatile int64_t* shared = &counter;
    for (int i = 0; i < kEach; ++i) {
      DsMutexLock outer;
      for (int step = 0; step < kSteps; ++step) {
        // Taken while the same thread holds the outer lock, so the lock must be re-entrant, and
        // releasing this one must not let another thread in.
        DsMutexLock inner;
        *shared = *shared + 1;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  // 4 threads times 5000 holds times 64 steps is 1,280,000; a single lost update makes it smaller.
  EXPECT_EQ(counter, int64_t{kThreads + 1} * kEach * kSteps);
}

TEST_F(DSTables, FastStackEntryPoints) {
  int32_t id = DS_StackCreateFast();
  Value args[3] = {Number(id), Number(1), String("two")};
  // The count includes the stack id in the first argument; the values after it are pushed in
  // order, so "two" ends on top.
  DS_StackPushFast(3, &args[0].v);
  EXPECT_EQ(DS_GetCount(DS_FindStack(id)), 2);
  EXPECT_EQ(TextOf(DS_StackPopFast(id)), "two");
  EXPECT_EQ(DS_StackPopFast(id)->real, 1.0);
  // Popping an empty but live stack gives undefined and raises no error, unlike the missing id
  // below, which gives null and an error.
  EXPECT_EQ(RValue_Kind(DS_StackPopFast(id)), KIND_UNDEFINED);
  EXPECT_EQ(errors.Count(), 0u);
  DS_StackPushFast(1, &args[0].v);  // no value to push
  EXPECT_EQ(DS_StackPopFast(id + 1), nullptr);
  EXPECT_EQ(errors.Count(), 2u);
}
