// The font table, the FONT chunk reader, run-time fonts and the SDF drawing switch.
#include "runtime/Files/Font/Font_Main.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Both arrays share one index, the font's number. A null font is an empty or deleted slot, and
// slots are not closed up, so the other numbers stay the same.
CFontKW** g_Fonts = nullptr;
char** g_Names = nullptr;
int32_t g_Length = 0, g_Capacity = 0;

ShaderRecord* g_SdfShader = nullptr;
bool g_SdfActive = false;
int32_t g_SavedSamplers[2] = {0, 0};

// Only the capacity changes; the caller sets g_Length. New slots are null, which Font_LoadChunk
// relies on for records it skips. Growing a full table of 10 to 11 makes room for 15.
void Grow(int32_t length) {
  if (length <= g_Capacity) return;
  const int32_t capacity = length + 4;  // five more slots at a time
  auto* fonts = static_cast<CFontKW**>(KV_ALLOC_CLEAR(sizeof(CFontKW*) * size_t(capacity)));
  auto* names = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * size_t(capacity)));
  if (g_Length > 0) {
    std::memcpy(fonts, g_Fonts, sizeof(CFontKW*) * size_t(g_Length));
    std::memcpy(names, g_Names, sizeof(char*) * size_t(g_Length));
  }
  KV_FREE(g_Fonts);
  KV_FREE(g_Names);
  g_Fonts = fonts;
  g_Names = names;
  g_Capacity = capacity;
}

// Each font's destructor releases its texture and cache, so pointers obtained from Font_Get are
// dead after this.
void DeleteAll() {
  for (int32_t i = 0; i < g_Length; ++i) {
    delete g_Fonts[i];
    KV_FREE(g_Names[i]);
  }
  KV_FREE(g_Fonts);
  KV_FREE(g_Names);
  g_Fonts = nullptr;
  g_Names = nullptr;
  g_Length = g_Capacity = 0;
}

// Takes a new font into a new last slot, named "__newfont<index>"; deletes an invalid one.
int32_t Append(CFontKW* font) {
  // Ownership passes in either case, so the caller must not use the font after a -1.
  if (!font->valid) {
    delete font;
    return -1;
  }
  Grow(g_Length + 1);
  // Numbers come from the end of the table, so a deleted font's number is not handed out again
  // until the table is emptied.
  const int32_t index = g_Length++;
  g_Fonts[index] = font;
  char name[32];
  std::snprintf(name, sizeof name, "__newfont%d", index);
  g_Names[index] = Wad_CopyText(name);
  return index;
}

// The UTF-8 text of `count` consecutive characters from `first`.
char* ConsecutiveMap(int32_t first, int32_t count) {
  // Allows four bytes for each character and one for the terminator; a count of 0 gives an empty
  // string.
  char* map = static_cast<char*>(KV_ALLOC_CLEAR(size_t(count) * 4 + 1));
  char* cursor = map;
  for (int32_t i = 0; i < count; ++i) UTF8_PutChar(&cursor, uint32_t(first + i));
  *cursor = 0;
  return map;
}

int32_t SpriteFrames(int32_t sprite) {
  const CSprite* s = Sprite_Get(sprite);
  return s ? s->frameCount : 0;
}

}  // namespace

void Font_InitFreeType() {
  Font_InitFreeTypeLibrary();
  DeleteAll();
}

// The old fonts are dropped only after the list count was read, so an unreadable list leaves them
// in place.
bool Font_LoadChunk(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  DeleteAll();
  Grow(int32_t(count));
  g_Length = int32_t(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    if (!chunk.ListRecord(i, 44, &record)) return false;
    // A zero offset leaves a null slot, which keeps the later fonts at their file index.
    if (record == 0) continue;
    auto* font = new CFontKW();
    // Stored before loading, so the table owns the font and DeleteAll frees it even if its record
    // turns out bad.
    g_Fonts[i] = font;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(chunk.image + record), &name, "font name")) return false;
    g_Names[i] = Wad_CopyText(name);
    if (!font->LoadFromChunk(chunk, record)) {
      font->valid = false;
      return false;
    }
  }
  return true;
}

// Without that shader the pointer is null, and Font_BeginSDF then changes nothing.
void Font_FindSDFShader() {
  const int32_t index = Shader_FindByName("__kv_sdf_shader");
  g_SdfShader = index >= 0 ? Shader_Get(index) : nullptr;
}

void Font_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("FONT"), Font_LoadChunk, Font_InitFreeType,
                          Font_FindSDFShader);
  g_MiscServices.fontCount = Font_CountLoaded;
}

