// The data file's embedded images ("EMBI"): named texture-page entries that the engine looks up
// by name, such as the particle shapes and the load manager's fallback texture. The names and
// entries stay inside the loaded data file image, which lives for the whole run.
#pragma once
#include <cstdint>

struct TPageEntry;
struct WadChunk;

struct EmbeddedImage {
  const char* name;   // null: none
  TPageEntry* entry;  // null: none
};

extern EmbeddedImage* g_EmbeddedImages;
extern int32_t g_EmbeddedImageCount;

// int32 version (must be 1), int32 count, then count pairs of file offsets (name, texture-page
// entry), 0 meaning none. False, reported, for another version or an offset outside the file.
bool EmbeddedImage_ReadChunk(const WadChunk& chunk);
// The image of exactly that name, or with `bySubstring` the first whose name contains the text.
const EmbeddedImage* EmbeddedImage_Find(const char* name, bool bySubstring);
void EmbeddedImage_FreeAll();
// Registers the reader; its pass-finish hook looks the fallback texture up.
void EmbeddedImage_InstallChunkReader();
