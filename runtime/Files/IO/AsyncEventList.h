// The asynchronous event list: the one list through which every result that finishes outside the
// frame (HTTP replies, dialog answers, asynchronous buffer saves and loads, audio, video, gamepad
// and networking notices, event_perform_async) reaches scripts. Each entry ends as an Other event
// (number 60 and up) whose map of results scripts read as `async_load`.
//
// Invariants:
// - The list is changed only under "HttpMutex"; entries are made and deleted under "HttpMutex" and
//   then "DsMutex", never in the other order. Code that holds "DsMutex" must not post.
// - An entry is deleted only by the delivery (after it reached state 7) or by AsyncList_Shutdown.
//   A request thread's entry reaches state 7 only after its thread has ended, so no thread ever
//   writes into a deleted entry.
// - Ids come from one counter shared by every kind of entry; they only grow.
// - A delivered event's map and the entry's own result map are destroyed after the event, also
//   when a handler raises a script error.
#pragma once
#include <cstdint>

class HTTP_REQ_CONTEXT;

// Stores the index of the map to hand over in *mapOut and answers the event number.
using AsyncResultCallback = int32_t (*)(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut);
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* entry);
// Called on every delivery pass while the entry is listed; may do its work and set state 7.
using AsyncProcessCallback = void (*)(HTTP_REQ_CONTEXT* entry);

enum AsyncEntryState : int32_t {
  ASYNC_STATE_STARTED = 1,
  ASYNC_STATE_RECEIVING = 3,    // a request whose reply is arriving (progress events)
  ASYNC_STATE_OPENED = 5,       // GET or POST request opened (also a full request with "GET")
  ASYNC_STATE_POST_OPENED = 6,  // full request with "POST"
  ASYNC_STATE_COMPLETE = 7,     // waiting for the delivery pass
  ASYNC_STATE_WAIT_POST = 8,    // waiting for a free request thread
  ASYNC_STATE_WAIT_GET = 9,
  ASYNC_STATE_WAIT_FULL = 10,
};

// The event a progress report and every HTTP result is delivered as.
constexpr int32_t ASYNC_EVENT_HTTP = 62;

class HTTP_REQ_CONTEXT {
 public:
  // Under "HttpMutex" and then "DsMutex": a data buffer of bufferSize bytes (0xFF-filled) when
  // bufferSize > 0, state 1, active, the next id, HTTP status 200, a new result map; linked at the
  // back when `append` and the list is not empty, else at the front.
  HTTP_REQ_CONTEXT(const char* url, int32_t bufferSize, AsyncResultCallback result,
                   AsyncCleanupCallback cleanup, void* userData, bool append);
  // Under "HttpMutex" and then "DsMutex": frees the buffer and the URL, destroys the result map.
  virtual ~HTTP_REQ_CONTEXT();
  HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
  HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

  HTTP_REQ_CONTEXT* next = nullptr;
  uint8_t* data = nullptr;  // the reply, or first the body to send
  void* userData = nullptr;
  char* url = nullptr;
  AsyncResultCallback result = nullptr;
  AsyncCleanupCallback cleanup = nullptr;
  AsyncProcessCallback process = nullptr;
  bool active = true;
  int32_t state = ASYNC_STATE_STARTED;
  int32_t id = 0;
  int32_t httpStatus = 200;
  int32_t resultMap = -1;
  int32_t dialog = 0;
  int32_t bufferCapacity = 0;
  int32_t bytesReceived = 0;
  int32_t contentLength = -1;

  // Delivery bookkeeping: the pass that last visited the entry, and the pass during which it was
  // made (0 when made outside a pass).
  uint32_t seenPass = 0;
  uint32_t bornPass = 0;
};

// The user data of a posted event.
struct AsyncEventPayload {
  int32_t mapIndex;
  int32_t eventNumber;
  int32_t bufferIndex;  // -1: none
};

// The map of the event being delivered; -1 outside one.
extern int32_t g_AsyncLoad;
// The id the next asynchronous request takes (each takes it and adds one).
extern int32_t g_AsyncNextId;

// Holds "HttpMutex" (re-entrant; made on first use) for a scope.
class HttpMutexLock {
 public:
  HttpMutexLock();
  ~HttpMutexLock();
  HttpMutexLock(const HttpMutexLock&) = delete;
  HttpMutexLock& operator=(const HttpMutexLock&) = delete;
};

// Posts an event from any thread: the map (and the buffer) now belong to the list and are
// destroyed after the event. Delivered in posting order, in the next pass at the earliest.
void AsyncEvent_PostMap(int32_t mapIndex, int32_t eventNumber);
void AsyncEvent_PostMapBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber);
// The callbacks of posted events.
int32_t AsyncEvent_Result(HTTP_REQ_CONTEXT* entry, void* payload, int32_t* mapOut);
void AsyncEvent_Cleanup(HTTP_REQ_CONTEXT* entry);

// True for the numbers that are delivered: 60 to 75 except 65.
inline bool AsyncEvent_IsDeliverable(int32_t number) {
  return number >= 60 && number <= 75 && number != 65;
}

// Raises Other event `eventNumber` for every instance that handles it (the frame's event pass
// supplies it); `async_load` holds the map meanwhile.
using AsyncEventRaiser = void (*)(int32_t eventNumber, void* user);

// The delivery, once per frame (the asynchronous-events step): reaps finished request threads,
// then under "HttpMutex" and "DsMutex" walks the list: runs each entry's process callback,
// delivers a progress event (62) for each request that is receiving, and delivers and deletes
// every complete entry. A script error raised by a handler leaves through here after the entry
// in hand is finished.
void AsyncEvent_Deliver(AsyncEventRaiser raise, void* user);

// Unlinks the entry and deletes it (the caller holds "HttpMutex").
void AsyncList_Remove(HTTP_REQ_CONTEXT* entry);
// The first entry (the caller holds "HttpMutex").
HTTP_REQ_CONTEXT* AsyncList_Head();
// The state of the listed entry with that id, or -1 when none is listed.
int32_t AsyncList_StateOf(int32_t id);
// Exit: stops and joins the running request threads, then deletes every entry.
void AsyncList_Shutdown();
