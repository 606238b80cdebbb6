// Making HTTP requests: the entries, their error texts and the parsing of reply headers.
#include "runtime/Files/IO/HttpRequest.h"

#include <cstdio>
#include <cstring>

#include "host/HostHttp.h"
#include "host/HostThread.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Builds the entry for a GET, a POST or a free-form request, copies any body into its data buffer
// and launches it. Launching opens the HTTP library and hands the entry to Http_StartThread, which
// runs it or leaves it waiting; the caller gets the id either way. The header parser and the error
// text helpers also serve the request threads.
bool g_HttpErrorsEnabled = false;

namespace {

// Fits host::StartThread to the HttpHostCalls signature, which has no priority parameter.
bool StartRequestThread(void* (*entry)(void*), void* argument, uint64_t* handle, int* error) {
  return host::StartThread(entry, argument, host::ThreadPriority::Normal, handle, error);
}

}  // namespace

HttpHostCalls g_HttpHostCalls = {host::HttpInit, StartRequestThread};

namespace {

// Copies the body to the front of the data buffer (a larger buffer when it does not fit).
void StoreBody(HTTP_REQ_CONTEXT_WIN32* entry, const void* body, int32_t length) {
  if (!body || length <= 0) return;
  // The extra byte keeps room for the terminator: with a capacity of 131072, a body of 131071
  // bytes fits and one of 131072 gets a new buffer of 131073.
  if (length + 1 > entry->bufferCapacity) {
    KV_FREE(entry->data);
    entry->data = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(length) + 1));
    entry->bufferCapacity = length + 1;
  }
  std::memcpy(entry->data, body, static_cast<size_t>(length));
  entry->bodyLength = length;
}

// The library starts once; a request made without it completes as failed.
bool OpenSession(HTTP_REQ_CONTEXT_WIN32* entry) {
  if (g_HttpHostCalls.openSession()) return true;
  const char* reason = "the HTTP library could not be started";
  // No thread is recorded for this entry, so the reaper never prints its error; it is logged here
  // instead.
  Http_LogError("InternetOpen", reason);
  HttpMutexLock lock;
  Http_SetError(entry, "InternetOpen", reason);
  entry->state = ASYNC_STATE_COMPLETE;
  return false;
}

int32_t Launch(HTTP_REQ_CONTEXT_WIN32* entry) {
  const int32_t id = entry->id;
  // The result is not needed: false only means that the entry waits in the list until
  // Http_ReapThreads starts it.
  if (OpenSession(entry)) Http_StartThread(entry);
  return id;
}

}  // namespace

HTTP_REQ_CONTEXT_WIN32::HTTP_REQ_CONTEXT_WIN32(const char* url, AsyncResultCallback result,
                                               AsyncCleanupCallback cleanup, void* userData,
                                               int32_t waitingState)
    : HTTP_REQ_CONTEXT(url, kHttpBufferSize, result, cleanup, userData, false),
      waitingState(waitingState) {}

HTTP_REQ_CONTEXT_WIN32::~HTTP_REQ_CONTEXT_WIN32() { KV_FREE(errorText); }

// The strings are copied because the thread may read them long after the caller has returned. The
// defaults keep both non-null, which the strcmp on the method in Describe relies on.
HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* url, const char* method,
                                             const char* headers, AsyncResultCallback result,
                                             AsyncCleanupCallback cleanup, void* userData,
                                             bool noCookies)
    : HTTP_REQ_CONTEXT_WIN32(url, result, cleanup, userData, ASYNC_STATE_WAIT_FULL),
      method(KVC_StrDup(method ? method : "GET")),
      headers(KVC_StrDup(headers ? headers : "")),
      noCookies(noCookies) {}

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL() {
  KV_FREE(method);
  KV_FREE(headers);
}

int32_t LoadSave_HttpGet(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                         void* userData) {
  return Launch(new HTTP_REQ_CONTEXT_WIN32(url, result, cleanup, userData, ASYNC_STATE_WAIT_GET));
}

int32_t LoadSave_HttpPost(const char* url, const char* body, AsyncResultCallback result,
                          AsyncCleanupCallback cleanup, void* userData) {
  auto* entry = new HTTP_REQ_CONTEXT_WIN32(url, result, cleanup, userData, ASYNC_STATE_WAIT_POST);
  // Stored before Launch, since the thread may read the body and its length as soon as it starts.
  if (body) StoreBody(entry, body, static_cast<int32_t>(std::strlen(body)));
  return Launch(entry);
}

int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                             const void* body, AsyncResultCallback result,
                             AsyncCleanupCallback cleanup, void* userData, int32_t bodyLength,
                             bool noCookies) {
  auto* entry =
      new HTTP_REQ_CONTEXT_FULL(url, method, headers, result, cleanup, userData, noCookies);
  if (body) {
    // A negative length needs a null-terminated body; an explicit one lets the body contain zero
    // bytes.
    const int32_t length = bodyLength >= 0
                               ? bodyLength
                               : static_cast<int32_t>(std::strlen(static_cast<const char*>(body)));
    StoreBody(entry, body, length);
  }
  return Launch(entry);
}

void Http_ParseHeaders(const char* headers, int32_t length, int32_t mapIndex) {
  // Held from the lookup to the last insertion, so the map found stays valid throughout.
  DsMutexLock lock;
  CDS_Map* map = DS_FindMap(mapIndex);
  if (!map || !headers) return;
  const char* end = headers + length;
  const char* line = headers;
  while (line < end) {
    const char* lineEnd = line;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    // Splits at the first ": " only, so a value may contain others. A line without one, such as
    // "HTTP/1.1 200 OK", adds nothing.
    for (const char* p = line; p + 1 < lineEnd; ++p) {
      if (p[0] != ':' || p[1] != ' ') continue;
      // One block holds both strings, each with its terminator: "Server: abc" has 11 characters
      // and uses 6 + 1 + 3 + 1 = 11 of the 13 bytes.
      char* key = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(lineEnd - line) + 2));
      const size_t keyLength = static_cast<size_t>(p - line);
      std::memcpy(key, line, keyLength);
      key[keyLength] = '\0';
      char* value = key + keyLength + 1;
      const size_t valueLength = static_cast<size_t>(lineEnd - (p + 2));
      std::memcpy(value, p + 2, valueLength);
      value[valueLength] = '\0';
      map->AddStringOrReal(key, 0.0, value);
      KV_FREE(key);
      break;
    }
    // Skips the whole run of line breaks, so CR LF pairs and blank lines yield no empty lines.
    line = lineEnd;
    while (line < end && (*line == '\r' || *line == '\n')) ++line;
  }
}

void Http_SetError(HTTP_REQ_CONTEXT_WIN32* entry, const char* call, const char* reason) {
  // Allocated at the first failure and reused, so a later error replaces the earlier one; longer
  // texts are cut to 511 characters.
  if (!entry->errorText) entry->errorText = static_cast<char*>(KV_ALLOC(kHttpErrorTextSize));
  std::snprintf(entry->errorText, kHttpErrorTextSize, "%s: %s\n", call, reason ? reason : "");
}

void Http_LogError(const char* call, const char* reason) {
  if (g_DebugConsole) g_DebugConsole->Output("%s: %s\n", call, reason ? reason : "");
}
