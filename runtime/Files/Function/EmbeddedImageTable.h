// The table of images compiled into the program: a count, then the size and offset of each image
// (32-bit little-endian words), the images themselves from byte 256, each in a form the texture
// pages decode. Images 1 to 14 are the particle shapes (in shape order), 15 the debug font sheet
// (256 x 128) and 16 a PNG glow; 0 to 14 are 64 x 64. Start-up stores the table before any
// texture is made. Main thread only.
#pragma once
#include <cstdint>

struct TexturePage;

// The program's own table (generated at build time) and its length in bytes.
extern const uint8_t g_EmbeddedImageTable[];
extern const uint32_t g_EmbeddedImageTableSize;

// Remembers the table and the sum of its images' sizes; null forgets it.
void EmbeddedImage_SetTable(const uint8_t* table);
// The start-up step that hands the program's table to EmbeddedImage_SetTable.
void EmbeddedImage_UseProgramTable();
// The number of images of the stored table (0 without one).
int32_t EmbeddedImage_Count();
// A new texture page made from image i; any i outside the table gives an empty (0 x 0) page.
// The caller owns it (Texture_AddPage hands it to the texture table).
TexturePage* EmbeddedImage_CreateTexture(int32_t index);
// Whether the address lies in the table: from its start up to the sum of the images' sizes.
bool EmbeddedImage_Contains(const void* address);
