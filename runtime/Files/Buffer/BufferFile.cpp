#include "runtime/Files/Buffer/BufferFile.h"

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/MemoryManager.h"

// Writes go through the write rules (the save area); LoadSave_WriteFile replaces the file through
// a temporary file.
bool BufferFile_Write(const char* name, const void* bytes, int64_t length, const char** reason) {
  *reason = "";
  if (!name || !*name) {
    *reason = "no file name";
    return false;
  }
  return LoadSave_WriteFile(name, bytes, length, reason);
}

// Reads take the save area first, then the bundle.
bool BufferFile_Read(const char* name, uint8_t** data, int64_t* length) {
  *data = nullptr;
  *length = 0;
  char path[kPathCapacity];
  if (!LoadSave_ResolveExistingPath(path, sizeof path, name)) return false;
  int32_t size = 0;
  uint8_t* block = LoadSave_ReadWholeFile(path, &size);
  if (!block) return false;
  if (size <= 0 || size > kBufferMaxSize) {
    KV_FREE(block);
    return size == 0;
  }
  *data = block;
  *length = size;
  return true;
}
