/*
 * Checks the life of an asynchronous event from posting to delivery. A test posts a map under an
 * event number, and Pass() from the fixture then runs one delivery pass, which records what
 * arrived in `delivered` while the map still exists. After its event the map is destroyed and
 * g_AsyncLoad is back at -1. The last test works on the list entries directly, under the HTTP
 * lock.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using async_test::AsyncTest;

// Makes a map with one numeric entry and returns its id. The tests don't free it: the delivery
// pass that takes the event destroys the map.
int32_t NewMap(const char* key, double value) {
  return DS_CreateMapFromPairs(1, key, value, nullptr);
}

TEST_F(AsyncTest, PostedMapsArriveInPostingOrderInTheNextPassAndAreDestroyed) {
  const int32_t first = NewMap("order", 1);
  const int32_t second = NewMap("order", 2);
  AsyncEvent_PostMap(first, 75);
  AsyncEvent_PostMap(second, 63);
  // Posting only queues; g_AsyncLoad names a map just while its event is being raised.
  EXPECT_EQ(g_AsyncLoad, -1);
  Pass();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].number, 75);
  EXPECT_EQ(delivered[0].mapId, first);
  EXPECT_EQ(delivered[0].map["order"].number, 1);
  EXPECT_EQ(delivered[1].number, 63);
  EXPECT_EQ(delivered[1].map["order"].number, 2);
  EXPECT_EQ(DS_FindMap(first), nullptr);
  EXPECT_EQ(DS_FindMap(second), nullptr);
  EXPECT_EQ(g_AsyncLoad, -1);
  EXPECT_EQ(AsyncList_Head(), nullptr);
  // A second pass finds nothing, so no event is delivered twice.
  Pass();
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(AsyncTest, NumbersOutsideTheAsyncRangeAreNotDeliveredButTheirMapsGo) {
  // 59 and 76 lie just outside the range, and 65 is refused although its neighbours 64 and 66 are
  // accepted.
  for (int32_t number : {0, 59, 65, 76, 1000}) {
    const int32_t map = NewMap("n", number);
    AsyncEvent_PostMap(map, number);
    Pass();
    EXPECT_TRUE(delivered.empty()) << number;
    EXPECT_EQ(DS_FindMap(map), nullptr) << number;
  }
  for (int32_t number : {60, 64, 66, 75}) EXPECT_TRUE(AsyncEvent_IsDeliverable(number));
}

TEST_F(AsyncTest, APostedBufferIsDeletedAfterItsEvent) {
  Buffer_InitLocks();
  const int32_t buffer = Buffer_Create(16, 1, 1);
  ASSERT_NE(Buffer_Get(buffer), nullptr);
  // The event takes over the buffer as well as the map, so both are gone after the pass.
  AsyncEvent_PostMapBuffer(NewMap("k", 1), buffer, 68);
  Pass();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].number, 68);
  EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

TEST_F(AsyncTest, OtherThreadsMayPost) {
  std::thread poster([] {
    for (int i = 0; i < 50; ++i) AsyncEvent_PostMap(NewMap("i", i), 70);
  });
  // Joining first makes sure that all fifty events are queued before the pass starts.
  poster.join();
  Pass();
  ASSERT_EQ(delivered.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(delivered[size_t(i)].map["i"].number, i);
}

TEST_F(AsyncTest, AnEventPostedByAHandlerWaitsForTheNextPass) {
  onEvent = [](const async_test::Delivered& event) {
    // Steps 1 and 2 each post a successor and step 3 does not, so three passes deliver one event
    // each and the fourth none.
    if (event.map.at("step").number < 3) {
      AsyncEvent_PostMap(NewMap("step", event.map.at("step").number + 1), 70);
    }
  };
  AsyncEvent_PostMap(NewMap("step", 1), 70);
  Pass();
  EXPECT_EQ(delivered.size(), 1u);
  Pass();
  EXPECT_EQ(delivered.size(), 2u);
  Pass();
  EXPECT_EQ(delivered.size(), 3u);
  Pass();
  EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(AsyncTest, AHandlerThatRaisesStillLeavesNoMapOrEntryBehind) {
  const int32_t map = NewMap("k", 1);
  AsyncEvent_PostMap(map, 72);
  AsyncEvent_PostMap(NewMap("k", 2), 72);
  onEvent = [](const async_test::Delivered&) { throw std::runtime_error("script error"); };
  // The exception leaves the pass, yet the map is destroyed and g_AsyncLoad reset on the way out.
  // The fixture records an event before calling the handler, so this one already counts in
  // `delivered`.
  EXPECT_THROW(Pass(), std::runtime_error);
  EXPECT_EQ(DS_FindMap(map), nullptr);
  EXPECT_EQ(g_AsyncLoad, -1);
  onEvent = nullptr;
  Pass();  // the second event is still there
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].map["k"].number, 2);
  EXPECT_EQ(AsyncList_Head(), nullptr);
}

TEST_F(AsyncTest, EveryEntryTakesTheNextIdAndItsOwnResultMap) {
  // Held for the whole test because the constructors and AsyncList_Remove change the shared list.
  HttpMutexLock lock;
  auto* a = new HTTP_REQ_CONTEXT(nullptr, 8, nullptr, nullptr, nullptr, true);
  auto* b = new HTTP_REQ_CONTEXT("http://x/", 0, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_EQ(AsyncList_Head(), b);  // not appended: at the front
  // The last byte of the 8 byte buffer: the data is filled with 0xFF up to its end.
  EXPECT_EQ(a->data[7], 0xFF);
  EXPECT_EQ(a->httpStatus, 200);
  EXPECT_EQ(a->contentLength, -1);
  ASSERT_NE(DS_FindMap(a->resultMap), nullptr);
  // Copied first, since the entry must not be read once it has been removed.
  const int32_t map = a->resultMap;
  AsyncList_Remove(a);
  EXPECT_EQ(DS_FindMap(map), nullptr);
  EXPECT_EQ(AsyncList_Head(), b);
  AsyncList_Remove(b);
}

}  // namespace
