// The engine's compact page image ("fioq") and its bzip2-compressed form ("2zoq"): reading the
// size from the header and decoding the op stream into RGBA pixels.
#pragma once
#include <cstdint>

// The width and height fields of the (outer) header; false when the blob is shorter than a
// header or carries neither magic.
bool CompactImage_GetSize(const uint8_t* blob, uint32_t size, int* width, int* height);
// Decodes a "fioq" or "2zoq" blob into a memory-manager block of width x height RGBA pixels
// owned by the caller; null (width and height -1) for anything damaged or truncated.
uint8_t* CompactImage_Decode(const uint8_t* blob, uint32_t size, int* width, int* height);
