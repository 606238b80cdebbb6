// PNG reading for texture pages and sprites: header size, full decodes into RGBA, the 2 x 2 box
// filter of the texture-scale option and the decodes that run as jobs.
#pragma once
#include <cstdint>

// The texture scale (texture_global_scale): a positive power of two, 1 at start. Pages that may
// be scaled are halved once for each factor of two.
extern int32_t g_TextureGlobalScale;

// Decodes into the shared decoder state and answers its pixels; while an image is held (until
// PNG_FreeDecoded) a call answers the held image without decoding. Null and -1 on failure.
uint8_t* PNG_DecodeImage(const uint8_t* blob, uint32_t size, int* width, int* height,
                         bool allowScaling);
void PNG_FreeDecoded();
// Reads only the header; -1, -1 and false on failure.
bool PNG_GetSize(const uint8_t* blob, uint32_t size, int* width, int* height);
// A decode whose memory-manager block belongs to the caller; null and -1 on failure.
uint8_t* PNG_DecodeOwned(const uint8_t* blob, uint32_t size, int* width, int* height,
                         bool allowScaling);
// Halves by the texture scale in place (while the scale allows and both sides are at least 2).
void PNG_ApplyTextureScale(uint8_t* pixels, int* width, int* height);
// Box filter from source to destination size; destination may be the source.
void PNG_Downscale2x(int destWidth, int destHeight, uint8_t* dest, int sourceWidth,
                     int sourceHeight, const uint8_t* source);
