#include "runtime/Platform/JobManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

JobManager* g_pJobManager = nullptr;

static constexpr int32_t kInitialRingCapacity = 8;
static constexpr int32_t kMaxCandidates = 8;
static constexpr int kNormalPriority = 1;

// Job ids rise by one with every job in the process, across all workers.
static std::atomic<int64_t> s_nextJobId{0};

static int64_t NextJobId() { return s_nextJobId.fetch_add(1, std::memory_order_relaxed); }

JobWorker::JobWorker(int32_t index) : index(index) {
  Mutex_Init(&thread.stopLock, "TermMutex");
  Mutex_Init(&lock, "JobWorker");
  queue = static_cast<Job**>(KV_ALLOC_CLEAR(sizeof(Job*) * kInitialRingCapacity));
  if (queue) capacity = kInitialRingCapacity;
}

JobWorker::~JobWorker() {
  KV_FREE(queue);
  Mutex_Destroy(&lock);
  Mutex_Destroy(&thread.stopLock);
}

bool JobWorker::Push(Job* job) {
  MutexLock hold(&lock);
  int32_t waiting = queued.load(std::memory_order_relaxed);
  if (waiting >= capacity - 1) {
    int32_t oldCapacity = capacity;
    int32_t newCapacity = oldCapacity ? oldCapacity * 2 : 2;
    auto* grown = static_cast<Job**>(KV_REALLOC(queue, sizeof(Job*) * newCapacity));
    if (!grown) return false;
    queue = grown;
    capacity = newCapacity;
    // A wrapped ring: the entries before the write index move to just past the old end, so
    // the waiting jobs stay in order.
    if (writeIndex < readIndex) {
      std::memcpy(queue + oldCapacity, queue, sizeof(Job*) * writeIndex);
      writeIndex += oldCapacity;
    }
  }
  queue[writeIndex] = job;
  writeIndex = (writeIndex + 1) % capacity;
  int32_t now = queued.fetch_add(1, std::memory_order_release) + 1;
  if (now > peak) peak = now;
  Wake();
  return true;
}

int64_t JobWorker::Enqueue(JobFunction function, int64_t value, void* data) {
  if (!function) return -1;
  auto* job = static_cast<Job*>(KV_ALLOC(sizeof(Job)));
  if (!job) return -1;
  *job = Job{NextJobId(), function, value, data};
  int64_t id = job->id;
  if (!Push(job)) {
    KV_FREE(job);
    return -1;
  }
  return id;
}

Job* JobWorker::Take() {
  MutexLock hold(&lock);
  if (queued.load(std::memory_order_relaxed) <= 0) return nullptr;
  Job* job = queue[readIndex];
  readIndex = (readIndex + 1) % capacity;
  queued.fetch_sub(1, std::memory_order_release);
  return job;
}

bool JobWorker::RunNext() {
  Job* job = Take();
  if (!job) return false;
  currentJob.store(job->id, std::memory_order_release);
  job->function(job->data);
  currentJob.store(-1, std::memory_order_release);
  KV_FREE(job);
  return true;
}

static int JobWorkerLoop(ThreadRecord* record) {
  auto* worker = static_cast<JobWorker*>(record->argument);
  for (;;) {
    {
      MutexLock hold(&record->stopLock);
      if (record->stop) return 0;
    }
    // The wake count is read before the queue, so a job queued in between is never missed.
    uint32_t seen = worker->wakeups.load(std::memory_order_acquire);
    if (worker->queued.load(std::memory_order_acquire) == 0) {
      worker->state.store(kJobWorkerIdle, std::memory_order_release);
      worker->wakeups.wait(seen, std::memory_order_acquire);
      continue;
    }
    worker->state.store(kJobWorkerBusy, std::memory_order_release);
    worker->RunNext();
  }
}

int32_t JobManager::WorkerCountFor(int logicalProcessors) {
  int32_t count = logicalProcessors - 2;
  return count < 1 ? 1 : count;
}

