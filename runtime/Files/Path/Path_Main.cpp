/*
 * Keeps the paths in two parallel arrays, CPath pointers and names, indexed by path id. Loading
 * empties the table and fills a slot for each record offset that is not 0; adding and duplicating
 * append slots, and deleting nulls one without moving the rest, so the other ids keep their
 * meaning. A null path entry marks a slot as empty, and slots between the count and the capacity
 * stay null.
 */
#include "runtime/Files/Path/Path_Main.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kRecordHeader = 20;  // name, kind, closed, precision, point count
constexpr uint32_t kPointBytes = 12;

CPath** g_Paths = nullptr;  // null entries are empty slots
char** g_PathNames = nullptr;  // owned blocks, parallel to the slots
int32_t g_PathCount = 0;
int32_t g_PathCapacity = 0;

// Reallocating leaves the added part unset, so the slots from the old capacity on are nulled, and
// g_PathCapacity must keep its old value until then. A smaller capacity cuts off the tail, so it
// must not go below the count.
void Resize(int32_t capacity) {
  g_Paths = static_cast<CPath**>(KV_REALLOC(g_Paths, sizeof(CPath*) * size_t(capacity)));
  g_PathNames = static_cast<char**>(KV_REALLOC(g_PathNames, sizeof(char*) * size_t(capacity)));
  for (int32_t i = g_PathCapacity; i < capacity; ++i) {
    g_Paths[i] = nullptr;
    g_PathNames[i] = nullptr;
  }
  g_PathCapacity = capacity;
}

char* CopyName(const char* text) {
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

char* NewPathName(int32_t index) {
  char name[256];
  std::snprintf(name, sizeof name, "__newpath%d", index);
  return CopyName(name);
}

bool InRange(int32_t index) { return index >= 0 && index < g_PathCount; }

// Everything is checked before the path is created, so a bad record leaves its slot empty.
bool LoadRecord(const WadChunk& chunk, int32_t slot, uint32_t at) {
  uint32_t count = 0;
  if (!chunk.FileU32(at + 16, &count, "path point count")) return false;
  // The count is widened before multiplying: 400,000,000 points take 4,800,000,000 bytes, which
  // would wrap to 505,032,704 in 32 bits and might pass the range test.
  if (!chunk.CheckFileRange(at + kRecordHeader, uint64_t(count) * kPointBytes, "path points")) return false;
  if (count > uint32_t(INT32_MAX / int32_t(kPointBytes))) return Wad_Fail(chunk.tag, "path %d: %u points", slot, count);
  const char* name = nullptr;
  if (!chunk.String(Wad_LoadU32(chunk.image + at), &name, "path name")) return false;
  auto* path = new CPath();
  path->LoadFromData(chunk.image + at);
  g_Paths[slot] = path;
  KV_FREE(g_PathNames[slot]);
  g_PathNames[slot] = CopyName(name != nullptr ? name : "");  // a valid file always names its paths
  return true;
}

}  // namespace

// A table left by an earlier run in this process is released, not dropped.
void Path_Init() { Path_FreeAll(); }

bool Path_Load(const WadChunk& chunk) {
  Path_FreeAll();
  uint32_t n = 0;
  if (!chunk.ListCount(&n)) return false;
  if (n == 0) return true;
  Resize(int32_t(n));
  // The count is set before the records are read so that, after a failure halfway, Path_FreeAll
  // still reaches the paths already loaded.
  g_PathCount = int32_t(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = 0;
    if (!chunk.ListRecord(i, kRecordHeader, &at)) return false;
    if (at != 0 && !LoadRecord(chunk, int32_t(i), at)) return false;
  }
  return true;
}

int32_t Path_Add() {
  ++g_PathCount;
  if (g_PathCapacity < g_PathCount) {
    const int32_t grown = g_PathCapacity * 3 / 2;
    // From empty, 0 * 3 / 2 is 0, below the new count of 1, so 11 slots are made; a full table of
    // 20 grows to 30.
    Resize(grown >= g_PathCount ? grown : g_PathCount + 10);
  }
  const int32_t index = g_PathCount - 1;
  g_PathNames[index] = NewPathName(index);
  g_Paths[index] = new CPath();
  return index;
}

int32_t Path_Duplicate(int32_t index) {
  const CPath* source = Path_Get(index);
  if (source == nullptr) return -1;
  // Exactly one more slot (the source pointer stays valid: only the slot array moves).
  ++g_PathCount;
  // Spare slots left by Path_Add go too: 3 used of 11 becomes exactly 4.
  Resize(g_PathCount);
  const int32_t added = g_PathCount - 1;
  g_PathNames[added] = NewPathName(added);
  g_Paths[added] = new CPath();
  g_Paths[added]->CopyFrom(*source);
  return added;
}

bool Path_Assign(int32_t target, int32_t source) {
  if (!InRange(source) || g_Paths[source] == nullptr || !InRange(target)) return false;
  if (target == source) {
    Error_Report("ERROR: Can not assign a path to itself!");
    return false;
  }
  if (g_Paths[target] == nullptr) g_Paths[target] = new CPath();
  g_Paths[target]->CopyFrom(*g_Paths[source]);
  return true;
}

bool Path_Delete(int32_t index) {
  if (Path_Get(index) == nullptr) return false;
  delete g_Paths[index];
  g_Paths[index] = nullptr;
  KV_FREE(g_PathNames[index]);
  g_PathNames[index] = nullptr;
  return true;
}

CPath* Path_Get(int32_t index) { return InRange(index) ? g_Paths[index] : nullptr; }

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

const char* Path_GetName(int32_t index) { return Path_Get(index) != nullptr ? g_PathNames[index] : "<undefined>"; }

int32_t Path_FindByName(const char* name) {
  for (int32_t i = 0; i < g_PathCount; ++i) {
    // The name is tested for null as well because Path_Assign can fill a slot that has none.
    if (g_Paths[i] != nullptr && g_PathNames[i] != nullptr && std::strcmp(g_PathNames[i], name) == 0) return i;
  }
  return -1;
}

int32_t Path_Count() {
  int32_t filled = 0;
  for (int32_t i = 0; i < g_PathCount; ++i) filled += g_Paths[i] != nullptr ? 1 : 0;
  return filled;
}

void Path_FreeAll() {
  for (int32_t i = 0; i < g_PathCount; ++i) {
    delete g_Paths[i];
    KV_FREE(g_PathNames[i]);
  }
  KV_FREE(g_Paths);
  KV_FREE(g_PathNames);
  // Without this reset the next Resize would reallocate blocks already freed.
  g_Paths = nullptr;
  g_PathNames = nullptr;
  g_PathCount = g_PathCapacity = 0;
}
