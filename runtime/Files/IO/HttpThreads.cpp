// The request threads: the table of running threads, starting, reaping and stopping them, and the
// transfer each thread runs.
#include <cstring>

#include "host/HostHttp.h"
#include "host/HostThread.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Runs requests on up to kHttpMaxThreads threads and tracks them in a table guarded by HttpMutex.
// Http_StartThread records a thread, which describes its request, performs the transfer through
// the callbacks and finally sets threadDone. Http_ReapThreads joins such threads, completes their
// entries and gives the free places to waiting entries. A request thread never marks its own entry
// complete; that happens on the main thread after the join.
constexpr const char* kUserAgent = "Kilnworks HTTP";
constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded\r\n";
// A Content-Length above this is not reserved up front; the buffer grows as bytes arrive.
constexpr int64_t kMaxReserveBytes = 64 * 1024 * 1024;
// The reply, the counters and the terminator must stay within int32.
constexpr int64_t kMaxReplyBytes = INT32_MAX - 1;

struct HttpThreadRecord {
  uint64_t handle;
  HTTP_REQ_CONTEXT_WIN32* entry;
};

// The first g_HttpThreadCount records are in use, in no particular order, because reaping fills a
// gap with the last one.
HttpThreadRecord g_HttpThreads[kHttpMaxThreads];
int32_t g_HttpThreadCount = 0;

// Grows the data buffer to hold `needed` bytes and the terminator (the caller holds the lock).
bool Reserve(HTTP_REQ_CONTEXT_WIN32* entry, int64_t needed) {
  if (needed + 1 <= entry->bufferCapacity) return true;
  if (needed > kMaxReplyBytes) return false;
  // Growing by half keeps the number of reallocations low when many small pieces arrive: a
  // capacity of 131072 that must hold 131072 bytes plus the terminator becomes 196608. The 64-bit
  // arithmetic keeps the multiplication from overflowing before the result is capped at INT32_MAX.
  int64_t capacity = static_cast<int64_t>(entry->bufferCapacity) * 3 / 2;
  if (capacity < needed + 1) capacity = needed + 1;
  if (capacity > kMaxReplyBytes + 1) capacity = kMaxReplyBytes + 1;
  entry->data = static_cast<uint8_t*>(KV_REALLOC(entry->data, static_cast<uint64_t>(capacity)));
  entry->bufferCapacity = static_cast<int32_t>(capacity);
  return true;
}

void OnHeaders(void* user, int32_t status, const char* headers, size_t length,
               int64_t contentLength) {
  auto* entry = static_cast<HTTP_REQ_CONTEXT_WIN32*>(user);
  // Http_ParseHeaders takes DsMutex while this lock is held, which is the order that other code
  // needing both must follow.
  HttpMutexLock lock;
  entry->httpStatus = status;
  Http_ParseHeaders(headers, static_cast<int32_t>(length), entry->resultMap);
  entry->state = ASYNC_STATE_RECEIVING;
  // A negative length reserves nothing and leaves the entry's contentLength as it was. A larger
  // one than int32 can hold is recorded as INT32_MAX.
  if (contentLength >= 0) {
    entry->contentLength =
        contentLength > INT32_MAX ? INT32_MAX : static_cast<int32_t>(contentLength);
    if (contentLength <= kMaxReserveBytes) Reserve(entry, contentLength);
  }
}

bool OnBody(void* user, const void* bytes, size_t count) {
  auto* entry = static_cast<HTTP_REQ_CONTEXT_WIN32*>(user);
  HttpMutexLock lock;
  const int64_t end = static_cast<int64_t>(entry->bytesReceived) + static_cast<int64_t>(count);
  // Checked before anything is copied, so a refused piece leaves the bytes and the counter
  // unchanged.
  if (!Reserve(entry, end)) return false;
  std::memcpy(entry->data + entry->bytesReceived, bytes, count);
  entry->bytesReceived = static_cast<int32_t>(end);
  // Reserve made room for this byte beyond the data; the next piece overwrites it and writes a new
  // one.
  entry->data[end] = 0;
  return true;
}

bool ShouldStop(void* user) {
  // Relaxed order is enough because the flag publishes no other data.
  return static_cast<HTTP_REQ_CONTEXT_WIN32*>(user)->stopRequested.load(std::memory_order_relaxed);
}

const char* CallOfStage(host::HttpStage stage) {
  switch (stage) {
    case host::HttpStage::Connect: return "InternetConnect";
    case host::HttpStage::Open: return "HttpOpenRequest";
    case host::HttpStage::Send: return "HttpSendRequest";
    default: return "InternetReadFile";
  }
}

// The request as the three kinds of thread send it.
void Describe(HTTP_REQ_CONTEXT_WIN32* entry, host::HttpRequestSpec* request) {
  request->url = entry->url;
  request->userAgent = kUserAgent;
  int32_t openedState = ASYNC_STATE_OPENED;
  // Tests waitingState because state has already moved on to ASYNC_STATE_STARTED. The cast holds
  // because ASYNC_STATE_WAIT_FULL is what the HTTP_REQ_CONTEXT_FULL constructor passes.
  if (entry->waitingState == ASYNC_STATE_WAIT_FULL) {
    auto* full = static_cast<HTTP_REQ_CONTEXT_FULL*>(entry);
    request->method = full->method;
    request->headers = full->headers;
    // The comparison is case-sensitive, so "post" keeps ASYNC_STATE_OPENED.
    if (std::strcmp(full->method, "POST") == 0) openedState = ASYNC_STATE_POST_OPENED;
  } else if (entry->waitingState == ASYNC_STATE_WAIT_POST) {
    request->method = "POST";
    request->headers = kFormContentType;
  } else {
    request->method = "GET";
  }
  if (entry->bodyLength > 0) {
    request->body = entry->data;
    request->bodyLength = entry->bodyLength;
  }
  HttpMutexLock lock;
  entry->state = openedState;
}