void JobManager::Init() { Init(host::LogicalProcessorCount()); }

void JobManager::Init(int logicalProcessors) {
  int32_t count = WorkerCountFor(logicalProcessors);
  workers = static_cast<JobWorker**>(KV_ALLOC_CLEAR(sizeof(JobWorker*) * count));
  if (!workers) return;
  for (int32_t i = 0; i < count; ++i) {
    void* storage = KV_ALLOC(sizeof(JobWorker));
    if (!storage) break;
    workers[i] = new (storage) JobWorker(i);
    workerCount = i + 1;
  }
}

void JobManager::StartThreads(ThreadStartFunction start) {
  for (int32_t i = 0; i < workerCount; ++i) {
    JobWorker* worker = workers[i];
    if (!start(&worker->thread, JobWorkerLoop, worker, "Job Worker Thread", kNormalPriority)) {
      worker->startFailed.store(true, std::memory_order_release);
      RehomeJobs(worker);
    }
  }
}

JobWorker* JobManager::ChooseWorker() const {
  // Among at most 8 candidates: the first idle one at once, else the one with the fewest
  // waiting jobs (the earlier on a tie). Workers whose thread failed to start are passed over.
  int32_t candidates = workerCount < kMaxCandidates ? workerCount : kMaxCandidates;
  JobWorker* best = nullptr;
  int32_t bestQueued = 0;
  for (int32_t i = 0; i < candidates; ++i) {
    JobWorker* worker = workerCount <= kMaxCandidates ? workers[i] : workers[rand() % workerCount];
    if (!worker->TakesJobs()) continue;
    int32_t waiting = worker->queued.load(std::memory_order_relaxed);
    if (waiting == 0) return worker;
    if (!best || waiting < bestQueued) {
      best = worker;
      bestQueued = waiting;
    }
  }
  if (best || workerCount <= kMaxCandidates) return best;
  // Every drawn candidate had failed: look at the whole pool.
  for (int32_t i = 0; i < workerCount; ++i) {
    JobWorker* worker = workers[i];
    if (!worker->TakesJobs()) continue;
    int32_t waiting = worker->queued.load(std::memory_order_relaxed);
    if (!best || waiting < bestQueued) {
      best = worker;
      bestQueued = waiting;
    }
  }
  return best;
}

void JobManager::RehomeJobs(JobWorker* worker) {
  while (Job* job = worker->Take()) {
    JobWorker* target = ChooseWorker();
    if (target && target->Push(job)) continue;
    job->function(job->data);  // no worker runs: the job runs here
    KV_FREE(job);
  }
}

int64_t JobManager::Submit(JobFunction function, int64_t value, void* data) {
  if (workerCount == 0 || !function) return -1;
  JobWorker* worker = ChooseWorker();
  if (!worker) {
    int64_t id = NextJobId();  // no worker runs: the job runs here
    function(data);
    return id;
  }
  int64_t id = worker->Enqueue(function, value, data);
  // The worker's start may have failed while the job was being queued: then it moves on.
  if (!worker->TakesJobs()) RehomeJobs(worker);
  return id;
}

int64_t JobManager::RunOnMainThread(int64_t us) {
  int64_t start = Timing_Time();
  int64_t left = us - (Timing_Time() - start);
  return left > 0 ? left : 0;
}

JobManager::~JobManager() {
  for (int32_t i = 0; i < workerCount; ++i) {
    JobWorker* worker = workers[i];
    if (worker->thread.hostHandle != 0) {
      {
        MutexLock hold(&worker->thread.stopLock);
        worker->thread.stop = true;
      }
      worker->Wake();
      Thread_Join(&worker->thread);
    }
    while (Job* job = worker->Take()) KV_FREE(job);
    worker->~JobWorker();
    KV_FREE(worker);
  }
  KV_FREE(workers);
}
