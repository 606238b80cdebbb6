/*
 * Checks one recursive lock by nesting it on the test's thread while another thread tries it, then
 * by counting under it from four threads.
 */
#include "host/HostLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(HostLock, ReentrantForTheHolderAndExclusiveBetweenThreads) {
  host::RecursiveLock* lock = host::CreateRecursiveLock(0);
  host::Lock(lock);
  host::Lock(lock);  // the holder may take it again
  // A successful try counts as a third hold, hence three unlocks below.
  EXPECT_TRUE(host::TryLock(lock));
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = host::TryLock(lock); }).join();
  EXPECT_FALSE(otherGotIt);
  host::Unlock(lock);
  host::Unlock(lock);
  host::Unlock(lock);
  std::thread([&] {
    otherGotIt = host::TryLock(lock);
    if (otherGotIt) host::Unlock(lock);
  }).join();
  EXPECT_TRUE(otherGotIt);

  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        host::Lock(lock);
        host::Lock(lock);
        ++counter;
        // Must leave the outer hold in place; the plain counter reaches 4 x 20000 = 80000 only if
        // no increment is lost.
        host::Unlock(lock);
        host::Unlock(lock);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  host::DestroyRecursiveLock(lock);
}
