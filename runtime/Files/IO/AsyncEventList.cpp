/*
 * Keeps pending and finished asynchronous work in one linked list and hands each result to event
 * handlers through a shared map index. Constructing an entry links it; a delivery pass then runs
 * process callbacks, raises progress events, and unlinks, raises and frees completed entries. The
 * pass number ties this together: it limits an entry to one process call per pass and holds back
 * events that handlers post. Both mutexes stay held while handlers run, so code that posts or
 * deletes entries from a handler locks them again on the same thread.
 */
#include "runtime/Files/IO/AsyncEventList.h"

#include <cstring>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Mutex.h"

int32_t g_AsyncLoad = -1;
int32_t g_AsyncNextId = 0;

namespace {

HTTP_REQ_CONTEXT* g_AsyncHead = nullptr;
// The number of the pass running now, or of the last one; a pass is running while set.
uint32_t g_AsyncPass = 0;
bool g_AsyncPassRunning = false;

Mutex* HttpMutex() {
  // A function-local static is initialized once even when several threads arrive together, so the
  // mutex is set up before anyone can lock it.
  static Mutex* mutex = [] {
    static Mutex storage;
    Mutex_Init(&storage, "HttpMutex");
    return &storage;
  }();
  return mutex;
}

void Link(HTTP_REQ_CONTEXT* entry, bool append) {
  // An empty list takes the front path even when appending, so the walk below can count on a first
  // entry.
  if (!append || !g_AsyncHead) {
    entry->next = g_AsyncHead;
    g_AsyncHead = entry;
    return;
  }
  HTTP_REQ_CONTEXT* last = g_AsyncHead;
  while (last->next) last = last->next;
  last->next = entry;
}

void Unlink(HTTP_REQ_CONTEXT* entry) {
  // Walks the links instead of the entries, so the head needs no special case: the first link is
  // g_AsyncHead itself. An entry that is not listed changes nothing.
  for (HTTP_REQ_CONTEXT** link = &g_AsyncHead; *link; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      entry->next = nullptr;
      return;
    }
  }
}

void DestroyAsyncLoad() {
  if (g_AsyncLoad >= 0) DS_MapDestroyIndex(g_AsyncLoad);
  g_AsyncLoad = -1;
}

// Finishes a delivery: the map goes, then the entry; also when a handler raised a script error.
struct CompleteDelivery {
  HTTP_REQ_CONTEXT* entry;
  ~CompleteDelivery() {
    // The map must go before the cleanup: for a posted event g_AsyncLoad and the payload name the
    // same map, and AsyncEvent_Cleanup destroys it only if it can still be found.
    DestroyAsyncLoad();
    if (entry->cleanup) entry->cleanup(entry);
    delete entry;
  }
};

struct ProgressDelivery {
  ~ProgressDelivery() { DestroyAsyncLoad(); }
};

void DeliverProgress(HTTP_REQ_CONTEXT* entry, AsyncEventRaiser raise, void* user) {
  // Ends only the map of this report; the entry stays listed for further reports and its
  // completion.
  ProgressDelivery finish;
  g_AsyncLoad = DS_CreateMapFromPairs(5, "id", double(entry->id), nullptr, "status", 1.0, nullptr,
                                      "url", 0.0, entry->url ? entry->url : "", "contentLength",
                                      double(entry->contentLength), nullptr, "sizeDownloaded",
                                      double(entry->bytesReceived), nullptr);
  raise(ASYNC_EVENT_HTTP, user);
}

void DeliverComplete(HTTP_REQ_CONTEXT* entry, AsyncEventRaiser raise, void* user) {
  // Unlinked before the handler runs, so AsyncList_StateOf answers -1 for this id meanwhile and
  // the list never leads to an entry about to be deleted.
  Unlink(entry);
  g_AsyncLoad = -1;
  CompleteDelivery finish{entry};
  int32_t number = 0;
  if (entry->result) number = entry->result(entry, entry->userData, &g_AsyncLoad);
  // A number that is not deliverable, such as 65, raises nothing, yet the map and the entry are
  // still destroyed on return.
  if (AsyncEvent_IsDeliverable(number)) raise(number, user);
}

// An event posted during a pass (by a handler) waits for the next pass, so that a handler that
// posts cannot keep a pass going for ever; an entry that a process callback completes during the
// pass is delivered in it.
bool ReadyForThisPass(const HTTP_REQ_CONTEXT* entry) {
  if (entry->state != ASYNC_STATE_COMPLETE) return false;
  // With pass 7 running, an event posted by a handler has bornPass 7 and no process callback, so
  // it waits; in pass 8 the numbers differ and it goes out.
  return entry->bornPass != g_AsyncPass || entry->process != nullptr;
}

struct PassScope {
  PassScope() {
    ++g_AsyncPass;
    if (g_AsyncPass == 0) g_AsyncPass = 1;  // 0 marks entries made outside a pass
    g_AsyncPassRunning = true;
  }
  ~PassScope() { g_AsyncPassRunning = false; }
};

