// The job worker pool: background threads that each run one-shot jobs from their own ring.
// Each worker's ring is guarded by its "JobWorker" lock; its queued count, state and current-job
// id are atomic so that submitters can read them without the lock. A job always runs: a worker
// whose thread failed to start takes no jobs, and with no running worker the submitting thread
// runs the job itself.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Platform/Mutex.h"
#include "runtime/Platform/Thread.h"

using JobFunction = void (*)(void* data);

struct Job {
  int64_t id;            // from the runtime-wide counter, first id 0
  JobFunction function;  // called with data on a worker thread
  int64_t value;         // passed through by the submitter
  void* data;            // the job's argument; the job function owns it
};

enum JobWorkerState : int32_t { kJobWorkerBusy = 1, kJobWorkerIdle = 2 };

class JobWorker {
 public:
  explicit JobWorker(int32_t index);
  ~JobWorker();
  JobWorker(const JobWorker&) = delete;
  JobWorker& operator=(const JobWorker&) = delete;

  // Queues a job on this worker; its id, or -1 when the function is null.
  int64_t Enqueue(JobFunction function, int64_t value, void* data);
  // Runs the oldest waiting job on the calling thread; false when none was waiting.
  bool RunNext();
  // Appends a made job to the ring, growing it as needed; false when the ring cannot grow.
  bool Push(Job* job);
  // Takes the oldest waiting job out of the ring, or null.
  Job* Take();
  // False once the worker's thread failed to start: it takes no more jobs.
  bool TakesJobs() const { return !startFailed.load(std::memory_order_acquire); }

  ThreadRecord thread;
  Job** queue = nullptr;
  int32_t readIndex = 0;
  int32_t writeIndex = 0;
  std::atomic<int32_t> queued{0};
  int32_t capacity = 0;
  int32_t peak = 0;
  int32_t index;
  std::atomic<int32_t> state{kJobWorkerBusy};
  std::atomic<int64_t> currentJob{-1};
  std::atomic<bool> startFailed{false};
  // Bumped whenever there is something for the idle worker to look at (a job, a stop request);
  // the idle worker sleeps on it instead of polling.
  std::atomic<uint32_t> wakeups{0};
  void Wake() {
    wakeups.fetch_add(1, std::memory_order_release);
    wakeups.notify_one();
  }
  Mutex lock;  // "JobWorker"
};

using ThreadStartFunction = bool (*)(ThreadRecord* record, ThreadEntryFunction entry,
                                     void* argument, const char* name, int priority);

class JobManager {
 public:
  JobManager() = default;
  // Stops and joins the started workers and frees what they still hold (the runtime's own
  // pool lives until the process ends).
  ~JobManager();
  JobManager(const JobManager&) = delete;
  JobManager& operator=(const JobManager&) = delete;

  // Makes one worker per logical processor less two, at least one.
  void Init();
  void Init(int logicalProcessors);
  // Starts one thread per worker; `start` is replaceable so tests can make a start fail.
  void StartThreads(ThreadStartFunction start = Thread_Start);
  // Queues a job on a chosen worker (or runs it here when no worker runs); its id, or -1.
  int64_t Submit(JobFunction function, int64_t value, void* data);
  // The main thread runs no jobs: the microseconds left of `us`, never below 0.
  int64_t RunOnMainThread(int64_t us);

  static int32_t WorkerCountFor(int logicalProcessors);

  JobWorker** workers = nullptr;
  int32_t workerCount = 0;

 private:
  JobWorker* ChooseWorker() const;
  // Hands the jobs waiting on a worker whose thread failed to start to the workers that run.
  void RehomeJobs(JobWorker* worker);
};

// The runtime's one pool; null until start-up makes it.
extern JobManager* g_pJobManager;
