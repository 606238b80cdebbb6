/*
 * Keeps tag texts and the tags attached to assets, filled from the data file and changed at run
 * time. Tags_LoadChunk resets both maps, enters the tag texts and then reads one record per tagged
 * asset. The other calls first pass their texts through Tags_Intern, which swaps them for the
 * table's own pointers, and then compare pointers only. That makes interning a required first step
 * for anything compared with a list. The maps and the array of owned texts are shared without a
 * lock.
 */
#include "runtime/Files/Tags/TagManager.h"

#include <cstring>

#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Function/AssetLookup.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kTagsVersion = 1;
constexpr int32_t kInitialCapacity = 128;
// Must be above 0, because Append grows by doubling.
constexpr int32_t kFirstResultRoom = 256;

HashMap<const char*, HashMapNameKey> g_TagTable;  // key and value are the same text
HashMap<AssetTagList> g_AssetTags;               // by AssetKey
char** g_OwnedTexts = nullptr;                   // tags made at run time
int32_t g_OwnedCount = 0;
int32_t g_OwnedCapacity = 0;

// The tag arrays are separate blocks that only the cells point to, so they are released before the
// map.
void FreeLists() {
  g_AssetTags.ForEach([](HashMap<AssetTagList>::Cell* cell) { KV_FREE(cell->value.tags); });
  g_AssetTags.Free();
}

// Freeing before Init lets a second load start from empty maps without keeping the arrays and
// texts of the first.
void ResetMaps() {
  Tags_Free();
  g_TagTable.Init(kInitialCapacity);
  g_AssetTags.Init(kInitialCapacity);
}

// Only copies made here are recorded in g_OwnedTexts, because texts from the data file must not be
// freed one by one. The record grows 16, 32, 64 and so on.
const char* MakeTag(const char* text) {
  if (g_OwnedCount == g_OwnedCapacity) {
    g_OwnedCapacity = g_OwnedCapacity ? g_OwnedCapacity * 2 : 16;
    g_OwnedTexts = static_cast<char**>(KV_REALLOC(g_OwnedTexts, sizeof(char*) * size_t(g_OwnedCapacity)));
  }
  char* copy = Wad_CopyText(text);
  g_OwnedTexts[g_OwnedCount++] = copy;
  g_TagTable.Insert(copy, copy);
  return copy;
}

AssetTagList* Find(int32_t index, int32_t type) {
  auto* cell = g_AssetTags.Find(int32_t(AssetKey_Make(type, index)));
  return cell ? &cell->value : nullptr;
}

// Compares addresses, not characters: an equal text at another address does not match, so tag must
// come from the tag table.
bool Holds(const AssetTagList& list, const char* tag) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.tags[i] == tag) return true;
  }
  return false;
}

bool HoldsAny(const AssetTagList& list, const char* const* tags, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (Holds(list, tags[i])) return true;
  }
  return false;
}

// The text at a file offset, null when it lies outside the image.
bool TextAt(const WadChunk& chunk, uint32_t offset, const char** out) {
  return chunk.String(offset, out, "tag text") && *out != nullptr;
}

// A record is the key, the tag count and then one text offset per tag. With 3 tags at offset 1000,
// the offsets fill 1008 to 1019. The range is checked before the array is allocated, with a 64-bit
// product so that a large count cannot wrap.
bool ReadRecord(const WadChunk& chunk, uint32_t at) {
  uint32_t key, count;
  if (!chunk.FileU32(at, &key, "tagged asset key") || !chunk.FileU32(at + 4, &count, "tag count") ||
      !chunk.CheckFileRange(at + 8, uint64_t(count) * 4, "asset tags")) {
    return false;
  }
  AssetTagList list;
  list.capacity = list.count = int32_t(count);
  list.tags = count ? static_cast<const char**>(KV_ALLOC(sizeof(char*) * count)) : nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    if (!TextAt(chunk, Wad_LoadU32(chunk.image + at + 8 + i * 4), &text)) {
      // The unfinished list is not in the map yet, so Tags_Free would not reach its array.
      KV_FREE(list.tags);
      return false;
    }
    // The tag list holds the same offset, so the table already has this pointer; a text it
    // lacks is entered so that every tag of a list is interned.
    auto* cell = g_TagTable.Find(text);
    list.tags[i] = cell ? cell->value : g_TagTable.Insert(text, text)->value;
  }
  // When two records share a key the later one replaces the earlier, whose array is freed first.
  if (auto* old = g_AssetTags.Find(int32_t(key))) KV_FREE(old->value.tags);
  g_AssetTags.Insert(int32_t(key), list);
  return true;
}

