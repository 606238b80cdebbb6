/*
 * Starts real threads through ThreadRecord and checks what their entry functions observed. Each
 * test passes a result variable as the record's argument, the entry writes into it on the new
 * thread, and the test reads it back after Thread_Join. The stop lock has to be initialised before
 * a start and destroyed only after the join, because a running entry may still take it.
 */
#include "runtime/Platform/Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>

#include "host/HostClock.h"

namespace {

struct ThreadFixture : ::testing::Test {
  ThreadFixture() { Mutex_Init(&record.stopLock, "TermMutex"); }
  ~ThreadFixture() override { Mutex_Destroy(&record.stopLock); }
  ThreadRecord record;
};

// Stores 1 off the main thread and 2 on it, so a 0 left in the variable means the entry never ran.
int RecordWhatTheThreadSees(ThreadRecord* record) {
  auto* seen = static_cast<std::atomic<int>*>(record->argument);
  seen->store(Thread_IsMainThread() ? 2 : 1);
  return 7;
}

int LoopUntilStopped(ThreadRecord* record) {
  auto* passes = static_cast<std::atomic<int>*>(record->argument);
  for (;;) {
    {
      // The inner block ends the lock's scope before the sleep. Holding it through the sleep would
      // keep the owner waiting when it wants to set stop.
      MutexLock hold(&record->stopLock);
      if (record->stop) return 0;
    }
    passes->fetch_add(1);
    Thread_Sleep(1);
  }
}

int RecordTheSystemName(ThreadRecord* record) {
  // Larger than the 16 bytes, terminator included, that Linux keeps for a name, so any cut seen
  // comes from below this function.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  *static_cast<std::string*>(record->argument) = name;
  return 0;
}

}  // namespace

// The system's tools (top -H, debuggers) show the name; it is cut to the 15 bytes the system keeps,
// without the spaces a cut leaves at its end.
TEST(Thread, TheThreadCarriesItsNameAtTheSystemLevel) {
  // The third name cut at 15 bytes is "ALCdevice_null" plus a space, and that space has to go too,
  // leaving 14 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"GC Thread", "GC Thread"},
      {"Audio group load thread", "Audio group loa"},
      {"ALCdevice_null thread", "ALCdevice_null"},
  };
  for (const auto& [given, shown] : cases) {
    ThreadRecord each;
    Mutex_Init(&each.stopLock, "TermMutex");
    std::string seen;
    ASSERT_TRUE(Thread_Start(&each, RecordTheSystemName, &seen, given, 1));
    // The string has no lock of its own; the join is what makes it readable here.
    Thread_Join(&each);
    EXPECT_EQ(seen, shown) << given;
    Mutex_Destroy(&each.stopLock);
  }
}

TEST_F(ThreadFixture, StartRunsTheEntryOffTheMainThreadAndJoinWaitsForIt) {
  Thread_InitMainThread();
  EXPECT_TRUE(Thread_IsMainThread());
  std::atomic<int> seen{0};
  ASSERT_TRUE(Thread_Start(&record, RecordWhatTheThreadSees, &seen, "Test Thread", 1));
  EXPECT_NE(record.handle, 0u);
  EXPECT_EQ(record.entry, &RecordWhatTheThreadSees);
  Thread_Join(&record);
  EXPECT_EQ(seen.load(), 1);  // ran, and not as the main thread
  EXPECT_FALSE(record.running.load());
  EXPECT_TRUE(Thread_IsMainThread());
  Thread_Join(&record);  // a second join of the same record does nothing
}

TEST_F(ThreadFixture, EveryPriorityNumberStartsTheThread) {
  // The numbers 3, -1 and 99 have no priority of their own, yet must not make the start fail.
  for (int priority : {0, 1, 2, 3, -1, 99}) {
    SCOPED_TRACE(priority);
    ThreadRecord each;
    Mutex_Init(&each.stopLock, "TermMutex");
    std::atomic<int> seen{0};
    ASSERT_TRUE(Thread_Start(&each, RecordWhatTheThreadSees, &seen, "Test Thread", priority));
    Thread_Join(&each);
    EXPECT_EQ(seen.load(), 1);
    Mutex_Destroy(&each.stopLock);
  }
}

TEST(Thread, PriorityNumbersMapToHostPriorities) {
  struct Case { int number; host::ThreadPriority priority; };
  const Case cases[] = {
      {0, host::ThreadPriority::BelowNormal}, {1, host::ThreadPriority::Normal},
      {2, host::ThreadPriority::TimeCritical}, {3, host::ThreadPriority::Unchanged},
      {-1, host::ThreadPriority::Unchanged},
  };
  for (const Case& c : cases) EXPECT_EQ(Thread_HostPriority(c.number), c.priority) << c.number;
}

TEST_F(ThreadFixture, OwnerStopsTheThreadThroughTheStopLock) {
  std::atomic<int> passes{0};
  ASSERT_TRUE(Thread_Start(&record, LoopUntilStopped, &passes, "Test Thread", 1));
  while (passes.load() < 3) Thread_Sleep(1);
  EXPECT_TRUE(record.running.load());
  {
    MutexLock hold(&record.stopLock);
    record.stop = true;
  }
  Thread_Join(&record);
  EXPECT_FALSE(record.running.load());
}

TEST(Thread, SleepLastsAtLeastTheMilliseconds) {
  int64_t before = host::MonotonicMicros();
  Thread_Sleep(5);
  EXPECT_GE(host::MonotonicMicros() - before, 5000);
}

TEST(Thread, TlsSlotHoldsOneValuePerThread) {
  uint32_t slot = 0;
  Thread_TlsAlloc(&slot);
  int here = 0;
  Thread_TlsSet(slot, &here);
  // The entry is a lambda without captures, and a static can be reached from it without one.
  static uint32_t s_slot;
  s_slot = slot;
  ThreadRecord other;
  Mutex_Init(&other.stopLock, "TermMutex");
  // Starts as a non-null pointer, so finding null afterwards proves that the thread ran and saw an
  // empty slot.
  std::atomic<void*> seenThere{&here};
  ASSERT_TRUE(Thread_Start(
      &other,
      [](ThreadRecord* r) {
        static_cast<std::atomic<void*>*>(r->argument)->store(host::TlsGet(s_slot));
        return 0;
      },
      &seenThere, "Test Thread", 1));
  Thread_Join(&other);
  EXPECT_EQ(seenThere.load(), nullptr);
  EXPECT_EQ(host::TlsGet(slot), &here);
  Mutex_Destroy(&other.stopLock);
}
