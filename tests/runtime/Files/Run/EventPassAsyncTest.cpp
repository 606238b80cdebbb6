// The asynchronous-event pass: posted maps reach the instances that handle their event as
// async_load and are gone afterwards, and the list's locks are free again after a handler's
// script error, so request threads that post meanwhile go on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Run/EventPassTestWorld.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

constexpr int32_t kListener = 0;  // handles Other 62, 65 and 70

}  // namespace

PASS_TEST_EVENT(obj_pass_listener, Other, 62)
PASS_TEST_EVENT(obj_pass_listener, Other, 65)
PASS_TEST_EVENT(obj_pass_listener, Other, 70)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::RaisedEvents;

int32_t NewMap(double value) { return DS_CreateMapFromPairs(1, "value", value, nullptr); }

// A request thread's share: posting takes "HttpMutex" and "DsMutex".
std::thread PostFromThread(int32_t map, int32_t number, std::promise<void>* posted) {
  return std::thread([=] {
    AsyncEvent_PostMap(map, number);
    posted->set_value();
  });
}

// Joins the thread when it ends within the time-out; a thread still blocked is left behind
// so the test can report the deadlock.
bool EndsInTime(std::thread& thread, std::future<void>& posted) {
  if (posted.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    thread.detach();
    return false;
  }
  thread.join();
  return true;
}

class EventPassAsyncTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    DS_DestroyAll();
    Build({MakeObject("obj_pass_listener", -1,
                      {MakeEvent(EVENT_OTHER, 62, "ksl_Object_obj_pass_listener_Other_62"),
                       MakeEvent(EVENT_OTHER, 65, "ksl_Object_obj_pass_listener_Other_65"),
                       MakeEvent(EVENT_OTHER, 70, "ksl_Object_obj_pass_listener_Other_70")})});
  }
  void TearDown() override {
    AsyncList_Shutdown();
    DS_DestroyAll();
    EventPassWorld::TearDown();
  }
};

TEST_F(EventPassAsyncTest, APostedMapIsAsyncLoadWhileItsEventRunsAndIsGoneAfterwards) {
  CInstance* listener = Create(kListener);
  const int32_t map = NewMap(7);
  int32_t seenMap = -1;
  double seenValue = 0;
  pass_test::OnEvent() = [&](CInstance*, CInstance*) {
    seenMap = g_AsyncLoad;
    CDS_Map* loaded = DS_FindMap(g_AsyncLoad);
    seenValue = loaded != nullptr ? 7 : 0;
  };
  AsyncEvent_PostMap(map, 70);
  HandleAsync();
  EXPECT_EQ(Count(EVENT_OTHER, 70, listener), 1);
  EXPECT_EQ(seenMap, map);
  EXPECT_EQ(seenValue, 7);
  EXPECT_EQ(DS_FindMap(map), nullptr);
  EXPECT_EQ(g_AsyncLoad, -1);
  HandleAsync();
  EXPECT_EQ(RaisedEvents().size(), 1u);
}

TEST_F(EventPassAsyncTest, Event65IsNeverDeliveredButItsMapGoes) {
  Create(kListener);
  const int32_t map = NewMap(1);
  AsyncEvent_PostMap(map, 65);
  HandleAsync();
  EXPECT_TRUE(RaisedEvents().empty());
  EXPECT_EQ(DS_FindMap(map), nullptr);
  Async_Dispatch(65);
  Async_Dispatch(76);
  EXPECT_TRUE(RaisedEvents().empty());
}

TEST_F(EventPassAsyncTest, AnInstanceCreatedByAnAsyncEventWaitsForTheNextEvent) {
  Create(kListener);
  CInstance* made = nullptr;
  pass_test::OnEvent() = [&](CInstance*, CInstance*) {
    if (made == nullptr) made = Create(kListener);
  };
  Async_Dispatch(70);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Count(EVENT_OTHER, 70, made), 0);
  Async_Dispatch(70);
  EXPECT_EQ(Count(EVENT_OTHER, 70, made), 1);
}

TEST_F(EventPassAsyncTest, AScriptErrorInAHandlerLeavesThePassWithTheLocksReleased) {
  Create(kListener);
  const int32_t map = NewMap(1);
  pass_test::OnEvent() = [](CInstance*, CInstance*) {
    RValue thrown{};
    thrown.flags = 0;
    RValue_FromReal(&thrown, 3);
    throw KVKSLException(&thrown);
  };
  AsyncEvent_PostMap(map, 70);
  EXPECT_THROW(HandleAsync(), KVKSLException);
  EXPECT_EQ(DS_FindMap(map), nullptr);
  EXPECT_EQ(g_AsyncLoad, -1);

  // Another thread can take both locks now: a leaked lock would block it for good.
  pass_test::OnEvent() = nullptr;
  std::promise<void> posted;
  std::future<void> done = posted.get_future();
  std::thread poster = PostFromThread(NewMap(2), 70, &posted);
  ASSERT_TRUE(EndsInTime(poster, done)) << "a request thread could not post after the error";
  RaisedEvents().clear();
  HandleAsync();
  EXPECT_EQ(CountType(EVENT_OTHER, 70), 1);
}

TEST_F(EventPassAsyncTest, AThreadThatPostsWhileAHandlerRunsGoesOnAfterThePass) {
  Create(kListener);
  std::promise<void> posted;
  std::future<void> done = posted.get_future();
  std::thread poster;
  pass_test::OnEvent() = [&](CInstance*, CInstance*) {
    // The handler runs under the list's locks: the thread waits for the pass, never for ever.
    if (!poster.joinable()) poster = PostFromThread(NewMap(5), 70, &posted);
  };
  AsyncEvent_PostMap(NewMap(4), 70);
  HandleAsync();
  ASSERT_TRUE(poster.joinable());
  ASSERT_TRUE(EndsInTime(poster, done));
  EXPECT_EQ(CountType(EVENT_OTHER, 70), 1);
  pass_test::OnEvent() = nullptr;
  HandleAsync();
  EXPECT_EQ(CountType(EVENT_OTHER, 70), 2);
}

}  // namespace
