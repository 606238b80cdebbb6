// Asynchronous buffer saves and loads: buffer_save_async and buffer_load_async return a request id
// at once; the files are written or read in the next delivery pass of the asynchronous event list
// (on the main thread, inside that pass's locks), and an Other 72 event reports
// {"id", "status", "error"}. Calls between buffer_async_group_begin and buffer_async_group_end
// collect into one request, one folder and one event; without a group each call is its own
// request in the folder "default".
//
// Invariants:
// - A save copies its bytes at the call, so later changes to the buffer (or its deletion) do not
//   change what is written.
// - A pending load holds its buffer (the async reference count) from the call until the result
//   callback, so the buffer cannot be deleted meanwhile; the count is given back on every path.
// - Pending saves and pending loads never coexist.
#pragma once
#include <cstdint>

#include "runtime/Files/IO/AsyncEventList.h"

struct RValue;
class KVObjectBase;

// The event of every asynchronous save or load.
constexpr int32_t AsyncEvent_SaveLoad = 72;

// One file of a request.
struct AsyncBufferEntry {
  AsyncBufferEntry* next;  // lists are built newest first
  int32_t bufferIndex;     // loads only
  char* fileName;
  uint8_t* data;   // saves only: the bytes copied at the call
  int32_t size;    // save: bytes copied; load: the count asked for (-1 the whole file)
  int32_t offset;  // save: where the bytes came from; load: where the file goes
};

class ASYNC_SAVE_LOAD_REQ_CONTEXT : public HTTP_REQ_CONTEXT {
 public:
  ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncBufferEntry* entries, const char* groupName, bool isSave);
  ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

  AsyncBufferEntry* entries;
  char* groupName;
  bool isSave;
  int32_t status = 1;  // 0 once any file failed
  int32_t error = 0;
};

// Builds the request; its id, or -1 when a load group is refused (its references given back).
int32_t AsyncSaveLoad_Submit(bool isSave, AsyncBufferEntry* entries, const char* groupName);
void AsyncSaveLoad_Process(HTTP_REQ_CONTEXT* request);
int32_t AsyncSaveLoad_Result(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapOut);

// The built-ins (the buffer group registers them).
void F_BUFFER_Save_Async(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                         RValue* args);
void F_BUFFER_Load_Async(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                         RValue* args);
void F_BUFFER_Async_Group_Begin(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                int32_t argc, RValue* args);
void F_BUFFER_Async_Group_End(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                              RValue* args);
void F_BUFFER_Async_Group_Option(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                 int32_t argc, RValue* args);

// Forgets the open group, the pending entries (giving back their references) and the options
// (shutdown and tests).
void AsyncSaveLoad_Reset();
