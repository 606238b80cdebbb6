// The result handlers of HTTP requests: each builds the event map of a finished request.
//
// A request whose transfer failed reports "status" -1 even when part of the reply arrived, and a
// failed download writes no file, so an existing file is never replaced by a broken one.
#include <cstdint>
#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Function/FunctionHttp.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The cast is unchecked, so each entry passed here must really be a HTTP_REQ_CONTEXT_WIN32. A set
// errorText is the only sign of failure; the HTTP status code is not looked at.
bool TransferFailed(HTTP_REQ_CONTEXT* entry) {
  return static_cast<HTTP_REQ_CONTEXT_WIN32*>(entry)->errorText != nullptr;
}

double StatusOf(HTTP_REQ_CONTEXT* entry) {
  // The conditional binds looser than ||, so either test alone gives -1. A reply with no bytes
  // therefore counts as -1 even when the transfer went well: 0 bytes and no errorText give -1, 512
  // bytes and no errorText give 0.
  return entry->bytesReceived == 0 || TransferFailed(entry) ? -1.0 : 0.0;
}

// The reply as a text, cut at its first zero byte.
const char* ReplyText(HTTP_REQ_CONTEXT* entry) {
  // The text is not copied: the result points into the entry's own buffer, so it must be used
  // while the entry still holds that buffer.
  if (!entry->data) return "";
  if (entry->bytesReceived < entry->bufferCapacity) entry->data[entry->bytesReceived] = 0;
  return reinterpret_cast<const char*>(entry->data);
}

const char* UrlOf(HTTP_REQ_CONTEXT* entry) { return entry->url ? entry->url : ""; }

}  // namespace

// Each map entry is three arguments, a key, a number and a text; a null text marks a numeric
// entry. The leading count must match the number of triples when an entry is added.
int32_t Http_StringResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut) {
  *mapOut = DS_CreateMapFromPairs(
      6, "id", double(entry->id), nullptr, "url", 0.0, UrlOf(entry), "result", 0.0,
      ReplyText(entry), "http_status", double(entry->httpStatus), nullptr, "response_headers",
      double(entry->resultMap), nullptr, "status", StatusOf(entry), nullptr);
  KV_FREE(userData);
  return ASYNC_EVENT_HTTP;
}

// "result" carries the path, not the reply, and "status" is 0 only when the write itself
// succeeded. StatusOf is not used, so an empty reply that was written still reports 0.
int32_t Http_FileResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut) {
  const char* path = userData ? static_cast<const char*>(userData) : "";
  bool written = false;
  if (!TransferFailed(entry)) {
    const void* bytes = entry->data ? entry->data : reinterpret_cast<const uint8_t*>("");
    written = LoadSave_WriteFile(path, bytes, entry->bytesReceived);
  }
  *mapOut = DS_CreateMapFromPairs(6, "id", double(entry->id), nullptr, "url", 0.0, UrlOf(entry),
                                  "result", 0.0, path, "http_status", double(entry->httpStatus),
                                  nullptr, "response_headers", double(entry->resultMap), nullptr,
                                  "status", written ? 0.0 : -1.0, nullptr);
  // path points into userData, so the block may be freed only after the map has been built from
  // it.
  KV_FREE(userData);
  return ASYNC_EVENT_HTTP;
}

int32_t Http_BufferResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut) {
  // The pointer value is itself the index (index 3 arrives as pointer value 3), so there is no
  // block to free in this handler.
  const int32_t bufferIndex = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
  IBuffer* buffer = Buffer_Get(bufferIndex);
  // Stays -1 when the index no longer names a buffer; the event is still reported.
  double position = -1;
  if (buffer) {
    if (entry->data && entry->bytesReceived > 0) {
      const int32_t end = IBuffer::CopyFromMemory(buffer, entry->data, entry->bytesReceived, 0,
                                                  entry->bytesReceived, buffer->Position(), true,
                                                  buffer->Kind() == buffer_wrap, false);
      // A negative end leaves the position where it was, and "result" then reports that old
      // position.
      if (end >= 0) buffer->Seek(0, end);
    }
    position = buffer->Position();
    if (buffer->AsyncRefCount() <= 0 && g_DebugConsole) {
      g_DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
    }
    // Runs even when nothing was copied, so a failed transfer does not leave the buffer with a
    // reference.
    buffer->ReleaseAsyncRef();
  }
  // Both size entries carry the bytes that arrived, not a length announced by the server.
  const double received = entry->bytesReceived;
  *mapOut = DS_CreateMapFromPairs(
      8, "id", double(entry->id), nullptr, "url", 0.0, UrlOf(entry), "result", position, nullptr,
      "http_status", double(entry->httpStatus), nullptr, "response_headers",
      double(entry->resultMap), nullptr, "contentLength", received, nullptr, "sizeDownloaded",
      received, nullptr, "status", StatusOf(entry), nullptr);
  return ASYNC_EVENT_HTTP;
}
