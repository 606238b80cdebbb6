// The sprite table: one entry per index (empty for a deleted sprite or a record offset of 0) and
// the names, which the table owns and each sprite's name field points at. Indices are never
// reused: new sprites are appended.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteTable.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Keeps the sprites and their names in two arrays that share one index, with a hash map from name
// to index beside them. New sprites enter through Sprite_CreateEmpty, which grows the arrays and
// stores a blank sprite under a generated name; loaders then fill it in place, and a failed add
// removes it again. Every entry is cleared through Empty, which keeps map, sprite and name string
// in step. Growing can move the arrays, so entries are looked up after it, while the sprites
// themselves stay where they are.
CSprite** g_Sprites = nullptr;
char** g_SpriteNames = nullptr;
int32_t g_SpriteCount = 0;
// Name -> index. Keys are the table's own name strings: a name taken again by a later sprite is
// re-keyed on that sprite's string, so no key outlives its string.
HashMap<int32_t, HashMapNameKey> g_SpriteNameMap;

void MapName(int32_t index) {
  const char* name = g_SpriteNames[index];
  if (name == nullptr) return;
  // Removing first makes the map take the new string as its key as well as the new index. When
  // names repeat, the sprite stored last is the one found.
  g_SpriteNameMap.Remove(name);
  g_SpriteNameMap.Insert(name, index);
}

void UnmapName(int32_t index) {
  const char* name = g_SpriteNames[index];
  if (name == nullptr) return;
  auto* cell = g_SpriteNameMap.Find(name);
  // The name may since have passed to another sprite: if 3 and later 7 were stored under one name,
  // emptying 3 must leave the cell of 7 alone.
  if (cell != nullptr && cell->value == index) g_SpriteNameMap.Remove(name);
}

char* CopyText(const char* text) {
  // The copy belongs to the table and is released with KV_FREE in Empty.
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

void Grow(int32_t count) {
  g_Sprites = static_cast<CSprite**>(KV_REALLOC(g_Sprites, sizeof(CSprite*) * size_t(count)));
  g_SpriteNames = static_cast<char**>(KV_REALLOC(g_SpriteNames, sizeof(char*) * size_t(count)));
  // Starts from the old count, so the count may change only after this loop. New entries must be
  // null because Empty and Sprite_Get read them.
  for (int32_t i = g_SpriteCount; i < count; ++i) {
    g_Sprites[i] = nullptr;
    g_SpriteNames[i] = nullptr;
  }
  g_SpriteCount = count;
}

void Empty(int32_t i) {
  // Must come before the string is freed: the lookup reads the name, and the map's key is that
  // same string. An entry that is already empty passes through unharmed.
  UnmapName(i);
  delete g_Sprites[i];
  g_Sprites[i] = nullptr;
  KV_FREE(g_SpriteNames[i]);
  g_SpriteNames[i] = nullptr;
}

// Gives back the entry appended last (a failed add).
void DropLast() {
  // Fits only directly after Sprite_CreateEmpty, while the new entry is still the last. The next
  // add then receives the same index.
  Empty(g_SpriteCount - 1);
  --g_SpriteCount;
}

// Resolves a file the way sprite_add reads it: the save area first, then the read rules.
uint8_t* ReadSpriteFile(const char* path, int32_t* size) {
  // A file in the save area hides one of the same path elsewhere. The caller owns the returned
  // bytes and frees them with KV_FREE.
  if (LoadSave_SaveFileExists(path)) return LoadSave_ReadSaveFile(path, size);
  if (LoadSave_FileExists(path)) return LoadSave_ReadFile(path, size);
  return nullptr;
}

}  // namespace

bool Sprite_Exists(int32_t spriteIndex) { return Sprite_Get(spriteIndex) != nullptr; }

CSprite* Sprite_Get(int32_t spriteIndex) {
  // Null stands both for an index out of range and for a deleted sprite, so callers need a single
  // test.
  if (spriteIndex < 0 || spriteIndex >= g_SpriteCount) return nullptr;
  return g_Sprites[spriteIndex];
}

int32_t Sprite_Count() { return g_SpriteCount; }

const char* Sprite_GetName(int32_t spriteIndex) {
  // Never null. A real name is the table's own string and lasts only until the entry is emptied or
  // stored again.
  return Sprite_Exists(spriteIndex) && g_SpriteNames[spriteIndex] != nullptr ? g_SpriteNames[spriteIndex]
                                                                              : "<undefined>";
}

int32_t Sprite_Find(const char* name) {
  if (name == nullptr) return -1;
  auto* cell = g_SpriteNameMap.Find(name);
  return cell != nullptr ? cell->value : -1;
}

void SpriteTable_Reset(int32_t count) {
  Sprite_FreeAll();
  // A count of zero or less leaves the table without entries.
  if (count > 0) Grow(count);
}