// Walks the asset lists holding any of `tags`; `take(key)` adds one result.
template <typename Take>
void Walk(const char* const* tags, int32_t count, Take take) {
  g_AssetTags.ForEach([&](HashMap<AssetTagList>::Cell* cell) {
    if (HoldsAny(cell->value, tags, count)) take(uint32_t(cell->key));
  });
}

template <typename T>
void Append(T** out, int32_t* used, int32_t* room, T value) {
  if (*used == *room) {
    *room *= 2;
    *out = static_cast<T*>(KV_REALLOC(*out, sizeof(T) * size_t(*room)));
  }
  (*out)[(*used)++] = value;
}

}  // namespace

// The payload holds the version at 0, the tag count at 4, the text offsets from 8, then the asset
// count and the record offsets. The reset comes before any check, so an unknown version leaves
// both maps empty but initialised.
bool Tags_LoadChunk(const WadChunk& chunk) {
  ResetMaps();
  int32_t version;
  if (!chunk.ReadI32(0, &version, "tags version")) return false;
  if (version != kTagsVersion) {
    if (g_DebugConsole) g_DebugConsole->Output("unknown TAGS_VERSION:%d expected:%d\n", version, kTagsVersion);
    return false;
  }
  uint32_t tagCount;
  // The extra 4 bytes cover the asset count that follows the text offsets.
  if (!chunk.ReadU32(4, &tagCount, "tag count") ||
      !chunk.CheckPayloadRange(8, uint64_t(tagCount) * 4 + 4, "tag texts")) {
    return false;
  }
  for (uint32_t i = 0; i < tagCount; ++i) {
    const char* text = nullptr;
    if (!TextAt(chunk, Wad_LoadU32(chunk.Payload() + 8 + i * 4), &text)) return false;
    g_TagTable.Insert(text, text);
  }
  // With 3 tags the asset count is at 20 and the first record offset at 24.
  const uint32_t assets = 8 + tagCount * 4;
  uint32_t assetCount;
  if (!chunk.ReadU32(assets, &assetCount, "tagged asset count") ||
      !chunk.CheckPayloadRange(assets + 4, uint64_t(assetCount) * 4, "tagged assets")) {
    return false;
  }
  for (uint32_t i = 0; i < assetCount; ++i) {
    if (!ReadRecord(chunk, Wad_LoadU32(chunk.Payload() + assets + 4 + i * 4))) return false;
  }
  return true;
}

// Lists and table go before the owned texts they point to. Resetting the array and its counters
// lets MakeTag start afresh after a later load.
void Tags_Free() {
  FreeLists();
  g_TagTable.Free();
  for (int32_t i = 0; i < g_OwnedCount; ++i) KV_FREE(g_OwnedTexts[i]);
  KV_FREE(g_OwnedTexts);
  g_OwnedTexts = nullptr;
  g_OwnedCount = g_OwnedCapacity = 0;
}

void Tags_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("TAGS"), Tags_LoadChunk, Tags_Free);
}

// Writing in place works because written never passes i, so no unread text is overwritten. With
// only "b" known and create false, {"a", null, "b"} becomes "b" in slot 0 and the result is 1.
// Repeated texts are kept as repeated pointers.
int32_t Tags_Intern(const char** texts, int32_t count, bool create) {
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* text = texts[i];
    if (text == nullptr) continue;
    auto* cell = g_TagTable.Find(text);
    if (cell != nullptr) {
      texts[written++] = cell->value;
    } else if (create && text[0] != '\0') {
      texts[written++] = MakeTag(text);
    }
  }
  return written;
}