int32_t Font_AddFile(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last) {
  auto* font = new CFontKW();
  // The result is not needed here, as Append decides by the font's valid flag.
  font->InitFromFile(name, size, bold, italic, first, last);
  return Append(font);
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation) {
  auto* font = new CFontKW();
  font->InitFromSprite(sprite, map, proportional, separation);
  return Append(font);
}

// Frame 0 stands for the character first, frame 1 for the next and so on: 10 frames from 48 map to
// the digits 0 to 9.
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  char* map = ConsecutiveMap(first, SpriteFrames(sprite));
  const int32_t index = Font_AddSpriteExt(sprite, map, proportional, separation);
  KV_FREE(map);
  return index;
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* map, bool proportional,
                           int32_t separation) {
  if (index < 0 || index >= g_Length) return false;
  // The new font is complete before the old one is deleted, so a failure leaves the slot as it
  // was. The slot keeps its name, but pointers to the old font become invalid.
  auto* font = new CFontKW();
  if (!font->InitFromSprite(sprite, map, proportional, separation) || !font->valid) {
    delete font;
    return false;
  }
  delete g_Fonts[index];
  g_Fonts[index] = font;
  return true;
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  char* map = ConsecutiveMap(first, SpriteFrames(sprite));
  const bool done = Font_ReplaceSpriteExt(index, sprite, map, proportional, separation);
  KV_FREE(map);
  return done;
}

// g_Length stays, so the slot remains as a gap that Font_Get reports as null.
bool Font_Delete(int32_t index) {
  if (!Font_Exists(index)) return false;
  delete g_Fonts[index];
  g_Fonts[index] = nullptr;
  KV_FREE(g_Names[index]);
  g_Names[index] = nullptr;
  return true;
}

CFontKW* Font_Get(int32_t index) { return index >= 0 && index < g_Length ? g_Fonts[index] : nullptr; }
bool Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

const char* Font_GetName(int32_t index) {
  if (!Font_Exists(index)) return "<undefined>";
  return g_Names[index] ? g_Names[index] : "<undefined>";
}

// Returns the lowest matching index. Deleted slots have no name and are passed over, and a null
// name finds nothing.
int32_t Font_FindByName(const char* name) {
  for (int32_t i = 0; name != nullptr && i < g_Length; ++i) {
    if (g_Names[i] != nullptr && std::strcmp(g_Names[i], name) == 0) return i;
  }
  return -1;
}

// Counts the fonts present, whereas Font_TableSize also includes empty slots and is the bound for
// walking the indices.
int32_t Font_CountLoaded() {
  int32_t n = 0;
  for (int32_t i = 0; i < g_Length; ++i) n += g_Fonts[i] != nullptr;
  return n;
}

int32_t Font_TableSize() { return g_Length; }

void Font_FreeAll() {
  for (int32_t i = 0; i < g_Length; ++i) {
    if (g_Fonts[i]) g_Fonts[i]->FreeTexture();
  }
  DeleteAll();
  // The shader is not owned here, only forgotten; SDF drawing stays off until Font_FindSDFShader
  // runs again.
  g_SdfShader = nullptr;
}

void Font_BeginSDF() {
  // A shader already set takes precedence. The g_SdfActive test keeps a second call from saving
  // the changed filters over the original ones.
  if (Shader_GetCurrent() != nullptr || g_SdfShader == nullptr || g_SdfActive) return;
  Shader_SetPending(g_SdfShader);
  Shader_Apply();
  g_SavedSamplers[0] = g_RenderStateManager.GetSamplerState(0, kSamplerMagFilter);
  g_SavedSamplers[1] = g_RenderStateManager.GetSamplerState(0, kSamplerMinFilter);
  g_RenderStateManager.SetSamplerState(0, kSamplerMagFilter, 1);
  g_RenderStateManager.SetSamplerState(0, kSamplerMinFilter, 1);
  g_SdfActive = true;
}

// Does nothing unless Font_BeginSDF took effect, so it may be called regardless. Setting no shader
// restores the earlier state, because the switch happens only when none was current.
void Font_EndSDF() {
  if (!g_SdfActive) return;
  Shader_SetPending(nullptr);
  Shader_Apply();
  g_RenderStateManager.SetSamplerState(0, kSamplerMagFilter, g_SavedSamplers[0]);
  g_RenderStateManager.SetSamplerState(0, kSamplerMinFilter, g_SavedSamplers[1]);
  g_SdfActive = false;
}
