// The asset tag database: the "TAGS" chunk, the interned tag texts and each asset's tag list.
// Tags are compared by pointer: every tag text exists once in the tag table. Texts of the data
// file stay in the data file; texts added at run time are copied.
#pragma once
#include <cstdint>

struct WadChunk;

// An asset's key in the database: (type << 24) | (index & 0xFFFFFF).
inline uint32_t AssetKey_Make(int32_t type, int32_t index) {
  return (uint32_t(type) << 24) | (uint32_t(index) & 0xFFFFFFu);
}

struct AssetTagList {
  int32_t capacity = 0;
  int32_t count = 0;
  const char** tags = nullptr;  // interned texts
};

// Reads the "TAGS" chunk (version 1); another version is logged and leaves the database empty.
bool Tags_LoadChunk(const WadChunk& chunk);
// Empties the database and frees what run-time additions made.
void Tags_Free();
void Tags_InstallChunkReader();

// Interns texts in place: each found (or, with create, newly made from a non-empty text) tag is
// written to the front of `texts`; the result is how many were written.
int32_t Tags_Intern(const char** texts, int32_t count, bool create);
bool Tags_AddToAsset(int32_t index, int32_t type, const char** texts, int32_t count);
bool Tags_RemoveFromAsset(int32_t index, int32_t type, const char** texts, int32_t count);
bool Tags_AssetHasTags(int32_t index, int32_t type, const char** texts, int32_t count, bool all);
const AssetTagList* Tags_GetForAsset(int32_t index, int32_t type);
bool Tags_ClearAsset(int32_t index, int32_t type);
// The names (or, of one type or any for -1, the indices) of the assets holding any of the tags,
// in the map's slot order, each asset once. `texts` is interned in place. The result is the
// number of entries; the array (KV_ALLOC'd, the caller frees it) is null when no tag is known.
int32_t Tags_GetAssetNames(const char** texts, int32_t count, const char*** names);
int32_t Tags_GetAssetIds(const char** texts, int32_t type, int32_t count, int32_t** ids);
