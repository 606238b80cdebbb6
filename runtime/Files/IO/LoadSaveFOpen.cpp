/*
 * Wraps the host file calls for the rest of the file layer. Most functions hand their path
 * straight on and expect it to be resolved already, while the attribute query runs a raw name
 * through the write rules and then the read rules. Directory creation for a file cuts the path
 * down to its folder and passes that to the tree builder. The temporary directory is held in one
 * static buffer, filled at start-up or on first use, and callers get their own copies of it.
 */
#include "runtime/Files/IO/LoadSaveFOpen.h"

#include <cstring>

#include "host/HostEnv.h"
#include "host/HostFiles.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char g_TempDirectory[kPathCapacity] = {};

char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

FILE* File_OpenUTF8(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  return std::fopen(path, mode);
}

bool File_ExistsUTF8(const char* path) {
  // The directory test comes first because on POSIX systems fopen with "rb" can succeed on a
  // directory.
  if (host::GetPathKind(path) == host::PathKind::Directory) return false;
  FILE* file = File_OpenUTF8(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool File_IsFile(const char* path) { return host::GetPathKind(path) == host::PathKind::File; }

bool File_DirectoryExists(const char* path) {
  return host::GetPathKind(path) == host::PathKind::Directory;
}

bool File_CreateDirectory(const char* path) { return host::MakeDirectory(path); }

bool File_CreateDirectoryTree(const char* path) {
  if (!path || !Path_IsSeparator(path[0])) return false;
  return host::MakeDirectoryTree(path);
}

void File_CreateDirectoriesFor(const char* path) {
  if (!path) return;
  const char* cut = std::strrchr(path, '/');
  // A backslash is tried only when the path holds no "/" at all. "/save/a/b.txt" is cut to
  // "/save/a"; a cut at index 0 means the parent is the root, which needs no creating.
  if (!cut) cut = std::strrchr(path, '\\');
  if (!cut || cut == path) return;
  char folder[kPathCapacity];
  const size_t length = size_t(cut - path);
  if (length >= sizeof folder) return;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  File_CreateDirectoryTree(folder);
}

void File_DeleteDirectoryTree(const char* path) { host::RemoveDirectoryTree(path); }

int File_Rename(const char* oldPath, const char* newPath) {
  return host::RenamePath(oldPath, newPath) ? 0 : -1;
}

int32_t File_GetAttributes(const char* name) {
  char path[kPathCapacity];
  // -1 stands for not found, which differs from a file whose attributes are 0: only the former
  // goes on to the read rules. A refused name leaves the path empty, so the disk is not asked
  // about it.
  int32_t attributes = -1;
  LoadSave_ResolveWritePath(path, sizeof path, name);
  if (*path) attributes = host::GetPathAttributes(path);
  if (attributes < 0) {
    LoadSave_ResolveReadPath(path, sizeof path, name);
    if (*path) attributes = host::GetPathAttributes(path);
  }
  return attributes < 0 ? 0 : attributes & 0x37;
}

char* Support_GetCurrentDirectory() {
  char current[kPathCapacity];
  if (!host::GetCurrentDirectory(current, sizeof current)) current[0] = '\0';
  return CopyText(current);
}

const char* Support_InitTempDirectory() {
  const char* folder = host::GetEnv("TMPDIR");
  // The length test keeps the copy below inside the static buffer.
  if (!folder || !*folder || std::strlen(folder) >= sizeof g_TempDirectory) folder = "/tmp";
  std::strcpy(g_TempDirectory, folder);
  return g_TempDirectory;
}

char* Support_GetTempDirectory() {
  if (!g_TempDirectory[0]) Support_InitTempDirectory();
  return CopyText(g_TempDirectory);
}
