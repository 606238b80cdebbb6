// The texture table: every image the engine draws is reached by a stable integer index into one
// table of `TextureEntry` records, each naming a device page and the size of the image on it.
// Entries are heap records; the array of pointers only grows. Entries of the data file's pages
// (data-file index >= 0) are never given back; run-time entries are reused after Texture_Free.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

class CBitmap32;
struct TexturePage;
struct WadTextureRecord;

struct TextureEntry {
  TexturePage* page;  // null while the page is not loaded
  int16_t width, height;  // image size in pixels
  float reciprocalWidth, reciprocalHeight;  // 1 / page size
  int16_t pageWidth, pageHeight;
  int32_t mipLevels;
  int32_t dataFileIndex;  // -1: made at run time
  int32_t groupPage;      // number of the page within its group
  int32_t group;          // -1 none
  int32_t loadError;      // -1 after a failed load
  uint8_t inUse;
  uint8_t borrowed;  // the page is another entry's, lent while this one loads; never freed here
  uint8_t internalGroup;
};

// A rectangle on a page: sprite frames, font sheets, backgrounds and embedded images.
struct TPageEntry {
  int16_t sourceX, sourceY, sourceWidth, sourceHeight;  // on the page
  int16_t targetX, targetY, targetWidth, targetHeight;  // inside the untrimmed frame
  int16_t boundingWidth, boundingHeight;                // the untrimmed frame
  int16_t textureIndex;
};

extern TextureEntry** g_TextureEntries;
extern int32_t g_TextureEntryCount;

// The first entry not in use (cleared), or a new cleared one; the in-use flag stays clear.
int32_t Texture_Alloc();
// Wraps an existing page of the given size (for example a glyph atlas).
int32_t Texture_AddPage(TexturePage* page, int width, int height);
// Raw RGBA pixels when size is width x height x 4, else an encoded page file; -1 on failure.
int32_t Texture_CreateFromImage(int width, int height, const void* data, size_t size);
// The bitmap's pixels as a new texture; -1 without a bitmap.
int32_t Texture_CreateFromBitmap(const CBitmap32* bitmap);
// A page from an encoded page file; image size = page size; -1 for data of no page format. The
// page keeps pointing at the data (decoded on first use), so the data must outlive the page.
int32_t Texture_CreateFromEncoded(const void* data, size_t size);
// As Texture_CreateFromEncoded, `flag` handed on to the page; without data (a page kept in an
// external file) a 1 x 1 entry with no page.
int32_t Texture_CreateFromData(const void* data, size_t size, int flag);
// White pixels whose alpha is the given bytes (glyph sheets); -1 when the upload fails.
int32_t Texture_CreateFromAlpha(int width, int height, const uint8_t* alpha);
// New render-target surfaces get a depth buffer while this is set (surface_depth_disable).
extern bool g_SurfaceDepthBuffers;
// A render target (`isTarget`) or a plain page of that size; format 1 and 2 select page kinds 12
// and 13, any other format 8-bit RGBA; `extraFlags` are page creation flags >> 3. -1 on failure.
int32_t Texture_CreateSurface(int width, int height, bool isTarget, int extraFlags, int format);
// The texture of one data-file page, with its data-file index, group page number and mip-level
// count (and, for a page kept outside the file, its size); -1 after reporting unusable data.
int32_t Texture_CreateFromWadPage(const WadTextureRecord& record);
// Makes the data file's page reader create its textures with Texture_CreateFromWadPage.
void Texture_InstallDataFileCreator();
// Frees the page unless borrowed and gives back run-time entries; bad indices are ignored.
void Texture_Free(int32_t index);
// Frees every non-borrowed page, every entry and the array (shut-down).
void Texture_FreeAll();
// Frees the entries and the array without touching pages (device start-up).
void Texture_ClearTable();
// The entry when in use, else null; loads nothing.
TextureEntry* Texture_Find(int32_t index);
// u and v of the image's right and bottom edge; 1 for a missing entry.
float Texture_GetUMax(int32_t index);
float Texture_GetVMax(int32_t index);

// Sets the texture-table entries of the graphics hooks (GraphicsHooks.h).
void TextureTable_InstallHooks();
