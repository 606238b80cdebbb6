#include "runtime/Files/Buffer/AsyncSaveLoadEntries.h"

#include <cstring>

#include "runtime/Files/Buffer/AsyncSaveLoad.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

AsyncBufferEntry* AsyncBuffer_NewSaveEntry(const char* fileName, const uint8_t* bytes, int32_t size,
                                           int32_t offset) {
  auto* entry = static_cast<AsyncBufferEntry*>(KV_ALLOC_CLEAR(sizeof(AsyncBufferEntry)));
  entry->bufferIndex = -1;
  entry->fileName = KVC_StrDup(fileName);
  entry->size = size;
  entry->offset = offset;
  if (size > 0) {
    entry->data = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(size)));
    std::memcpy(entry->data, bytes, static_cast<size_t>(size));
  }
  return entry;
}

AsyncBufferEntry* AsyncBuffer_NewLoadEntry(int32_t bufferIndex, const char* fileName, int32_t size,
                                           int32_t offset) {
  auto* entry = static_cast<AsyncBufferEntry*>(KV_ALLOC_CLEAR(sizeof(AsyncBufferEntry)));
  entry->bufferIndex = bufferIndex;
  entry->fileName = KVC_StrDup(fileName);
  entry->size = size;
  entry->offset = offset;
  return entry;
}

void AsyncBuffer_FreeEntries(AsyncBufferEntry* entries) {
  while (AsyncBufferEntry* entry = entries) {
    entries = entry->next;
    KV_FREE(entry->fileName);
    KV_FREE(entry->data);
    KV_FREE(entry);
  }
}

void AsyncBuffer_ReleaseLoadReferences(AsyncBufferEntry* entries) {
  int32_t capacity = 0;
  Buffer_CountLive(nullptr, &capacity);
  for (AsyncBufferEntry* entry = entries; entry; entry = entry->next) {
    const int32_t index = entry->bufferIndex;
    if (index < 0 || index >= capacity) {
      if (g_DebugConsole) {
        g_DebugConsole->Output(
            "Attempting to dec buffer ref count on buffer with invalid index %d\n", index);
      }
      continue;
    }
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
      if (g_DebugConsole) {
        g_DebugConsole->Output(
            "Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", index);
      }
      continue;
    }
    if (buffer->AsyncRefCount() <= 0 && g_DebugConsole) {
      g_DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
    }
    buffer->ReleaseAsyncRef();
  }
}
