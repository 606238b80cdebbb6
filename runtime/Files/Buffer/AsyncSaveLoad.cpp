// The request of an asynchronous save or load: its file work (done once, in the delivery pass)
// and its event map.
#include "runtime/Files/Buffer/AsyncSaveLoad.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Buffer/AsyncSaveLoadEntries.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kRequestPathSize = 1024;

void Debug(const char* format, const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output(format, text);
}

// A drive letter, colon and separator; a leading separator; or the long-path prefix.
bool IsAbsoluteName(const char* name) {
  if (std::strlen(name) <= 2) return false;
  const bool drive = name[1] == ':' && (name[2] == '\\' || name[2] == '/');
  return drive || name[0] == '\\' || name[0] == '/' || std::strncmp(name, "\\\\?\\", 4) == 0;
}

// The path of a file of the request; false when it does not fit.
bool RequestPath(char (&path)[kRequestPathSize], const char* folder, const char* name) {
  int written;
  if (IsAbsoluteName(name) || !*folder) {
    written = std::snprintf(path, sizeof path, "%s", name);
  } else {
    written = std::snprintf(path, sizeof path, "%s/%s", folder, name);
  }
  return written >= 0 && written < kRequestPathSize;
}

// The file from the save area when it is there, else from the bundle.
uint8_t* ReadFromEither(const char* name, int32_t* size) {
  if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, size);
  return LoadSave_ReadFile(name, size);
}

void SaveFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT* request) {
  char folder[kRequestPathSize];
  LoadSave_ResolveWritePath(folder, sizeof folder, request->groupName);
  for (AsyncBufferEntry* entry = request->entries; entry; entry = entry->next) {
    char path[kRequestPathSize];
    const void* bytes = entry->data ? entry->data : reinterpret_cast<const uint8_t*>("");
    if (!RequestPath(path, folder, entry->fileName) ||
        !LoadSave_WriteFile(path, bytes, entry->size)) {
      request->status = 0;
    }
  }
}

void LoadFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT* request) {
  for (AsyncBufferEntry* entry = request->entries; entry; entry = entry->next) {
    char path[kRequestPathSize];
    int32_t size = 0;
    uint8_t* bytes = nullptr;
    if (RequestPath(path, request->groupName, entry->fileName)) bytes = ReadFromEither(path, &size);
    if (!bytes) bytes = ReadFromEither(entry->fileName, &size);
    if (!bytes) {
      request->status = 0;
      continue;
    }
    if (IBuffer* buffer = Buffer_Get(entry->bufferIndex)) {
      IBuffer::CopyFromMemory(buffer, bytes, size, 0, entry->size, entry->offset, true, false,
                              false);
    }
    KV_FREE(bytes);
  }
}

}  // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncBufferEntry* entries,
                                                         const char* groupName, bool isSave)
    : HTTP_REQ_CONTEXT(nullptr, 0, AsyncSaveLoad_Result, nullptr, nullptr, false),
      entries(entries),
      groupName(KVC_StrDup(groupName)),
      isSave(isSave) {
  process = AsyncSaveLoad_Process;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT() {
  AsyncBuffer_FreeEntries(entries);
  KV_FREE(groupName);
}

int32_t AsyncSaveLoad_Submit(bool isSave, AsyncBufferEntry* entries, const char* groupName) {
  if (!isSave) {
    int32_t count = 0;
    for (AsyncBufferEntry* entry = entries; entry; entry = entry->next) ++count;
    int32_t bundleFiles = 0;
    if (count >= 2) {
      for (AsyncBufferEntry* entry = entries; entry && bundleFiles == 0; entry = entry->next) {
        Debug("LOAD: checking file %s\n", entry->fileName);
        if (LoadSave_FileExists(entry->fileName)) bundleFiles = 1;
      }
    }
    if (g_DebugConsole) {
      g_DebugConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", count, bundleFiles);
    }
    if (bundleFiles > 0) {
      AsyncBuffer_ReleaseLoadReferences(entries);
      AsyncBuffer_FreeEntries(entries);
      Error_Report("Do not mix buffer loads from bundle and savedata in one group.");
      return -1;
    }
  }
  auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(entries, groupName, isSave);
  return request->id;
}

void AsyncSaveLoad_Process(HTTP_REQ_CONTEXT* base) {
  auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (request->state == ASYNC_STATE_COMPLETE) return;
  if (request->isSave) {
    SaveFiles(request);
  } else {
    LoadFiles(request);
  }
  request->state = ASYNC_STATE_COMPLETE;
}

int32_t AsyncSaveLoad_Result(HTTP_REQ_CONTEXT* base, void*, int32_t* mapOut) {
  auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
  if (!request->isSave) AsyncBuffer_ReleaseLoadReferences(request->entries);
  *mapOut = DS_CreateMapFromPairs(3, "id", double(request->id), nullptr, "status",
                                  double(request->status), nullptr, "error", double(request->error),
                                  nullptr);
  return AsyncEvent_SaveLoad;
}