void SpriteTable_Store(int32_t spriteIndex, CSprite* sprite, const char* name) {
  // Deletes whatever the entry held and frees its name, so neither `sprite` nor `name` may come
  // from this same entry. The index is not checked here and must be below the count.
  Empty(spriteIndex);
  g_Sprites[spriteIndex] = sprite;
  g_SpriteNames[spriteIndex] = CopyText(name != nullptr ? name : "");
  sprite->index = spriteIndex;
  sprite->name = g_SpriteNames[spriteIndex];
  MapName(spriteIndex);
}

int32_t Sprite_CreateEmpty() {
  const int32_t index = g_SpriteCount;
  // The entry has to exist before SpriteTable_Store can write to it. Index 12 gets the name
  // "__newsprite12".
  Grow(index + 1);
  char name[256];
  std::snprintf(name, sizeof name, "__newsprite%d", index);
  SpriteTable_Store(index, new CSprite(), name);
  return index;
}

void SpriteTable_Name(int32_t spriteIndex) {
  CSprite* sprite = Sprite_Get(spriteIndex);
  if (sprite == nullptr) return;
  sprite->index = spriteIndex;
  sprite->name = g_SpriteNames[spriteIndex];
}

int32_t Sprite_Add(const char* path, int32_t imageCount, bool precise, bool removeBackground, bool smoothEdges,
                   bool preloadTextures, int32_t xOrigin, int32_t yOrigin) {
  if (path == nullptr) return -1;
  if (Sprite_IsUrl(path)) {
    // The download needs an index to fill, so the blank sprite is made first and its index
    // returned at once, before any picture has arrived.
    const int32_t index = Sprite_CreateEmpty();
    Sprite_StartHttpLoad(path, index, imageCount, precise, removeBackground, smoothEdges, preloadTextures, xOrigin,
                         yOrigin);
    return index;
  }
  // A ".json" file is a skeleton: its ".atlas" and page images lie beside it.
  const size_t length = std::strlen(path);
  // At least one character must precede the extension: "a.json" qualifies, ".json" alone does not.
  // Letter case is ignored.
  const char* tail = length > 5 ? path + length - 5 : nullptr;
  if (tail != nullptr && tail[0] == '.' && std::tolower(tail[1]) == 'j' && std::tolower(tail[2]) == 's' &&
      std::tolower(tail[3]) == 'o' && std::tolower(tail[4]) == 'n') {
    const int32_t index = Sprite_CreateEmpty();
    if (!Skeleton_LoadSpriteFromFiles(g_Sprites[index], path)) {
      DropLast();
      return -1;
    }
    SpriteTable_Name(index);
    return index;
  }
  int32_t size = 0;
  uint8_t* bytes = ReadSpriteFile(path, &size);
  // Reading comes before the entry is made, so a file that cannot be read leaves nothing to undo.
  if (bytes == nullptr) return -1;
  const int32_t index = Sprite_CreateEmpty();
  CSprite* sprite = g_Sprites[index];
  const bool loaded = Sprite_IsVectorPath(path)
                          ? sprite->LoadVectorBytes(bytes, uint32_t(size), xOrigin, yOrigin)
                          : sprite->LoadFromEncoded(bytes, uint32_t(size), imageCount, precise, removeBackground,
                                                    smoothEdges, xOrigin, yOrigin, !removeBackground);
  // The bytes are released whether or not the loader succeeded.
  KV_FREE(bytes);
  if (!loaded) {
    DropLast();
    return -1;
  }
  SpriteTable_Name(index);
  return index;
}

