/*
 * Decides whether a path falls under a stored grant by bringing grants and queries to one form
 * before comparing them. Adding resolves the path and pushes a copy onto the list; the matching
 * functions resolve the query and leave the comparison to FileAccessList_MatchesResolved. Nothing
 * here takes a lock, so callers must not change a list while another thread walks it.
 */
#include "runtime/Files/IO/FileAccessList.h"

#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/MemoryManager.h"

FileAccessList g_FileReadGrants;
FileAccessList g_FileWriteGrants;

bool FileAccess_ResolvePath(const char* path, char* out, int32_t capacity) {
  if (!path || !*path || capacity <= 0) return false;
  char current[kPathCapacity];
  // An unknown current folder is not a failure in itself; it becomes empty text and
  // Path_MakeAbsolute decides the outcome.
  if (!host::GetCurrentDirectory(current, sizeof current)) current[0] = '\0';
  char absolute[kPathCapacity];
  return Path_MakeAbsolute(path, current, absolute, sizeof absolute) &&
         host::ResolvePath(absolute, out, size_t(capacity));
}

bool FileAccessList_Add(FileAccessList* list, const char* path, bool isDirectory) {
  // Only an absolute path can be granted: a relative one would change with the current folder.
  if (!list || !path || !Path_IsSeparator(path[0])) return false;
  char resolved[kPathCapacity];
  // One byte is held back so that a folder path that fills the buffer still has room for the "/"
  // added below.
  if (!FileAccess_ResolvePath(path, resolved, sizeof resolved - 1)) return false;
  size_t length = std::strlen(resolved);
  if (isDirectory) {
    if (length == 1) return false;  // "/": the whole disk
    resolved[length++] = '/';
    resolved[length] = '\0';
  }
  auto* entry = static_cast<FileAccessEntry*>(KV_ALLOC(sizeof(FileAccessEntry)));
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  // Checked before anything is linked, so a failed allocation leaves the list as it was.
  if (!entry || !copy) {
    KV_FREE(entry);
    KV_FREE(copy);
    return false;
  }
  std::memcpy(copy, resolved, length + 1);
  entry->next = list->head;
  entry->path = copy;
  entry->isDirectory = isDirectory ? 1 : 0;
  list->head = entry;
  return true;
}

bool FileAccessList_Grant(FileAccessList* list, const char* path, bool isDirectory) {
  if (!list) return false;
  // A folder request looks at folder grants only, since a file grant on the same path would not
  // cover what lies inside. With "/data" granted as a folder, a file grant for "/data/x" adds
  // nothing.
  if (isDirectory ? FileAccessList_MatchesDir(list, path) : FileAccessList_Matches(list, path)) {
    return true;
  }
  return FileAccessList_Add(list, path, isDirectory);
}

bool FileAccessList_MatchesResolved(const FileAccessList* list, const char* resolvedPath,
                                    bool foldersOnly) {
  if (!list || !resolvedPath || !*resolvedPath) return false;
  // One match is enough, so the order of the entries does not affect the answer.
  for (const FileAccessEntry* entry = list->head; entry; entry = entry->next) {
    if (entry->isDirectory) {
      if (Path_IsInside(resolvedPath, entry->path)) return true;
    } else if (!foldersOnly && std::strcmp(resolvedPath, entry->path) == 0) {
      return true;
    }
  }
  return false;
}

bool FileAccessList_Matches(const FileAccessList* list, const char* path) {
  char resolved[kPathCapacity];
  return FileAccess_ResolvePath(path, resolved, sizeof resolved) &&
         FileAccessList_MatchesResolved(list, resolved, false);
}

bool FileAccessList_MatchesDir(const FileAccessList* list, const char* path) {
  char resolved[kPathCapacity];
  return FileAccess_ResolvePath(path, resolved, sizeof resolved) &&
         FileAccessList_MatchesResolved(list, resolved, true);
}

void FileAccessList_Clear(FileAccessList* list) {
  if (!list) return;
  while (FileAccessEntry* entry = list->head) {
    // The next pointer is read before the entry is freed; the loop ends with a null head, so the
    // list can be filled again.
    list->head = entry->next;
    KV_FREE(entry->path);
    KV_FREE(entry);
  }
}
