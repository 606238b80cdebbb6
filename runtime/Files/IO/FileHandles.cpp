/*
 * Keeps the open script files in two global tables and finds, checks, closes and clears their
 * entries. A text entry counts as free while its state is kTextFileFree, a binary one while inUse
 * is false, so an opener has to set that field or the same handle is given out again. Closing
 * clears the whole entry, which is what frees the handle. FileHandles_Reset discards the files,
 * while File_Shutdown closes them.
 */
#include "runtime/Files/IO/FileHandles.h"

#include <cstring>

#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/BufferedFile.h"
#include "runtime/Files/IO/FileFind.h"
#include "runtime/Platform/MemoryManager.h"

TextFileEntry g_TextFiles[kFileHandleCount];
BinaryFileEntry g_BinaryFiles[kFileHandleCount];

namespace {

bool InRange(int32_t handle) { return handle >= 1 && handle < kFileHandleCount; }

}  // namespace

int32_t FileHandles_FreeText() {
  for (int32_t i = 1; i < kFileHandleCount; ++i) {
    if (g_TextFiles[i].state == kTextFileFree) return i;
  }
  return -1;
}

int32_t FileHandles_FreeBinary() {
  for (int32_t i = 1; i < kFileHandleCount; ++i) {
    if (!g_BinaryFiles[i].inUse) return i;
  }
  return -1;
}

TextFileEntry* FileHandles_Text(int32_t handle) {
  // The range test comes first because the handle is a script's number and must not index the
  // table before it is checked.
  if (!InRange(handle) || g_TextFiles[handle].state == kTextFileFree) return nullptr;
  return &g_TextFiles[handle];
}

BinaryFileEntry* FileHandles_Binary(int32_t handle) {
  if (!InRange(handle) || !g_BinaryFiles[handle].inUse) return nullptr;
  return &g_BinaryFiles[handle];
}

void FileHandles_CloseText(TextFileEntry* entry) {
  if (!entry) return;
  if (entry->file) BufferedFile::Close(entry->file);
  KV_FREE(entry->path);
  *entry = TextFileEntry{};
}

void FileHandles_CloseBinary(BinaryFileEntry* entry) {
  if (!entry) return;
  if (entry->file) BufferedFile::Close(entry->file);
  KV_FREE(entry->path);
  *entry = BinaryFileEntry{};
}

char* FileHandles_CopyPath(const char* path) {
  if (!path) return nullptr;
  const size_t length = std::strlen(path);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  // The extra byte carries the ending zero along, so the copy needs no separate termination.
  std::memcpy(copy, path, length + 1);
  return copy;
}

void FileHandles_Reset() {
  for (int32_t i = 0; i < kFileHandleCount; ++i) {
    // The loop visits free entries too, entry 0 included, so Discard and KV_FREE are handed null
    // pointers here and have to accept them.
    BufferedFile::Discard(g_TextFiles[i].file);
    KV_FREE(g_TextFiles[i].path);
    g_TextFiles[i] = TextFileEntry{};
    BufferedFile::Discard(g_BinaryFiles[i].file);
    KV_FREE(g_BinaryFiles[i].path);
    g_BinaryFiles[i] = BinaryFileEntry{};
  }
  FileFind_Close();
}

void File_Shutdown() {
  for (int32_t i = 1; i < kFileHandleCount; ++i) {
    if (g_BinaryFiles[i].inUse) FileHandles_CloseBinary(&g_BinaryFiles[i]);
    if (g_TextFiles[i].state != kTextFileFree) FileHandles_CloseText(&g_TextFiles[i]);
  }
  FileFind_Close();
  AsyncList_Shutdown();  // running HTTP threads are stopped before the list goes
}