void PostPayload(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber) {
  auto* payload = new AsyncEventPayload{mapIndex, eventNumber, bufferIndex};
  // Held across both steps because the constructor already links the entry; other threads that
  // take the lock see it only once it is complete.
  HttpMutexLock lock;
  auto* entry =
      new HTTP_REQ_CONTEXT(nullptr, 0, AsyncEvent_Result, AsyncEvent_Cleanup, payload, true);
  entry->state = ASYNC_STATE_COMPLETE;
}

}  // namespace

HttpMutexLock::HttpMutexLock() { Mutex_Lock(HttpMutex()); }
HttpMutexLock::~HttpMutexLock() { Mutex_Unlock(HttpMutex()); }

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t bufferSize, AsyncResultCallback result,
                                   AsyncCleanupCallback cleanup, void* userData, bool append)
    : userData(userData), result(result), cleanup(cleanup) {
  HttpMutexLock http;
  DsMutexLock ds;
  if (bufferSize > 0) {
    data = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(bufferSize)));
    std::memset(data, 0xFF, static_cast<size_t>(bufferSize));
    bufferCapacity = bufferSize;
  }
  if (url) this->url = KVC_StrDup(url);
  id = g_AsyncNextId++;
  bornPass = g_AsyncPassRunning ? g_AsyncPass : 0;
  resultMap = DS_MapCreateIndex(0);
  Link(this, append);
}

// Does not unlink: the entry must be off the list before it is deleted, or the list keeps a
// dangling pointer.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
  HttpMutexLock http;
  DsMutexLock ds;
  KV_FREE(data);
  KV_FREE(url);
  if (resultMap >= 0) DS_MapDestroyIndex(resultMap);
}

void AsyncEvent_PostMap(int32_t mapIndex, int32_t eventNumber) {
  PostPayload(mapIndex, -1, eventNumber);
}

void AsyncEvent_PostMapBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber) {
  PostPayload(mapIndex, bufferIndex, eventNumber);
}

int32_t AsyncEvent_Result(HTTP_REQ_CONTEXT*, void* payload, int32_t* mapOut) {
  const auto* event = static_cast<const AsyncEventPayload*>(payload);
  *mapOut = event->mapIndex;
  return event->eventNumber;
}

void AsyncEvent_Cleanup(HTTP_REQ_CONTEXT* entry) {
  auto* payload = static_cast<AsyncEventPayload*>(entry->userData);
  if (!payload) return;
  // After a normal delivery the map is already gone; it is still there when AsyncList_Shutdown
  // drops an event that was never raised.
  if (DS_FindMap(payload->mapIndex)) DS_MapDestroyIndex(payload->mapIndex);
  if (payload->bufferIndex >= 0) Buffer_Delete(payload->bufferIndex);
  delete payload;
  entry->userData = nullptr;
}

void AsyncEvent_Deliver(AsyncEventRaiser raise, void* user) {
  Http_ReapThreads();
  HttpMutexLock http;
  DsMutexLock ds;
  // Declared after the locks, so it is destroyed first and the running flag is cleared while they
  // are still held, also when a script error unwinds.
  PassScope pass;
  HTTP_REQ_CONTEXT* entry = g_AsyncHead;
  while (entry) {
    if (!entry->active) {
      entry = entry->next;
      continue;
    }
    // The walk restarts at the head after each delivery, so entries can be met several times in a
    // pass; this mark keeps their process callback and progress event to one each.
    if (entry->seenPass != g_AsyncPass) {
      entry->seenPass = g_AsyncPass;
      if (entry->process) entry->process(entry);
      if (entry->state == ASYNC_STATE_RECEIVING && entry->result) {
        DeliverProgress(entry, raise, user);
      }
    }
    if (ReadyForThisPass(entry)) {
      DeliverComplete(entry, raise, user);
      entry = g_AsyncHead;  // handlers may have changed the list
      continue;
    }
    entry = entry->next;
  }
}

void AsyncList_Remove(HTTP_REQ_CONTEXT* entry) {
  // Runs no cleanup callback, so whatever userData points to is left as it is.
  Unlink(entry);
  delete entry;
}

HTTP_REQ_CONTEXT* AsyncList_Head() { return g_AsyncHead; }

int32_t AsyncList_StateOf(int32_t id) {
  HttpMutexLock lock;
  for (HTTP_REQ_CONTEXT* entry = g_AsyncHead; entry; entry = entry->next) {
    if (entry->id == id) return entry->state;
  }
  return -1;
}

void AsyncList_Shutdown() {
  Http_StopThreads();  // without the lock: the threads take it while they finish
  HttpMutexLock http;
  DsMutexLock ds;
  while (HTTP_REQ_CONTEXT* entry = g_AsyncHead) {
    // The head moves on before the cleanup and the deletion, and no event is raised for the
    // entries dropped here.
    g_AsyncHead = entry->next;
    if (entry->cleanup) entry->cleanup(entry);
    delete entry;
  }
  g_AsyncLoad = -1;
}
