/*
 * Loads, saves, finds and deletes whole files by the name a game uses. Each name is first turned
 * into a path by either the read or the write resolver, and an empty path means the name was
 * refused. Loads end in LoadSave_ReadWholeFile, which hands its caller a KV_ALLOC block to free.
 * The asynchronous load resolves the path on the calling thread and leaves only the reading and
 * the callback to a job.
 */
#include "runtime/Files/IO/LoadSave.h"

#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/JobManager.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Once submitted, the job owns itself and its path, and RunReadJob frees both.
struct ReadJob {
  char* path;
  LoadSaveReadCallback callback;
  void* user;
};

void RunReadJob(void* data) {
  auto* job = static_cast<ReadJob*>(data);
  int32_t size = 0;
  uint8_t* block = LoadSave_ReadWholeFile(job->path, &size);
  // The block is not freed here, so the callback takes it over. A failed read still calls back,
  // with null and size 0.
  job->callback(block, block ? size : 0, job->user);
  KV_FREE(job->path);
  KV_FREE(job);
}

}  // namespace

uint8_t* LoadSave_ReadWholeFile(const char* path, int32_t* outSize) {
  // Some platforms let fopen open a directory for reading, so directories are turned away first.
  if (!path || !*path || host::GetPathKind(path) == host::PathKind::Directory) return nullptr;
  FILE* file = File_OpenUTF8(path, "rb");
  if (!file) return nullptr;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  uint8_t* block = nullptr;
  // A failed seek or ftell leaves -1 and is refused here. The upper limit keeps the size, even
  // with the extra byte, within an int32_t.
  if (size >= 0 && size < INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
    // The extra byte also gives an empty file a real block, so it differs from a failure.
    block = static_cast<uint8_t*>(KV_ALLOC(uint64_t(size) + 1));
    if (block && std::fread(block, 1, size_t(size), file) != size_t(size)) {
      KV_FREE(block);
      block = nullptr;
    }
  }
  std::fclose(file);
  if (!block) return nullptr;
  // The terminator lets text be used as a C string; outSize does not count it.
  block[size] = 0;
  if (outSize) *outSize = int32_t(size);
  return block;
}

bool LoadSave_FileExists(const char* name) {
  char path[kPathCapacity];
  LoadSave_ResolveReadPath(path, sizeof path, name);
  return *path && File_ExistsUTF8(path);
}

// Looks only where a write of this name would go, unlike LoadSave_FileExists.
bool LoadSave_SaveFileExists(const char* name) {
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  return *path && File_ExistsUTF8(path);
}

uint8_t* LoadSave_ReadFile(const char* name, int32_t* outSize) {
  char path[kPathCapacity];
  LoadSave_ResolveReadPath(path, sizeof path, name);
  return *path ? LoadSave_ReadWholeFile(path, outSize) : nullptr;
}

uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* outSize) {
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  return *path ? LoadSave_ReadWholeFile(path, outSize) : nullptr;
}

bool LoadSave_ReadFileAsync(const char* name, LoadSaveReadCallback callback, void* user) {
  if (!name || !callback || !g_pJobManager) return false;
  char path[kPathCapacity];
  LoadSave_ResolveReadPath(path, sizeof path, name);
  auto* job = static_cast<ReadJob*>(KV_ALLOC(sizeof(ReadJob)));
  const size_t length = std::strlen(path);
  // The job may run after this function returns, so it needs its own copy of the local path.
  char* copy = static_cast<char*>(KV_ALLOC(length + 1));
  if (!job || !copy) {
    KV_FREE(job);
    KV_FREE(copy);
    return false;
  }
  std::memcpy(copy, path, length + 1);
  *job = ReadJob{copy, callback, user};
  // After a successful submit the job may already have run and been freed, so it must not be
  // touched again. On refusal the callback never runs.
  if (g_pJobManager->Submit(RunReadJob, 0, job) < 0) {
    KV_FREE(copy);
    KV_FREE(job);
    return false;
  }
  return true;
}

bool LoadSave_WriteFile(const char* name, const void* data, int64_t length, const char** reason) {
  const char* ignored = nullptr;
  // Lets the code below set a reason without checking for null.
  if (!reason) reason = &ignored;
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  if (!*path) {
    *reason = "the file name is not allowed";
    return false;
  }
  File_CreateDirectoriesFor(path);
  // A negative length writes an empty file.
  return host::WriteFileReplacing(path, data, length > 0 ? size_t(length) : 0, reason);
}

bool LoadSave_DeleteSaveFile(const char* name) {
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  // The file check keeps a directory of that name from being removed.
  return *path && File_IsFile(path) && host::RemoveFile(path);
}

bool LoadSave_ResolveExistingPath(char* out, int32_t capacity, const char* name) {
  if (!out || capacity <= 0) return false;
  out[0] = '\0';
  if (!name) return false;
  // A saved file wins over one found through the read path. With neither, out stays empty and the
  // result is false.
  if (LoadSave_SaveFileExists(name)) {
    LoadSave_ResolveWritePath(out, capacity, name);
  } else if (LoadSave_FileExists(name)) {
    LoadSave_ResolveReadPath(out, capacity, name);
  }
  return *out != '\0';
}