void* RequestThread(void* argument) {
  auto* entry = static_cast<HTTP_REQ_CONTEXT_WIN32*>(argument);
  host::HttpRequestSpec request;
  Describe(entry, &request);
  host::HttpResponseSink sink;
  sink.user = entry;
  sink.onHeaders = OnHeaders;
  sink.onBody = OnBody;
  sink.shouldStop = ShouldStop;
  host::HttpFailure failure;
  if (!host::HttpPerform(request, sink, &failure)) {
    HttpMutexLock lock;
    Http_SetError(entry, CallOfStage(failure.stage), failure.message);
  }
  // Must stay the thread's last access to the entry and come after HttpMutex is released: the
  // reaper joins while holding that mutex. The release store pairs with the reaper's acquire load,
  // making the thread's writes visible to it.
  entry->threadDone.store(true, std::memory_order_release);
  return nullptr;
}

// The oldest waiting entry: the one furthest back in the list (requests enter at the front).
HTTP_REQ_CONTEXT_WIN32* OldestWaiting() {
  HTTP_REQ_CONTEXT_WIN32* oldest = nullptr;
  // There is no early exit, so the last match wins: with C, B, A from the front and B running, A
  // is returned.
  for (HTTP_REQ_CONTEXT* entry = AsyncList_Head(); entry; entry = entry->next) {
    if (entry->state == ASYNC_STATE_WAIT_POST || entry->state == ASYNC_STATE_WAIT_GET ||
        entry->state == ASYNC_STATE_WAIT_FULL) {
      oldest = static_cast<HTTP_REQ_CONTEXT_WIN32*>(entry);
    }
  }
  return oldest;
}

void Finish(HTTP_REQ_CONTEXT_WIN32* entry) {
  if (entry->errorText && g_HttpErrorsEnabled && g_DebugConsole) {
    g_DebugConsole->Output("HttpError:%s\n", entry->errorText);
  }
  entry->state = ASYNC_STATE_COMPLETE;
}

}  // namespace

bool Http_StartThread(HTTP_REQ_CONTEXT_WIN32* entry) {
  HttpMutexLock lock;
  if (g_HttpThreadCount >= kHttpMaxThreads) {
    entry->state = entry->waitingState;
    return false;
  }
  // Leaving the waiting state keeps OldestWaiting from choosing this entry again. The new thread
  // cannot move it to an opened state before the lock is released, by which time its record is in
  // the table.
  entry->state = ASYNC_STATE_STARTED;
  uint64_t handle = 0;
  int error = 0;
  if (!g_HttpHostCalls.startThread(RequestThread, entry, &handle, &error)) {
    // No thread: the request completes as failed instead of never answering.
    const char* reason = std::strerror(error);
    Http_LogError("Create Http Thread", reason);
    Http_SetError(entry, "Create Http Thread", reason);
    entry->state = ASYNC_STATE_COMPLETE;
    // True although no thread runs, because false is kept for an entry that has to wait.
    return true;
  }
  g_HttpThreads[g_HttpThreadCount++] = {handle, entry};
  return true;
}

void Http_ReapThreads() {
  // Http_StartThread locks HttpMutex again below, so this relies on a mutex that its owner can
  // take repeatedly.
  HttpMutexLock lock;
  for (int32_t i = 0; i < g_HttpThreadCount;) {
    HttpThreadRecord& record = g_HttpThreads[i];
    if (!record.entry->threadDone.load(std::memory_order_acquire)) {
      ++i;
      continue;
    }
    host::JoinThread(record.handle);  // the thread has returned; this only collects it
    Finish(record.entry);
    // The last record fills the gap and i stays put, so the moved record is examined next: with
    // three records and the first done, the third moves to index 0.
    record = g_HttpThreads[--g_HttpThreadCount];
  }
  while (g_HttpThreadCount < kHttpMaxThreads) {
    HTTP_REQ_CONTEXT_WIN32* waiting = OldestWaiting();
    if (!waiting) break;
    // Each pass takes one entry out of the waiting states, even when its thread cannot be created,
    // so the loop ends.
    Http_StartThread(waiting);
  }
}

void Http_StopThreads() {
  HttpThreadRecord running[kHttpMaxThreads];
  int32_t count;
  {
    // The lock covers only the copying and the stop requests. Joining under it would deadlock, as
    // a running thread may need HttpMutex in its callbacks before it can end.
    HttpMutexLock lock;
    count = g_HttpThreadCount;
    for (int32_t i = 0; i < count; ++i) {
      running[i] = g_HttpThreads[i];
      running[i].entry->stopRequested.store(true, std::memory_order_relaxed);
    }
    g_HttpThreadCount = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    host::JoinThread(running[i].handle);
    // Written directly instead of through Finish, so errors of stopped requests are not printed.
    running[i].entry->state = ASYNC_STATE_COMPLETE;
  }
}

int32_t Http_RunningThreadCount() {
  HttpMutexLock lock;
  return g_HttpThreadCount;
}
