// The font table: font index -> CFontKW and asset name. The FONT chunk fills it; run-time fonts
// are appended ("__newfont%d") and a deleted font leaves a null slot that is never reused.
// Main thread only.
#pragma once
#include <cstdint>

class CFontKW;
struct WadChunk;
struct FT_LibraryRec_;

bool Font_LoadChunk(const WadChunk& chunk);
// Before the chunk is read: FreeType is started and the table emptied.
void Font_InitFreeType();
// After the shaders: the "__kv_sdf_shader" shader, when the data file has one.
void Font_FindSDFShader();
void Font_InstallChunkReader();

int32_t Font_AddFile(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* map, bool proportional,
                           int32_t separation);
bool Font_Delete(int32_t font);

CFontKW* Font_Get(int32_t index);
bool Font_Exists(int32_t index);
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
// Live fonts and table slots.
int32_t Font_CountLoaded();
int32_t Font_TableSize();

// Shut-down: every font's texture first, then the fonts and names.
void Font_FreeAll();

void Font_BeginSDF();
void Font_EndSDF();

// The system font folder step (plain file names only) of font_add.
bool Font_SystemFontExists(const char* name);
uint8_t* Font_ReadSystemFont(const char* name, int32_t* size);
extern const char* g_SystemFontFolder;

void Font_InitFreeTypeLibrary();
void Font_DoneFreeTypeLibrary();
FT_LibraryRec_* Font_FreeTypeLibrary();

// The built-in sheet fonts (FontBuiltin.cpp): the default font of newer data files and the
// debug font; null when the program carries no sheet.
CFontKW* Font_CreateDefault();
CFontKW* Font_CreateDebug();
