#include "runtime/Platform/JobManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "host/HostClock.h"

namespace {

void DoNothing(void*) {}

void CountRun(void* data) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }

// Records the order the jobs ran in; each job's data is its position in `order`'s owner.
struct OrderLog {
  std::vector<int> order;
  int marks[64];
};
OrderLog* g_orderLog = nullptr;
void LogOrder(void* data) { g_orderLog->order.push_back(*static_cast<int*>(data)); }

// Waits (generously) until `count` reaches `target`.
bool WaitFor(const std::atomic<int>& count, int target) {
  int64_t deadline = host::MonotonicMicros() + 20000000;
  while (count.load() < target) {
    if (host::MonotonicMicros() > deadline) return false;
    host::SleepMicros(200);
  }
  return true;
}

void FillQueue(JobWorker* worker, int jobs) {
  for (int i = 0; i < jobs; ++i) worker->Enqueue(DoNothing, 0, nullptr);
}

// Fails the start of the workers whose bit is set in g_failMask, as a system refusal would.
uint32_t g_failMask = 0;
int g_startCalls = 0;
bool StartOrFail(ThreadRecord* record, ThreadEntryFunction entry, void* argument,
                 const char* name, int priority) {
  if (g_failMask & (1u << g_startCalls++)) {
    record->running.store(false);
    record->lastError = 11;
    return false;
  }
  return Thread_Start(record, entry, argument, name, priority);
}

}  // namespace

TEST(JobManager, WorkerCountIsLogicalProcessorsLessTwoAtLeastOne) {
  struct Case { int processors; int workers; };
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {12, 10}};
  for (const Case& c : cases) {
    JobManager pool;
    pool.Init(c.processors);
    ASSERT_EQ(pool.workerCount, c.workers) << c.processors;
    for (int i = 0; i < pool.workerCount; ++i) {
      JobWorker* w = pool.workers[i];
      EXPECT_EQ(w->index, i);
      EXPECT_EQ(w->capacity, 8);
      EXPECT_EQ(w->queued.load(), 0);
      EXPECT_EQ(w->state.load(), kJobWorkerBusy);
      EXPECT_EQ(w->currentJob.load(), -1);
    }
  }
}

TEST(JobManager, SubmitPrefersAnIdleWorkerThenTheShortestQueue) {
  struct Case { int queued[4]; int chosen; };
  const Case cases[] = {
      {{3, 1, 1, 2}, 1}, {{3, 1, 1, 0}, 3}, {{0, 0, 0, 0}, 0}, {{2, 2, 2, 2}, 0}, {{5, 4, 3, 3}, 2},
  };
  for (const Case& c : cases) {
    JobManager pool;
    pool.Init(6);  // four workers, threads not started: queues stay as filled
    for (int i = 0; i < 4; ++i) FillQueue(pool.workers[i], c.queued[i]);
    EXPECT_GE(pool.Submit(DoNothing, 0, nullptr), 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pool.workers[i]->queued.load(), c.queued[i] + (i == c.chosen ? 1 : 0))
          << "case chosen " << c.chosen << " worker " << i;
    }
  }
}

TEST(JobManager, ManyWorkersStillQueueEverySubmission) {
  JobManager pool;
  pool.Init(20);  // more workers than candidates: candidates are drawn at random
  for (int i = 0; i < 50; ++i) EXPECT_GE(pool.Submit(DoNothing, 0, nullptr), 0);
  int total = 0;
  for (int i = 0; i < pool.workerCount; ++i) total += pool.workers[i]->queued.load();
  EXPECT_EQ(total, 50);
}

