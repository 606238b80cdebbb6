// Texture groups: the data file's grouping of texture pages into sets that load together (or,
// for load type 0, that live inside the data file and are present from the start).
//
// Invariant: after TextureGroup_RemapTextures each group's texture list holds texture-table
// indices (not data-file page positions); every list is a memory-manager copy owned here, so a
// group never points into the data file image. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct WadChunk;

enum TextureGroupLoadType : int32_t {
  TextureGroupInDataFile = 0,  // pages inside the data file; never unloaded
  TextureGroupWholeGroup = 1,  // external pages, loaded a whole group at a time
  // any other value: external pages, loaded page by page
};

enum TextureGroupStatus : int32_t {
  TextureGroupInvalid = -1,
  TextureGroupUnloaded = 0,
  TextureGroupLoading = 1,
  TextureGroupLoaded = 2,
  TextureGroupFetched = 3,
};

struct TextureGroup {
  char* name;
  char* directory;  // null: none
  char* extension;  // null: none
  int32_t loadType;
  uint8_t loaded;   // every texture has its own page
  uint8_t fetched;  // every page also has its device texture
  uint8_t failed;   // a page of the group failed to load
  int32_t textureCount, spriteCount, fontCount, tilesetCount;
  int32_t* textures;
  int32_t* sprites;
  int32_t* fonts;
  int32_t* tilesets;
};

// Names beginning with this are the engine's internal groups.
inline constexpr char kTextureGroupInternalPrefix[] = "__KV__";

extern TextureGroup* g_TextureGroups;
extern int32_t g_TextureGroupCount;

// Reads the "TGIN" chunk into the group table (replacing the previous one); false, reported as
// "Error on load\nTGIN: ...", when a count or offset does not fit the chunk or file.
bool TextureGroup_ReadChunk(const WadChunk& chunk);
// Registers the reader with the data-file loader; its pass-finish hook remaps and tags.
void TextureGroup_InstallChunkReader();
// Frees every group.
void TextureGroup_FreeAll();

// Replaces each texture list entry (a data-file page position) by that page's texture index,
// using the loader's page table; positions outside it become -1.
void TextureGroup_RemapTextures();
// Gives every texture of a group the group's index and the internal flag.
void TextureGroup_TagTextures();

// The group of that exact name (first in table order) and its index, or null.
TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex);
// The first group whose texture list holds the texture index, or null.
TextureGroup* TextureGroup_FindByTexture(int32_t textureIndex);
// The group at an index, or null when out of the table.
TextureGroup* TextureGroup_Get(int32_t index);
bool TextureGroup_IsInternal(const TextureGroup& group);

// Recomputes loaded, fetched and failed from the group's textures.
void TextureGroup_RefreshStatus(int32_t index);
// The status by the flags; `requestPending` tells whether a group request of it exists.
int32_t TextureGroup_GetStatus(int32_t index, bool requestPending);

// The longest name of an external page file, without its terminator.
inline constexpr size_t kTexturePageFileNameMax = 259;
// The file name of a texture's external page: "<directory>/<group>_<page><extension>",
// "<group>_<page><extension>" without directory, "texture_<data-file page>.kvtex" without group.
// False when the texture is not in use or the name does not fit `size` bytes.
bool TextureGroup_PageFileName(int32_t textureIndex, char* out, size_t size);
