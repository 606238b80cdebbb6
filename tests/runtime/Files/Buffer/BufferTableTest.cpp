/*
 * Exercises the process-wide table that hands out integer indices for buffers: which slot is
 * taken, how the table grows, and what unusable indices and kinds answer. The table outlives a
 * single test, so the fixture empties it before and after, yet its capacity stays. Creation and
 * lookup are also run from several threads at once, and the buffer mutex is checked for being free
 * again once its lock object is gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "BufferTestSupport.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Platform/Mutex.h"

namespace {

// Every test starts and ends with an empty table.
class BufferTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Buffer_DeleteAll(); }
  void TearDown() override { Buffer_DeleteAll(); }
};

}  // namespace

TEST_F(BufferTableTest, LowestFreeSlotIsReusedAndTheTableDoubles) {
  int32_t highest = 0;
  int32_t startCapacity = 0;
  // An earlier test in the same process may already have grown the table, so the starting capacity
  // is read rather than assumed to be 0.
  Buffer_CountLive(&highest, &startCapacity);
  EXPECT_EQ(Buffer_Create(4, buffer_fixed, 1), 0);
  EXPECT_EQ(Buffer_Create(4, buffer_grow, 1), 1);
  EXPECT_EQ(Buffer_Create(4, buffer_wrap, 1), 2);
  Buffer_Delete(1);
  EXPECT_EQ(Buffer_Get(1), nullptr);
  // Slots 0 and 2 are taken, so the hole at 1 is filled before slot 3 is used.
  EXPECT_EQ(Buffer_Create(4, buffer_fast, 1), 1);
  EXPECT_EQ(Buffer_Get(1)->Kind(), buffer_fast);

  // The first growth makes 32 slots; a full table doubles.
  int32_t capacity = 0;
  Buffer_CountLive(&highest, &capacity);
  EXPECT_EQ(capacity, startCapacity == 0 ? 32 : startCapacity);
  while (Buffer_CountLive(&highest, &capacity) < capacity) Buffer_Create(1, buffer_fixed, 1);
  EXPECT_EQ(highest, capacity - 1);
  const int32_t full = capacity;
  // With 32 slots full, the 33rd buffer gets index 32 and the capacity becomes 64.
  EXPECT_EQ(Buffer_Create(1, buffer_fixed, 1), full);
  Buffer_CountLive(&highest, &capacity);
  EXPECT_EQ(capacity, 2 * full);
  EXPECT_EQ(highest, full);

  Buffer_DeleteAll();
  EXPECT_EQ(Buffer_CountLive(&highest, &capacity), 0);
  EXPECT_EQ(highest, -1);
  EXPECT_EQ(capacity, 2 * full);  // the table never shrinks
}

TEST_F(BufferTableTest, UnknownKindIsReportedAndTakesNoSlot) {
  ErrorCapture errors;
  // A refused create still answers an index, but the slot behind it stays free, so the next valid
  // create receives the same one.
  const int32_t index = Buffer_Create(8, 7, 1);
  EXPECT_EQ(ErrorCapture::Reports(),
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
            "buffer_fast, buffer_vbuffer\n");
  EXPECT_EQ(Buffer_Get(index), nullptr);
  EXPECT_EQ(Buffer_Create(8, buffer_fixed, 1), index);
}

TEST_F(BufferTableTest, LookupsOutsideTheTable) {
  EXPECT_EQ(Buffer_Get(-1), nullptr);
  EXPECT_EQ(Buffer_Get(1 << 30), nullptr);
  Buffer_Delete(-1);
  Buffer_Delete(1 << 30);
  ErrorCapture errors;
  // The table was just emptied, so slot 5 holds no buffer whether or not the capacity reaches that
  // far.
  EXPECT_EQ(Buffer_WriteRaw(5, "ab", 2), -1);
  EXPECT_EQ(ErrorCapture::Reports(), "Illegal Buffer Index 5\n");
}

TEST_F(BufferTableTest, CreateFromMemory) {
  // buffer_fast copies the bytes and leaves its position at the end.
  const char bytes[4] = {'a', 'b', 'c', 'd'};
  // The array lives on the stack and is const, so the buffer must hold a copy; the address
  // comparison below proves it.
  const int32_t fast = Buffer_CreateFromMemory(const_cast<char*>(bytes), 4, false, buffer_fast, 1);
  IBuffer* buffer = Buffer_Get(fast);
  ASSERT_NE(buffer, nullptr);
  EXPECT_NE(buffer->Data(), reinterpret_cast<const uint8_t*>(bytes));
  EXPECT_EQ(buffer->Position(), 4);
  EXPECT_EQ(buffer->UsedSize(), 4);

  // Other kinds take the memory over.
  void* owned = KV_ALLOC(4);
  std::memcpy(owned, bytes, 4);
  const int32_t grow = Buffer_CreateFromMemory(owned, 4, true, buffer_grow, 1);
  buffer = Buffer_Get(grow);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Data(), owned);
  EXPECT_EQ(buffer->Position(), 0);
  EXPECT_EQ(buffer->UsedSize(), 4);
  // The position is 0, so the two bytes overwrite "ab" and leave "cd".
  EXPECT_EQ(Buffer_WriteRaw(grow, "xy", 2), 0);
  EXPECT_EQ(std::memcmp(buffer->Data(), "xycd", 4), 0);
}

// Buffers made on several threads at once each get a slot of their own, and lookups on the main
// thread keep working while the table grows under them.
TEST_F(BufferTableTest, ConcurrentCreationTakesDistinctSlots) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  const int32_t first = Buffer_Create(8, buffer_fixed, 1);
  // The outer vector has its full length before the threads start, and each thread appends only to
  // its own entry, so no lock is needed here.
  std::vector<std::vector<int32_t>> made(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> running{kThreads};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, &running, t] {
      for (int i = 0; i < kPerThread; ++i) made[t].push_back(Buffer_Create(8, buffer_grow, 1));
      --running;
    });
  }
  bool lookupsHeld = true;
  while (running > 0) lookupsHeld = lookupsHeld && Buffer_Get(first) != nullptr;
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(lookupsHeld);
  Buffer_Delete(first);
  // Four threads with 50 buffers each plus the first one make 201, so the indices run from 0 to
  // 200.
  std::vector<bool> seen(kThreads * kPerThread + 1, false);
  for (const auto& indices : made) {
    for (int32_t index : indices) {
      // The range checks must abort the test before the index is used on the vector.
      ASSERT_GE(index, 0);
      ASSERT_LE(index, kThreads * kPerThread);
      EXPECT_FALSE(seen[index]) << index;
      seen[index] = true;
      EXPECT_NE(Buffer_Get(index), nullptr);
    }
  }
}

TEST_F(BufferTableTest, BufferMutexLockReleasesAtScopeEnd) {
  {
    BufferMutexLock lock;
    lock.Unlock();
    lock.Unlock();  // a second release does nothing
  }
  {
    BufferMutexLock lock;
  }
  bool taken = false;
  // Another thread tries the lock, since a recursive mutex would let its owner in again. A lock
  // still held would show as a join that never returns.
  std::thread other([&taken] {
    BufferMutexLock lock;
    taken = true;
  });
  other.join();
  EXPECT_TRUE(taken);
}