TEST(JobManager, RingGrowsAndKeepsSubmissionOrderAlsoWhenWrapped) {
  for (int alreadyRun : {0, 5}) {
    SCOPED_TRACE(alreadyRun);
    OrderLog log;
    g_orderLog = &log;
    JobWorker worker(0);
    int next = 0;
    auto enqueue = [&] {
      log.marks[next] = next;
      ASSERT_GE(worker.Enqueue(LogOrder, 0, &log.marks[next]), 0);
      ++next;
    };
    // Moving the read index first makes the ring wrap before it grows.
    for (int i = 0; i < alreadyRun; ++i) enqueue();
    while (worker.RunNext()) {}
    std::vector<int> capacities;
    for (int i = 0; i < 20; ++i) {
      enqueue();
      capacities.push_back(worker.capacity);
    }
    EXPECT_EQ(capacities[6], 8);
    EXPECT_EQ(capacities[7], 16);
    EXPECT_EQ(capacities[15], 32);
    EXPECT_EQ(worker.capacity, 32);
    EXPECT_EQ(worker.peak, 20);
    while (worker.RunNext()) {}
    ASSERT_EQ(log.order.size(), size_t(next));
    for (int i = 0; i < next; ++i) EXPECT_EQ(log.order[i], i);
    g_orderLog = nullptr;
  }
}

TEST(JobManager, IdsRiseByOneAcrossWorkers) {
  JobManager pool;
  pool.Init(6);
  int64_t first = pool.Submit(DoNothing, 0, nullptr);
  ASSERT_GE(first, 0);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(pool.Submit(DoNothing, 0, nullptr), first + i);
  EXPECT_EQ(pool.workers[2]->Enqueue(DoNothing, 0, nullptr), first + 10);
}

TEST(JobManager, NullFunctionOrNoWorkersGiveMinusOne) {
  JobManager empty;
  EXPECT_EQ(empty.Submit(DoNothing, 0, nullptr), -1);
  JobManager pool;
  pool.Init(3);
  EXPECT_EQ(pool.Submit(nullptr, 0, nullptr), -1);
  EXPECT_EQ(pool.workers[0]->Enqueue(nullptr, 0, nullptr), -1);
  EXPECT_EQ(pool.workers[0]->queued.load(), 0);
}

TEST(JobManager, StartedWorkersRunEverySubmittedJob) {
  JobManager pool;
  pool.Init(4);
  pool.StartThreads();
  std::atomic<int> runs{0};
  for (int i = 0; i < 200; ++i) ASSERT_GE(pool.Submit(CountRun, 0, &runs), 0);
  EXPECT_TRUE(WaitFor(runs, 200));
  for (int i = 0; i < pool.workerCount; ++i) {
    EXPECT_TRUE(pool.workers[i]->thread.running.load());
  }
}

TEST(JobManager, JobsGivenToAWorkerWhoseStartFailedStillRun) {
  struct Case { uint32_t failMask; bool runsHere; };
  // Three workers: the first two fail, or all three fail.
  const Case cases[] = {{0b011, false}, {0b111, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failMask);
    JobManager pool;
    pool.Init(5);
    std::atomic<int> runs{0};
    // Waiting before the start: worker 0 holds two jobs when its start fails.
    pool.workers[0]->Enqueue(CountRun, 0, &runs);
    pool.workers[0]->Enqueue(CountRun, 0, &runs);
    g_failMask = c.failMask;
    g_startCalls = 0;
    pool.StartThreads(StartOrFail);
    g_failMask = 0;
    EXPECT_FALSE(pool.workers[0]->TakesJobs());
    EXPECT_EQ(pool.workers[0]->queued.load(), 0);
    if (c.runsHere) {
      EXPECT_EQ(runs.load(), 2);  // no worker runs: they ran during the start
    }
    for (int i = 0; i < 10; ++i) {
      int before = runs.load();
      ASSERT_GE(pool.Submit(CountRun, 0, &runs), 0);
      if (c.runsHere) {
        EXPECT_EQ(runs.load(), before + 1);  // ran before Submit returned
      }
    }
    EXPECT_TRUE(WaitFor(runs, 12));
    EXPECT_EQ(pool.workers[0]->queued.load(), 0);
    EXPECT_EQ(pool.workers[1]->queued.load(), 0);
  }
}

TEST(JobManager, MainThreadRunsNoJobsAndReturnsTheTimeLeft) {
  JobManager pool;
  pool.Init(3);
  pool.workers[0]->Enqueue(DoNothing, 0, nullptr);
  int64_t left = pool.RunOnMainThread(1000000);
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 1000000);
  EXPECT_EQ(pool.RunOnMainThread(0), 0);
  EXPECT_EQ(pool.RunOnMainThread(-10), 0);
  EXPECT_EQ(pool.workers[0]->queued.load(), 1);
}
