// The texture group table: lookups, the remap of texture lists to texture indices, and the
// loaded / fetched / failed status computed from the group's textures.
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileTextures.h"
#include "runtime/Platform/MemoryManager.h"

// Keeps the table of texture groups and answers lookups by scanning it from the start. The chunk
// reader fills the table; TextureGroup_RemapTextures must then run once, before
// TextureGroup_TagTextures, because tagging and the lookups take the lists as texture-table
// indices. The three status flags are stored, so TextureGroup_GetStatus answers what the reader or
// the last TextureGroup_RefreshStatus left in them.
TextureGroup* g_TextureGroups = nullptr;
int32_t g_TextureGroupCount = 0;

void TextureGroup_FreeAll() {
  for (int32_t i = 0; i < g_TextureGroupCount; ++i) {
    TextureGroup& g = g_TextureGroups[i];
    KV_FREE(g.name);
    KV_FREE(g.directory);
    KV_FREE(g.extension);
    KV_FREE(g.textures);
    KV_FREE(g.sprites);
    KV_FREE(g.fonts);
    KV_FREE(g.tilesets);
  }
  KV_FREE(g_TextureGroups);
  g_TextureGroups = nullptr;
  g_TextureGroupCount = 0;
}

void TextureGroup_RemapTextures() {
  for (int32_t i = 0; i < g_TextureGroupCount; ++i) {
    TextureGroup& g = g_TextureGroups[i];
    for (int32_t t = 0; t < g.textureCount; ++t) {
      int32_t page = g.textures[t];
      // Works in place, so a second run would take texture indices for page positions. With a page
      // table of {5, 9}, position 1 becomes 9 and position 2 becomes -1; the -1 stays in the list
      // so that later entries do not shift.
      g.textures[t] = (page >= 0 && uint32_t(page) < g_WadTexturePageCount && g_WadTexturePages)
                          ? g_WadTexturePages[page]
                          : -1;
    }
  }
}

void TextureGroup_TagTextures() {
  for (int32_t i = 0; i < g_TextureGroupCount; ++i) {
    const TextureGroup& g = g_TextureGroups[i];
    uint8_t internal = TextureGroup_IsInternal(g);
    for (int32_t t = 0; t < g.textureCount; ++t) {
      TextureEntry* entry = Texture_Find(g.textures[t]);
      if (entry == nullptr) continue;
      entry->group = i;
      // Skipped entries count too: this is the position in the list, which
      // TextureGroup_PageFileName puts into the file name.
      entry->groupPage = t;
      entry->internalGroup = internal;
    }
  }
}

// The prefix is 6 characters and sizeof counts 7 with the terminator, so only the first 6 are
// compared.
bool TextureGroup_IsInternal(const TextureGroup& group) {
  return group.name && std::strncmp(group.name, kTextureGroupInternalPrefix,
                                    sizeof kTextureGroupInternalPrefix - 1) == 0;
}

TextureGroup* TextureGroup_Get(int32_t index) {
  return (index >= 0 && index < g_TextureGroupCount) ? &g_TextureGroups[index] : nullptr;
}

TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex) {
  for (int32_t i = 0; name && i < g_TextureGroupCount; ++i) {
    if (std::strcmp(g_TextureGroups[i].name, name) == 0) {
      if (outIndex) *outIndex = i;
      return &g_TextureGroups[i];
    }
  }
  return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t textureIndex) {
  for (int32_t i = 0; i < g_TextureGroupCount; ++i) {
    const TextureGroup& g = g_TextureGroups[i];
    for (int32_t t = 0; t < g.textureCount; ++t) {
      if (g.textures[t] == textureIndex) return &g_TextureGroups[i];
    }
  }
  return nullptr;
}

void TextureGroup_RefreshStatus(int32_t index) {
  TextureGroup* g = TextureGroup_Get(index);
  if (g == nullptr) return;
  g->loaded = 1;
  g->fetched = 1;
  g->failed = 0;
  for (int32_t t = 0; t < g->textureCount; ++t) {
    TextureEntry* entry = Texture_Find(g->textures[t]);
    // Noted before the page check, which leaves the function at once; a texture that failed and
    // has no page would otherwise not mark the group.
    if (entry && entry->loadError != 0) g->failed = 1;
    if (entry == nullptr || entry->page == nullptr || entry->borrowed) {
      g->loaded = 0;
      g->fetched = 0;
      return;
    }
    // No return here: one page without the flag makes the group loaded but not fetched, and later
    // textures can still clear loaded.
    if (!(entry->page->flags & kPageAnnounced)) g->fetched = 0;
  }
}

int32_t TextureGroup_GetStatus(int32_t index, bool requestPending) {
  const TextureGroup* g = TextureGroup_Get(index);
  if (g == nullptr) return TextureGroupInvalid;
  // Tested before loaded because a fetched group has both flags set. A pending request shows only
  // while neither is set.
  if (g->fetched) return TextureGroupFetched;
  if (g->loaded) return TextureGroupLoaded;
  return requestPending ? TextureGroupLoading : TextureGroupUnloaded;
}

bool TextureGroup_PageFileName(int32_t textureIndex, char* out, size_t size) {
  const TextureEntry* entry = Texture_Find(textureIndex);
  if (entry == nullptr || size == 0) return false;
  const TextureGroup* g = TextureGroup_Get(entry->group);
  const char* extension = (g && g->extension) ? g->extension : "";
  int n;
  if (g && g->directory && g->directory[0]) {
    n = std::snprintf(out, size, "%s/%s_%d%s", g->directory, g->name, entry->groupPage, extension);
  } else if (g) {
    n = std::snprintf(out, size, "%s_%d%s", g->name, entry->groupPage, extension);
  } else {
    n = std::snprintf(out, size, "texture_%d.kvtex", entry->dataFileIndex);
  }
  // snprintf answers the full length without the terminator, so n equal to size already means a
  // cut name: "tex/ui_3.bin" has 12 characters and needs a size of 13.
  return n >= 0 && size_t(n) < size;
}
