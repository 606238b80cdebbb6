// JPEG reading through libjpeg into RGBA pixels.
#pragma once
#include <cstdint>

// A memory-manager block of width x height RGBA pixels owned by the caller, or null (width and
// height -1) when the data is not a complete, undamaged JPEG.
uint8_t* JPEG_DecodeImage(const uint8_t* data, uint32_t length, int* width, int* height);
