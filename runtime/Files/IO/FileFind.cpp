/*
 * Collects every matching name of a mask in FileFind_First, then hands them out one by one through
 * a cursor. The mask is resolved by the write rules and then by the read rules, and both listings
 * go into one list without repeats, so a name present in both places keeps its first position.
 * There is one global search: a new FileFind_First ends the earlier one, and the names returned
 * belong to its list, which FileFind_Close frees.
 */
#include "runtime/Files/IO/FileFind.h"

#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"

namespace {

struct FileSearch {
  StringList names;
  int32_t cursor = 0;
  bool active = false;
};
FileSearch g_Search;

struct ListingFilter {
  const char* pattern;
  int32_t attributes;
};

// Wanted 0x12 accepts folders and, among files, hidden ones; wanted 0x10 leaves no file bits, so
// folders and all files pass.
bool Accepts(int32_t wanted, int32_t found) {
  constexpr int32_t kSharedBits =
      host::kFileReadOnly | host::kFileHidden | host::kFileSystem | host::kFileArchive;
  if (found & host::kFileDirectory) return (wanted & host::kFileDirectory) != 0;
  return (wanted & ~host::kFileDirectory) == 0 || (found & wanted & kSharedBits) != 0;
}

bool AddIfAccepted(const char* name, int32_t attributes, void* user) {
  const auto* filter = static_cast<const ListingFilter*>(user);
  if (Accepts(filter->attributes, attributes) && FileFind_Matches(filter->pattern, name)) {
    StringList_AddUnique(&g_Search.names, name);
  }
  return true;
}

// Lists the folder of a resolved mask into the search's names.
void ListMask(const char* mask, int32_t attributes) {
  if (!*mask) return;
  const char* cut = std::strrchr(mask, '/');
  if (!cut) return;
  char folder[kPathCapacity];
  // For "/a*" the separator is at index 0, so one byte is kept and the folder is "/", not an empty
  // text.
  const size_t length = cut == mask ? 1 : size_t(cut - mask);
  std::memcpy(folder, mask, length);
  folder[length] = '\0';
  ListingFilter filter{cut + 1, attributes};
  host::ListDirectory(folder, AddIfAccepted, &filter);
}

}  // namespace

bool FileFind_Matches(const char* pattern, const char* name) {
  if (std::strcmp(pattern, "*.*") == 0) return true;
  // Greedy match with one point to come back to after the last "*".
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      // The last star takes one more character and matching restarts behind it: "*ab" on "aab"
      // fails at index 1, then succeeds from there.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

const char* FileFind_First(const char* mask, int32_t attributes) {
  FileFind_Close();
  if (!mask || !*mask) return "";
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, mask);
  ListMask(path, attributes);
  LoadSave_ResolveReadPath(path, sizeof path, mask);
  ListMask(path, attributes);
  if (g_Search.names.count == 0) return "";
  g_Search.active = true;
  g_Search.cursor = 0;
  return g_Search.names.items[0];
}

const char* FileFind_Next() {
  if (!g_Search.active) return "";
  // The cursor stops at the count, so further calls keep answering "".
  if (g_Search.cursor < g_Search.names.count) ++g_Search.cursor;
  return g_Search.cursor < g_Search.names.count ? g_Search.names.items[g_Search.cursor] : "";
}

void FileFind_Close() {
  StringList_Free(&g_Search.names);
  g_Search.cursor = 0;
  g_Search.active = false;
}