bool Tags_AddToAsset(int32_t index, int32_t type, const char** texts, int32_t count) {
  if (index < 0) return false;
  const uint32_t key = AssetKey_Make(type, index);
  // The asset gets its entry even when no text is interned, so it can be found afterwards with an
  // empty list.
  if (g_AssetTags.Find(int32_t(key)) == nullptr) g_AssetTags.Insert(int32_t(key), AssetTagList{});
  const int32_t interned = Tags_Intern(texts, count, true);
  // Interning may have entered texts but never touches the asset map, so the cell stays put.
  AssetTagList* list = &g_AssetTags.Find(int32_t(key))->value;
  const int32_t before = list->count;
  if (list->capacity < count + interned) {
    const int32_t capacity = count + interned;
    auto* tags = static_cast<const char**>(KV_ALLOC(sizeof(char*) * size_t(capacity)));
    if (list->count) std::memcpy(tags, list->tags, sizeof(char*) * size_t(list->count));
    KV_FREE(list->tags);
    list->tags = tags;
    list->capacity = capacity;
  }
  for (int32_t i = 0; i < interned; ++i) {
    // Holds looks at the list as it grows, so a tag given twice in one call is added once.
    if (!Holds(*list, texts[i])) list->tags[list->count++] = texts[i];
  }
  // True only when something new was added; tags the asset already had do not count.
  return list->count > before;
}

bool Tags_RemoveFromAsset(int32_t index, int32_t type, const char** texts, int32_t count) {
  if (index < 0) return false;
  AssetTagList* list = Find(index, type);
  if (list == nullptr) return false;
  // Nothing is created here: a text missing from the table cannot be in a list.
  const int32_t interned = Tags_Intern(texts, count, false);
  bool removed = false;
  for (int32_t i = 0; i < interned; ++i) {
    for (int32_t k = 0; k < list->count; ++k) {
      if (list->tags[k] != texts[i]) continue;
      // The last tag fills the gap, so order is not kept: removing B from A B C D leaves A D C.
      // The entry stays in the map even when its count reaches 0.
      list->tags[k] = list->tags[--list->count];
      removed = true;
      break;
    }
  }
  return removed;
}

bool Tags_AssetHasTags(int32_t index, int32_t type, const char** texts, int32_t count, bool all) {
  const AssetTagList* list = Find(index, type);
  if (list == nullptr) return false;
  const int32_t interned = Tags_Intern(texts, count, false);
  // A null or unknown text is dropped by interning, and an asset cannot hold it, so "all" already
  // fails.
  if (all && interned < count) return false;
  // With all set, this is reached only when no texts were asked for, which counts as true;
  // otherwise no known tag is left to match.
  if (interned == 0) return all;
  for (int32_t i = 0; i < interned; ++i) {
    const bool held = Holds(*list, texts[i]);
    if (all && !held) return false;
    if (!all && held) return true;
  }
  return all;
}

// The pointer leads into the map's own cell, not to a copy. Tags_AddToAsset may replace its array
// and Tags_Free releases it, so use it at once.
const AssetTagList* Tags_GetForAsset(int32_t index, int32_t type) { return Find(index, type); }

bool Tags_ClearAsset(int32_t index, int32_t type) {
  if (index < 0) return false;
  AssetTagList* list = Find(index, type);
  if (list == nullptr) return false;
  // The entry and its array remain for reuse. The result is true even when the list was already
  // empty.
  list->count = 0;
  return true;
}

// When the tags are known but no asset holds them, the result is 0 and *names is still an
// allocated array to free. Assets without a name are left out.
int32_t Tags_GetAssetNames(const char** texts, int32_t count, const char*** names) {
  *names = nullptr;
  const int32_t interned = Tags_Intern(texts, count, false);
  if (interned == 0) return 0;
  int32_t used = 0, room = kFirstResultRoom;
  *names = static_cast<const char**>(KV_ALLOC(sizeof(char*) * size_t(room)));
  Walk(texts, interned, [&](uint32_t key) {
    // Undoes AssetKey_Make: key 0x05000012 is type 5, index 18.
    const char* name = Asset_GetName(int32_t(key & 0xFFFFFFu), int32_t(key >> 24));
    if (name != nullptr) Append(names, &used, &room, name);
  });
  return used;
}

int32_t Tags_GetAssetIds(const char** texts, int32_t type, int32_t count, int32_t** ids) {
  *ids = nullptr;
  const int32_t interned = Tags_Intern(texts, count, false);
  if (interned == 0) return 0;
  int32_t used = 0, room = kFirstResultRoom;
  *ids = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(room)));
  Walk(texts, interned, [&](uint32_t key) {
    // Ids alone do not tell types apart: with type -1, two assets of different types can give the
    // same number.
    if (type == -1 || int32_t(key >> 24) == type) Append(ids, &used, &room, int32_t(key & 0xFFFFFFu));
  });
  return used;
}
