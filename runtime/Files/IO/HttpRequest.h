// HTTP requests: each request is an entry of the asynchronous event list that runs on a thread of
// its own. At most kHttpMaxThreads run at once; the others wait in the list (states 8, 9, 10) and
// start oldest first as running ones end. Threads are started and reaped on the main thread only.
//
// Invariants:
// - A request thread writes its entry (reply bytes, counters, status, state, error text, the
//   headers map) only under "HttpMutex" (and "DsMutex" for the map, in that order); the main thread
//   reads them under "HttpMutex".
// - The data buffer always holds one byte more than the bytes received, and that byte is 0.
// - An entry whose thread runs is never deleted: it reaches state 7 only when the reaper (or the
//   shutdown) has joined its thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Files/IO/AsyncEventList.h"

constexpr int32_t kHttpMaxThreads = 8;
constexpr int32_t kHttpBufferSize = 0x20000;
constexpr int32_t kHttpErrorTextSize = 512;

// A request of http_get, http_post_string and http_get_file (and of other subsystems).
class HTTP_REQ_CONTEXT_WIN32 : public HTTP_REQ_CONTEXT {
 public:
  // `waitingState` says which thread runs it: ASYNC_STATE_WAIT_GET, _POST or _FULL.
  HTTP_REQ_CONTEXT_WIN32(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                         void* userData, int32_t waitingState);
  ~HTTP_REQ_CONTEXT_WIN32() override;

  int32_t waitingState;
  int32_t bodyLength = 0;     // bytes of the body at the front of the data buffer
  char* errorText = nullptr;  // kHttpErrorTextSize bytes with the last failure, or null
  std::atomic<bool> threadDone{false};
  std::atomic<bool> stopRequested{false};
};

// A request of http_request.
class HTTP_REQ_CONTEXT_FULL : public HTTP_REQ_CONTEXT_WIN32 {
 public:
  HTTP_REQ_CONTEXT_FULL(const char* url, const char* method, const char* headers,
                        AsyncResultCallback result, AsyncCleanupCallback cleanup, void* userData,
                        bool noCookies);
  ~HTTP_REQ_CONTEXT_FULL() override;

  char* method = nullptr;
  char* headers = nullptr;
  bool noCookies = false;
};

// The host calls behind starting the HTTP library and a request thread; tests put failing ones
// in their place.
struct HttpHostCalls {
  bool (*openSession)();
  bool (*startThread)(void* (*entry)(void*), void* argument, uint64_t* handle, int* error);
};
extern HttpHostCalls g_HttpHostCalls;

// Set by the first call of any HTTP built-in: from then on reaped errors are printed as
// "HttpError:%s\n" on the debug console.
extern bool g_HttpErrorsEnabled;

// Make and start a request; each answers the new entry's id. A request that cannot be made
// (the HTTP library does not start, no thread can be created) still answers its id and completes
// as failed in the next delivery pass.
int32_t LoadSave_HttpGet(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                         void* userData);
int32_t LoadSave_HttpPost(const char* url, const char* body, AsyncResultCallback result,
                          AsyncCleanupCallback cleanup, void* userData);
// bodyLength < 0: the body's string length. A null body sends none.
int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                             const void* body, AsyncResultCallback result,
                             AsyncCleanupCallback cleanup, void* userData, int32_t bodyLength,
                             bool noCookies);

// Starts the entry's thread; false when kHttpMaxThreads run (the entry then waits).
bool Http_StartThread(HTTP_REQ_CONTEXT_WIN32* entry);
// Main thread, at the start of every delivery pass: completes the entries whose threads ended,
// then starts waiting entries, oldest first, while threads are free.
void Http_ReapThreads();
// Exit: asks every running request to stop, then joins its thread.
void Http_StopThreads();
int32_t Http_RunningThreadCount();

// Adds every "key: value" line of a raw header block to the map (a key already there keeps its
// value). Takes "DsMutex".
void Http_ParseHeaders(const char* headers, int32_t length, int32_t mapIndex);
// Stores "<call>: <reason>\n" as the entry's error text (the caller holds "HttpMutex").
void Http_SetError(HTTP_REQ_CONTEXT_WIN32* entry, const char* call, const char* reason);
// The same text straight to the debug console, where no entry exists.
void Http_LogError(const char* call, const char* reason);