bool Sprite_Replace(int32_t spriteIndex, const char* path, int32_t imageCount, bool precise, bool removeBackground,
                    bool smoothEdges, bool preloadTextures, int32_t xOrigin, int32_t yOrigin) {
  if (spriteIndex < 0 || spriteIndex >= g_SpriteCount || path == nullptr) return false;
  // A deleted index can be filled again: it gets a blank sprite under a generated name, and its
  // number stays the same.
  if (g_Sprites[spriteIndex] == nullptr) {
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", spriteIndex);
    SpriteTable_Store(spriteIndex, new CSprite(), name);
  }
  if (Sprite_IsUrl(path)) {
    Sprite_StartHttpLoad(path, spriteIndex, imageCount, precise, removeBackground, smoothEdges, preloadTextures,
                         xOrigin, yOrigin);
    // The result tells whether the picture is in place on return, which it is not yet for a
    // download.
    return false;
  }
  int32_t size = 0;
  uint8_t* bytes = ReadSpriteFile(path, &size);
  // A sprite that was already there has not been touched at this point and keeps its picture.
  if (bytes == nullptr) return false;
  CSprite* sprite = g_Sprites[spriteIndex];
  const bool loaded = Sprite_IsVectorPath(path)
                          ? sprite->LoadVectorBytes(bytes, uint32_t(size), xOrigin, yOrigin)
                          : sprite->LoadFromEncoded(bytes, uint32_t(size), imageCount, precise, removeBackground,
                                                    smoothEdges, xOrigin, yOrigin, !removeBackground);
  KV_FREE(bytes);
  // Runs after a failed load too: unlike in Sprite_Add, the entry stays, since its index existed
  // before the call and others may follow it.
  SpriteTable_Name(spriteIndex);
  Sprite_RefreshInstanceBBoxes(spriteIndex);
  return loaded;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
  // The destination may be a deleted entry, which is filled again below, but the source must hold
  // a sprite.
  if (destination < 0 || destination >= g_SpriteCount || !Sprite_Exists(source)) return false;
  if (g_Sprites[destination] == nullptr) {
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", destination);
    SpriteTable_Store(destination, new CSprite(), name);
  }
  CSprite* target = g_Sprites[destination];
  target->Assign(*g_Sprites[source]);
  // Set after the copy so that the target goes by its own index and name string rather than the
  // source's.
  target->index = destination;
  target->name = g_SpriteNames[destination];
  return true;
}

int32_t Sprite_Duplicate(int32_t spriteIndex) {
  if (!Sprite_Exists(spriteIndex)) return -1;
  // May move the sprite array, so both sprites are looked up by index afterwards.
  const int32_t index = Sprite_CreateEmpty();
  CSprite* copy = g_Sprites[index];
  copy->Assign(*g_Sprites[spriteIndex]);
  if (copy->bitmapCount <= 0 && copy->CreateBitmapsFromTextures()) {
    // Own textures and entries over the read-back bitmaps, drawn at the frames' first size even
    // when a page held a reduced copy.
    const int32_t frames = copy->entryCount;
    // Saved by value because DropFrameEntries gives up the originals before their sizes are
    // needed. At least one element is allocated, even with no frames.
    TPageEntry* saved = static_cast<TPageEntry*>(KV_ALLOC(sizeof(TPageEntry) * size_t(std::max(frames, 1))));
    for (int32_t i = 0; i < frames; ++i) {
      saved[i] = copy->frameEntries[i] != nullptr ? *copy->frameEntries[i] : TPageEntry{};
    }
    copy->DropFrameEntries();
    copy->CreateTextures();
    copy->BuildFrameEntries();
    for (int32_t i = 0; i < frames && i < copy->entryCount; ++i) {
      // A saved entry drawn 128 wide from 64 page pixels gives 2, so a rebuilt entry 64 wide is
      // drawn at 128 again. The factor is whole, at least 1, taken from the widths and used for
      // heights too; a blank saved entry gives 1.
      const int32_t f = saved[i].sourceWidth > 0 ? std::max(1, saved[i].targetWidth / saved[i].sourceWidth) : 1;
      TPageEntry* e = copy->frameEntries[i];
      e->targetWidth = int16_t(e->targetWidth * f);
      e->targetHeight = int16_t(e->targetHeight * f);
      e->boundingWidth = int16_t(e->boundingWidth * f);
      e->boundingHeight = int16_t(e->boundingHeight * f);
    }
    KV_FREE(saved);
  }
  copy->index = index;
  copy->name = g_SpriteNames[index];
  return index;
}

bool Sprite_Delete(int32_t spriteIndex) {
  if (!Sprite_Exists(spriteIndex)) return false;
  // The count does not change, so the other sprites keep their indices.
  Empty(spriteIndex);
  return true;
}

void Sprite_FreeAll() {
  // Entries go first because Empty still uses the name map. The null pointers and zero count
  // afterwards let Grow start a new table.
  for (int32_t i = 0; i < g_SpriteCount; ++i) Empty(i);
  KV_FREE(g_Sprites);
  KV_FREE(g_SpriteNames);
  g_SpriteNameMap.Free();
  g_Sprites = nullptr;
  g_SpriteNames = nullptr;
  g_SpriteCount = 0;
}

void Sprite_RecreateTextures() {
  for (int32_t i = 0; i < g_SpriteCount; ++i) {
    if (g_Sprites[i] == nullptr) continue;
    // Textures come before the frame entries, the same order as in Sprite_Duplicate.
    g_Sprites[i]->CreateTextures();
    g_Sprites[i]->BuildFrameEntries();
  }
}

void Sprite_Shutdown() {
  for (int32_t i = 0; i < g_SpriteCount; ++i) {
    // Textures are released in a pass of their own, while all the sprites still exist; only then
    // are the sprites deleted.
    if (g_Sprites[i] != nullptr) g_Sprites[i]->FreeTextures();
  }
  Sprite_FreeAll();
}
